// The main component's menus, its program clipboard and the program and bank files.
#include "editor/main/MainComp.h"

#include "core/processor/XelmarAudioProcessor.h"
#include "core/program/DSI_Program.h"
#include "core/settings/SettingsFolder.h"
#include "core/texts/ParDes.h"
#include "editor/dialogs/AppBar.h"
#include "editor/dialogs/BankComp.h"
#include "editor/dialogs/WriteSnd.h"
#include "editor/page/EditorPanel.h"

namespace
{
// Bank 0 gives "A" and every other value "B", so callers pass only 0 or 1; the factory menu is
// built only once its bank has passed that check.
juce::String bankLetter (int bank)
{
    return bank == 0 ? "A" : "B";
}

// The two bank copies are indexed 0 and 1; every path that indexes bankCopies with a bank number
// from a menu or callback tests it here first.
bool isBank (int bank)
{
    return bank == 0 || bank == 1;
}
} // namespace

// Each menu here numbers its items from 1, so a dismissed menu, which reports 0, never reaches
// `chosen`. With no target component the menu opens without being anchored to a button.
void MainComp::showPopup (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> chosen)
{
    auto options = juce::PopupMenu::Options();

    if (target != nullptr)
        options = options.withTargetComponent (target);

    ParDes::showMenu (menu, options, *this, [chosen = std::move (chosen)] (int id)
    {
        if (id != 0)
            chosen (id);
    });
}

//==============================================================================
// EDIT, FILE and Send

juce::PopupMenu MainComp::makeEditMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (1, "Copy Program: " + editBufferName());
    // The item is there even with an empty clipboard, as a bare "Paste "; pasteProgram then does
    // nothing.
    menu.addItem (2, "Paste " + (clipboardFull ? clipboard->getName() : juce::String()));
    return menu;
}

void MainComp::showEditMenu()
{
    showPopup (makeEditMenu(), appBar->editButton.get(), [this] (int id) { editMenuChosen (id); });
}

// Pasting from this menu calls storeProgramData with toBankCopy false and bank and slot 0, as the
// single-program load does.
void MainComp::editMenuChosen (int id)
{
    if (id == 1)
        copyProgram();
    else if (id == 2)
        pasteProgram (false, 0, 0);
}

// The edit buffer is copied into a new clipboard program, replacing any earlier one, and the same
// record also goes to storeEditBufferAgain.
void MainComp::copyProgram()
{
    const auto record = editBufferRecord();
    clipboard = std::make_unique<DSI_Program>();
    clipboard->setData (record);
    clipboardFull = true;
    deviceState.storeEditBufferAgain (record);
}

void MainComp::pasteProgram (bool toBankCopy, int bank, int program)
{
    if (! clipboardFull)
        return;

    // The clipboard is only read, so one copy can be pasted any number of times.
    deviceState.storeProgramData (toBankCopy, bank, program, clipboard->getData());
}

juce::PopupMenu MainComp::makeFileMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (1, "Load Single Program");
    menu.addItem (2, "Save " + editBufferName());
    menu.addSeparator();
    menu.addItem (3, "About");
    return menu;
}

void MainComp::showFileMenu()
{
    showPopup (makeFileMenu(), appBar->fileButton.get(), [this] (int id) { fileMenuChosen (id); });
}

void MainComp::fileMenuChosen (int id)
{
    if (id == 1)
    {
        // loadSingleProgram answers later, after its file dialog, so the callback checks that this
        // component still exists before touching it.
        juce::Component::SafePointer<MainComp> self (this);
        fileMan.loadSingleProgram ([self] (bool loaded)
        {
            if (self == nullptr)
                return;

            // A loaded file goes to storeProgramData; a refused file gets its refusal text, and a
            // cancelled dialog, with no file picked, shows nothing.
            if (loaded)
                self->deviceState.storeProgramData (false, 0, 0, self->fileMan.program->getData());
            else if (self->fileMan.filePicked)
                self->showMessage (self->fileMan.refusalText);
        });
    }
    else if (id == 2)
    {
        // The record is taken when the item is chosen, so the file holds the program as it was
        // then, even if it is edited while the save dialog is open.
        const auto record = editBufferRecord();
        saveWithDialog (FileMan::saveProgramAction, defaultProgramFileName (editBufferName()),
                        [record] { return FileMan::makeProgramFileImage (record); });
    }
    else if (id == 3)
    {
        // The item toggles the about box, but only while the write dialog is closed.
        if (! writeShown)
            showAboutPanel (! aboutShown, 0);
    }
}

