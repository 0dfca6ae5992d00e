// The PRESET BANK page on a real processor: selection, rename and SET CURRENT keep the edit
// buffer in step with the current slot; preset and preset-bank files written by one instance and
// read by a second; program-bank files and the bank copies.
#include "LibraryPageHarness.h"
#include "ProgramFileFixtures.h"

#include "core/settings/FileMan.h"
#include "core/settings/SettingsFolder.h"
#include "library/pages/Plugin_Bank.h"

using LibraryTest::makeRecord;

class PresetBankPage : public ::testing::Test, public LibraryTest::PageHarness<Plugin_Bank>
{
protected:
    // The page's preset list, which the row clicks and drags below aim at.
    Plugin_File& list() { return *page->presetList; }
    LibBut& button (int index) { return *page->buttons[index]; }

    // Rows are taken as 34 pixels tall with the click 10 pixels below a row's top, so row 4 is
    // clicked at (100, 146); this holds only while the list is scrolled to its top.
    void rowClick (int row, bool right = false) { mouse.click (list(), 100, row * 34 + 10, right); }

    // Files that the tests save and load live in the settings folder, so a second harness instance
    // reads what the first one wrote.
    static juce::File file (const char* name) { return getSettingsFolder().getChildFile (name); }
};

TEST_F (PresetBankPage, SelectingARowMakesItsSlotCurrent)
{
    // With no row selected yet, the page shows save but hides rename and apply; selecting a row is
    // what brings rename up.
    setSlot (4, makeRecord ("Slot4", 2, 44));
    EXPECT_FALSE (button (Plugin_Bank::renameIndex).isVisible()) << "nothing selected yet";
    EXPECT_TRUE (button (Plugin_Bank::saveIndex).isVisible());
    EXPECT_FALSE (button (Plugin_Bank::applyIndex).isVisible());

    for (const bool right : { false, true })
    {
        SCOPED_TRACE (right);
        // Each pass starts from slot 0, so the click on row 4 must change the current program, for
        // a left click and for a right click alike.
        processor->setCurrentProgram (0);
        // The host's count is taken before the click, so the later check proves the selection
        // notified the host.
        const int changes = host.count;

        rowClick (4, right);
        EXPECT_EQ (processor->getCurrentProgram(), 4);
        EXPECT_EQ (editBuffer(), makeRecord ("Slot4", 2, 44));
        EXPECT_GT (host.count, changes);
        EXPECT_TRUE (button (Plugin_Bank::renameIndex).isVisible());
    }
}

// The line under the buttons says what the button under the mouse does, while it is there.
TEST_F (PresetBankPage, TheHintSaysWhatTheButtonUnderTheMouseDoes)
{
    auto& save = button (Plugin_Bank::saveIndex);
    // Dragging to the save button's centre moves the mouse over it; the drag onto the list
    // afterwards must clear the hint again.
    mouse.drag (save, save.getWidth() / 2, save.getHeight() / 2);
    EXPECT_EQ (page->hintLabel->getText(), "Save the current preset or preset bank.");
    mouse.drag (list(), 100, 10);
    EXPECT_EQ (page->hintLabel->getText(), "");
}

