/*
 * Implements the preset-bank page. The constructor builds the slot list and the button column, and
 * each button click is dispatched to a popup menu, a prompt box or the store-into-slot box. Menu
 * answers and file dialogs report back through callbacks that hold a SafePointer, so a callback
 * that arrives after the page is gone does nothing. Every read or write of the plug-in bank, the
 * bank copies or the edit buffer happens under the device state's dataLock, and host notification
 * happens after the lock is released. Each action ends with updateButtons, which re-derives which
 * buttons show from the list's row count and selection.
 */
#include "library/pages/Plugin_Bank.h"

#include "core/program/DSI_Program.h"
#include "core/processor/StateChunks.h"
#include "core/processor/XelmarAudioProcessor.h"
#include "library/common/LibMenu.h"

using namespace RecordLayout;

// The device state's transfer flag goes to LibPage, which uses it to refuse clicks while a bank
// transfer runs.
Plugin_Bank::Plugin_Bank (XelmarAudioProcessor& p) : LibPage (p.deviceState.transferActive), processor (&p)
{
    presetList = std::make_unique<Plugin_File> (p.deviceState);
    presetList->addListener (this);
    presetList->setUpForPage();
    // One list row per slot of the plug-in bank.
    presetList->numRows = programsPerBank;
    addAndMakeVisible (presetList.get());

    // In the order of ButtonIndex.
    addButtons ({ { "LOAD", loadId, "Load preset or preset bank from files." },
                  { "SAVE", saveId, "Save the current preset or preset bank." },
                  { "APPLY", applyId, "Apply the current preset from the preset bank." },
                  { "RENAME", renameId, "Rename the current preset." },
                  { "SET CURRENT", setCurrentId, "Import current preset to the preset bank." },
                  { "DONE", doneId, "" } });

    // APPLY is hidden from the start, and updateButtons keeps it hidden, since its wanted entry is
    // always false.
    buttons[applyIndex]->setVisible (false);
    setSize (500, 600);
    updateButtons();

    addHintLabel();
}

Plugin_Bank::~Plugin_Bank() = default;

//==============================================================================
void Plugin_Bank::resized()
{
    const int w = getWidth(), h = getHeight();

    // The list is tall enough for 15 rows; with a rowHeight of 20 that is 300 px.
    presetList->setBounds (20, 10, 334, 15 * presetList->rowHeight);
    presetList->rowWidth = 302;

    // All buttons sit 120 px in from the right edge. LOAD and SAVE are counted from the top, the
    // other three from the bottom. On the 500 x 600 page this gives x 380, with SET CURRENT at y
    // 430, RENAME at y 470 and DONE at y 560. APPLY is never placed.
    buttons[loadIndex]->placeAt (w - 120, 10);
    buttons[saveIndex]->placeAt (w - 120, 50);
    buttons[renameIndex]->placeAt (w - 120, h - 130);
    buttons[setCurrentIndex]->placeAt (w - 120, h - 170);
    buttons[doneIndex]->placeAt (w - 120, h - 40);

    updateButtons();
    placeHintLabel();
}

void Plugin_Bank::updateButtons()
{
    const bool hasRows = presetList->numRows > 0;
    // The entries follow ButtonIndex order: LOAD always, SAVE only when the list has rows, APPLY
    // never, RENAME only with a selected slot, and SET CURRENT and DONE always.
    const bool wanted[numButtons] = { true, hasRows, false, hasRows && presetList->selectedProgram >= 0, true, true };

    setButtonsVisible (wanted);
}

void Plugin_Bank::programNamesChanged()
{
    presetList->repaint();
    // Tells the host that the program changed, so it rereads the program names it shows.
    processor->updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
}

void Plugin_Bank::slotsReplaced (int count)
{
    // The current slot was among the replaced ones, so the edit buffer is reloaded from it. For
    // example, with count 128 and current program 5, it is reloaded.
    if (processor->deviceState.currentProgram < count)
        processor->deviceState.loadCurrentProgram();

    programNamesChanged();
}

