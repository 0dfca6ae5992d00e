// The panels and dialogs that the main component opens over its pages: the bank panel, the write
// dialog, the message box, the about box, the MIDI set-up panel and the connection check.
#include "editor/main/MainComp.h"

#include "core/processor/XelmarAudioProcessor.h"
#include "core/program/DSI_Program.h"
#include "editor/dialogs/AboutPanel.h"
#include "editor/dialogs/AppBar.h"
#include "editor/dialogs/BankComp.h"
#include "editor/dialogs/MsgCont.h"
#include "editor/dialogs/WriteSnd.h"
#include "editor/keyboard/KeyBrd.h"
#include "editor/page/EditorPanel.h"
#include "editor/sequencer/SeqPanel.h"
#include "editor/widgets/BoxKeys.h"
#include "editor/widgets/OnScreenWatcher.h"
#include "editor/setup/MIDI_Setup.h"
#include "editor/setup/MIDI_scan.h"
#include "library/window/HostWindowTie.h"
#include "library/window/Lib_Manager_Comp.h"
#include "library/window/Lib_Manager_Win.h"

namespace
{
// Shows `grid`'s row `row` selected and as the first row in view, as far as the list allows: the
// grid must have its height by then.
void showRow (KivGrid& grid, int row)
{
    if (! juce::isPositiveAndBelow (row, grid.rowCount))
        return;

    grid.selectedRow = row;
    grid.setTopRow (row);
    grid.repaint();
}
} // namespace

//==============================================================================
void MainComp::showBankPanel (bool show)
{
    rescaleKeyboard();

    if (viewMode == sequencerView)
    {
        if (sequencerPage->editMode)
        {
            sequencerPage->exitTrackEdit();
            layoutChildren();
            editorPage->setVisible (true);
        }

        viewMode = programView;
        layoutChildren();
    }

    bankPanelShown = show;

    if (show)
    {
        bankPanel->useLoadedSwitch->isOn = deviceState.useLoadedData;
        bankPanel->useLoadedSwitch->repaint();
        bankPanel->grid->setFilter (0, deviceState.synthBank);
    }
    else
    {
        bankPanel->setBounds (0, AppBar::barHeight, 10, 10);
    }

    bankPanel->setVisible (show);
    layoutChildren();

    // Scrolled once the list has its height, so that it fills its rows to the end.
    if (show)
        showRow (*bankPanel->grid, deviceState.synthProgram);
}

//==============================================================================
void MainComp::showWritePanel (bool show)
{
    rescaleKeyboard();
    writeShown = show;

    if (! show)
    {
        hideAndDelete (writePanel);
        raiseDialogs();
        return;
    }

    if (writePanel != nullptr)
        return;

    // A bank number that names no bank copy starts the dialog on bank A.
    const int bank = deviceState.synthBank == 1 ? 1 : 0;
    const int program = juce::jlimit (0, RecordLayout::programsPerBank - 1, deviceState.synthProgram.load());
    const int category = deviceState.getEditBufferByte (117);

    writePanel = std::make_unique<WriteSnd> (&deviceState, bank, program, editBufferName(), category);
    writePanel->setBounds (0, AppBar::barHeight, getWidth(), getHeight());
    addChildComponent (*writePanel);
    writePanel->writeButton->addListener (this);
    writePanel->cancelButton->addListener (this);
    writePanel->display->addChangeListener (this);
    writePanel->layout (getWidth(), keyboardTop() - AppBar::barHeight);
    showRow (*writePanel->grid, program);
    writePanel->setVisible (true);
    raiseDialogs();
    BoxKeys::takeFocus (*writePanel);
}

void MainComp::writeProgram()
{
    if (writePanel == nullptr)
        return;

    const auto& display = *writePanel->display;
    const int bank = display.bank, slot = display.program, category = display.category;
    bool notSent = false;

    if ((bank == 0 || bank == 1) && juce::isPositiveAndBelow (slot, RecordLayout::programsPerBank))
    {
        DSI_Program program;
        program.setData (editBufferRecord());
        program.setName (display.nameText);
        static_cast<juce::uint8*> (program.data.getData())[117] = (juce::uint8) juce::jlimit (0, 255, category);
        const auto record = program.getData();
        const bool categoryChanged = deviceState.getEditBufferByte (117) != category;

        // The program being edited becomes the program written, with its new name and category.
        {
            const juce::ScopedLock sl (deviceState.dataLock);
            deviceState.pluginBank->setEditBuffer (record);
        }

        if (categoryChanged)
            processor->cableValueChanged (117, category, true, false, false);

        deviceState.synthBank = bank;
        deviceState.synthProgram = slot;
        deviceState.storeProgramData (true, bank, slot, record);

        // Off line the bank copy still takes the program, to go to the synthesizer with the bank
        // later.
        if (isOutputOpen())
            deviceState.sendProgramDump (bank, slot, record);
        else
            notSent = true;

        if (bankPanelShown)
            bankPanel->grid->repaint();
    }

    rescaleKeyboard();
    writeShown = false;
    hideAndDelete (writePanel);
    raiseDialogs();

    if (notSent)
        showMessage (storedNotSentText);
}

//==============================================================================
void MainComp::showMessage (const juce::String& text)
{
    messageBox.reset();
    messageBox = std::make_unique<MsgCont> (text, getWidth(), getHeight());
    messageBox->setBounds (getLocalBounds());
    addAndMakeVisible (*messageBox);
    messageShown = true;
    messageBox->okButton->addListener (this);
    raiseDialogs();
    BoxKeys::takeFocus (*messageBox);
}

