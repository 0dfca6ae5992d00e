// The PRESET BANK page on a real processor: selection, rename and SET CURRENT keep the edit
// buffer in step with the current slot; preset and preset-bank files written by one instance and
// read by a second; program-bank files and the bank copies.
#include "LibraryPageHarness.h"

#include "core/settings/FileMan.h"
#include "core/settings/SettingsFolder.h"
#include "library/pages/Plugin_Bank.h"

using LibraryTest::makeRecord;

class PresetBankPage : public ::testing::Test, public LibraryTest::PageHarness<Plugin_Bank>
{
protected:
    Plugin_File& list() { return *page->presetList; }
    LibBut& button (int index) { return *page->buttons[index]; }

    void rowClick (int row, bool right = false) { mouse.click (list(), 100, row * 34 + 10, right); }

    static juce::File file (const char* name) { return getSettingsFolder().getChildFile (name); }
};

TEST_F (PresetBankPage, SelectingARowMakesItsSlotCurrent)
{
    setSlot (4, makeRecord ("Slot4", 2, 44));
    EXPECT_FALSE (button (Plugin_Bank::renameIndex).isVisible()) << "nothing selected yet";
    EXPECT_TRUE (button (Plugin_Bank::saveIndex).isVisible());
    EXPECT_FALSE (button (Plugin_Bank::applyIndex).isVisible());

    for (const bool right : { false, true })
    {
        SCOPED_TRACE (right);
        processor->setCurrentProgram (0);
        const int changes = host.count;

        rowClick (4, right);
        EXPECT_EQ (processor->getCurrentProgram(), 4);
        EXPECT_EQ (editBuffer(), makeRecord ("Slot4", 2, 44));
        EXPECT_GT (host.count, changes);
        EXPECT_TRUE (button (Plugin_Bank::renameIndex).isVisible());
    }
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
    EXPECT_EQ (page->prompt->getTitle(), "Rename Three:");
    EXPECT_EQ (page->prompt->chosenCategory, 1);

    page->prompt->textEditor->setText ("Bright");
    page->prompt->chooseCategoryItem (5);
    click (*page->prompt->okButton);
    EXPECT_FALSE (page->prompt->isVisible());

    EXPECT_EQ (processor->getProgramName (3), "Bright          ");
    EXPECT_EQ (LibraryTest::categoryOf (slot (3)), 4);

    // Saving the host's program chunk commits the edit buffer: the new name and category stay,
    // and so does the unsaved change.
    const auto committed = hostProgramChunkRecord();
    EXPECT_EQ (readProgramName (static_cast<const juce::uint8*> (committed.getData()) + RecordLayout::nameOffset), "Bright          ");
    EXPECT_EQ (LibraryTest::categoryOf (committed), 4);
    EXPECT_EQ ((int) static_cast<juce::uint8> (committed[10]), 77);

    // Renaming another slot leaves the edit buffer alone; an empty name still sets the category.
    page->showRenamePrompt ("Rename Five:", "Five", 1, 5);
    page->prompt->textEditor->setText ({});
    page->prompt->chooseCategoryItem (9);
    page->textMsgOk (Plugin_Bank::renameRequest, 5);
    EXPECT_EQ (processor->getProgramName (5).trimEnd(), "Five");
    EXPECT_EQ (LibraryTest::categoryOf (slot (5)), 8);
    EXPECT_EQ (LibraryTest::categoryOf (editBuffer()), 4);
}

