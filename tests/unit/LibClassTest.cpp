// The LIBRARY page on a real processor: imports and their questions, applying a library program,
// rename, delete, add current, the category filter and the default library file.
#include "LibraryPageHarness.h"
#include "ProgramFileFixtures.h"
#include "TestSupport.h"

#include "core/settings/FileMan.h"
#include "core/settings/SettingsFileJobs.h"
#include "core/settings/SettingsFolder.h"
#include "library/lists/LibraryFileImport.h"
#include "library/lists/LibraryRecords.h"
#include "library/pages/LibClass.h"

#include <cstring>
#include <map>

using LibraryTest::concat;
using LibraryTest::makeRecord;

namespace
{
struct DoneLog : LibButListener
{
    void libButClicked (LibBut*, int id) override { ids.push_back (id); }
    void libButEntered (LibBut*, int) override {}
    void libButExited (LibBut*, int) override {}
    std::vector<int> ids;
};

int distinctRecordsOf (const Bank_Program& bank)
{
    juce::MemoryBlock seen;
    for (int i = 0; i < 128; ++i)
    {
        const auto r = bank.getProgramData (i);
        if (! containsRecord (seen, r))
            seen.append (r.getData(), r.getSize());
    }
    return (int) (seen.getSize() / 400);
}

juce::File settingsFile (const char* name)
{
    return getSettingsFolder().getChildFile (name);
}

juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// The names of the records in the default library file.
std::vector<juce::String> defaultFileNames()
{
    const auto records = LibraryFile::readRecords (fileBytes (LibClass::getDefaultLibraryFile()));
    std::vector<juce::String> out;
    for (int i = 0; i < getLibraryRecordCount (records); ++i)
        out.push_back (getLibraryRecordName (records, i).trimEnd());
    return out;
}

// A library of distinct records, each told apart by its first bytes and its name.
juce::MemoryBlock manyRecords (int count)
{
    juce::MemoryBlock records ((size_t) count * 400, true);
    auto* bytes = static_cast<juce::uint8*> (records.getData());

    for (int i = 0; i < count; ++i)
    {
        auto* r = bytes + (size_t) i * 400;
        std::memcpy (r, &i, sizeof (i));
        writeProgramName (r + RecordLayout::nameOffset, "R" + juce::String (i));
    }

    return records;
}

// Runs the message loop until every message posted so far has been delivered.
void deliverPosted()
{
    bool delivered = false;
    juce::MessageManager::callAsync ([&delivered] { delivered = true; });
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return delivered; }));
}

// Holds the settings files' thread until let go: every job queued behind it waits.
class HeldJobs
{
public:
    HeldJobs()
    {
        jobs->add ([this] { release.wait(); return true; });
    }

    ~HeldJobs()
    {
        letGo();
        jobs->waitUntilIdle();
    }

    void letGo() { release.signal(); }

    // Lets go and waits until the jobs queued so far have run; what they posted is not delivered.
    void letGoAndWait()
    {
        letGo();
        jobs->waitUntilIdle();
    }

    // Lets go, then runs the message loop until what the jobs posted so far has been delivered.
    void letGoAndDeliver()
    {
        letGoAndWait();
        deliverPosted();
    }

private:
    SettingsFileJobsHolder jobs;
    juce::WaitableEvent release { true };
};
} // namespace

class LibraryPage : public ::testing::Test, public LibraryTest::PageHarness<LibClass>
{
protected:
    void setEditBuffer (const juce::MemoryBlock& record)
    {
        const juce::ScopedLock sl (state().dataLock);
        state().pluginBank->setEditBuffer (record);
    }

    // ADD CURRENT as the user does it: the button, then OK with the name the prompt offers; then
    // the default library written.
    void addCurrent (const juce::MemoryBlock& record)
    {
        setEditBuffer (record);
        click (button (LibClass::addCurrentIndex));
        if (promptTitle() == "Program name:")
            answer (yes);
        settle();
    }

    // Waits until the page's default library is read or written, and what came back taken.
    void settle() { ASSERT_TRUE (LibraryTest::settle (*page)); }

    juce::String sizeLabel() { return page->categorySelector->countLabels[CatContainer::listAllIndex]->text; }

    KivFile& list() { return *page->libraryList; }
    TextInputCont& prompt() { return *page->prompt; }
    LibBut& button (int index) { return *page->buttons[index]; }

    bool promptShowing() { return page->prompt != nullptr && page->prompt->isVisible(); }

    juce::String promptTitle() { return promptShowing() ? prompt().getTitle() : juce::String(); }

    enum Answer { yes, no, cancel };

    // Answers the question on show by clicking its button (OK and YES are the same button).
    void answer (Answer which)
    {
        ASSERT_TRUE (promptShowing());
        click (which == yes ? *prompt().okButton : which == no ? *prompt().noButton : *prompt().cancelButton);
    }

    std::vector<juce::String> names()
    {
        std::vector<juce::String> out;
        for (int i = 0; i < list().getNumRecords(); ++i)
            out.push_back (getLibraryRecordName (list().records, i).trimEnd());
        return out;
    }

    void fill (std::initializer_list<juce::MemoryBlock> records)
    {
        list().stageRecords (concat (records), 0);
        list().commitImport (false);
    }

    bool visible (int index) { return button (index).isVisible(); }
};