TEST_F (PresetBankPage, RenameKeepsTheEditBufferInStep)
{
    setSlot (3, makeRecord ("Three", 1, 33));
    setSlot (5, makeRecord ("Five", 1, 55));
    rowClick (3);

    // The program being edited has a change that is not in its slot yet.
    processor->cableValueChanged (10, 77, true, false, false);

    click (button (Plugin_Bank::renameIndex));
    ASSERT_TRUE (page->prompt != nullptr && page->prompt->isVisible());
    // The prompt's title and category come from the selected slot: "Three" was made with category
    // 1.
    EXPECT_EQ (page->prompt->getTitle(), "Rename Three:");
    EXPECT_EQ (page->prompt->chosenCategory, 1);

    page->prompt->textEditor->setText ("Bright");
    // Menu items are numbered one above the category: item 5 gives category 4, and item 9 below
    // gives category 8.
    page->prompt->chooseCategoryItem (5);
    click (*page->prompt->okButton);
    EXPECT_FALSE (page->prompt->isVisible());

    // Names are padded with spaces to 16 characters: "Bright" plus ten spaces.
    EXPECT_EQ (processor->getProgramName (3), "Bright          ");
    EXPECT_EQ (LibraryTest::categoryOf (slot (3)), 4);

    // Saving the host's program chunk commits the edit buffer: the new name and category stay,
    // and so does the unsaved change.
    const auto committed = hostProgramChunkRecord();
    EXPECT_EQ (readProgramName (static_cast<const juce::uint8*> (committed.getData()) + RecordLayout::nameOffset), "Bright          ");
    EXPECT_EQ (LibraryTest::categoryOf (committed), 4);
    // Byte 10 of the record holds 77, set by cableValueChanged (10, 77, ...), so the parameter
    // index and the record byte line up here; rename must not drop the edit.
    EXPECT_EQ ((int) static_cast<juce::uint8> (committed[10]), 77);

    // Renaming another slot leaves the edit buffer alone; an empty name still sets the category.
    page->showRenamePrompt ("Rename Five:", "Five", 1, 5);
    // The OK handler is called with slot 5 directly; with an empty name, the slot keeps "Five" but
    // still takes category 8.
    page->prompt->textEditor->setText ({});
    page->prompt->chooseCategoryItem (9);
    page->textMsgOk (Plugin_Bank::renameRequest, 5);
    EXPECT_EQ (processor->getProgramName (5).trimEnd(), "Five");
    EXPECT_EQ (LibraryTest::categoryOf (slot (5)), 8);
    // The edit buffer keeps category 4 because slot 5 is not the current slot.
    EXPECT_EQ (LibraryTest::categoryOf (editBuffer()), 4);
}

TEST_F (PresetBankPage, SetCurrentStoresTheEditedProgramUnderANewName)
{
    {
        const juce::ScopedLock sl (state().dataLock);
        // The "---" record is set before the switch to program 2 and again after it, so whatever
        // the switch loads, the edit buffer at slot 2 holds that record.
        state().pluginBank->setEditBuffer (makeRecord ("---", 6, 61));
    }
    processor->setCurrentProgram (2);
    {
        const juce::ScopedLock sl (state().dataLock);
        state().pluginBank->setEditBuffer (makeRecord ("---", 6, 61));
    }

    click (button (Plugin_Bank::setCurrentIndex));
    auto& box = *page->setCurrentBox;
    EXPECT_EQ (box.textEditor->getText(), "Untitled") << "a --- name is offered as Untitled";
    EXPECT_EQ (box.targetSlot, 2);
    // The slot is shown one-based: slot 2 appears as "3", then four spaces and its padded name.
    EXPECT_EQ (box.slotText, "3    " + processor->getProgramName (2));

    // The slot is chosen from the box's menu: item 1000 + 10 is slot 10.
    box.chooseSlotItem (1010);
    box.textEditor->setText ("Lead");
    click (*box.okButton);

    // After OK, slot 10 becomes current and both the slot and the edit buffer hold the edited
    // record, keeping category 6 and the byte 61, under the new name.
    EXPECT_FALSE (box.isVisible());
    EXPECT_EQ (processor->getCurrentProgram(), 10);
    EXPECT_EQ (processor->getProgramName (10), "Lead            ");
    auto expected = makeRecord ("Lead", 6, 61);
    EXPECT_EQ (slot (10), expected);
    EXPECT_EQ (editBuffer(), expected);
    EXPECT_EQ (list().selectedRow, 10);

    // CANCEL stores nothing.
    click (button (Plugin_Bank::setCurrentIndex));
    // Slot 11 is chosen and then cancelled; the current program stays 10 and slot 11 does not get
    // the name.
    box.chooseSlotItem (1011);
    click (*box.cancelButton);
    EXPECT_EQ (processor->getCurrentProgram(), 10);
    EXPECT_NE (processor->getProgramName (11).trimEnd(), "Lead");
}