TEST_F (PresetBankPage, SetCurrentStoresTheEditedProgramUnderANewName)
{
    {
        const juce::ScopedLock sl (state().dataLock);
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
    EXPECT_EQ (box.slotText, "3    " + processor->getProgramName (2));

    // The slot is chosen from the box's menu: item 1000 + 10 is slot 10.
    box.chooseSlotItem (1010);
    box.textEditor->setText ("Lead");
    click (*box.okButton);

    EXPECT_FALSE (box.isVisible());
    EXPECT_EQ (processor->getCurrentProgram(), 10);
    EXPECT_EQ (processor->getProgramName (10), "Lead            ");
    auto expected = makeRecord ("Lead", 6, 61);
    EXPECT_EQ (slot (10), expected);
    EXPECT_EQ (editBuffer(), expected);
    EXPECT_EQ (list().selectedRow, 10);

    // CANCEL stores nothing.
    click (button (Plugin_Bank::setCurrentIndex));
    box.chooseSlotItem (1011);
    click (*box.cancelButton);
    EXPECT_EQ (processor->getCurrentProgram(), 10);
    EXPECT_NE (processor->getProgramName (11).trimEnd(), "Lead");
}

TEST_F (PresetBankPage, PresetFilesReadBackByASecondInstance)
{
    for (int i = 0; i < 128; ++i)
        setSlot (i, makeRecord ("P" + juce::String (i), i % 26, i));
    processor->setCurrentProgram (6);
    processor->cableValueChanged (20, 99, true, false, false);

    EXPECT_EQ (page->getSavePresetItemText(), "Save P6 Preset as");

    const auto bankFile = file ("bank.fxb"), presetFile = file ("one.fxp");
    dialogs.answer = bankFile;
    page->handleSaveChoice (Plugin_Bank::saveBankItem);
    const auto savedPrograms = state().pluginBank->programs;
    dialogs.answer = presetFile;
    page->handleSaveChoice (Plugin_Bank::savePresetItem);
    EXPECT_EQ (dialogs.actions, (std::vector<int> { FileMan::savePresetBankAction, FileMan::savePresetAction }));
    EXPECT_EQ (dialogs.defaultNames, (std::vector<juce::String> { "Prophet 8 Preset Bank", "P6" }));
    EXPECT_GE (bankFile.getSize(), 51229);
    EXPECT_EQ (presetFile.getSize(), 433);

    LibraryTest::PageHarness<Plugin_Bank> second;

    // The bank: all 128 programs byte for byte, and the program being edited with its change.
    second.dialogs.answer = bankFile;
    second.page->handleLoadChoice (Plugin_Bank::loadPresetBankItem);
    EXPECT_EQ (second.state().pluginBank->programs, savedPrograms);
    EXPECT_EQ (second.processor->getCurrentProgram(), 6);
    EXPECT_EQ ((int) static_cast<juce::uint8> (second.editBuffer()[20]), 99);

    // The preset: the second instance's current slot and edit buffer.
    second.processor->setCurrentProgram (40);
    second.dialogs.answer = presetFile;
    second.page->handleLoadChoice (Plugin_Bank::loadPresetItem);
    auto edited = makeRecord ("P6", 6, 6);
    edited[20] = 99;
    EXPECT_EQ (second.slot (40), edited);
    EXPECT_EQ (second.editBuffer(), edited);
    EXPECT_EQ (second.dialogs.actions, (std::vector<int> { FileMan::loadPresetBankAction, FileMan::loadPresetAction }));
}

TEST_F (PresetBankPage, FilesThatAreNoPresetsChangeNothing)
{
    const auto tiny = file ("tiny.fxb");
    tiny.replaceWithText ("0123456789");

    // A bank chunk of the plain length, without the edit buffer behind it: read too.
    juce::MemoryBlock plainBank;
    processor->getStateInformation (plainBank);
    plainBank.setSize (51229);

    const auto before = state().pluginBank->programs;
    const auto editBefore = editBuffer();

    for (const int item : { (int) Plugin_Bank::loadPresetItem, (int) Plugin_Bank::loadPresetBankItem, (int) Plugin_Bank::loadProgramBankItem })
    {
        SCOPED_TRACE (item);
        dialogs.answer = tiny;
        page->handleLoadChoice (item);
        dialogs.answer = juce::File();
        page->handleLoadChoice (item);
        EXPECT_EQ (state().pluginBank->programs, before);
        EXPECT_EQ (editBuffer(), editBefore);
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
    processor->cableValueChanged (10, 5, true, false, false);
    const int changes = host.count;

    dialogs.answer = bankFile;
    page->handleLoadChoice (Plugin_Bank::loadProgramBankItem);
    EXPECT_EQ (processor->getProgramName (2).trimEnd(), "Dump2");
    EXPECT_EQ (slot (3), slot3);
    EXPECT_EQ (readProgramName (static_cast<const juce::uint8*> (slot (1).getData()) + RecordLayout::nameOffset).trimEnd(), "Dump1");
    EXPECT_EQ (editBuffer(), slot (1)) << "the current slot was replaced";
    EXPECT_EQ (hostProgramChunkRecord(), slot (1)) << "no commit writes the old program back";
    EXPECT_GT (host.count, changes);

    // "Load From" bank copy A: all 128 slots, names included.
    page->handleLoadChoice (Plugin_Bank::fromBankCopy);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ (slot (i), state().bankCopies[0]->getProgramData (i)) << i;
    EXPECT_EQ (editBuffer(), state().bankCopies[0]->getProgramData (1));
}

TEST_F (PresetBankPage, DoneAndDoubleClick)
{
    WidgetTest::ActionRecorder<Plugin_Bank> actions (*page);
    click (button (Plugin_Bank::doneIndex));
    EXPECT_EQ (actions.take(), (std::vector<int> { Plugin_Bank::doneActionCode }));

    mouse.press (list(), 100, 10);
    mouse.release (list(), 100, 10);
    mouse.press (list(), 100, 10);
    mouse.release (list(), 100, 10);
    EXPECT_EQ (actions.take(), (std::vector<int> { Plugin_Bank::doneActionCode }));
}