TEST_F (LibraryPage, ImportsGoInAtOnceWhenEmptyElseAfterTheQuestion)
{
    const int distinctA = distinctRecordsOf (*state().bankCopies[0]);

    page->handleLoadChoice (LibClass::fromBankCopy);
    EXPECT_FALSE (promptShowing());
    EXPECT_EQ (list().getNumRecords(), distinctA);

    // Once more: appended after YES, so every distinct program is there twice.
    page->handleLoadChoice (LibClass::fromBankCopy);
    EXPECT_EQ (promptTitle(), "Append Programs?");
    answer (yes);
    EXPECT_FALSE (promptShowing());
    EXPECT_EQ (list().getNumRecords(), 2 * distinctA);

    // NO asks whether to save first; NO again replaces without saving.
    page->handleLoadChoice (LibClass::fromBankCopy + 1);
    answer (no);
    EXPECT_EQ (promptTitle(), "Save the Current Library?");
    answer (no);
    EXPECT_EQ (list().getNumRecords(), distinctRecordsOf (*state().bankCopies[1]));
    EXPECT_EQ (names()[0], state().bankCopies[1]->getProgramName (0).trimEnd());
    EXPECT_TRUE (dialogs.actions.empty());

    // CANCEL leaves the library alone.
    const auto before = list().records;
    page->handleLoadChoice (LibClass::fromPresetBank);
    answer (cancel);
    EXPECT_FALSE (promptShowing());
    EXPECT_EQ (list().records, before);
}

TEST_F (LibraryPage, SaveFirstThenReplaceOnlyWhenSaved)
{
    fill ({ makeRecord ("Old", 1) });
    const auto saved = settingsFile ("kept.p_l");

    // A file in a "folder" that is a file: it cannot be written.
    const auto notAFolder = settingsFile ("plain.txt");
    ASSERT_TRUE (replaceFileAtomically (notAFolder, juce::MemoryBlock ("x", 1)));
    const auto unwritable = notAFolder.getChildFile ("kept.p_l");

    struct Case
    {
        const char* what;
        int request;           // the import (256), CLEAR ALL (768), or SAVE alone (0)
        juce::File answer;     // the save dialog's answer
        bool replaced;
        const char* message;
    };

    const Case cases[] = {
        { "import, save cancelled", LibClass::appendRequest, {}, false, nullptr },
        { "clear, save cancelled", LibClass::clearRequest, {}, false, nullptr },
        { "import, saved", LibClass::appendRequest, saved, true, nullptr },
        { "import, save failed", LibClass::appendRequest, unwritable, false, FileMan::cannotWriteText },
        { "clear, save failed", LibClass::clearRequest, unwritable, false, FileMan::cannotWriteText },
        { "SAVE, failed", 0, unwritable, false, FileMan::cannotWriteText },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        fill ({ makeRecord ("Old", 1) });
        saved.deleteFile();
        dialogs.answer = c.answer;
        dialogs.actions.clear();

        if (c.request == LibClass::appendRequest)
        {
            page->handleLoadChoice (LibClass::fromBankCopy);
            answer (no);
            EXPECT_EQ (promptTitle(), "Save the Current Library?");
            answer (yes);
        }
        else if (c.request == LibClass::clearRequest)
        {
            click (button (LibClass::clearIndex));
            EXPECT_EQ (promptTitle(), "Save Current Library?");
            answer (yes);
        }
        else
        {
            click (button (LibClass::saveIndex));
        }

        EXPECT_EQ (dialogs.actions, (std::vector<int> { FileMan::saveLibraryAction }));
        EXPECT_EQ (dialogs.defaultNames, (std::vector<juce::String> { "Untitled" }));
        EXPECT_EQ (names() == (std::vector<juce::String> { "Old" }), ! c.replaced);
        EXPECT_EQ (saved.existsAsFile(), c.replaced);
        EXPECT_EQ (promptTitle(), c.message != nullptr ? juce::String (c.message) : juce::String());

        if (promptShowing())
            answer (no);

        if (c.replaced)
        {
            juce::MemoryBlock image;
            saved.loadFileAsData (image);
            EXPECT_EQ (LibraryFile::readRecords (image), makeRecord ("Old", 1)) << "the old library is in the file";
        }
        dialogs.defaultNames.clear();
    }
}

