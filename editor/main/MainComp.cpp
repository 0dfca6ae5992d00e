// The main component's structure: construction and destruction, layout, the device events, the
// commands and the routing of its children's buttons and change messages.
#include "editor/main/MainComp.h"

#include "core/processor/XelmarAudioProcessor.h"
#include "core/program/DSI_Program.h"
#include "core/texts/ParDes.h"
#include "editor/dialogs/AboutPanel.h"
#include "editor/dialogs/AppBar.h"
#include "editor/dialogs/BankComp.h"
#include "editor/dialogs/MsgCont.h"
#include "editor/widgets/BoxKeys.h"
#include "editor/widgets/OnScreenWatcher.h"
#include "editor/dialogs/WriteSnd.h"
#include "editor/keyboard/KeyBrd.h"
#include "editor/page/EditorPanel.h"
#include "editor/page/FlashPanel.h"
#include "editor/sequencer/SeqClass.h"
#include "editor/sequencer/SeqPanel.h"
#include "editor/setup/MIDI_Setup.h"
#include "editor/setup/MIDI_scan.h"
#include "editor/widgets/ProgBar.h"
#include "library/window/HostWindowTie.h"
#include "library/window/Lib_Manager_Win.h"

MainComp::MainComp (XelmarAudioProcessor& owner)
    : transmitPacer (446, transmitMarginMs),
      processor (&owner),
      deviceState (owner.deviceState)
{
    deviceState.addStateListener (this);

    // A receive that a closed editor left running was ended when that editor closed; the flags
    // are only reset here when no transfer is running.
    if (! deviceState.transferActive)
        deviceState.bankReceiving = false;

    deviceState.transferActive = false;
    deviceState.layerOffset = 0;

    bankPanel = std::make_unique<BankComp> (deviceState);
    addChildComponent (*bankPanel);
    bankPanel->grid->addChangeListener (this);
    bankPanel->okButton->addListener (this);
    bankPanel->addChangeListener (this);

    editorPage = std::make_unique<EditorPanel> (owner);
    addChildComponent (*editorPage);
    sequencerPage = std::make_unique<SeqPanel> (owner);
    addChildComponent (*sequencerPage);
    editorPage->addChangeListener (this);
    sequencerPage->addChangeListener (this);

    sectionOverlay = std::make_unique<FlashPanel> (owner);
    addChildComponent (*sectionOverlay);
    sectionOverlay->addChangeListener (this);

    keyboard = std::make_unique<KeyBrd> (deviceState);
    addChildComponent (*keyboard);
    keyboard->addChangeListener (this);
    keyboard->setAlwaysOnTop (true);
    keyboard->setVisible (true);

    appBar = std::make_unique<AppBar> (deviceState);
    addAndMakeVisible (*appBar);
    appBar->setBounds (0, 0, designWidth, AppBar::barHeight);

    for (auto* b : { appBar->banksButton.get(), appBar->fileButton.get(), appBar->editButton.get(), appBar->midiButton.get(),
                     appBar->sendButton.get(), appBar->recvButton.get(), appBar->writeButton.get() })
        b->addListener (this);

    appBar->menuIcon->addChangeListener (this);
    appBar->channelLabel->addChangeListener (this);
    appBar->channelLabel->setText ("Chan: " + juce::String (deviceState.midiChannel.load()));

    deviceState.receivedNrpnMsb = 255;
    deviceState.receivedNrpnLsb = 255;
    viewMode = programView;

    editorPage->programDisplay->addChangeListener (this);
    sequencerPage->getProgramButton().addListener (this);
    editorPage->sequencerButton->addListener (this);
    editorPage->layerButton->addListener (this);

    refreshFromProgram();
    setBounds (getX(), getY(), designWidth, designHeight);

    deviceState.requestGlobals();
    deviceState.addListener (this);
    layoutChildren();

    // The events queued before this component listened, the off-line one of the request above
    // among them, are shown before it is first seen: an editor opened with no synthesizer says so
    // at once.
    triggerAsyncUpdate();
    handleUpdateNowIfNeeded();

    deviceState.editorReady = true;

    // The editor's file dialogs and questions are windows of their own, kept in front.
    fileMan.onWindowShown = [this] (juce::Component& window) { keepDialogInFront (window); };

    // The about box, the connection check and the notices wait until the host shows this editor.
    onScreenWatcher = std::make_unique<OnScreenWatcher> (*this, [this] { cameOnScreen(); }, [this] { wentOffScreen(); });
}