//==============================================================================
void Plugin_Bank::showLoadMenu()
{
    juce::PopupMenu menu;
    menu.addItem (loadPresetItem, "Load Single Preset File");
    menu.addItem (loadPresetBankItem, "Load Preset Bank File");
    menu.addSeparator();
    menu.addItem (loadProgramBankItem, "Load Program Bank From File");
    menu.addSeparator();

    {
        // The bank copies' names are read under the same lock that guards every other device-state
        // access in this file.
        const juce::ScopedLock sl (processor->deviceState.dataLock);
        const auto& copies = processor->deviceState.bankCopies;

        // Copy i gets item id fromBankCopy + i, so copy 3 is item 103.
        for (int i = 0; i < copies.size(); ++i)
            menu.addItem (fromBankCopy + i, "Load From " + copies[i]->bankName);
    }

    // The menu answers later, through the callback, so the page may already be deleted by then;
    // the SafePointer turns that case into nothing.
    juce::Component::SafePointer<Plugin_Bank> self (this);
    showLibMenu (menu, *buttons[loadIndex], [self] (int id)
    {
        if (self != nullptr)
            self->handleLoadChoice (id);
    });
}

void Plugin_Bank::handleLoadChoice (int id)
{
    // An id of 0 (menu dismissed) matches no branch and only reaches the repaint below.
    if (id == loadPresetItem)
        loadPresetFile();
    else if (id == loadPresetBankItem)
        loadPresetBankFile();
    else if (id == loadProgramBankItem)
        loadProgramBankFile();
    else if (id >= fromBankCopy && id < fromBankCopy + 100)
        loadFromBankCopy (id - fromBankCopy);

    presetList->repaint();
    updateButtons();
}

// Cancelling the dialog yields an empty File, which ends the callback silently. A file that cannot
// be read, or whose bytes `use` refuses, produces a message instead.
void Plugin_Bank::openFile (int action, const juce::String& refusalText, std::function<bool (const juce::MemoryBlock&)> use)
{
    juce::Component::SafePointer<Plugin_Bank> self (this);

    fileDialog.browse (FileMan::openMode, action, {}, [self, refusalText, use = std::move (use)] (const juce::File& file)
    {
        if (self == nullptr || file == juce::File())
            return;

        juce::MemoryBlock data;
        const auto result = FileMan::readWholeFile (file, data);

        if (result != FileMan::ReadResult::read || ! use (data))
            self->showMessage (FileMan::describeRead (result, refusalText));
    });
}

void Plugin_Bank::loadPresetFile()
{
    // Capturing `this` is enough here, because openFile's callback checks its SafePointer before
    // `use` is called.
    openFile (FileMan::loadPresetAction, FileMan::notProgramFileText, [this] (const juce::MemoryBlock& data)
    {
        juce::MemoryBlock record;

        // Parsing only validates the chunk; the parsed record is not used, and the whole file goes
        // to the processor.
        if (! StateChunks::parseProgramChunk (data.getData(), (int) data.getSize(), record))
            return false;

        // The processor writes the current slot and the edit buffer alike.
        processor->setCurrentProgramStateInformation (data.getData(), (int) data.getSize());
        programNamesChanged();
        return true;
    });
}

void Plugin_Bank::loadPresetBankFile()
{
    openFile (FileMan::loadPresetBankAction, FileMan::notBankFileText, [this] (const juce::MemoryBlock& data)
    {
        StateChunks::BankState state;

        if (! StateChunks::parseBankChunk (data.getData(), (int) data.getSize(), state))
            return false;

        // A preset bank is the 128 programs only: whatever follows them (the host state's record
        // of the program being edited, in files that older versions wrote) is not read, and the
        // current program and the edit buffer stay as they are.
        processor->setStateInformation (data.getData(), StateChunks::bankChunkSize);
        programNamesChanged();
        return true;
    });
}