juce::PopupMenu MainComp::makeSendMenu() const
{
    juce::String presetName;
    {
        // The plug-in bank is shared under dataLock, so its name is copied out under the lock and
        // the menu is built after it is released.
        const juce::ScopedLock sl (deviceState.dataLock);
        presetName = deviceState.pluginBank->getProgramName (deviceState.currentProgram);
    }

    juce::PopupMenu menu;
    menu.addItem (1, "Current Preset: " + editBufferName());
    menu.addItem (2, "FX Bank Preset: " + presetName);
    return menu;
}

void MainComp::showSendMenu()
{
    showPopup (makeSendMenu(), appBar->sendButton.get(), [this] (int id) { sendMenuChosen (id); });
}

void MainComp::sendMenuChosen (int id)
{
    if (id == 2)
    {
        // The plug-in bank's program is loaded for editing whether or not it can go out.
        deviceState.loadCurrentProgram();

        // The program is already loaded by this point, so a closed output only costs the send, and
        // the message says so.
        if (isOutputOpen())
            sendCurrentProgram();
        else
            showMessage (loadedNotSentText);
    }
    else if (id == 1 && outputOpenOrSaySo())
    {
        sendCurrentProgram();
    }
}

void MainComp::sendCurrentProgram()
{
    const auto record = editBufferRecord();
    deviceState.sendEditBufferDump (record);
    deviceState.storeEditBufferAgain (record);
}

//==============================================================================
// Channel, program picker and category

juce::PopupMenu MainComp::makeChannelMenu() const
{
    juce::PopupMenu menu;

    // Item ids equal channel numbers 1 to 16, so channelMenuChosen uses the id as the channel with
    // no mapping.
    for (int n = 1; n <= 16; ++n)
        menu.addItem (n, "Channel " + juce::String (n));

    return menu;
}

void MainComp::showChannelMenu()
{
    showPopup (makeChannelMenu(), appBar->channelLabel.get(), [this] (int id) { channelMenuChosen (id); });
}

void MainComp::channelMenuChosen (int id)
{
    if (id < 1 || id > 16)
        return;

    deviceState.midiChannel = id;
    // The channel is kept in the settings as text as well as in deviceState.
    deviceState.settings.set (MidiCntrState::channelSettingsItem, juce::String (id));
    appBar->channelLabel->setText ("Chan: " + juce::String (id));
}

juce::PopupMenu MainComp::makeProgramPicker() const
{
    const int bank = deviceState.synthBank;
    juce::PopupMenu menu;
    juce::StringArray names;
    {
        const juce::ScopedLock sl (deviceState.dataLock);

        // Bank items are numbered from 100000 and program items from 1000, and programPickerChosen
        // tells them apart by those bases; the current bank is ticked.
        for (int b = 0; b < 2; ++b)
            menu.addItem (100000 + b, deviceState.bankCopies[b]->bankName, true, bank == b);

        // A bank number the synthesizer reported that names no bank copy lists no programs.
        if (isBank (bank))
            for (int p = 0; p < RecordLayout::programsPerBank; ++p)
                names.add (deviceState.bankCopies[bank]->getProgramName (p));
    }

    menu.addSeparator();

    // The program names were copied under the lock, so the menu items are added after it is
    // released.
    for (int p = 0; p < names.size(); ++p)
        menu.addItem (1000 + p, names[p]);

    return menu;
}

void MainComp::showProgramPicker()
{
    showPopup (makeProgramPicker(), nullptr, [this] (int id) { programPickerChosen (id); });
}

void MainComp::programPickerChosen (int id)
{
    // Choosing a bank keeps the current program number, and choosing a program keeps the bank: for
    // example, 100001 selects bank 1 and 1005 selects program 5, and both then go to selectProgram
    // together.
    if (id >= 100000)
        deviceState.synthBank = id - 100000;
    else if (id >= 1000)
        deviceState.synthProgram = id - 1000;
    else
        return;

    deviceState.selectProgram (deviceState.synthBank, deviceState.synthProgram, true, true);
}