void MainComp::wentOffScreen()
{
    offScreen = true;

    // A menu is a choice of the moment: it closes, choosing nothing.
    ParDes::closeMenusOf (*this);

    if (libraryWindow != nullptr)
        ParDes::closeMenusOf (*libraryWindow);

    // The file dialogs and questions are hidden as they are, still waiting for their answer (a
    // window that JUCE itself hid would be answered as cancelled).
    auto windows = fileMan.getOpenWindows();

    if (libraryWindow != nullptr)
        windows.addArray (libraryWindow->getDialogWindows());

    for (auto* window : windows)
    {
        if (auto* peer = window->getPeer())
        {
            peer->setVisible (false);
            hiddenOffScreen.push_back ({ window, window->getBounds() });
        }
    }

    raiseDialogs();
}

void MainComp::cameOnScreen()
{
    if (offScreen)
    {
        offScreen = false;

        // The host may have made its window anew: the library window is kept in front of the one
        // that holds the editor now.
        if (libraryWindow != nullptr)
            libraryWindow->keepInFrontOf (*this);

        raiseDialogs();

        // The windows come back over it as they were, the last one in front and active.
        juce::ComponentPeer* last = nullptr;

        for (auto& [window, place] : hiddenOffScreen)
        {
            if (auto* peer = window != nullptr ? window->getPeer() : nullptr)
            {
                Lib_Manager_Win::showWhereItWas (*window, place);
                last = peer;
            }
        }

        hiddenOffScreen.clear();

        if (last != nullptr)
            last->toFront (true);
    }

    if (! shownOnScreen)
    {
        shownOnScreen = true;

        if (! deviceState.editorShownOnce && ! writeShown)
            showAboutPanel (true, 2000);

        deviceState.editorShownOnce = true;

        if (deviceState.settingsDefaulted && ! deviceState.globalsReceived)
        {
            if (deviceState.scanOverlayOn)
                deviceState.scanOverlayOn = false;
            else
                showConnectionCheck (true);
        }
    }

    // In front of everything else: a file of the user's that could not be used.
    showNextFileNotice();
}

MainComp::~MainComp()
{
    // No menu of this editor, or of its library window, outlives it.
    ParDes::closeMenusOf (*this);

    if (libraryWindow != nullptr)
        ParDes::closeMenusOf (*libraryWindow);

    onScreenWatcher.reset();
    noticeRetry.stopTimer();
    deviceState.removeListener (this);
    deviceState.removeStateListener (this);
    cancelPendingUpdate();
    stopTimer();

    // A transfer does not outlive its progress bar: the next editor starts with none running.
    if (deviceState.transferActive)
    {
        if (deviceState.bankReceiving)
            cancelBankReceive();

        deviceState.transferActive = false;
        deviceState.transferMode = -1;
    }

    // The ports chosen in an open set-up panel are in use already: closing the editor closes the
    // panel, and with it the choice is kept for the next start.
    closeMidiSetup();

    bankPanel.reset();
    editorPage.reset();
    midiSetup.reset();
    // scanOverlayOn stays as it is: the next editor of the instance reads it (an editor closed
    // while its check was shown counts as the check dismissed once).
    connectionCheck.reset();
    sequencerPage.reset();
    appBar.reset();
    aboutPanel.reset();
    writePanel.reset();
    progressBar.reset();
    keyboard.reset();
    clipboard.reset();
    messageBox.reset();
    sectionOverlay.reset();
    libraryWindow.reset();
    deleteAllChildren();
}

juce::String MainComp::getVersionString()
{
    return "1.4.5";
}

//==============================================================================
void MainComp::resized()
{
    if (! deviceState.editorReady)
        return;

    layoutChildren();
    deviceState.settings.set (6, juce::String (getWidth()));
    deviceState.settings.set (7, juce::String (getHeight()));
}

int MainComp::keyboardTop() const
{
    return keyboard->getY();
}