void Plugin_Bank::loadProgramBankFile()
{
    juce::Component::SafePointer<Plugin_Bank> self (this);

    // Program-bank files go through FileMan's own loader, which supplies its own refusal text,
    // instead of openFile.
    fileDialog.browse (FileMan::openMode, FileMan::loadBankAction, {}, [self] (const juce::File& file)
    {
        if (self == nullptr || file == juce::File())
            return;

        auto& fileMan = self->fileDialog.fileMan;

        if (fileMan.loadProgramBankFile (file) && fileMan.program != nullptr && fileMan.program->dumpCount > 0)
        {
            Bank_Program bank ({});
            bank.loadSysexBank (fileMan.program->data);

            const int inFile = fileMan.program->dumpCount;
            // The count is bounded by the dumps in the file, the programs the temporary bank
            // holds, and the slots of the plug-in bank. A file with 200 dumps therefore loads 128
            // and reports 128 of 200.
            const int count = juce::jmin (inFile, bank.getNumPrograms(), programsPerBank);
            self->presetList->copyBankIntoPresetBank (bank, count);
            self->slotsReplaced (count);

            if (inFile > count)
                self->showMessage (FileMan::loadedCountText (count, inFile));
        }
        else
        {
            // This message covers both a failed load and a file with no program dumps.
            self->showMessage (fileMan.refusalText);
        }

        self->updateButtons();
    });
}

void Plugin_Bank::loadFromBankCopy (int bankCopy)
{
    // An index outside the current list of copies leaves the bank unchanged.
    if (! juce::isPositiveAndBelow (bankCopy, processor->deviceState.bankCopies.size()))
        return;

    // A bank copy always replaces all slots, so the edit buffer is reloaded whatever the current
    // program is.
    presetList->copyBankIntoPresetBank (*processor->deviceState.bankCopies[bankCopy], programsPerBank);
    slotsReplaced (programsPerBank);
}

//==============================================================================
juce::String Plugin_Bank::getSavePresetItemText() const
{
    auto& state = processor->deviceState;

    // A negative current program is stored as 0 before its name is read, so getProgramName gets a
    // real slot.
    if (state.currentProgram < 0)
        state.currentProgram = 0;

    const juce::ScopedLock sl (state.dataLock);
    // Trailing spaces are trimmed from the name: "Pad   " gives "Save Pad Preset as".
    return "Save " + state.pluginBank->getProgramName (state.currentProgram).trimEnd() + " Preset as";
}

void Plugin_Bank::showSaveMenu()
{
    juce::PopupMenu menu;
    menu.addItem (savePresetItem, getSavePresetItemText());
    menu.addItem (saveBankItem, "Save Preset Bank as");

    juce::Component::SafePointer<Plugin_Bank> self (this);
    showLibMenu (menu, *buttons[saveIndex], [self] (int id)
    {
        if (self != nullptr)
            self->handleSaveChoice (id);
    });
}

void Plugin_Bank::handleSaveChoice (int id)
{
    if (id == savePresetItem)
        savePresetAs();
    else if (id == saveBankItem)
        saveBankAs();

    // Runs right after the choice; the save itself finishes in saveChunk's dialog callback.
    updateButtons();
}

void Plugin_Bank::saveChunk (int action, const juce::String& defaultName, std::function<juce::MemoryBlock()> makeChunk)
{
    juce::Component::SafePointer<Plugin_Bank> self (this);

    // makeChunk is called only once a file has been chosen, so the bytes reflect the state at that
    // moment, not when the menu opened.
    fileDialog.browse (FileMan::saveMode, action, defaultName, [self, makeChunk = std::move (makeChunk)] (const juce::File& file)
    {
        // A cancelled dialog (empty File) writes nothing and shows nothing; only a failed write is
        // reported.
        if (self != nullptr && file != juce::File() && ! MidiCntrState::replaceFileContent (makeChunk(), file))
            self->showMessage (FileMan::cannotWriteText);
    });
}