TEST_F (LibraryPage, ImportsTheFilesTheSystemWritesAndRefusesOthersSayingWhy)
{
    // A program-bank file as the bank-save feature writes it, and a library file as SAVE writes it.
    Bank_Program bank ("source");
    bank.initialiseWithDefault();
    for (int i = 0; i < 3; ++i)
        bank.setProgram (i, makeRecord ("Bank" + juce::String (i), i, 10 + i));

    const auto bankFile = settingsFile ("three.p_b");
    ASSERT_TRUE (FileMan::saveBankFile (bankFile, bank, 0));

    const auto libraryFile = settingsFile ("two.p_l");
    {
        KivFile other;
        other.stageRecords (concat ({ makeRecord ("Lib0", 4), makeRecord ("Lib1", 5) }), 0);
        other.commitImport (false);
        ASSERT_TRUE (other.saveToFile (libraryFile));
    }

    const auto junk = settingsFile ("junk.p_l");
    junk.replaceWithText ("not a library");
    const auto twoBanks = ProgramFiles::write (settingsFile ("both.syx"), ProgramFiles::twoBanks());
    const auto foreign = ProgramFiles::write (settingsFile ("later.syx"), ProgramFiles::foreignBank());
    const auto truncated = ProgramFiles::write (settingsFile ("cut.p_b"), ProgramFiles::truncatedBank());
    const auto huge = ProgramFiles::writeSparse (settingsFile ("huge.p_l"), FileMan::maximumFileSize + 1);

    // Every program of both banks, in the file's order.
    std::vector<juce::String> bothBanks;
    for (int p = 0; p < 128; ++p)
        bothBanks.push_back ("A" + juce::String (p).paddedLeft ('0', 3));
    for (int p = 127; p >= 0; --p)
        bothBanks.push_back ("B" + juce::String (p).paddedLeft ('0', 3));

    struct Case
    {
        const char* what;
        int choice;
        juce::File file;
        std::vector<juce::String> expected;
        int dialogAction;
        const char* message;   // what the page says, when it refuses the file
    };

    const std::vector<juce::String> bankNames { "Bank0", "Bank1", "Bank2", "Untitled" };
    const std::vector<juce::String> cutNames { "A000", "A001", "A002" };

    const Case cases[] = {
        { "program bank through its own dialog", LibClass::fromProgramBankFile, bankFile, bankNames, FileMan::loadBankAction, nullptr },
        { "program bank through the library dialog", LibClass::fromLibraryFile, bankFile, bankNames, FileMan::loadLibraryAction, nullptr },
        { "library file", LibClass::fromLibraryFile, libraryFile, { "Lib0", "Lib1" }, FileMan::loadLibraryAction, nullptr },
        { "two banks, through the bank dialog", LibClass::fromProgramBankFile, twoBanks, bothBanks, FileMan::loadBankAction, nullptr },
        { "two banks, through the library dialog", LibClass::fromLibraryFile, twoBanks, bothBanks, FileMan::loadLibraryAction, nullptr },
        { "truncated bank", LibClass::fromLibraryFile, truncated, cutNames, FileMan::loadLibraryAction, nullptr },
        { "file without a whole record", LibClass::fromLibraryFile, junk, {}, FileMan::loadLibraryAction, FileMan::notProgramFileText },
        { "another model's bank", LibClass::fromLibraryFile, foreign, {}, FileMan::loadLibraryAction, FileMan::notProgramFileText },
        { "not a bank", LibClass::fromProgramBankFile, junk, {}, FileMan::loadBankAction, FileMan::notBankFileText },
        { "too large, as a library", LibClass::fromLibraryFile, huge, {}, FileMan::loadLibraryAction, FileMan::tooLargeText },
        { "too large, as a bank", LibClass::fromProgramBankFile, huge, {}, FileMan::loadBankAction, FileMan::tooLargeText },
        { "cancelled dialog", LibClass::fromLibraryFile, {}, {}, FileMan::loadLibraryAction, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        page->clearAll();
        if (promptShowing())
            answer (no);
        ASSERT_EQ (list().getNumRecords(), 0);

        dialogs.actions.clear();
        dialogs.answer = c.file;
        page->handleLoadChoice (c.choice);
        settle();

        EXPECT_EQ (dialogs.actions, (std::vector<int> { c.dialogAction }));
        EXPECT_EQ (names(), c.expected);
        EXPECT_EQ (list().getNumStaged(), (int) c.expected.size());

        if (c.message == nullptr)
        {
            EXPECT_FALSE (promptShowing()) << "an empty library asks nothing";
            continue;
        }

        // A message with the single button that closes it.
        EXPECT_EQ (promptTitle(), c.message);
        EXPECT_FALSE (prompt().okButton->isVisible());
        EXPECT_FALSE (prompt().cancelButton->isVisible());
        answer (no);
        EXPECT_FALSE (promptShowing());
    }
}

TEST_F (LibraryPage, LoadMenuThroughTheMouse)
{
    setSlot (0, makeRecord ("Preset0", 2));

    click (button (LibClass::loadIndex));
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([] { return WidgetTest::findMenuWindow() != nullptr; }));

    // The last item imports the preset bank; an up key reaches it from wherever the menu starts.
    auto* menu = WidgetTest::findMenuWindow();
    menu->keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return list().getNumRecords() > 0; }));
    EXPECT_EQ (names().front(), "Preset0");
}

TEST_F (LibraryPage, SelectingARowMakesItTheCurrentProgram)
{
    const auto keys = makeRecord ("Keys", 3, 21), pad = makeRecord ("Pad", 2, 22);
    fill ({ keys, pad });
    processor->setCurrentProgram (7);
    const int changesBefore = host.count;

    mouse.click (list(), 100, 34 + 10);

    EXPECT_EQ (list().selectedRecord, 1);
    EXPECT_EQ (slot (7), pad);
    EXPECT_EQ (editBuffer(), pad);
    EXPECT_EQ (hostProgramChunkRecord(), pad);
    EXPECT_EQ (processor->getCurrentProgram(), 7);
    EXPECT_EQ (processor->getProgramName (7).trimEnd(), "Pad");
    EXPECT_GT (host.count, changesBefore) << "the host learns the program's new name";
    EXPECT_TRUE (visible (LibClass::renameIndex));
    EXPECT_TRUE (visible (LibClass::deleteIndex));

    // A double click applies the row and presses DONE, which the window listens to.
    DoneLog done;
    button (LibClass::doneIndex).addListener (&done);
    mouse.press (list(), 100, 10);
    mouse.release (list(), 100, 10);
    mouse.press (list(), 100, 10);
    mouse.release (list(), 100, 10);
    EXPECT_EQ (editBuffer(), keys);
    EXPECT_EQ (done.ids, (std::vector<int> { LibClass::doneId }));
}

TEST_F (LibraryPage, RenameAndTheFilterItKeeps)
{
    fill ({ makeRecord ("Keys1", 3), makeRecord ("Pad1", 2), makeRecord ("Keys2", 3) });

    // "Keys" filter: a click on the background keeps the filter and clears the selection.
    page->categorySelected (3);
    EXPECT_EQ (page->categoryLabel->text, ParDes::getCategoryName (3));
    list().selectRow (1);
    mouse.click (*page, 380, 500);
    EXPECT_EQ (list().filterMode, 1);
    EXPECT_EQ (list().numRows, 2);
    EXPECT_EQ (list().selectedRow, -1);
    EXPECT_FALSE (visible (LibClass::renameIndex));

    // LIST ALL, then a rename with a new name and category: every record stays listed.
    page->categorySelected (CatContainer::listAllIndex);
    EXPECT_EQ (page->categoryLabel->text, "");
    list().selectRow (1);
    click (button (LibClass::renameIndex));
    EXPECT_EQ (promptTitle(), "Rename Pad1:");
    EXPECT_EQ (prompt().textEditor->getText(), "Pad1            ");
    EXPECT_EQ (prompt().chosenCategory, 2);

    prompt().textEditor->setText ("Warm Pad");
    prompt().chooseCategoryItem (6);
    answer (yes);
    EXPECT_EQ (names(), (std::vector<juce::String> { "Keys1", "Warm Pad", "Keys2" }));
    EXPECT_EQ (getLibraryRecordCategory (list().records, 1), 5);
    EXPECT_EQ (list().filterMode, 0);
    EXPECT_EQ (list().numRows, 3);

    // An empty entry changes neither the name nor the category.
    list().selectRow (1);
    click (button (LibClass::renameIndex));
    prompt().textEditor->setText ({});
    prompt().chooseCategoryItem (1);
    answer (yes);
    EXPECT_EQ (names()[1], "Warm Pad");
    EXPECT_EQ (getLibraryRecordCategory (list().records, 1), 5);
}