void MainComp::rescaleKeyboard()
{
    keyboard->setScale (deviceState.uiScale);
    raiseDialogs();
}

void MainComp::layoutChildren()
{
    const int w = getWidth(), h = getHeight();
    const float s = (float) w / (float) designWidth;
    deviceState.uiScale = s;

    appBar->setSize (w, AppBar::barHeight);
    keyboard->setScale (s);
    const int pageHeight = keyboardTop() - AppBar::barHeight;

    if (writeShown && writePanel != nullptr)
        writePanel->layout (w, pageHeight);

    if (setupShown && midiSetup != nullptr)
        midiSetup->setEditorSize (w, h);

    if (bankPanelShown)
    {
        editorPage->setBounds (0, AppBar::barHeight, w, (int) (170.0f * s));
        bankPanel->layoutPanel (w, keyboardTop() - 24);
    }
    else if (viewMode == programView)
    {
        sequencerPage->setVisible (false);
        // The reduced copy of the sequencer view lies on top; the full page does not.
        editorPage->setAlwaysOnTop (false);
        editorPage->setBounds (0, AppBar::barHeight, w, pageHeight);
        editorPage->setScale (s);
        editorPage->setVisible (true);
    }

    if (viewMode == sequencerView)
    {
        sequencerPage->setBounds (0, AppBar::barHeight, w, pageHeight);

        if (sequencerPage->editMode)
            sequencerPage->setTrackEditScale (s);
        else
            sequencerPage->setPageScale (s);

        sequencerPage->setVisible (true);
        editorPage->setBounds ((int) (720.0f * s), (int) (200.0f * s + 23.0f), (int) (456.0f * s), (int) (264.0f * s));

        if (! sequencerPage->editMode)
        {
            editorPage->setScale (0.375f * s);
            editorPage->setAlwaysOnTop (true);
            editorPage->setVisible (true);
        }
    }

    if (sectionOverlay->isVisible())
        sectionOverlay->setBounds (0, AppBar::barHeight, (int) (designWidth * s), pageHeight);

    for (juce::Component* c : { (juce::Component*) progressBar.get(), (juce::Component*) messageBox.get(), (juce::Component*) aboutPanel.get() })
        if (c != nullptr)
            c->setBounds (getLocalBounds());

    raiseDialogs();
}

void MainComp::raiseDialogs()
{
    juce::Component* const panels[] = { bankPanelShown ? bankPanel.get() : nullptr,
                                        sectionOverlay->isVisible() ? sectionOverlay.get() : nullptr,
                                        connectionCheck.get(), midiSetup.get(), writePanel.get() };
    juce::Component* const stoppingBoxes[] = { messageBox.get(), aboutPanel.get(), progressBar.get() };

    const auto isStopping = [&] (const juce::Component* c)
    {
        return std::find (std::begin (stoppingBoxes), std::end (stoppingBoxes), c) != std::end (stoppingBoxes);
    };

    const auto isOpen = [&] (const juce::Component* c)
    {
        return c != nullptr && (isStopping (c) || std::find (std::begin (panels), std::end (panels), c) != std::end (panels));
    };

    // A box that closed leaves the order; one that opened since the last call joins it at the end,
    // and the library window, when open, steps aside for it.
    openingOrder.removeIf ([&] (const auto& box) { return ! isOpen (box.getComponent()); });
    libraryGaveWayTo.removeIf ([&] (const auto& box) { return ! isOpen (box.getComponent()); });

    const auto join = [this] (juce::Component* c)
    {
        if (c == nullptr || openingOrder.contains (c))
            return;

        openingOrder.add (c);

        if (libraryOpen)
            libraryGaveWayTo.add (c);
    };

    for (auto* c : panels)
        join (c);

    for (auto* c : stoppingBoxes)
        join (c);

    // The keyboard panel and the boxes stay on top of the pages; each toFront puts its component
    // over the ones raised before it.
    keyboard->toFront (false);

    for (const bool stopping : { false, true })
    {
        for (auto& box : openingOrder)
        {
            auto* c = box.getComponent();

            if (isStopping (c) == stopping)
            {
                c->setAlwaysOnTop (true);
                c->toFront (false);
            }
        }
    }

    updateLibraryWindow();
}