juce::PopupMenu MainComp::makeCategoryMenu() const
{
    juce::PopupMenu menu;

    // Item ids run 1 to 26 for categories 0 to 25, so categoryMenuChosen subtracts one: id 3 gives
    // category 2.
    for (int c = 0; c < 26; ++c)
        menu.addItem (c + 1, ParDes::getCategoryName (c));

    return menu;
}

void MainComp::showCategoryMenu (int target, int bank, int program)
{
    showPopup (makeCategoryMenu(), nullptr, [this, target, bank, program] (int id) { categoryMenuChosen (id, target, bank, program); });
}

void MainComp::categoryMenuChosen (int id, int target, int bank, int program)
{
    if (id < 1 || id > 26)
        return;

    const int category = id - 1;

    // The target value chooses where the category goes: the edit buffer through the processor, one
    // bank-copy slot, or the open write dialog. Byte 117 of a program record holds it, as
    // writeProgram also uses.
    if (target == 87)
    {
        processor->cableValueChanged (117, category, false, true, true);
        editorPage->programDisplay->setCategory (category, ParDes::getCategoryName (category));
    }
    else if (target == 88)
    {
        // Bank and slot were captured when the menu opened and are checked again before they index
        // the bank copy.
        if (! isBank (bank) || ! juce::isPositiveAndBelow (program, RecordLayout::programsPerBank))
            return;

        {
            const juce::ScopedLock sl (deviceState.dataLock);
            auto& copy = *deviceState.bankCopies[bank];
            // Reading the record, changing byte 117 and storing it back all happen under one lock,
            // so no other thread can replace the slot in between.
            auto record = copy.getProgramData (program);
            static_cast<juce::uint8*> (record.getData())[117] = (juce::uint8) category;
            copy.setProgram (program, record);
        }

        if (bankPanelShown)
            bankPanel->grid->repaint();
    }
    else if (target == 89)
    {
        // The write dialog may have closed while the menu was open, so the category reaches it
        // only if it is still there.
        if (writeShown && writePanel != nullptr)
            writePanel->display->setCategory (category, ParDes::getCategoryName (category));
    }
}

//==============================================================================
// The program menu of a bank-copy slot

juce::PopupMenu MainComp::makeProgramMenu (int bank, int program) const
{
    // It indexes bankCopies without a check, so callers must pass a valid bank and slot, as
    // showProgramMenu does.
    juce::String name;
    {
        const juce::ScopedLock sl (deviceState.dataLock);
        name = deviceState.bankCopies[bank]->getProgramName (program);
    }

    juce::PopupMenu menu;
    menu.addItem (1, "Copy Program: " + name);
    menu.addItem (2, "Paste " + (clipboardFull ? clipboard->getName() : juce::String()));
    menu.addSeparator();
    menu.addItem (3, "Save " + name);
    menu.addItem (4, "Load Program ");
    return menu;
}

void MainComp::showProgramMenu (int bank, int program)
{
    if (! isBank (bank) || ! juce::isPositiveAndBelow (program, RecordLayout::programsPerBank))
        return;

    showPopup (makeProgramMenu (bank, program), nullptr, [this, bank, program] (int id) { programMenuChosen (id, bank, program); });
}

void MainComp::programMenuChosen (int id, int bank, int program)
{
    // This runs once the menu closes, so the captured bank and slot are checked again before they
    // are used.
    if (! isBank (bank) || ! juce::isPositiveAndBelow (program, RecordLayout::programsPerBank))
        return;

    juce::MemoryBlock record;
    juce::String name;
    {
        // Record and name are read together under the lock, so Copy and Save use the slot's
        // contents as they were when the item was chosen.
        const juce::ScopedLock sl (deviceState.dataLock);
        record = deviceState.bankCopies[bank]->getProgramData (program);
        name = deviceState.bankCopies[bank]->getProgramName (program);
    }

    if (id == 1)
    {
        clipboard = std::make_unique<DSI_Program>();
        clipboard->setData (record);
        clipboardFull = true;
    }
    else if (id == 2)
    {
        pasteProgram (true, bank, program);
    }
    else if (id == 3)
    {
        // The save closure holds its own copy of the record, so later changes to the slot do not
        // reach the file.
        saveWithDialog (FileMan::saveProgramAction, defaultProgramFileName (name),
                        [record] { return FileMan::makeProgramFileImage (record); });
    }
    else if (id == 4)
    {
        juce::Component::SafePointer<MainComp> self (this);
        fileMan.loadSingleProgram ([self, bank, program] (bool loaded)
        {
            if (self == nullptr)
                return;

            if (! loaded)
            {
                if (self->fileMan.filePicked)
                    self->showMessage (self->fileMan.refusalText);
                return;
            }

            auto& state = self->deviceState;
            const auto loadedRecord = self->fileMan.program->getData();
            juce::MemoryBlock stored;
            {
                const juce::ScopedLock sl (state.dataLock);
                // The bank copy stores the loaded record first, and what it then holds is read
                // back and passed on, so the list and storeProgramData see the same data.
                state.bankCopies[bank]->setProgram (program, loadedRecord);
                stored = state.bankCopies[bank]->getProgramData (program);
            }

            self->rereadBankList();
            state.storeProgramData (true, bank, program, stored);
        });
    }
}