void Plugin_Bank::saveBankAs()
{
    saveChunk (FileMan::savePresetBankAction, "Prophet 8 Preset Bank", [this]
    {
        // The bank chunk's 128 programs, without what the host state keeps after them.
        juce::MemoryBlock chunk;
        processor->getStateInformation (chunk);
        // jmin keeps a chunk that is already shorter unchanged; a state of bankChunkSize plus one
        // record loses that record.
        chunk.setSize (juce::jmin (chunk.getSize(), (size_t) StateChunks::bankChunkSize));
        return chunk;
    });
}

void Plugin_Bank::savePresetAs()
{
    juce::String name;

    {
        const juce::ScopedLock sl (processor->deviceState.dataLock);
        // The trimmed name of the current program becomes the dialog's default file name.
        name = processor->deviceState.pluginBank->getProgramName (processor->deviceState.currentProgram).trimEnd();
    }

    // The program chunk commits the edit buffer into the current slot first.
    saveChunk (FileMan::savePresetAction, name, [this]
    {
        juce::MemoryBlock chunk;
        processor->getCurrentProgramStateInformation (chunk);
        return chunk;
    });
}

//==============================================================================
void Plugin_Bank::askRename()
{
    const int slot = presetList->selectedProgram;

    // With no rows or no selected slot, there is nothing to rename.
    if (presetList->numRows <= 0 || slot < 0)
        return;

    juce::String name;
    int category = 0;

    {
        const juce::ScopedLock sl (processor->deviceState.dataLock);
        const auto& programs = processor->deviceState.pluginBank->programs;
        // The category byte sits at categoryIndex within the slot's record; slot 2's byte is at 2
        // * recordSize + categoryIndex.
        const size_t at = (size_t) slot * recordSize + categoryIndex;

        name = processor->deviceState.pluginBank->getProgramName (slot);
        // A slot whose record lies beyond the bank's data shows category 0.
        category = at < programs.getSize() ? (int) static_cast<const juce::uint8*> (programs.getData())[at] : 0;
    }

    // The title uses the trimmed name, while the entry is filled with the name as stored.
    showRenamePrompt ("Rename " + name.trimEnd() + ":", name, category, slot);
}

void Plugin_Bank::showRenamePrompt (const juce::String& title, const juce::String& text, int category, int slot)
{
    // renameRequest and the slot come back as textMsgOk's request code and tag, which route the
    // answer to applyRename for the same slot.
    showPromptBox (true).showPrompt (title.trimEnd(), text, "CANCEL", "OK", {}, category, renameRequest, slot);
}

void Plugin_Bank::applyRename (int slot)
{
    // A negative slot or a prompt never created changes nothing.
    if (slot < 0 || prompt == nullptr)
        return;

    const auto text = prompt->textEditor->getText();
    const int category = prompt->chosenCategory;
    bool isCurrent = false;

    {
        auto& state = processor->deviceState;
        const juce::ScopedLock sl (state.dataLock);
        auto& bank = *state.pluginBank;

        // An empty entry keeps the old name, and a negative chosen category keeps the old category
        // byte.
        if (text.isNotEmpty())
            bank.setProgramName (slot, text);

        const size_t at = (size_t) slot * recordSize + categoryIndex;

        if (category >= 0 && at < bank.programs.getSize())
            bank.programs[at] = (char) category;

        // The program being edited is this slot: it takes the new name and category too.
        isCurrent = slot == state.currentProgram && bank.editBuffer.getSize() >= (size_t) recordSize;

        if (isCurrent)
        {
            auto* edit = static_cast<juce::uint8*> (bank.editBuffer.getData());

            if (text.isNotEmpty())
                writeProgramName (edit + nameOffset, text);

            if (category >= 0)
                edit[categoryIndex] = (juce::uint8) category;
        }
    }

    // The event is posted after the lock is released, and only when the edit buffer was changed.
    if (isCurrent)
        processor->deviceState.postEvent (programReplacedEvent, 0, 0, 0);

    programNamesChanged();
    updateButtons();
}

juce::Component* Plugin_Bank::openBox() const
{
    // The store-into-slot box takes precedence over the prompt box while it is visible.
    return setCurrentBox != nullptr && setCurrentBox->isVisible() ? setCurrentBox.get() : LibPage::openBox();
}