TEST_F (LibraryPage, InFilterModeARowActsOnItsRecord)
{
    const auto keys1 = makeRecord ("Keys1", 3, 21), pad = makeRecord ("Pad1", 2, 22), keys2 = makeRecord ("Keys2", 3, 23);
    fill ({ keys1, pad, keys2 });
    page->categorySelected (3);
    ASSERT_EQ (list().rowToRecord, (juce::Array<int> { 0, 2 }));

    // Row 1 is record 2: applied as the current program and renamed, record 1 untouched.
    mouse.click (list(), 100, 34 + 10);
    EXPECT_EQ (list().selectedRecord, 2);
    EXPECT_EQ (editBuffer(), keys2);

    click (button (LibClass::renameIndex));
    EXPECT_EQ (promptTitle(), "Rename Keys2:");
    prompt().textEditor->setText ("Organ");
    answer (yes);
    EXPECT_EQ (names(), (std::vector<juce::String> { "Keys1", "Pad1", "Organ" }));
    EXPECT_EQ (list().records.getSize(), 1200u);
    EXPECT_EQ (getLibraryRecord (list().records, 1), pad);
}

TEST_F (LibraryPage, AddCurrent)
{
    fill ({ makeRecord ("Keys1", 3) });
    const juce::String padName = ParDes::getCategoryName (2);

    // The program being edited is already in the library: only a message.
    {
        const juce::ScopedLock sl (state().dataLock);
        state().pluginBank->setEditBuffer (makeRecord ("Keys1", 3));
    }
    click (button (LibClass::addCurrentIndex));
    EXPECT_EQ (promptTitle(), "Keys1 Program already exists in the library.");
    EXPECT_FALSE (prompt().textEditor->isVisible());
    EXPECT_FALSE (prompt().okButton->isVisible());
    answer (no);
    EXPECT_EQ (list().getNumRecords(), 1);

    // A new program, while the Keys filter is chosen, in category 2 and with an empty name:
    // appended as "Untitled", not shown, counted.
    {
        const juce::ScopedLock sl (state().dataLock);
        state().pluginBank->setEditBuffer (makeRecord ("Fresh", 2, 5));
    }
    page->categorySelected (3);
    click (button (LibClass::addCurrentIndex));
    EXPECT_EQ (promptTitle(), "Program name:");
    EXPECT_EQ (prompt().textEditor->getText(), "Fresh");
    EXPECT_EQ (prompt().chosenCategory, 2);
    prompt().textEditor->setText ({});
    answer (yes);

    EXPECT_FALSE (promptShowing());
    EXPECT_EQ (names(), (std::vector<juce::String> { "Keys1", "Untitled" }));
    EXPECT_EQ (list().numRows, 1);
    EXPECT_EQ (list().selectedRow, -1);
    EXPECT_EQ (page->categorySelector->countLabels[2]->text, "1");
    EXPECT_EQ (page->categorySelector->countLabels[26]->text, "Size: 2");

    // With every record listed, the added program is selected and so applied.
    {
        const juce::ScopedLock sl (state().dataLock);
        state().pluginBank->setEditBuffer (makeRecord ("Other", 4, 6));
    }
    page->categorySelected (CatContainer::listAllIndex);
    click (button (LibClass::addCurrentIndex));
    prompt().textEditor->setText ("Named");
    prompt().chooseCategoryItem (8);
    answer (yes);
    EXPECT_EQ (list().selectedRecord, 2);
    EXPECT_EQ (processor->getProgramName (processor->getCurrentProgram()).trimEnd(), "Named");
    EXPECT_EQ (LibraryTest::categoryOf (editBuffer()), 7);
}

TEST_F (LibraryPage, ButtonsFollowTheRowsShown)
{
    fill ({ makeRecord ("Keys1", 3) });
    EXPECT_TRUE (visible (LibClass::saveIndex));
    EXPECT_TRUE (visible (LibClass::clearIndex));
    EXPECT_FALSE (visible (LibClass::renameIndex));

    // A category without records: SAVE and CLEAR ALL go although the library holds records.
    page->categorySelected (9);
    EXPECT_FALSE (visible (LibClass::saveIndex));
    EXPECT_FALSE (visible (LibClass::clearIndex));
    EXPECT_TRUE (visible (LibClass::loadIndex));
    EXPECT_TRUE (visible (LibClass::addCurrentIndex));
    EXPECT_TRUE (visible (LibClass::doneIndex));
    EXPECT_EQ (page->categorySelector->countLabels[3]->text, "1");
    EXPECT_EQ (page->categorySelector->countLabels[9]->text, "");

    // DELETE asks, then removes the selected record.
    page->categorySelected (3);
    list().selectRow (0);
    click (button (LibClass::deleteIndex));
    EXPECT_EQ (promptTitle(), "Delete Keys1 ?");
    answer (yes);
    EXPECT_EQ (list().getNumRecords(), 0);
}