TEST_F (PresetBankPage, PresetFilesReadBackByASecondInstance)
{
    // Every slot is distinct: name P<i>, category i % 26, and i as its value, so a byte-for-byte
    // compare catches any misplaced slot.
    for (int i = 0; i < 128; ++i)
        setSlot (i, makeRecord ("P" + juce::String (i), i % 26, i));
    processor->setCurrentProgram (6);
    // Byte 20 of the edit buffer becomes 99 without being stored in slot 6, so the preset file
    // must carry the edit buffer rather than the slot.
    processor->cableValueChanged (20, 99, true, false, false);

    EXPECT_EQ (page->getSavePresetItemText(), "Save P6 Preset as");

    const auto bankFile = file ("bank.fxb"), presetFile = file ("one.fxp");
    dialogs.answer = bankFile;
    page->handleSaveChoice (Plugin_Bank::saveBankItem);
    // The programs are captured right after the bank is saved, so they are exactly the bank that
    // was written.
    const auto savedPrograms = state().pluginBank->programs;
    dialogs.answer = presetFile;
    page->handleSaveChoice (Plugin_Bank::savePresetItem);
    EXPECT_EQ (dialogs.actions, (std::vector<int> { FileMan::savePresetBankAction, FileMan::savePresetAction }));
    EXPECT_EQ (dialogs.defaultNames, (std::vector<juce::String> { "Prophet 8 Preset Bank", "P6" }));

    // The bank chunk's 128 programs and the program chunk, nothing more.
    EXPECT_EQ (bankFile.getSize(), 51229);
    EXPECT_EQ (presetFile.getSize(), 433);

    // The second instance is a separate harness with its own processor and state; its edit on row
    // 9 must outlive the bank load.
    LibraryTest::PageHarness<Plugin_Bank> second;
    second.page->presetList->selectRow (9);
    second.processor->cableValueChanged (30, 55, true, false, false);
    const auto secondEdit = second.editBuffer();

    // The bank: all 128 programs byte for byte; the second instance goes on editing its own
    // program, in the slot its list shows.
    second.dialogs.answer = bankFile;
    second.page->handleLoadChoice (Plugin_Bank::loadPresetBankItem);
    EXPECT_EQ (second.state().pluginBank->programs, savedPrograms);
    EXPECT_EQ (second.processor->getCurrentProgram(), 9);
    EXPECT_EQ (second.page->presetList->selectedProgram, 9);
    EXPECT_EQ (second.editBuffer(), secondEdit);

    // The preset: the second instance's current slot and edit buffer.
    second.processor->setCurrentProgram (40);
    second.dialogs.answer = presetFile;
    second.page->handleLoadChoice (Plugin_Bank::loadPresetItem);
    // The loaded preset is slot 6's record carrying the unsaved 99 at byte 20, written into the
    // second instance's current slot 40 and its edit buffer.
    auto edited = makeRecord ("P6", 6, 6);
    edited[20] = 99;
    EXPECT_EQ (second.slot (40), edited);
    EXPECT_EQ (second.editBuffer(), edited);
    EXPECT_EQ (second.dialogs.actions, (std::vector<int> { FileMan::loadPresetBankAction, FileMan::loadPresetAction }));
}