//==============================================================================
// The bank panel's menus

juce::PopupMenu MainComp::makeBankFileMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (100, "Load Program Bank To Bank A");
    menu.addItem (101, "Load Program Bank To Bank B");
    menu.addSeparator();
    menu.addItem (200, "Save Program Bank A");
    menu.addItem (201, "Save Program Bank B");
    return menu;
}

void MainComp::showBankFileMenu()
{
    showPopup (makeBankFileMenu(), bankPanel->fileButton.get(), [this] (int id) { bankFileMenuChosen (id); });
}

void MainComp::bankFileMenuChosen (int id)
{
    if (id == 100 || id == 101)
    {
        // Ids 100 and 101 load into bank 0 and bank 1; the list is reread only when a bank was
        // really changed and the panel is still shown.
        juce::Component::SafePointer<MainComp> self (this);
        loadBankFile (id - 100, [self] (bool loaded)
        {
            if (self != nullptr && loaded && self->bankPanelShown)
                self->rereadBankList();
        });
    }
    else if (id == 200 || id == 201)
    {
        // Ids 200 and 201 give banks 0 and 1. The file image is built under the lock when the item
        // is chosen, and the save closure returns that copy.
        const int bank = id - 200;
        juce::MemoryBlock image;
        {
            const juce::ScopedLock sl (deviceState.dataLock);
            image = FileMan::makeBankFileImage (*deviceState.bankCopies[bank], bank);
        }

        saveWithDialog (FileMan::saveBankAction, defaultBankFileName (bank), [image] { return image; });
    }
}

// The bank changes only when a file loaded, the bank is 0 or 1 and the file data is not empty.
// onDone gets that result, and a cancelled dialog gives neither a change nor a message.
void MainComp::loadBankFile (int bank, std::function<void (bool)> onDone)
{
    juce::Component::SafePointer<MainComp> self (this);
    fileMan.loadProgramBank ([self, bank, onDone = std::move (onDone)] (bool loaded)
    {
        if (self == nullptr)
            return;

        const bool picked = self->fileMan.filePicked;
        const bool changed = loaded && isBank (bank) && ! self->fileMan.fileData.isEmpty();

        if (changed)
        {
            // A file of both banks fills the bank with its own programs.
            const auto dumps = FileMan::dumpsForBank (self->fileMan.fileData, bank);
            const int inFile = self->fileMan.program->dumpCount;
            // Whole dumps are counted and capped at one bank: data of 3 whole dumps plus a partial
            // one gives 3, and anything over programsPerBank gives programsPerBank.
            const int loadedCount = juce::jmin ((int) (dumps.getSize() / ProgramSysex::programDumpSize), RecordLayout::programsPerBank);

            {
                const juce::ScopedLock sl (self->deviceState.dataLock);
                self->deviceState.bankCopies[bank]->loadSysexBank (dumps);
            }

            // If the file held more programs than were loaded, the user is told how many of how
            // many.
            if (inFile > loadedCount)
                self->showMessage (FileMan::loadedCountText (loadedCount, inFile));
        }
        else if (picked)
        {
            self->showMessage (self->fileMan.refusalText);
        }

        if (onDone != nullptr)
            onDone (changed);
    });
}