void MainComp::updateLibraryWindow()
{
    if (libraryWindow == nullptr)
        return;

    const bool keysTaken = writePanel != nullptr || topStoppingBox() != nullptr;
    const bool show = libraryOpen && ! offScreen && ! keysTaken && libraryGaveWayTo.isEmpty();

    if (show == libraryWindow->isVisible())
        return;

    // Hidden and shown where it was, with its pages as they were.
    if (! show)
    {
        libraryWindow->hideKeepingPlace();
        return;
    }

    libraryWindow->showWhereItWas();
    libraryWindow->toFront (false);
}

juce::Component* MainComp::topStoppingBox() const
{
    for (int i = openingOrder.size(); --i >= 0;)
        if (auto* c = openingOrder.getReference (i).getComponent())
            if (c == messageBox.get() || c == aboutPanel.get() || c == progressBar.get())
                return c;

    return nullptr;
}

void MainComp::focusOfChildComponentChanged (FocusChangeType)
{
    if (auto* box = topStoppingBox())
        BoxKeys::keepFocusIn (*box, *getTopLevelComponent());
}

//==============================================================================
void MainComp::midiCntrStateChanged (MidiCntrState*)
{
    triggerAsyncUpdate();
}

void MainComp::stateChanged()
{
    triggerAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    const auto events = deviceState.takeEvents();

    // Re-reading the program or the bank list shows the data as it is now, so only the last
    // re-read of a batch needs to run: a synthesizer that sends many programs in a row does not
    // make the editor redraw every one of them.
    int lastProgramRead = -1, lastBankRead = -1;

    for (int i = 0; i < events.size(); ++i)
    {
        const auto type = DeviceEvents::type (events.getUnchecked (i));
        lastProgramRead = type == programReplacedEvent ? i : lastProgramRead;
        lastBankRead = type == bankCopyChangedEvent ? i : lastBankRead;
    }

    for (int i = 0; i < events.size(); ++i)
    {
        const auto e = events.getUnchecked (i);
        const auto type = DeviceEvents::type (e);

        if ((type == programReplacedEvent && i != lastProgramRead) || (type == bankCopyChangedEvent && i != lastBankRead))
            continue;

        handleStateEvent (e);
    }
}

void MainComp::handleStateEvent (DeviceEvent event)
{
    const auto type = DeviceEvents::type (event);
    const int c = (int) DeviceEvents::first (event);
    const int d = (int) DeviceEvents::second (event);

    switch (type)
    {
        case controllerEvent:
            if ((c & 0x7F) == 1)
                keyboard->modWheel->setValue (d & 0x7F, false);
            break;

        case pitchWheelEvent:
            keyboard->pitchWheel->setValue (d & 0x7F, false);
            break;

        case parameterChangedEvent:
            showParameter (c & 0x1FF, d & 0xFF);
            break;

        case bankReceiveFinishedEvent:
            // Only the transfer whose bar is up: a closed editor's transfer ended with it.
            if (progressBar != nullptr)
                finishBankTransfer();
            break;

        case programReplacedEvent:
            refreshFromProgram();
            break;

        case synthOnlineEvent:
        case synthOfflineEvent:
        {
            const juce::String text = type == synthOnlineEvent ? onLineText : offLineText;
            appBar->statusLabel->setText (text);

            if (setupShown && midiSetup != nullptr)
                midiSetup->statusLine->setText (text);
            break;
        }

        case bankReceiveProgressEvent:
            if (progressBar != nullptr)
                showTransferProgress (c, d);
            break;

        case bankCopyChangedEvent:
            rereadBankList();
            break;

        default:
            break;
    }
}

void MainComp::showParameter (int index, int value)
{
    const int offset = deviceState.layerOffset;
    int control = -1;

    // The split point and the layer stacking are one per program: they show on both layers.
    if (index == 118 || index == 119)
        control = index == 118 ? 102 : 103;
    else if (index < 200)
        control = offset == 0 ? index : -1;
    else if (index < 384)
        control = offset == 200 ? index - 200 : -1;

    if (control < 0)
        return;

    if (control <= 103)
    {
        // Record bytes 102..117 of a layer have no control: only 0..101 and the two above do.
        if (control >= 102 && index != 118 && index != 119)
            return;

        auto* pageControl = editorPage->controls[control];
        editorPage->updateControl (pageControl, value);
        sectionOverlay->updateFromPage (sectionOverlay->controls[control], value);

        if (control >= 77)
            sequencerPage->updateControl (pageControl, value);
    }
    else if (control >= 120 && control <= 183)
    {
        sequencerPage->getTrack ((control - 120) / 16).setStepValue ((control - 120) % 16, value);
    }
}