bool MainComp::isOutputOpen() const
{
    return deviceState.ports != nullptr && deviceState.ports->outputOpen;
}

bool MainComp::outputOpenOrSaySo()
{
    if (isOutputOpen())
        return true;

    showMessage (noOutputText);
    return false;
}

void MainComp::closeMessage()
{
    messageShown = false;

    hideAndDelete (messageBox);
    showNextFileNotice();
    raiseDialogs();
}

void MainComp::showNextFileNotice()
{
    noticeRetry.stopTimer();

    // Only to a user who sees this editor: a window that a host never showed, or hid, takes none.
    if (messageBox != nullptr || onScreenWatcher == nullptr || ! onScreenWatcher->isOnScreen())
        return;

    juce::String notice;

    switch (deviceState.takeFileNotice (notice))
    {
        case PendingNotices::Result::taken: showMessage (notice); break;
        case PendingNotices::Result::busy:  noticeRetry.startTimer (noticeRetryMs); break;
        case PendingNotices::Result::none:  break;
    }
}

void MainComp::NoticeRetry::timerCallback()
{
    owner.showNextFileNotice();
}

//==============================================================================
void MainComp::showAboutPanel (bool show, int timeoutMs)
{
    aboutShown = show;

    if (! show)
    {
        if (deviceState.scanOverlayOn)
            showConnectionCheck (false);

        closeAboutBox();
        return;
    }

    if (aboutPanel != nullptr)
        return;

    aboutPanel = std::make_unique<AboutPanel> (timeoutMs);
    aboutPanel->setBounds (getLocalBounds());
    addAndMakeVisible (*aboutPanel);
    aboutPanel->addChangeListener (this);
    raiseDialogs();
    BoxKeys::takeFocus (*aboutPanel);
}

void MainComp::closeAboutBox()
{
    if (aboutPanel == nullptr)
        return;

    hideAndDelete (aboutPanel);
    raiseDialogs();
}

//==============================================================================
void MainComp::showMidiSetup (bool show)
{
    setupShown = show;

    if (! show)
    {
        closeMidiSetup();
        raiseDialogs();
        return;
    }

    if (midiSetup != nullptr)
        return;

    auto& ports = *deviceState.ports;
    midiSetup = std::make_unique<MIDI_Setup> (deviceState);
    addChildComponent (*midiSetup);
    midiSetup->addChangeListener (this);
    midiSetup->setDeviceLists (ports.getAvailableInputs(), ports.getAvailableOutputs());
    midiSetup->inputIndex = ports.inputIndex + 1;
    midiSetup->outputIndex = ports.outputIndex + 1;
    midiSetup->thirdIndex = ports.thirdIndex + 1;
    midiSetup->inputOpen = ports.inputOpen;
    midiSetup->outputOpen = ports.outputOpen;
    midiSetup->setEditorSize (getWidth(), getHeight());
    raiseDialogs();
    deviceState.requestGlobals();
}

void MainComp::closeMidiSetup()
{
    if (midiSetup == nullptr)
        return;

    setupShown = false;
    deviceState.syncPortsFile (1);
    hideAndDelete (midiSetup);
}

void MainComp::showConnectionCheck (bool show)
{
    deviceState.scanOverlayOn = show;

    if (show)
    {
        if (connectionCheck != nullptr)
            return;

        connectionCheck = std::make_unique<MIDI_scan> (deviceState);
        addChildComponent (*connectionCheck);
        connectionCheck->addChangeListener (this);
        connectionCheck->setAlwaysOnTop (true);
        connectionCheck->setVisible (true);
        raiseDialogs();
    }
    else if (connectionCheck != nullptr)
    {
        hideAndDelete (connectionCheck);
        raiseDialogs();
    }
}

void MainComp::showLibraryWindow()
{
    if (libraryWindow == nullptr)
    {
        libraryWindow = std::make_unique<Lib_Manager_Win> (processor);
        libraryWindow->managerComp->windowButtons->addListener (this);
        libraryWindow->managerComp->setSize (libraryWidth, libraryHeight);
        libraryWindow->setSize (libraryWidth, libraryHeight);
        libraryWindow->placeOver (*this);
    }

    // Asked for, it comes in front of the panels open now; while a box that takes the keys is
    // open it comes once the last of them has gone (raiseDialogs).
    libraryOpen = true;
    libraryGaveWayTo.clear();
    raiseDialogs();

    // Kept in front of the host's window by the window itself; brought to the front on every
    // call (an always-on-top window would float over every other application).
    if (libraryWindow->isVisible())
        libraryWindow->toFront (true);
}

void MainComp::winToolCommand (WinMovCan* source, int command)
{
    if (libraryWindow == nullptr || source != libraryWindow->managerComp->windowButtons.get())
        return;

    if (command == WinMovCan::hideCommand)
    {
        libraryOpen = false;
        libraryGaveWayTo.clear();
        raiseDialogs();
    }
}

void MainComp::keepDialogInFront (juce::Component& window)
{
    if (libraryWindow != nullptr && libraryWindow->isVisible())
    {
        libraryWindow->keepDialogInFront (window);
        return;
    }

    auto* own = getPeer();
    auto* other = window.getPeer();

    if (own != nullptr && other != nullptr)
        HostWindowTie::tie (other->getNativeHandle(), HostWindowTie::findHostWindow (own->getNativeHandle()));
}