TEST_F (PresetBankPage, PresetBanksWithTheHostStateAfterThemLoadTheProgramsOnly)
{
    // The host's state: the 128 programs, then what keeps a project's program being edited (and,
    // in the VST3 plug-in, the MIDI-control values). Older versions wrote it as preset banks.
    for (int i = 0; i < 128; ++i)
        setSlot (i, makeRecord ("H" + juce::String (i), 1, i));
    processor->setCurrentProgram (70);
    processor->cableValueChanged (12, 3, true, false, false);

    juce::MemoryBlock hostState;
    // The host's state is the bank followed by more bytes; cutting it to the bank's size gives the
    // plain form that is checked alongside it.
    processor->getStateInformation (hostState);
    ASSERT_GT (hostState.getSize(), 51229u);
    const auto programs = state().pluginBank->programs;

    juce::MemoryBlock plainBank (hostState);
    plainBank.setSize (51229);

    for (const auto& [what, bytes] : { std::pair<const char*, juce::MemoryBlock> { "with the host state", hostState }, { "plain", plainBank } })
    {
        SCOPED_TRACE (what);
        LibraryTest::PageHarness<Plugin_Bank> other;
        other.page->presetList->selectRow (2);
        other.processor->cableValueChanged (12, 9, true, false, false);
        const auto edit = other.editBuffer();

        other.dialogs.answer = file ("older.fxb");
        // The bytes are written at the path that the dialog answers with, so the load reads
        // exactly this form.
        ASSERT_TRUE (replaceFileAtomically (other.dialogs.answer, bytes));
        other.page->handleLoadChoice (Plugin_Bank::loadPresetBankItem);

        EXPECT_EQ (other.state().pluginBank->programs, programs);
        EXPECT_EQ (other.processor->getCurrentProgram(), 2);
        EXPECT_EQ (other.editBuffer(), edit);
        // Neither form is refused, so no message prompt may show.
        EXPECT_FALSE (other.page->prompt != nullptr && other.page->prompt->isVisible());
    }
}

TEST_F (PresetBankPage, FilesThatAreNoPresetsAreRefusedSayingWhy)
{
    const auto tiny = file ("tiny.fxb");
    tiny.replaceWithText ("0123456789");
    // One byte past the file-size limit is enough to be refused as too large.
    const auto huge = ProgramFiles::writeSparse (file ("huge.fxb"), FileMan::maximumFileSize + 1);

    // A file in a "folder" that is a file: it cannot be written.
    const auto notAFolder = file ("plain.txt");
    // A regular file stands where a folder is expected, so any child path of it cannot be written.
    ASSERT_TRUE (replaceFileAtomically (notAFolder, juce::MemoryBlock ("x", 1)));

    struct Case
    {
        const char* what;
        int item;
        juce::File answer;
        juce::String message;
    };

    const Case cases[] = {
        { "preset", Plugin_Bank::loadPresetItem, tiny, FileMan::notProgramFileText },
        { "preset bank", Plugin_Bank::loadPresetBankItem, tiny, FileMan::notBankFileText },
        { "program bank", Plugin_Bank::loadProgramBankItem, tiny, FileMan::notBankFileText },
        { "preset bank too large", Plugin_Bank::loadPresetBankItem, huge, FileMan::tooLargeText },
        { "program bank too large", Plugin_Bank::loadProgramBankItem, huge, FileMan::tooLargeText },
        { "preset cancelled", Plugin_Bank::loadPresetItem, {}, {} },
        { "preset bank cancelled", Plugin_Bank::loadPresetBankItem, {}, {} },
        { "program bank cancelled", Plugin_Bank::loadProgramBankItem, {}, {} },
        { "preset not written", Plugin_Bank::savePresetItem, notAFolder.getChildFile ("p.fxp"), FileMan::cannotWriteText },
        { "preset bank not written", Plugin_Bank::saveBankItem, notAFolder.getChildFile ("b.fxb"), FileMan::cannotWriteText },
    };

    const auto before = state().pluginBank->programs;
    const auto editBefore = editBuffer();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        dialogs.answer = c.answer;

        if (c.item == Plugin_Bank::savePresetItem || c.item == Plugin_Bank::saveBankItem)
            page->handleSaveChoice (c.item);
        else
            page->handleLoadChoice (c.item);

        const bool shown = page->prompt != nullptr && page->prompt->isVisible();
        EXPECT_EQ (shown ? page->prompt->getTitle() : juce::String(), c.message);
        // Each refusal or cancel must leave every program and the edit buffer as they were.
        EXPECT_EQ (state().pluginBank->programs, before);
        EXPECT_EQ (editBuffer(), editBefore);

        // The message's one button closes it.
        if (shown)
        {
            // A refusal shows only the no button, and pressing it closes the prompt.
            EXPECT_FALSE (page->prompt->okButton->isVisible());
            click (*page->prompt->noButton);
            EXPECT_FALSE (page->prompt->isVisible());
        }
    }
}