void MainComp::refreshFromProgram()
{
    // The display's number names the program whose name it shows: the slot the edit buffer was
    // loaded from without being selected on the synthesizer, else the synthesizer's program.
    int bank = deviceState.synthBank, program = deviceState.synthProgram;
    juce::String name;
    {
        const juce::ScopedLock sl (deviceState.dataLock);
        auto& pluginBank = *deviceState.pluginBank;
        name = pluginBank.getEditBufferName();

        if (pluginBank.editBufferSourceBank >= 0)
        {
            bank = pluginBank.editBufferSourceBank;
            program = pluginBank.editBufferSourceSlot;
        }
    }

    const int category = deviceState.getEditBufferByte (117);
    editorPage->programDisplay->setProgram (bank, program, category, name, ParDes::getCategoryName (category));

    const int offset = deviceState.layerOffset;

    for (int row = 0; row < editorControlCount; ++row)
    {
        const int parameter = editorControlTable[(size_t) row].parameter;
        auto* control = editorPage->controls[row];
        control->forgetShownValue();
        editorPage->updateControl (control, deviceState.getEditBufferByte (parameter <= 101 ? parameter + offset : parameter));
    }

    editorPage->keyZone->splitNote = deviceState.getEditBufferByte (118);
    editorPage->keyZone->repaint();

    sectionOverlay->refreshFromProgram();
    sequencerPage->refreshFromProgram();
}

void MainComp::rereadBankList()
{
    auto& grid = *bankPanel->grid;
    const int top = grid.getTopRow(), selected = grid.selectedRow;
    grid.setFilter (grid.filterMode, grid.filterValue);
    grid.setTopRow (top);

    if (juce::isPositiveAndBelow (selected, grid.rowCount))
        grid.selectedRow = selected;
}

juce::MemoryBlock MainComp::editBufferRecord() const
{
    const juce::ScopedLock sl (deviceState.dataLock);
    return deviceState.pluginBank->getEditBuffer();
}

juce::String MainComp::editBufferName() const
{
    const juce::ScopedLock sl (deviceState.dataLock);
    return deviceState.pluginBank->getEditBufferName();
}

//==============================================================================
void MainComp::handleCommand (int commandId)
{
    switch (commandId)
    {
        case 71:  if (outputOpenOrSaySo()) deviceState.sendDumpRequest (6, 0, 0); break;
        case 73:  showEditMenu(); break;
        case 75:  showFileMenu(); break;
        case 77:  if (! writeShown) showMidiSetup (! setupShown); break;
        case 97:  viewMode = programView; layoutChildren(); break;
        case 98:  viewMode = sequencerView; layoutChildren(); break;
        case 99:  if (! writeShown) showBankPanel (! bankPanelShown); break;
        case 200: selectLayer (0); break;
        case 201: selectLayer (1); break;
        case 701: showSendMenu(); break;
        case 969: showWritePanel (! writeShown); break;
        default:  break;
    }
}

void MainComp::selectLayer (int layer)
{
    if (layer == 0 || layer == 1)
    {
        auto& button = *editorPage->layerButton;
        button.buttonId = layer == 0 ? EditorPanel::layerBButtonId : EditorPanel::layerAButtonId;
        button.text = layer == 0 ? "Layer B" : "Layer A";
        button.repaint();
        editorPage->layerLetter->setText (layer == 0 ? "A" : "B");
        editorPage->keyZone->zone = layer;
        editorPage->keyZone->repaint();
        deviceState.layerOffset = layer == 0 ? 0 : 200;
    }

    refreshFromProgram();
}