void Plugin_Bank::showSetCurrent()
{
    // The box is created and registered as a child and listener only once; later calls reuse it.
    if (setCurrentBox == nullptr)
    {
        setCurrentBox = std::make_unique<TextSetCurCont> (processor);
        addChildComponent (setCurrentBox.get());
        setCurrentBox->addListener (this);
    }

    setCurrentBox->textEditor->setVisible (true);
    setCurrentBox->setBounds (getLocalBounds());
    setCurrentBox->setVisible (true);
    setCurrentBox->toFront (true);
    // prepare runs after the bounds are set; it calls resized itself, so the slot box is laid out
    // for the page's width.
    setCurrentBox->prepare();
    // Focus is grabbed last, after the box is visible and in front.
    setCurrentBox->textEditor->grabKeyboardFocus();
}

void Plugin_Bank::textSetCurOk (int slot)
{
    // The entered name is read before the box is hidden and moved aside.
    const auto name = setCurrentBox->textEditor->getText();
    hideBox (*setCurrentBox);

    // An out-of-range slot closes the box but stores nothing.
    if (! juce::isPositiveAndBelow (slot, programsPerBank))
        return;

    {
        const juce::ScopedLock sl (processor->deviceState.dataLock);
        auto& bank = *processor->deviceState.pluginBank;

        DSI_Program program;
        const auto record = bank.copyEditBuffer();

        // The stored program starts as a copy of the edit buffer only when that copy is exactly
        // one record; otherwise a fresh DSI_Program is used. Either way it takes the new name
        // before being written into the slot.
        if (record.getSize() == (size_t) recordSize)
            program.setData (record);

        program.setName (name);
        bank.setProgram (slot, program.getData());
    }

    // The slot becomes the current program after the lock is released.
    processor->setCurrentProgram (slot);

    // The list marks the slot that is now current.
    presetList->selectedRow = slot;
    presetList->selectedProgram = slot;

    programNamesChanged();
    updateButtons();
}

void Plugin_Bank::textSetCurCancel()
{
    hideBox (*setCurrentBox);
}

//==============================================================================
void Plugin_Bank::libButClicked (LibBut* source, int id)
{
    // Ids alone do not identify a button (DONE's 1201 is also TextSetCurCont's OK id), so only
    // clicks from this page's own buttons are handled.
    if (! ownsButton (source))
        return;

    switch (id)
    {
        case loadId:       showLoadMenu(); break;
        case saveId:       showSaveMenu(); break;
        case renameId:     askRename(); break;
        case setCurrentId: showSetCurrent(); break;
        // APPLY reuses the list-change path; listChanged ignores both arguments.
        case applyId:      listChanged (65, 0); break;
        case doneId:
            // actionCode is set before the change message goes out, so it is in place when
            // listeners are told.
            actionCode = doneActionCode;
            sendChangeMessage();
            break;
        default: break;
    }
}

void Plugin_Bank::textMsgOk (int requestCode, int tag)
{
    // Hiding first is harmless: applyRename still reads the entry and category from the hidden
    // prompt.
    hideBox (*prompt);

    if (requestCode == renameRequest)
        applyRename (tag);
}

void Plugin_Bank::textMsgNo (int, int)
{
    hideBox (*prompt);
}

void Plugin_Bank::textMsgCancel (int, int)
{
    hideBox (*prompt);
}

void Plugin_Bank::listChanged (int, int)
{
    updateButtons();

    // Selecting a slot makes it the processor's current program, but only when a slot is actually
    // selected.
    if (presetList->numRows > 0 && presetList->selectedProgram >= 0)
    {
        processor->setCurrentProgram (presetList->selectedProgram);
        processor->updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
    }
}

void Plugin_Bank::listDoubleClicked (int, int)
{
    // A double-click acts as a click on DONE, through the button itself.
    buttons[doneIndex]->clickOnBehalfOfUser();
}