TEST_F (PresetBankPage, BanksLoadedOverTheCurrentSlotReachTheEditBuffer)
{
    // A program-bank file with three dumps replaces slots 0..2 only.
    Bank_Program source ("source");
    source.initialiseWithDefault();
    juce::MemoryBlock dumps;
    for (int i = 0; i < 3; ++i)
    {
        source.setProgram (i, makeRecord ("Dump" + juce::String (i), 3, 70 + i));
        const auto d = ProgramSysex::makeProgramDump (0, i, source.getProgramData (i).getData(), 400);
        dumps.append (d.getData(), d.getSize());
    }
    const auto bankFile = file ("three.p_b");
    ASSERT_TRUE (replaceFileAtomically (bankFile, dumps));

    const auto slot3 = slot (3);
    processor->setCurrentProgram (1);
    // The current slot 1 gets an unsaved edit at byte 10, which the program-bank load is expected
    // to discard.
    processor->cableValueChanged (10, 5, true, false, false);
    const int changes = host.count;

    dialogs.answer = bankFile;
    page->handleLoadChoice (Plugin_Bank::loadProgramBankItem);
    EXPECT_EQ (processor->getProgramName (2).trimEnd(), "Dump2");
    // Only slots 0 to 2 appear in the file; slot 3 keeps its earlier record.
    EXPECT_EQ (slot (3), slot3);
    EXPECT_EQ (readProgramName (static_cast<const juce::uint8*> (slot (1).getData()) + RecordLayout::nameOffset).trimEnd(), "Dump1");
    // Slot 1 was overwritten by Dump1, so the edit buffer follows the slot and the edit at byte 10
    // is gone.
    EXPECT_EQ (editBuffer(), slot (1)) << "the current slot was replaced";
    EXPECT_EQ (hostProgramChunkRecord(), slot (1)) << "no commit writes the old program back";
    EXPECT_GT (host.count, changes);

    // "Load From" bank copy A: all 128 slots, names included.
    page->handleLoadChoice (Plugin_Bank::fromBankCopy);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ (slot (i), state().bankCopies[0]->getProgramData (i)) << i;
    EXPECT_EQ (editBuffer(), state().bankCopies[0]->getProgramData (1));

    // A file of both banks: the first 128 of its programs, and the user learns that.
    dialogs.answer = ProgramFiles::write (file ("both.syx"), ProgramFiles::twoBanks());
    page->handleLoadChoice (Plugin_Bank::loadProgramBankItem);
    // Sampling every 31st slot checks 0, 31, 62, 93 and 124 against bank 0's dumps.
    for (int p = 0; p < 128; p += 31)
        EXPECT_EQ (slot (p), ProgramFiles::dumpedRecordFor (0, p)) << p;
    ASSERT_TRUE (page->prompt != nullptr && page->prompt->isVisible());
    // The file holds two banks; only the first 128 programs fit, and the prompt says so.
    EXPECT_EQ (page->prompt->getTitle(), "128 of the 256 programs in this file were loaded.");
}

TEST_F (PresetBankPage, DoneAndDoubleClick)
{
    WidgetTest::ActionRecorder<Plugin_Bank> actions (*page);
    click (button (Plugin_Bank::doneIndex));
    EXPECT_EQ (actions.take(), (std::vector<int> { Plugin_Bank::doneActionCode }));

    // Two press-and-release pairs on row 0 make a double-click, which gives exactly one done
    // action, the same as the DONE button does.
    mouse.press (list(), 100, 10);
    mouse.release (list(), 100, 10);
    mouse.press (list(), 100, 10);
    mouse.release (list(), 100, 10);
    EXPECT_EQ (actions.take(), (std::vector<int> { Plugin_Bank::doneActionCode }));
}