void MainComp::kivbutClicked (KivBut* button)
{
    const bool topBarButton = button == appBar->banksButton.get() || button == appBar->fileButton.get()
                              || button == appBar->editButton.get() || button == appBar->midiButton.get()
                              || button == appBar->sendButton.get() || button == appBar->recvButton.get()
                              || button == appBar->writeButton.get();

    if (topBarButton || button == &sequencerPage->getProgramButton() || button == editorPage->sequencerButton.get()
        || button == editorPage->layerButton.get())
    {
        handleCommand (button->buttonId);
    }
    else if (writeShown && writePanel != nullptr && button == writePanel->writeButton.get())
    {
        writeProgram();
    }
    else if (writeShown && writePanel != nullptr && button == writePanel->cancelButton.get())
    {
        showWritePanel (false);
    }
    else if (bankPanelShown && button == bankPanel->okButton.get())
    {
        handleCommand (99);
    }
    else if (messageShown && messageBox != nullptr && button == messageBox->okButton.get())
    {
        closeMessage();
    }
    else if (deviceState.transferActive && progressBar != nullptr && button == progressBar->cancelButton.get())
    {
        if (deviceState.bankReceiving)
            cancelBankReceive();

        finishBankTransfer();
    }
}

void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == appBar->menuIcon.get())
    {
        showLibraryWindow();
    }
    else if (source == appBar->channelLabel.get())
    {
        showChannelMenu();
    }
    else if (source == editorPage->programDisplay.get())
    {
        handleLcdClick (editorPage->programDisplay->actionCode);
    }
    else if (source == sequencerPage.get())
    {
        handleSequencerAction (sequencerPage->actionCode, sequencerPage->actionValue);
    }
    else if (source == editorPage.get())
    {
        openFlashSection (editorPage->actionCode);
    }
    else if (aboutShown && aboutPanel != nullptr && source == aboutPanel.get())
    {
        if (writeShown)
            return;

        // A click closes the about box and the connection check shown with it; the time-out
        // takes the about box only, so that the check can still say what it finds.
        if (aboutPanel->timedOut)
        {
            aboutShown = false;
            closeAboutBox();
        }
        else
        {
            showAboutPanel (false, 0);
        }
    }
    else if (setupShown && midiSetup != nullptr && source == midiSetup.get())
    {
        handleSetupCommand (midiSetup->actionCode, midiSetup->actionValue);
    }
    else if (writeShown && writePanel != nullptr && source == writePanel->display.get())
    {
        if (writePanel->display->actionCode == 2)
            writePanel->openRename (writePanel->display->nameText);
        else if (writePanel->display->actionCode == 3)
            showCategoryMenu (89, 0, 0);
    }
    else if (bankPanelShown && source == bankPanel->grid.get())
    {
        handleGridAction (*bankPanel->grid);
    }
    else if (bankPanelShown && source == bankPanel.get())
    {
        handleBankPanelAction (bankPanel->actionCode);
    }
    else if (deviceState.scanOverlayOn && connectionCheck != nullptr && source == connectionCheck.get())
    {
        showConnectionCheck (false);
    }
    else if (source == keyboard.get())
    {
        raiseDialogs();
    }
    else if (source == sectionOverlay.get())
    {
        sectionOverlay->setVisible (false);
        sectionOverlay->suspendControls();
        editorPage->repaintControls();
        raiseDialogs();
    }
}

//==============================================================================
void MainComp::handleLcdClick (int code)
{
    if (code == 1)
    {
        showProgramPicker();
    }
    else if (code == 3)
    {
        showCategoryMenu (87, 0, 0);
    }
}

void MainComp::handleGridAction (KivGrid& grid)
{
    const int bank = grid.selectedBank, program = grid.selectedProgram;

    // Rows of a bank that does not exist (the synthesizer may report any bank number) act on
    // nothing.
    if (! (bank == 0 || bank == 1) || ! juce::isPositiveAndBelow (program, RecordLayout::programsPerBank))
        return;

    switch (grid.actionCode)
    {
        case 88: showCategoryMenu (88, bank, program); break;
        case 90: showProgramMenu (bank, program); break;

        case 91:
            if (! deviceState.useLoadedData)
            {
                deviceState.selectProgram (bank, program, true, true);
            }
            else
            {
                deviceState.loadFromBankCopy (bank, program);
            }
            break;

        default: break;
    }
}