TEST_F (LibraryPage, AFailedWriteOfTheDefaultLibraryIsSaidAndTriedAgain)
{
    const auto file = LibClass::getDefaultLibraryFile();
    const auto folder = file.getParentDirectory();
    const auto away = folder.getSiblingFile ("settings away");
    const auto aside = folder.getSiblingFile ("library aside");

    struct Case
    {
        const char* what;
        std::function<void()> fail, mend;
    };

   #if ! JUCE_WINDOWS
    std::optional<TestSupport::FullDisk> full;
   #endif

    const Case cases[] = {
        // Every file of the folder is out of reach, as in a folder that cannot be written.
        { "settings folder made a file",
          [&] { ASSERT_TRUE (folder.moveFileTo (away)); ASSERT_TRUE (folder.replaceWithText ("x")); },
          [&] { ASSERT_TRUE (folder.deleteFile()); ASSERT_TRUE (away.moveFileTo (folder)); } },
        { "a folder in the library file's place",
          [&] { ASSERT_TRUE (file.moveFileTo (aside)); ASSERT_TRUE (file.createDirectory().wasOk()); },
          [&] { ASSERT_TRUE (file.deleteRecursively()); ASSERT_TRUE (aside.moveFileTo (file)); } },
       #if ! JUCE_WINDOWS
        // A full disk: no file may grow beyond 1000 bytes, less than any library written here.
        { "disk full",
          [&] { ASSERT_TRUE (full.emplace (1000).isActive()); },
          [&] { full.reset(); } },
       #endif
    };

    const auto three = concat ({ makeRecord ("One", 1, 1), makeRecord ("Two", 2, 2), makeRecord ("Three", 3, 3) });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        page.reset();
        ASSERT_TRUE (replaceFileAtomically (file, LibraryFile::makeImage (three)));
        const auto before = fileBytes (file);
        page = std::make_unique<LibClass> (processor.get());
        window.addAndMakeVisible (*page);
        page->setBounds (0, 50, 1000, 528);
        page->loadDefaultLibrary();
        settle();

        c.fail();
        addCurrent (makeRecord ("Fourth", 4, 4));
        c.mend();

        // Said while the user can act, and the program stays in the library.
        EXPECT_EQ (promptTitle(), LibClass::cannotWriteLibraryText());
        EXPECT_EQ (sizeLabel(), "Size: 4");
        EXPECT_EQ (names(), (std::vector<juce::String> { "One", "Two", "Three", "Fourth" }));
        EXPECT_EQ (fileBytes (file), before);
        answer (no);

        // Changes that fail after it are not said again until a write has succeeded: one box,
        // not one for each change.
        c.fail();
        addCurrent (makeRecord ("Fifth", 5, 5));
        EXPECT_FALSE (promptShowing());
        addCurrent (makeRecord ("Sixth", 6, 6));
        c.mend();
        EXPECT_FALSE (promptShowing());
        EXPECT_EQ (fileBytes (file), before);

        // The next change writes them, with the ones that failed.
        addCurrent (makeRecord ("Seventh", 7, 7));
        EXPECT_FALSE (promptShowing());
        EXPECT_EQ (defaultFileNames(), (std::vector<juce::String> { "One", "Two", "Three", "Fourth", "Fifth", "Sixth", "Seventh" }));

        // A failure after that write is said again. A change that fails last is written when the
        // page goes; the next session has it.
        c.fail();
        addCurrent (makeRecord ("Eighth", 8, 8));
        c.mend();
        EXPECT_EQ (promptTitle(), LibClass::cannotWriteLibraryText());
        EXPECT_EQ (defaultFileNames().size(), 7u);
        page.reset();
        LibraryTest::waitForSettingsFiles();
        EXPECT_EQ (defaultFileNames(), (std::vector<juce::String> { "One", "Two", "Three", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth" }));
    }
}

TEST_F (LibraryPage, TheLibraryHoldsNoMoreThanItsFileBringsBack)
{
    const auto file = LibClass::getDefaultLibraryFile();
    const int limit = LibraryFile::maxRecords;
    ASSERT_LE ((juce::int64) limit * 400 + 26, FileMan::maximumFileSize);

    ASSERT_TRUE (replaceFileAtomically (file, LibraryFile::makeImage (manyRecords (limit - 1))));
    page->loadDefaultLibrary();
    settle();
    ASSERT_EQ (list().getNumRecords(), limit - 1);

    // The last record that fits: written, and read back whole.
    addCurrent (makeRecord ("Last", 4, 4));
    EXPECT_FALSE (promptShowing());
    EXPECT_EQ (file.getSize(), (juce::int64) limit * 400 + 26);
    {
        LibClass next (processor.get());
        next.loadDefaultLibrary();
        ASSERT_TRUE (LibraryTest::settle (next));
        EXPECT_EQ (next.libraryList->getNumRecords(), limit);
        EXPECT_FALSE (next.prompt != nullptr && next.prompt->isVisible());
    }

    const auto full = fileBytes (file);
    const auto libraryFile = settingsFile ("one.p_l");
    ASSERT_TRUE (replaceFileAtomically (libraryFile, LibraryFile::makeImage (makeRecord ("Extra", 5, 5))));
    Bank_Program bank ("source");
    bank.initialiseWithDefault();
    bank.setProgram (0, makeRecord ("Banked", 6, 6));
    const auto bankFile = settingsFile ("one.p_b");
    ASSERT_TRUE (FileMan::saveBankFile (bankFile, bank, 0));
    setSlot (0, makeRecord ("Preset", 7, 7));

    struct Case
    {
        const char* what;
        std::function<void()> add;
    };

    const auto appending = [this] (int choice, const juce::File& chosen)
    {
        dialogs.answer = chosen;
        page->handleLoadChoice (choice);
        settle();
        ASSERT_EQ (promptTitle(), "Append Programs?");
        answer (yes);
        settle();
    };

    const Case cases[] = {
        { "add current", [&] { addCurrent (makeRecord ("Over", 8, 8)); } },
        { "bank copy", [&] { appending (LibClass::fromBankCopy, {}); } },
        { "preset bank", [&] { appending (LibClass::fromPresetBank, {}); } },
        { "library file", [&] { appending (LibClass::fromLibraryFile, libraryFile); } },
        { "program-bank file", [&] { appending (LibClass::fromProgramBankFile, bankFile); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.add();
        EXPECT_EQ (promptTitle(), LibClass::libraryFullText());
        EXPECT_EQ (list().getNumRecords(), limit) << "nothing of it is added";
        EXPECT_EQ (sizeLabel(), "Size: " + juce::String (limit));
        EXPECT_EQ (fileBytes (file), full);
        if (promptShowing())
            answer (no);
    }

    // Replacing the library with fewer records is no addition.
    page->handleLoadChoice (LibClass::fromBankCopy);
    answer (no);
    answer (no);
    EXPECT_EQ (list().getNumRecords(), distinctRecordsOf (*state().bankCopies[0]));
}

// A file chosen for an import is read and staged on the settings files' thread: while that is
// held back, the page says that it is reading, asks nothing and answers the user; its question
// comes once the records are there, after the box then open has closed.
TEST_F (LibraryPage, AFileChosenForAnImportIsReadOffTheMessageThread)
{
    fill ({ makeRecord ("Old", 1) });
    const auto libraryFile = settingsFile ("two.p_l");
    ASSERT_TRUE (replaceFileAtomically (libraryFile, LibraryFile::makeImage (concat ({ makeRecord ("Lib0", 4), makeRecord ("Lib1", 5) }))));
    dialogs.answer = libraryFile;

    HeldJobs held;
    page->handleLoadChoice (LibClass::fromLibraryFile);
    deliverPosted();

    EXPECT_TRUE (page->isReadingImport());
    EXPECT_EQ (sizeLabel(), "Reading...");
    EXPECT_FALSE (promptShowing());
    EXPECT_EQ (list().getNumStaged(), 0);
    EXPECT_EQ (names(), (std::vector<juce::String> { "Old" }));

    // The page takes clicks meanwhile: ADD CURRENT opens its prompt.
    setEditBuffer (makeRecord ("New", 2, 2));
    click (button (LibClass::addCurrentIndex));
    ASSERT_EQ (promptTitle(), "Program name:");

    // The records arrive while the prompt is open: it stays, and the question waits for it.
    held.letGoAndDeliver();
    EXPECT_FALSE (page->isReadingImport());
    EXPECT_EQ (sizeLabel(), "Size: 1");
    EXPECT_EQ (promptTitle(), "Program name:");

    answer (yes);
    EXPECT_EQ (promptTitle(), "Append Programs?");
    EXPECT_EQ (names(), (std::vector<juce::String> { "Old", "New" }));
    answer (yes);
    settle();
    EXPECT_EQ (names(), (std::vector<juce::String> { "Old", "New", "Lib0", "Lib1" }));
    EXPECT_EQ (sizeLabel(), "Size: 4");
}

// An import chosen while a file is being read replaces it: the file's records never come, also
// when they arrived while the dialog that chose the other file was open. The size label says
// "Reading..." only while a file is read.
TEST_F (LibraryPage, AnImportChosenWhileAFileIsReadReplacesIt)
{
    const auto libraryFile = settingsFile ("two.p_l");
    const auto otherFile = settingsFile ("other.p_l");
    ASSERT_TRUE (replaceFileAtomically (libraryFile, LibraryFile::makeImage (concat ({ makeRecord ("Lib0", 4), makeRecord ("Lib1", 5) }))));
    ASSERT_TRUE (replaceFileAtomically (otherFile, LibraryFile::makeImage (makeRecord ("Other", 6))));

    struct Case
    {
        const char* what;
        int choice;
        bool firstArrivesMeanwhile;   // the first file's records arrive while the dialog is open
    };

    const Case cases[] = {
        { "a bank copy", LibClass::fromBankCopy, false },
        { "another file", LibClass::fromLibraryFile, false },
        { "another file, chosen once the first had arrived", LibClass::fromLibraryFile, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        fill ({ makeRecord ("Old", 1) });

        HeldJobs held;
        dialogs.answer = libraryFile;
        page->handleLoadChoice (LibClass::fromLibraryFile);
        ASSERT_TRUE (page->isReadingImport());

        dialogs.hold = true;
        page->handleLoadChoice (c.choice);

        if (c.choice == LibClass::fromBankCopy)
        {
            EXPECT_FALSE (page->isReadingImport());
            EXPECT_EQ (sizeLabel(), "Size: 1");
        }
        else
        {
            if (c.firstArrivesMeanwhile)
                held.letGoAndDeliver();

            dialogs.answerNow (otherFile);
            EXPECT_TRUE (page->isReadingImport());
            EXPECT_EQ (sizeLabel(), "Reading...");
            held.letGoAndDeliver();
        }

        EXPECT_EQ (promptTitle(), "Append Programs?");
        answer (yes);
        held.letGoAndDeliver();
        settle();

        const auto expected = c.choice == LibClass::fromBankCopy ? 1 + distinctRecordsOf (*state().bankCopies[0]) : 2;
        EXPECT_EQ (list().getNumRecords(), expected);
        if (c.choice != LibClass::fromBankCopy)
        {
            EXPECT_EQ (names(), (std::vector<juce::String> { "Old", "Other" }));
        }
        EXPECT_FALSE (promptShowing());
        EXPECT_EQ (sizeLabel(), "Size: " + juce::String (expected));
        dialogs.hold = false;
    }
}

// A file dialog cancelled while a chosen file is being read chooses no other import: the file's
// question still comes, whether its records arrive before the dialog is answered (the question
// waits for the dialog) or after; the size label says "Reading..." exactly while it is read.
TEST_F (LibraryPage, ADialogCancelledWhileAFileIsReadLeavesItsImportGoing)
{
    const auto libraryFile = settingsFile ("two.p_l");
    ASSERT_TRUE (replaceFileAtomically (libraryFile, LibraryFile::makeImage (concat ({ makeRecord ("Lib0", 4), makeRecord ("Lib1", 5) }))));

    for (const int second : { (int) LibClass::fromLibraryFile, (int) LibClass::fromProgramBankFile })
    {
        for (const bool arrivesMeanwhile : { false, true })
        {
            SCOPED_TRACE (juce::String (second == LibClass::fromLibraryFile ? "library file" : "program-bank file")
                          + (arrivesMeanwhile ? ", read while the dialog was open" : ", read after"));
            fill ({ makeRecord ("Old", 1) });

            HeldJobs held;
            dialogs.answer = libraryFile;
            page->handleLoadChoice (LibClass::fromLibraryFile);

            dialogs.hold = true;
            page->handleLoadChoice (second);
            EXPECT_EQ (sizeLabel(), "Reading...");

            if (arrivesMeanwhile)
            {
                held.letGoAndDeliver();
                EXPECT_EQ (sizeLabel(), "Size: 1");
                EXPECT_FALSE (promptShowing()) << "the question waits for the dialog";
            }

            dialogs.answerNow (juce::File());
            dialogs.hold = false;

            if (! arrivesMeanwhile)
            {
                EXPECT_TRUE (page->isReadingImport());
                EXPECT_EQ (sizeLabel(), "Reading...");
                held.letGoAndDeliver();
            }

            EXPECT_FALSE (page->isReadingImport());
            EXPECT_EQ (sizeLabel(), "Size: 1");
            ASSERT_EQ (promptTitle(), "Append Programs?");
            answer (yes);
            settle();
            EXPECT_EQ (names(), (std::vector<juce::String> { "Old", "Lib0", "Lib1" }));
            EXPECT_EQ (sizeLabel(), "Size: 3");
        }
    }
}

// Only the import that its owner waits for comes back, once, on the message thread; one that was
// dropped or whose owner has gone calls nothing, whether that happened before its file was read or
// after, while what was read was on its way.
TEST (LibraryFileImport, OnlyTheImportAwaitedComesBack)
{
    const auto first = getSettingsFolder().getChildFile ("first.p_l");
    const auto second = getSettingsFolder().getChildFile ("second.p_l");
    ASSERT_TRUE (replaceFileAtomically (first, LibraryFile::makeImage (concat ({ makeRecord ("F", 3), makeRecord ("F", 3) }))));
    ASSERT_TRUE (replaceFileAtomically (second, LibraryFile::makeImage (makeRecord ("S", 7))));

    enum Then { nothing, cancel, secondStarted, ownerGone };

    struct Case
    {
        const char* what;
        Then then;
        std::vector<juce::String> arrived;   // the records of each callback, in order
    };

    const Case cases[] = {
        { "awaited", nothing, { "F:3" } },
        { "cancelled", cancel, {} },
        { "another started", secondStarted, { "S:7" } },
        { "owner gone", ownerGone, {} },
    };

    for (const bool afterReading : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what + juce::String (afterReading ? ", after the file was read" : ", before the file was read"));
            std::vector<juce::String> arrived;
            const auto onDone = [&arrived] (LibraryFileImport::Result& result)
            {
                EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
                juce::String text;
                for (int i = 0; i < getLibraryRecordCount (result.records); ++i)
                    text << getLibraryRecordName (result.records, i).trimEnd() << ":" << (int) result.categories[(size_t) i];
                arrived.push_back (text);
            };

            HeldJobs held;
            auto import = std::make_unique<LibraryFileImport>();
            import->start (first, LibraryFileImport::Kind::libraryOrBank, onDone);
            EXPECT_TRUE (import->isReading());

            if (afterReading)
                held.letGoAndWait();

            if (c.then == cancel)
                import->cancel();
            else if (c.then == secondStarted)
                import->start (second, LibraryFileImport::Kind::libraryOrBank, onDone);
            else if (c.then == ownerGone)
                import.reset();

            held.letGoAndDeliver();
            EXPECT_EQ (arrived, c.arrived);
            EXPECT_FALSE (import != nullptr && import->isReading());
        }
    }
}

TEST (LibraryDefaultFile, TwoInstancesKeepEachOthersChanges)
{
    enum Action { add, remove, rename, clear, close };

    struct Step
    {
        char who;              // 'A' or 'B'
        Action action;
        const char* name;      // the program added, removed or renamed
    };

    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        std::vector<juce::String> file;    // the default library at the end
    };

    const Case cases[] = {
        { "B adds and closes, then A adds and closes",
          { { 'B', add, "X" }, { 'B', close, "" }, { 'A', add, "Y" }, { 'A', close, "" } }, { "P", "Q", "R", "X", "Y" } },
        { "A adds, B adds, A closes first",
          { { 'A', add, "Y" }, { 'B', add, "X" }, { 'A', close, "" }, { 'B', close, "" } }, { "P", "Q", "R", "Y", "X" } },
        { "both add the same program",
          { { 'A', add, "X" }, { 'B', add, "X" } }, { "P", "Q", "R", "X" } },
        { "each deletes another program",
          { { 'A', remove, "P" }, { 'B', remove, "Q" } }, { "R" } },
        { "B renames one, A deletes another",
          { { 'B', rename, "Q" }, { 'A', remove, "R" } }, { "P", "Q renamed" } },
        { "A renames one that B has deleted: it does not come back",
          { { 'B', remove, "Q" }, { 'A', rename, "Q" } }, { "P", "R" } },
        { "B clears all, then A adds and B closes",
          { { 'B', clear, "" }, { 'A', add, "Y" }, { 'B', close, "" } }, { "Y" } },
    };

    const auto records = [] (std::initializer_list<const char*> names)
    {
        juce::MemoryBlock out;
        for (const auto* n : names)
            out.append (makeRecord (n, 1, n[0]).getData(), 400);
        return out;
    };

    const auto file = LibClass::getDefaultLibraryFile();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (replaceFileAtomically (file, LibraryFile::makeImage (records ({ "P", "Q", "R" }))));

        XelmarAudioProcessor processorA, processorB;
        std::map<char, std::unique_ptr<LibClass>> pages;
        pages['A'] = std::make_unique<LibClass> (&processorA);
        pages['B'] = std::make_unique<LibClass> (&processorB);

        for (auto& [who, p] : pages)
        {
            p->loadDefaultLibrary();
            ASSERT_TRUE (LibraryTest::settle (*p));
        }

        for (const auto& step : c.steps)
        {
            auto& p = *pages[step.who];
            auto& list = *p.libraryList;
            const auto select = [&] { list.selectRow (indexOfLibraryRecord (list.records, makeRecord (step.name, 1, step.name[0]))); };
            switch (step.action)
            {
                case add:
                    p.showTextPrompt ("Program name:", step.name, 1, "CANCEL", "OK", LibClass::addCurrentRequest);
                    {
                        auto& processor = step.who == 'A' ? processorA : processorB;
                        const juce::ScopedLock sl (processor.deviceState.dataLock);
                        processor.deviceState.pluginBank->setEditBuffer (makeRecord (step.name, 1, step.name[0]));
                    }
                    p.textMsgOk (LibClass::addCurrentRequest, 0);
                    break;
                case remove:
                    select();
                    p.deleteSelected();
                    break;
                case rename:
                    select();
                    p.askRename();
                    p.prompt->textEditor->setText (juce::String (step.name) + " renamed");
                    p.textMsgOk (LibClass::renameRequest, 0);
                    break;
                case clear:
                    p.clearAll();
                    p.textMsgNo (LibClass::clearRequest, LibClass::saveFirstTag);
                    break;
                case close:
                    pages[step.who].reset();
                    LibraryTest::waitForSettingsFiles();
                    continue;
            }

            ASSERT_TRUE (LibraryTest::settle (p));

            // Every change is in the file at once, and the instance shows what the file holds.
            EXPECT_FALSE (p.prompt != nullptr && p.prompt->isVisible() && p.prompt->getTitle() == LibClass::cannotWriteLibraryText());
            if (list.getNumRecords() > 0)
            {
                EXPECT_EQ (LibraryFile::readRecords (fileBytes (file)), list.records) << step.who;
            }
        }

        pages.clear();
        LibraryTest::waitForSettingsFiles();
        EXPECT_EQ (defaultFileNames(), c.file);
    }
}

//==============================================================================
TEST (LibraryDefaultFile, WrittenWithThePageAndNeverEmptiedOrOverwrittenUnread)
{
    const auto file = LibClass::getDefaultLibraryFile();
    EXPECT_EQ (file, getSettingsFolder().getChildFile ("p08Lib.p_l"));

    XelmarAudioProcessor processor;

    const auto readBack = [&]
    {
        LibClass page (&processor);
        page.loadDefaultLibrary();
        EXPECT_TRUE (LibraryTest::settle (page));
        return page.libraryList->records;
    };

    const auto fileImage = [&]
    {
        juce::MemoryBlock image;
        file.loadFileAsData (image);
        return image;
    };

    // Missing file: an empty library, and destroying it writes nothing.
    EXPECT_TRUE (readBack().isEmpty());
    EXPECT_FALSE (file.exists());

    {
        LibClass page (&processor);
        page.libraryList->stageRecords (concat ({ makeRecord ("A", 1), makeRecord ("B", 2) }), 0);
        page.libraryList->commitImport (false);
    }
    LibraryTest::waitForSettingsFiles();
    EXPECT_EQ (file.getSize(), 826);
    EXPECT_EQ (readBack(), concat ({ makeRecord ("A", 1), makeRecord ("B", 2) }));

    // A file too short to hold a record leaves the library empty, and is left as it is.
    file.replaceWithText ("Mopho  Libr >");
    EXPECT_TRUE (readBack().isEmpty());
    EXPECT_EQ (file.getSize(), 13);

    // A library emptied by CLEAR ALL or by deleting its last record writes nothing: the file
    // keeps what it held.
    const auto one = LibraryFile::makeImage (makeRecord ("A", 1));

    for (const bool clear : { true, false })
    {
        SCOPED_TRACE (clear ? "CLEAR ALL" : "DELETE");
        ASSERT_TRUE (replaceFileAtomically (file, one));
        {
            LibClass page (&processor);
            page.loadDefaultLibrary();
            ASSERT_TRUE (LibraryTest::settle (page));

            if (clear)
            {
                page.clearAll();
                page.textMsgNo (LibClass::clearRequest, LibClass::saveFirstTag);
            }
            else
            {
                page.libraryList->selectRow (0);
                page.deleteSelected();
            }

            EXPECT_EQ (page.libraryList->getNumRecords(), 0);
        }
        LibraryTest::waitForSettingsFiles();
        EXPECT_EQ (fileImage(), one);
    }

    // A library that cannot be read (here: too large to) is set aside under a name that says so,
    // and the user is told; the library of the session then goes to a new default file.
    ProgramFiles::writeSparse (file, FileMan::maximumFileSize + 1);
    {
        LibClass page (&processor);
        page.loadDefaultLibrary();
        ASSERT_TRUE (LibraryTest::settle (page));
        ASSERT_TRUE (page.prompt != nullptr && page.prompt->isVisible());
        EXPECT_EQ (page.prompt->getTitle(), "p08Lib.p_l is too large to read: kept as p08Lib unreadable.p_l");
        EXPECT_EQ (page.libraryList->getNumRecords(), 0);

        page.libraryList->addProgram ("New", makeRecord ("New", 2));
    }
    LibraryTest::waitForSettingsFiles();
    EXPECT_EQ (getSettingsFolder().getChildFile ("p08Lib unreadable.p_l").getSize(), FileMan::maximumFileSize + 1);
    EXPECT_EQ (fileImage(), LibraryFile::makeImage (makeRecord ("New", 2)));
}