juce::PopupMenu MainComp::makeMidiBankMenu() const
{
    juce::PopupMenu receive, transmit;
    receive.addItem (1, "Bank A");
    receive.addItem (2, "Bank B");
    transmit.addItem (100, "Bank A");
    transmit.addItem (101, "Bank B");

    juce::PopupMenu menu;
    menu.addSubMenu ("Receive Program Bank ", receive);
    menu.addItem (200, "Receive All Banks");
    menu.addSeparator();
    menu.addSubMenu ("Transmit Program Bank ", transmit);
    menu.addItem (300, "Transmit All Banks");
    return menu;
}

void MainComp::showMidiBankMenu()
{
    showPopup (makeMidiBankMenu(), bankPanel->midiButton.get(), [this] (int id) { midiBankMenuChosen (id); });
}

void MainComp::midiBankMenuChosen (int id)
{
    // A receive item maps to startBankTransfer (0, id − 1), so Bank B, id 2, gives (0, 1); a
    // transmit item maps to (100, id − 100), so 101 gives (100, 1). The two "all" items pass 7 and
    // 107 with 0.
    if (id >= 1 && id <= 9)
        startBankTransfer (0, id - 1);
    else if (id >= 10 && id <= 199)
        startBankTransfer (100, id - 100);
    else if (id == 200)
        startBankTransfer (7, 0);
    else if (id == 300)
        startBankTransfer (107, 0);
}

int MainComp::getGridBank() const
{
    const auto& grid = *bankPanel->grid;
    // The list shows one bank when its filter mode is 0 and its value is 0 or 1, as showBankPanel
    // sets it; any other filter gives −1.
    return grid.filterMode == 0 && isBank (grid.filterValue) ? grid.filterValue : -1;
}

juce::PopupMenu MainComp::makeFactoryMenu() const
{
    juce::PopupMenu factory;
    factory.addItem (100, "Bank A");
    factory.addItem (101, "Bank B");

    juce::PopupMenu menu;
    menu.addSubMenu ("Factory Presets ", factory);
    menu.addSeparator();
    menu.addItem (99, "Initialize Program Bank " + bankLetter (getGridBank()));
    return menu;
}

void MainComp::showFactoryMenu()
{
    // The menu acts on the bank the list shows, which it keeps while the menu is open.
    const int bank = getGridBank();

    // With no single bank in the list the menu does not open; otherwise the bank is captured now
    // and acted on when the menu closes.
    if (bank < 0)
        return;

    showPopup (makeFactoryMenu(), bankPanel->presetsButton.get(), [this, bank] (int id) { factoryMenuChosen (id, bank); });
}

void MainComp::factoryMenuChosen (int id, int bank)
{
    if (! isBank (bank))
        return;

    {
        const juce::ScopedLock sl (deviceState.dataLock);

        // Id 99 resets the bank, and ids 100 and 101 load factory bank A or B into the bank shown,
        // so factory A can fill bank B. Any other id returns before the list is reread.
        if (id == 99)
            deviceState.bankCopies[bank]->initialiseWithDefault();
        else if (id == 100 || id == 101)
            deviceState.bankCopies[bank]->loadFactoryBank (id - 100);
        else
            return;
    }

    // The list is reread after the lock is released, only when the bank changed.
    rereadBankList();
}

//==============================================================================
// Saving

juce::String MainComp::defaultBankFileName (int bank)
{
    return "Prophet08 Bank " + bankLetter (bank) + ".p_b";
}

// For example "../Bass" loses the illegal slash to "..Bass", and its leading dots are trimmed off,
// giving "Bass.p_p". A name that trims to nothing becomes "Untitled.p_p".
juce::String MainComp::defaultProgramFileName (const juce::String& programName)
{
    // The name comes from the synthesizer or a file: it only names the file, never a folder.
    const auto name = juce::File::createLegalFileName (programName.trim()).trimCharactersAtStart (". ").trim();
    return (name.isEmpty() ? juce::String ("Untitled") : name) + ".p_p";
}

void MainComp::saveWithDialog (int action, const juce::String& defaultName, std::function<juce::MemoryBlock()> image)
{
    juce::Component::SafePointer<MainComp> self (this);
    // The image is made only once a file is picked and this component still exists; a failed write
    // shows cannotWriteText.
    fileMan.browse (FileMan::saveMode, action, defaultName, [self, image = std::move (image)] (bool picked)
    {
        if (self == nullptr || ! picked)
            return;

        if (! replaceFileAtomically (self->fileMan.chosenFile, image()))
            self->showMessage (cannotWriteText);
    });
}