void MainComp::handleBankPanelAction (int code)
{
    switch (code)
    {
        case BankComp::bankChosen:
        {
            auto& grid = *bankPanel->grid;
            deviceState.selectProgram (grid.filterValue, deviceState.synthProgram, true, true);
            grid.setFilter (grid.filterMode, grid.filterValue);
            break;
        }

        case BankComp::presetsMenu:          showFactoryMenu(); break;
        case BankComp::useLoadedDataClicked: deviceState.useLoadedData = ! deviceState.useLoadedData; break;
        case BankComp::fileMenu:             showBankFileMenu(); break;
        case BankComp::midiMenu:             showMidiBankMenu(); break;
        default: break;
    }
}

void MainComp::handleSequencerAction (int code, int value)
{
    if (code == SeqPanel::trackEditClosed)
    {
        layoutChildren();
        editorPage->setVisible (true);
    }
    else if (code == SeqPanel::trackEditRequested)
    {
        editorPage->setTopLeftPosition (-2000, AppBar::barHeight);
        editorPage->setVisible (false);
        sequencerPage->editTrack (value);
    }
}

void MainComp::openFlashSection (int code)
{
    if (code < 100)
        return;

    const int section = code - 100;
    const float s = deviceState.uiScale;
    sectionOverlay->openSection (section, getWidth());

    for (int row = 0; row < editorControlCount; ++row)
    {
        auto* copy = sectionOverlay->controls[row];

        const int shown = editorPage->controls[row]->getShownValue();

        if (copy->sectionIndex == section && shown >= 0)
        {
            copy->forgetShownValue();
            sectionOverlay->updateFromPage (copy, shown);
        }
    }

    sectionOverlay->setBounds (0, AppBar::barHeight, (int) (designWidth * s), keyboardTop() - AppBar::barHeight);
    sectionOverlay->setVisible (true);
    raiseDialogs();
}

void MainComp::handleSetupCommand (int code, int value)
{
    if (code == MIDI_Setup::okRequest)
    {
        setupShown = false;
        deviceState.requestGlobals();
        deviceState.syncSettingsFile (1);

        // The panel closes even behind an open write dialog, so that it never stays on screen
        // without being shown as open.
        closeMidiSetup();
        raiseDialogs();
        return;
    }

    if (code == MIDI_Setup::noDevicesRequest)
    {
        showMessage (value == MIDI_Setup::inputRequest ? noInputDevicesText : noOutputDevicesText);
        return;
    }

    if (code != MIDI_Setup::inputRequest && code != MIDI_Setup::outputRequest)
        return;

    // The panel's lists are what was present when it opened: the choice names its device by
    // identifier, wherever that device is in the list now.
    const bool input = code == MIDI_Setup::inputRequest;
    auto& ports = *deviceState.ports;
    const auto& identifiers = input ? midiSetup->inputIdentifiers : midiSetup->outputIdentifiers;

    if (! juce::isPositiveAndBelow (value, identifiers.size()))
        return;

    const bool chosen = input ? deviceState.selectInputDevice (identifiers[value])
                              : deviceState.selectOutputDevice (identifiers[value]);

    if (! chosen)
    {
        // The device went after the list was made: the port in use stays, and the panel shows it.
        const int index = input ? ports.inputIndex : ports.outputIndex;
        const auto& devices = input ? ports.inputDevices : ports.outputDevices;
        const int shown = index >= 0 && devices[index] != nullptr ? identifiers.indexOf (devices[index]->info.identifier) : 0;
        (input ? midiSetup->inputIndex : midiSetup->outputIndex) = juce::jmax (0, shown);
        midiSetup->repaint (40, 20, 750, 250);
        showMessage ((input ? midiSetup->inputNames : midiSetup->outputNames)[value] + deviceGoneText);
        return;
    }

    if (input)
    {
        midiSetup->inputIndex = value;
        midiSetup->inputOpen = ports.inputOpen;
    }
    else
    {
        midiSetup->outputIndex = value;
        midiSetup->outputOpen = ports.outputOpen;
    }

    midiSetup->repaint (40, 20, 750, 250);
    deviceState.requestGlobals();
    deviceState.syncSettingsFile (1);
}
