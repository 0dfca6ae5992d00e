// The default library that the instances share, through the LIBRARY page: read and written on
// the settings files' thread while the page shows each change at once, under a lock that shuts
// out every other holder, never reduced to one instance's edits, a file that is not whole or not
// readable kept aside without replacing anything, followed by a page on screen, a change of a
// program that another instance changed or deleted refused, and two processes editing at the same
// time.
#include "ChildProcessTest.h"
#include "LibraryInstance.h"
#include "TestSupport.h"

#include "core/settings/FileLock.h"
#include "core/settings/PendingNotices.h"
#include "core/settings/SettingsFolder.h"
#include "library/lists/SharedLibraryFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <thread>

#include <sys/stat.h>

using LibraryTest::LibraryInstance;
using LibraryTest::makeRecord;
using LibraryTest::namedRecords;
using LibraryTest::namesOf;
using ChildProcessTest::waitForFile;

namespace
{
juce::File libraryFile()
{
    return LibClass::getDefaultLibraryFile();
}

std::vector<juce::String> namesInFile()
{
    return namesOf (LibraryFile::readRecords (LibraryTest::fileBytes (libraryFile())));
}

std::vector<juce::String> numberedNames (const juce::String& prefix, int count)
{
    std::vector<juce::String> out;
    for (int i = 0; i < count; ++i)
        out.push_back (prefix + juce::String (i));
    return out;
}

// Holds the settings files' thread until it is opened (or goes): whatever is asked of that thread
// meanwhile waits.
class JobGate
{
public:
    explicit JobGate (SettingsFileJobs& jobs) : shared (std::make_shared<Shared>())
    {
        jobs.add ([s = shared]
        {
            std::unique_lock<std::mutex> lock (s->mutex);
            s->opened.wait (lock, [&] { return s->open; });
            return true;
        });
    }

    ~JobGate() { open(); }

    void open()
    {
        {
            const std::lock_guard<std::mutex> lock (shared->mutex);
            shared->open = true;
        }
        shared->opened.notify_all();
    }

private:
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };

    std::shared_ptr<Shared> shared;
};

// Every notice waiting for an editor, taken one after the other and joined by " | ".
juce::String takeAllNotices()
{
    juce::StringArray said;
    juce::String notice;

    while (said.size() < 30 && PendingNotices().takeNext (notice) == PendingNotices::Result::taken)
        said.add (notice);

    return said.joinIntoString (" | ");
}

// Runs the message loop until everything posted to it before this call has been delivered.
void deliverWhatIsPosted()
{
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return *delivered; }));
}
} // namespace

//==============================================================================
TEST (LibraryDefaultFile, ReadAndWrittenOffTheMessageThreadWhichShowsEveryChangeAtOnce)
{
    ASSERT_TRUE (replaceFileAtomically (libraryFile(), LibraryFile::makeImage (namedRecords ("P", 3))));
    const auto before = LibraryTest::fileBytes (libraryFile());

    LibraryInstance instance (false);
    auto& page = *instance.page;
    auto& jobs = *instance.processor.settingsFileJobs;
    auto& sizeLabel = page.categorySelector->countLabels[CatContainer::listAllIndex]->text;

    const auto visibleButtons = [&]
    {
        std::vector<int> out;
        for (int i = 0; i < LibClass::numButtons; ++i)
            if (page.buttons[i]->isVisible())
                out.push_back (i);
        return out;
    };

    {
        // The settings files' thread is busy: the page asks for the library and goes on. It says
        // that it is reading, and a program added meanwhile is shown at once.
        JobGate busy (jobs);
        page.loadDefaultLibrary();
        deliverWhatIsPosted();
        EXPECT_TRUE (page.isReadingDefaultLibrary());
        EXPECT_EQ (instance.list().getNumRecords(), 0);
        EXPECT_EQ (sizeLabel, "Reading...");
        EXPECT_EQ (visibleButtons(), (std::vector<int> { LibClass::loadIndex, LibClass::addCurrentIndex, LibClass::doneIndex }));

        instance.add (makeRecord ("Early", 4, 9), "Early");
        deliverWhatIsPosted();
        EXPECT_EQ (instance.names(), (std::vector<juce::String> { "Early" }));
        EXPECT_EQ (LibraryTest::fileBytes (libraryFile()), before);
    }

    // The library arrives with the program added before it, which stays selected.
    ASSERT_TRUE (instance.settle());
    EXPECT_FALSE (page.isReadingDefaultLibrary());
    EXPECT_EQ (instance.names(), (std::vector<juce::String> { "P0", "P1", "P2", "Early" }));
    EXPECT_EQ (namesInFile(), instance.names());
    EXPECT_EQ (sizeLabel, "Size: 4");
    EXPECT_EQ (instance.list().selectedRecord, 3);
    EXPECT_EQ ((int) visibleButtons().size(), LibClass::numButtons);
    const auto written = LibraryTest::fileBytes (libraryFile());

    {
        // Changes while the thread is busy: each is shown at once, none is written yet.
        JobGate busy (jobs);
        instance.add (makeRecord ("New", 4, 9), "New");
        instance.rename ("P1", "Renamed");
        instance.remove ("P0");
        deliverWhatIsPosted();
        EXPECT_EQ (instance.names(), (std::vector<juce::String> { "Renamed", "P2", "Early", "New" }));
        EXPECT_EQ (LibraryTest::fileBytes (libraryFile()), written);
    }

    ASSERT_TRUE (instance.settle());
    EXPECT_EQ (namesInFile(), (std::vector<juce::String> { "Renamed", "P2", "Early", "New" }));
    EXPECT_EQ (instance.shown(), "");
}

// A page on screen follows the file: what another instance wrote shows without a change of the
// page's own; the program selected stays selected and the list stays where it was scrolled to.
TEST (LibraryDefaultFile, APageOnScreenShowsWhatAnotherInstanceWrote)
{
    ASSERT_TRUE (replaceFileAtomically (libraryFile(), LibraryFile::makeImage (namedRecords ("P", 40))));
    LibraryInstance shown, other;
    shown.putOnScreen();
    ASSERT_TRUE (shown.settle());
    ASSERT_TRUE (other.settle());
    ASSERT_TRUE (shown.select ("P22"));
    shown.list().setTopRow (20);

    other.add (makeRecord ("New", 4, 9), "New");
    other.rename ("P1", "Renamed");
    other.remove ("P0");
    ASSERT_TRUE (other.settle());
    auto expected = numberedNames ("P", 40);
    expected.erase (expected.begin());
    expected[0] = "Renamed";
    expected.push_back ("New");
    ASSERT_EQ (namesInFile(), expected);

    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return shown.names() == expected; }, 5000));
    EXPECT_EQ (getLibraryRecordName (shown.list().records, shown.list().selectedRecord).trimEnd(), "P22");
    EXPECT_EQ (shown.list().getTopRow(), 20);
    EXPECT_EQ (shown.shown(), "");
}

// Another instance changes or deletes a program, then a page that showed it changes or deletes it
// too: whether the page has not looked at the file since, or took the other's change while its
// question was open, its change is refused with a message, nothing of the other's change is
// undone (no program comes back, none is there twice), and the page shows the file. The page's
// next change goes in as usual.
TEST (LibraryDefaultFile, AChangeOfAProgramThatAnotherInstanceChangedOrDeletedIsRefused)
{
    using Act = std::function<void (LibraryInstance&)>;
    const Act theyDelete = [] (LibraryInstance& i) { i.remove ("P1"); };
    const Act theyRename = [] (LibraryInstance& i) { i.rename ("P1", "Theirs"); };

    struct Case
    {
        const char* what;
        Act theirs;
        int ours;                            // the page's question about P1, answered with OK
        std::vector<juce::String> expected;  // the file and the page afterwards
    };

    const Case cases[] = {
        { "deleted there, renamed here", theyDelete, LibClass::renameRequest, { "P0", "P2" } },
        { "renamed there, deleted here", theyRename, LibClass::deleteRequest, { "P0", "Theirs", "P2" } },
        { "renamed there, renamed here", theyRename, LibClass::renameRequest, { "P0", "Theirs", "P2" } },
    };

    for (const auto& k : cases)
    {
        for (const bool followed : { false, true })
        {
            SCOPED_TRACE (juce::String (k.what) + (followed ? ", taken while the question was open" : ", not seen"));
            ASSERT_TRUE (replaceFileAtomically (libraryFile(), LibraryFile::makeImage (namedRecords ("P", 3))));

            LibraryInstance page, other;
            ASSERT_TRUE (page.settle());
            ASSERT_TRUE (other.settle());

            ASSERT_TRUE (page.select ("P1"));
            if (k.ours == LibClass::renameRequest)
            {
                page.page->askRename();
                page.page->prompt->textEditor->setText ("Mine");
            }
            else
            {
                page.page->askDelete();
            }

            k.theirs (other);
            ASSERT_TRUE (other.settle());
            ASSERT_EQ (namesInFile(), k.expected);

            if (followed)
            {
                page.putOnScreen();
                ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return page.names() == k.expected; }, 5000));
            }

            page.page->textMsgOk (k.ours, 0);
            ASSERT_TRUE (page.settle());
            EXPECT_EQ (page.shown(), LibClass::changedElsewhereText ({ "P1" }));
            EXPECT_EQ (namesInFile(), k.expected);
            EXPECT_EQ (page.names(), k.expected);

            page.page->textMsgCancel (LibClass::messageRequest, 0);
            page.rename ("P0", "Later");
            ASSERT_TRUE (page.settle());
            auto later = k.expected;
            later[0] = "Later";
            EXPECT_EQ (namesInFile(), later);
            EXPECT_EQ (page.names(), later);
            EXPECT_EQ (page.shown(), "");
        }
    }
}

TEST (LibraryDefaultFile, WhatAClosingInstanceLeftToWriteIsWrittenBeforeItsGoingReturns)
{
    ASSERT_TRUE (replaceFileAtomically (libraryFile(), LibraryFile::makeImage (namedRecords ("P", 2))));

    auto instance = std::make_unique<LibraryInstance>();
    ASSERT_TRUE (instance->settle());

    // The instance is the only holder of the settings files' thread, which is busy until the
    // instance is going; its page (the editor) closes first.
    std::atomic<bool> going { false };
    auto gate = std::make_unique<JobGate> (*instance->processor.settingsFileJobs);
    std::thread opener ([&]
    {
        while (! going)
            std::this_thread::yield();
        gate->open();
    });

    instance->add (makeRecord ("Last", 4, 9), "Last");
    instance->page.reset();
    EXPECT_EQ (namesInFile(), numberedNames ("P", 2));

    going = true;
    instance.reset();
    opener.join();
    EXPECT_EQ (namesInFile(), (std::vector<juce::String> { "P0", "P1", "Last" }));
}

TEST (LibraryDefaultFile, WhatComesBackLaterLeavesTheUserAlone)
{
    ASSERT_TRUE (replaceFileAtomically (libraryFile(), LibraryFile::makeImage (namedRecords ("P", 3))));
    LibraryInstance instance;
    ASSERT_TRUE (instance.settle());
    auto& jobs = *instance.processor.settingsFileJobs;
    auto& state = instance.processor.deviceState;

    const auto editBuffer = [&]
    {
        const juce::ScopedLock sl (state.dataLock);
        return state.pluginBank->copyEditBuffer();
    };

    // The library merged with another instance's program comes back after the user has gone on
    // editing the sound of the selected program: the row stays selected, the sound as it is.
    ASSERT_TRUE (replaceFileAtomically (libraryFile(), LibraryFile::makeImage (LibraryTest::concat ({ namedRecords ("P", 3), makeRecord ("Q", 2, 7) }))));
    const auto edited = makeRecord ("Edited", 5, 8);

    {
        JobGate busy (jobs);
        instance.rename ("P2", "Renamed");
        ASSERT_TRUE (instance.select ("Renamed"));
        const juce::ScopedLock sl (state.dataLock);
        state.pluginBank->setEditBuffer (edited);
    }

    ASSERT_TRUE (instance.settle());
    EXPECT_EQ (instance.names(), (std::vector<juce::String> { "P0", "P1", "Renamed", "Q" }));
    EXPECT_EQ (getLibraryRecordName (instance.list().records, instance.list().selectedRecord).trimEnd(), "Renamed");
    EXPECT_EQ (editBuffer(), edited);

    // A failure said while the user answers a question waits until the question is answered.
    ASSERT_TRUE (libraryFile().deleteFile());
    ASSERT_TRUE (libraryFile().createDirectory().wasOk());

    {
        JobGate busy (jobs);
        instance.add (makeRecord ("New", 4, 9), "New");
        ASSERT_TRUE (instance.select ("P0"));
        instance.page->askDelete();
    }

    ASSERT_TRUE (instance.settle());
    EXPECT_EQ (instance.shown(), "Delete P0 ?");
    instance.page->textMsgCancel (LibClass::deleteRequest, 0);
    EXPECT_EQ (instance.shown(), LibClass::cannotWriteLibraryText());
    EXPECT_EQ (instance.names(), (std::vector<juce::String> { "P0", "P1", "Renamed", "Q", "New" }));
}

//==============================================================================
TEST (LibraryDefaultFile, AnInstanceKeepsItsWholeLibraryWhenTheFileHasGone)
{
    struct Case
    {
        const char* what;
        std::function<void()> takeAway;
    };

    const Case cases[] = {
        { "moved away by the user", [] { ASSERT_TRUE (libraryFile().moveFileTo (libraryFile().getSiblingFile ("moved.p_l"))); } },
        { "set aside by another instance", [] { ASSERT_NE (setFileAside (libraryFile(), "unreadable"), juce::File()); } },
    };

    auto expected = numberedNames ("P", 300);
    expected.push_back ("New");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (replaceFileAtomically (libraryFile(), LibraryFile::makeImage (namedRecords ("P", 300))));
        LibraryInstance instance;
        ASSERT_TRUE (instance.settle());

        // The next change writes the whole library the instance holds, not its change alone.
        c.takeAway();
        instance.add (makeRecord ("New", 4, 9), "New");
        ASSERT_TRUE (instance.settle());

        EXPECT_EQ (namesInFile(), expected);
        EXPECT_EQ (instance.names(), expected);
        EXPECT_EQ (instance.shown(), "");
    }
}

//==============================================================================
TEST (LibraryDefaultFile, AChangeWaitsForTheLockAnotherHolderKeepsAndIsNeverWrittenWithoutIt)
{
    const auto lockFile = SharedLibraryFile::getLockFile (libraryFile());
    const auto held = lockFile.getSiblingFile ("child-holds");
    const auto release = lockFile.getSiblingFile ("child-may-let-go");

    for (const bool otherProcess : { false, true })
    {
        SCOPED_TRACE (otherProcess ? "a holder in another process" : "another holder in this process (another copy of the plug-in)");
        held.deleteFile();
        release.deleteFile();
        ASSERT_TRUE (replaceFileAtomically (libraryFile(), LibraryFile::makeImage (namedRecords ("P", 3))));
        const auto before = LibraryTest::fileBytes (libraryFile());

        LibraryInstance instance;
        ASSERT_TRUE (instance.settle());

        FileLock mine (lockFile);
        std::unique_ptr<ChildProcessTest::Child> child;

        if (otherProcess)
        {
            child = std::make_unique<ChildProcessTest::Child> ("FileLockChild.HoldsTheLockUntilToldToLetGo",
                                                               juce::StringArray { lockFile.getFullPathName(), held.getFullPathName(),
                                                                                   release.getFullPathName() });
            ASSERT_TRUE (waitForFile (held, 20000)) << child->output();
        }
        else
        {
            ASSERT_TRUE (mine.tryEnter());
        }

        // The change is shown at once; the user learns that the file is in use, and it is not
        // written meanwhile.
        instance.add (makeRecord ("New", 4, 9), "New");
        EXPECT_EQ (instance.names(), (std::vector<juce::String> { "P0", "P1", "P2", "New" }));
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return instance.shown() == LibClass::libraryBusyText(); }, 20000));
        EXPECT_EQ (LibraryTest::fileBytes (libraryFile()), before);

        // Written once the holder lets go.
        if (otherProcess)
        {
            release.create();
            EXPECT_TRUE (child->waitForSuccess (20000)) << child->output();
        }
        else
        {
            mine.exit();
        }

        ASSERT_TRUE (instance.settle());
        EXPECT_EQ (namesInFile(), (std::vector<juce::String> { "P0", "P1", "P2", "New" }));
    }
}

//==============================================================================
TEST (LibraryDefaultFile, AFileThatIsNotWholeIsKeptAsideBeforeItIsFirstWrittenOver)
{
    const auto three = namedRecords ("P", 3);
    const auto whole = LibraryFile::makeImage (three);
    const auto aside = libraryFile().getSiblingFile ("p08Lib damaged.p_l");

    const auto bytes = [] (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); };
    const auto first = [&] (size_t n) { return juce::MemoryBlock (whole.getData(), n); };

    struct Case
    {
        const char* what;
        juce::MemoryBlock content;
        int recordsRead;    // by the size rule
        bool damaged;
    };

    const Case cases[] = {
        { "whole", whole, 3, false },
        { "cut inside a record", first (13 + 800 + 150), 2, true },
        { "cut inside its end marker", first (whole.getSize() - 5), 3, true },
        { "without markers", LibraryTest::concat ({ bytes ("Another Libr>"), three, bytes ("<Another Libr") }), 3, true },
        { "longer than its records", LibraryTest::concat ({ whole, bytes ("tail") }), 3, true },
        { "without a whole record", first (13 + 399), 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        aside.deleteFile();
        ASSERT_TRUE (replaceFileAtomically (libraryFile(), c.content));

        // Read as far as it goes, and nothing said.
        LibraryInstance instance;
        ASSERT_TRUE (instance.settle());
        EXPECT_EQ (instance.names(), numberedNames ("P", c.recordsRead));
        EXPECT_EQ (instance.shown(), "");

        // The first change keeps the file aside whole before it is written over.
        instance.add (makeRecord ("New", 4, 9), "New");
        ASSERT_TRUE (instance.settle());

        auto expected = numberedNames ("P", c.recordsRead);
        expected.push_back ("New");
        EXPECT_EQ (namesInFile(), expected);
        EXPECT_TRUE (LibraryFile::isWholeImage (LibraryTest::fileBytes (libraryFile())));
        EXPECT_EQ (aside.existsAsFile(), c.damaged);

        if (c.damaged)
        {
            EXPECT_EQ (LibraryTest::fileBytes (aside), c.content);
            EXPECT_EQ (instance.shown(), "p08Lib.p_l is damaged: kept as p08Lib damaged.p_l");
        }
        else
        {
            EXPECT_EQ (instance.shown(), "");
        }
    }

    // A file kept aside once its page has gone (closed while its last change waited to be
    // written) is said by the next editor on screen, as the settings folder's other files are.
    aside.deleteFile();
    ASSERT_TRUE (replaceFileAtomically (libraryFile(), cases[1].content));
    LibraryInstance instance;
    ASSERT_TRUE (instance.settle());

    {
        JobGate busy (*instance.processor.settingsFileJobs);
        instance.add (makeRecord ("New", 4, 9), "New");
        instance.page.reset();
    }

    LibraryTest::waitForSettingsFiles();
    deliverWhatIsPosted();
    LibraryTest::waitForSettingsFiles();

    juce::String notice;
    EXPECT_EQ (PendingNotices().takeNext (notice), PendingNotices::Result::taken);
    EXPECT_EQ (notice, "Damaged file kept as p08Lib damaged.p_l");
    EXPECT_EQ (LibraryTest::fileBytes (aside), cases[1].content);
}

TEST (LibraryDefaultFile, ALastChangeThatCannotBeWrittenOnceItsPageHasGoneIsKeptInAFileOfItsOwnOrSaidLost)
{
    struct Case
    {
        const char* what;
        std::function<void()> fail, mend;
        juce::String notice;
        bool kept;
    };

    std::optional<TestSupport::FullDisk> full;

    const Case cases[] = {
        // Nothing can be written in the library's place, and nothing would try again.
        { "a FIFO in the library's place",
          [] { ASSERT_TRUE (libraryFile().deleteFile()); ASSERT_EQ (mkfifo (libraryFile().getFullPathName().toRawUTF8(), 0600), 0); },
          [] { EXPECT_EQ (getFileKind (libraryFile()), FileKind::other) << "the FIFO is left as it is"; },
          "Library changes kept in p08Lib unsaved.p_l: P0, P1, New | To bring them back: LOAD > From Library File, choose it, YES",
          true },
        // No file may grow beyond 400 bytes: neither the library nor a file that keeps the one
        // program added, but the notice fits.
        { "disk full",
          [&] { ASSERT_TRUE (full.emplace (400).isActive()); },
          [&]
          {
              full.reset();
              EXPECT_EQ (namesInFile(), numberedNames ("P", 2));
          },
          "Library changes lost: p08Lib.p_l could not be written", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (replaceFileAtomically (libraryFile(), LibraryFile::makeImage (namedRecords ("P", 2))));
        const auto kept = libraryFile().getSiblingFile ("p08Lib unsaved.p_l");
        LibraryInstance instance;
        ASSERT_TRUE (instance.settle());

        {
            // The page goes while its last change waits to be written.
            JobGate busy (*instance.processor.settingsFileJobs);
            instance.add (makeRecord ("New", 4, 9), "New");
            instance.page.reset();
            c.fail();
        }

        // Said by the file's thread itself: the message thread may be going with the plug-in.
        LibraryTest::waitForSettingsFiles();
        c.mend();

        EXPECT_EQ (takeAllNotices(), c.notice);

        if (c.kept)
            EXPECT_EQ (namesOf (LibraryFile::readRecords (LibraryTest::fileBytes (kept))), (std::vector<juce::String> { "P0", "P1", "New" }));
        else
            EXPECT_FALSE (kept.exists()) << "a file that could not be written whole is not left";

        libraryFile().deleteFile();
        kept.deleteFile();
    }
}

// A closing instance whose changes cannot be written (another holder keeps the library's lock, and
// the notices' lock too) is held for the closing's grace only. It keeps what its changes bring to
// the library in the file, in a file of its own that replaced none: LOAD of that file with YES to
// "Append Programs?" brings each of them back once. The next editor on screen says where the file
// is and how to bring them back, and which programs were not deleted.
TEST (LibraryDefaultFile, AClosingThatCannotHaveTheLockKeepsWhatItsChangesBringForLoadAndSaysSo)
{
    namespace fs = std::filesystem;
    const auto settings = libraryFile().getParentDirectory();
    const auto elsewhere = settings.getChildFile ("synced");

    struct Case
    {
        const char* what;
        bool throughLink;   // the library is a link to a file in another folder
        juce::String where; // the kept file's folder, as the notice names it
    };

    const Case cases[] = {
        { "the library in the settings folder", false, "" },
        { "the library reached through a link", true, " in " + settings.getFullPathName() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        settings.deleteRecursively();
        ASSERT_TRUE (elsewhere.createDirectory().wasOk());

        if (c.throughLink)
            fs::create_symlink (elsewhere.getChildFile ("p08Lib.p_l").getFullPathName().toStdString(),
                                libraryFile().getFullPathName().toStdString());

        ASSERT_TRUE (replaceFileAtomically (libraryFile(), LibraryFile::makeImage (namedRecords ("P", 5))));
        const auto kept = libraryFile().getSiblingFile ("p08Lib unsaved.p_l");
        const auto keptToo = libraryFile().getSiblingFile ("p08Lib unsaved (2).p_l");
        ASSERT_TRUE (kept.replaceWithText ("kept before"));

        auto instance = std::make_unique<LibraryInstance>();
        ASSERT_TRUE (instance->settle());

        // Another holder (a host that hangs) takes the locks after writing a program of its own,
        // and keeps them while the last instance of this process closes with changes not written.
        ASSERT_TRUE (replaceFileAtomically (libraryFile(), LibraryFile::makeImage (LibraryTest::concat ({ namedRecords ("P", 5), makeRecord ("Theirs", 2, 7) }))));
        const auto theirs = LibraryTest::fileBytes (libraryFile());
        FileLock hung (SharedLibraryFile::getLockFile (libraryFile()));
        FileLock hungNotices (PendingNotices::getDefaultFile().getSiblingFile (".notices.lock"));
        ASSERT_TRUE (hung.tryEnter());
        ASSERT_TRUE (hungNotices.tryEnter());

        instance->add (makeRecord ("Mine", 4, 9), "Mine");
        instance->rename ("P1", "P1 new");
        instance->remove ("P3");

        // The closing returns while the other holder still keeps the locks: it does not wait for
        // them (how long it holds the host is tests/bench/ClosingBench's figure).
        instance.reset();
        EXPECT_EQ (LibraryTest::fileBytes (libraryFile()), theirs);
        EXPECT_EQ (kept.loadFileAsString(), "kept before");
        EXPECT_TRUE (LibraryFile::isWholeImage (LibraryTest::fileBytes (keptToo)));

        hung.exit();
        hungNotices.exit();

        // The next instance says it, and takes the kept file back as its notice tells.
        LibraryInstance next;
        ASSERT_TRUE (next.settle());
        ASSERT_EQ (next.names(), (std::vector<juce::String> { "P0", "P1", "P2", "P3", "P4", "Theirs" }));

        EXPECT_EQ (takeAllNotices(), "Library changes kept in p08Lib unsaved (2).p_l: P1 new, Mine | To bring them back: LOAD > From Library File, choose it"
                                     + c.where + ", YES | Deletions not written: P3");

        next.page->fileDialog.chooser = [&] (int, int, const juce::String&, std::function<void (const juce::File&)> chosen) { chosen (keptToo); };
        next.page->handleLoadChoice (LibClass::fromLibraryFile);
        ASSERT_TRUE (next.settle());
        ASSERT_EQ (next.shown(), "Append Programs?");
        next.page->textMsgOk (LibClass::appendRequest, LibClass::appendTag);
        ASSERT_TRUE (next.settle());

        // The library's programs and the changed and added ones, each once.
        EXPECT_EQ (next.names(), (std::vector<juce::String> { "P0", "P1", "P2", "P3", "P4", "Theirs", "P1 new", "Mine" }));
    }
}

// What the next editor says of changes that nothing wrote: notice by notice, each within the two lines
// of its message box, the names cut short with how many more there are.
TEST (LibraryDefaultFile, TheNoticesOfChangesNotWrittenNameTheProgramsWithinTheMessageBox)
{
    const auto names = [] (const juce::String& prefix, int count)
    {
        juce::StringArray out;
        for (int i = 0; i < count; ++i)
            out.add (prefix + juce::String (i).paddedLeft ('0', 3));
        return out;
    };

    struct Case
    {
        const char* what;
        juce::StringArray kept, notDeleted;
        bool keptInFile;
        std::vector<std::string> said;   // regular expressions, notice by notice
        int named = 0;                   // the names that a notice cut short with "and n more" stands for
    };

    const std::string load ("To bring them back: LOAD > From Library File, choose it, YES");
    const Case cases[] = {
        { "deletions alone", {}, { "Old", "Older" }, false, { "Library deletions not written: Old, Older" } },
        { "the kept file not written", { "Mine" }, { "Old" }, false, { "Library changes lost: p08Lib\\.p_l could not be written" } },
        { "one kept, named within the line", { "Mine" }, {}, true, { "Library changes kept in p08Lib unsaved\\.p_l: Mine", load } },
        { "many of both", names ("Program ", 200), names ("Old ", 100), true,
          { "Library changes kept in p08Lib unsaved\\.p_l: Program 000(, Program \\d{3})* and (\\d+) more", load,
            "Deletions not written: Old 000(, Old \\d{3})* and (\\d+) more" }, 300 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SharedLibraryFile::Report report;
        report.writeFailed = true;
        report.kept = c.kept;
        report.notDeleted = c.notDeleted;

        if (c.keptInFile)
            report.keptAs = libraryFile().getSiblingFile ("p08Lib unsaved.p_l");

        const auto notices = SharedLibraryFile::noticesWithoutPage (libraryFile(), report);
        ASSERT_EQ ((size_t) notices.size(), c.said.size()) << notices.joinIntoString (" | ");
        int namesSaid = 0, namesMore = 0;

        for (int i = 0; i < notices.size(); ++i)
        {
            const auto notice = notices[i].toStdString();
            EXPECT_LE (notices[i].length(), SharedLibraryFile::noticeLength) << notice;
            std::smatch match;
            ASSERT_TRUE (std::regex_match (notice, match, std::regex (c.said[(size_t) i]))) << notice;

            // The names shown and those counted as more make them all.
            if (match.size() == 3)
            {
                namesSaid += juce::StringArray::fromTokens (juce::String (notice).fromFirstOccurrenceOf (": ", false, false), ",", "").size();
                namesMore += std::stoi (match[2]);
            }
        }

        EXPECT_EQ (namesSaid + namesMore, c.named);
    }
}

TEST (LibraryDefaultFile, OnAFileSystemThatTakesNoLocksTheLibraryIsWrittenAndNoInstanceIsBlamed)
{
    const FileLock::NoLocksAnywhere noLocks;
    ASSERT_TRUE (replaceFileAtomically (libraryFile(), LibraryFile::makeImage (namedRecords ("P", 3))));

    auto instance = std::make_unique<LibraryInstance>();
    ASSERT_TRUE (instance->settle());
    EXPECT_EQ (instance->names(), numberedNames ("P", 3));

    instance->add (makeRecord ("New", 4, 9), "New");
    ASSERT_TRUE (instance->settle());
    EXPECT_EQ (namesInFile(), (std::vector<juce::String> { "P0", "P1", "P2", "New" }));
    EXPECT_EQ (instance->shown(), "");

    // The last change of a closing instance too, with nothing to say.
    instance->add (makeRecord ("Last", 5, 9), "Last");
    instance.reset();
    EXPECT_EQ (namesInFile(), (std::vector<juce::String> { "P0", "P1", "P2", "New", "Last" }));

    juce::String notice;
    EXPECT_EQ (PendingNotices().takeNext (notice), PendingNotices::Result::none) << notice;

    // What waits for an editor on screen reaches its file there too, for another instance to say.
    PendingNotices().add ("Said by another");
    EXPECT_EQ (PendingNotices().takeNext (notice), PendingNotices::Result::taken);
    EXPECT_EQ (notice, "Said by another");
}

TEST (LibraryDefaultFile, AnUnreadableLibraryIsSetAsideWithoutReplacingWhatHasItsName)
{
    namespace fs = std::filesystem;
    const auto taken = libraryFile().getSiblingFile ("p08Lib unreadable.p_l");
    const auto next = libraryFile().getSiblingFile ("p08Lib unreadable (2).p_l");
    const auto pathOf = [] (const juce::File& f) { return fs::path (f.getFullPathName().toStdString()); };

    struct Case
    {
        const char* what;
        std::function<void()> occupy;
        std::function<bool()> stillThere;
    };

    const Case cases[] = {
        { "a file", [&] { ASSERT_TRUE (taken.replaceWithText ("kept")); }, [&] { return taken.loadFileAsString() == "kept"; } },
        { "a link that leads nowhere", [&] { fs::create_symlink ("nowhere", pathOf (taken)); },
          [&] { return fs::is_symlink (fs::symlink_status (pathOf (taken))) && fs::read_symlink (pathOf (taken)) == "nowhere"; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::error_code ec;
        fs::remove (pathOf (taken), ec);
        fs::remove_all (pathOf (next), ec);
        fs::remove_all (pathOf (libraryFile()), ec);

        // A folder in the library's place cannot be read.
        ASSERT_TRUE (libraryFile().createDirectory().wasOk());
        c.occupy();

        LibraryInstance instance;
        ASSERT_TRUE (instance.settle());

        EXPECT_EQ (instance.shown(), "p08Lib.p_l could not be read: kept as p08Lib unreadable (2).p_l");
        EXPECT_TRUE (c.stillThere());
        EXPECT_TRUE (next.isDirectory());
        EXPECT_FALSE (libraryFile().exists());
    }
}

//==============================================================================
// The two-process tests run where the file system takes locks, and again where it takes none (a
// network folder whose lock service does not answer), in both processes.
namespace
{
const char* locksText (bool taken)
{
    return taken ? "locks" : "no locks";
}

std::unique_ptr<FileLock::NoLocksAnywhere> findingLocks (bool taken)
{
    return taken ? nullptr : std::make_unique<FileLock::NoLocksAnywhere>();
}

// The folder through which the two processes meet, empty.
juce::File meetingFolder()
{
    const auto folder = getSettingsFolder().getChildFile ("meeting");
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}
} // namespace

// Two processes on one settings folder edit the library at the same time, each through its own
// LIBRARY page: in round r, each adds its program "<who> r", renames its program of the round
// before to "<who> r-1 ok" and deletes its own seed program "<who>s r". Once both are done, each
// renames its last program to the name it has (a change that leaves the file as it is, so that
// each page then shows the file) and checks that the file and its page hold every change of both.
namespace
{
// The rounds: LIBRARY_ROUNDS in the environment (200 were run by hand), else a number that keeps
// the test quick enough for every run.
int libraryRounds()
{
    const auto rounds = juce::SystemStats::getEnvironmentVariable ("LIBRARY_ROUNDS", {}).getIntValue();
    return rounds > 0 ? rounds : 40;
}

juce::String roundName (const juce::String& who, int round)
{
    return who + " " + juce::String (round);
}

std::vector<juce::String> expectedAtTheEnd (int rounds)
{
    std::vector<juce::String> out;
    for (const auto* who : { "A", "B" })
    {
        for (int r = 0; r < rounds - 1; ++r)
            out.push_back (roundName (who, r) + " ok");
        out.push_back (roundName (who, rounds - 1));
    }
    std::sort (out.begin(), out.end());
    return out;
}

// One process's part; `folder` holds the files through which the two meet.
void editBesideTheOther (const juce::String& who, const juce::String& other, int rounds, const juce::File& folder)
{
    LibraryInstance instance;
    ASSERT_TRUE (instance.settle());
    ASSERT_EQ ((int) instance.names().size(), 2 * rounds);

    const auto flag = [&] (const juce::String& name, const juce::String& whose) { return folder.getChildFile (whose + "-" + name); };
    const auto meet = [&] (const juce::String& name)
    {
        flag (name, who).create();
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return flag (name, other).exists(); }, 60000)) << name;
    };

    meet ("ready");

    for (int r = 0; r < rounds; ++r)
    {
        instance.add (makeRecord (roundName (who, r), r % 26, who == "A" ? 1 : 2), roundName (who, r));
        if (r > 0)
            instance.rename (roundName (who, r - 1), roundName (who, r - 1) + " ok");
        instance.remove (who + "s " + juce::String (r));
        ASSERT_EQ (instance.shown(), "") << r;

        // Every other round waits for its changes to be written, as a user's pace would; the
        // others follow at once, so that changes close together go in one write. What came back
        // meanwhile is taken between the rounds.
        if (r % 2 == 1)
            ASSERT_TRUE (instance.settle());
        else
            juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
    }

    ASSERT_TRUE (instance.settle());
    meet ("done");

    instance.rename (roundName (who, rounds - 1), roundName (who, rounds - 1));
    ASSERT_TRUE (instance.settle());
    meet ("synced");

    auto shown = instance.names();
    const auto inFile = namesInFile();
    EXPECT_EQ (shown, inFile) << who << ": the page shows the file";
    std::sort (shown.begin(), shown.end());
    EXPECT_EQ (shown, expectedAtTheEnd (rounds)) << who;
    EXPECT_EQ (instance.shown(), "");
}
} // namespace

TEST (LibraryTwoProcesses, EachAddsRenamesAndDeletesWhileTheOtherDoesTheSame)
{
    for (const bool locks : { true, false })
    {
        SCOPED_TRACE (locksText (locks));
        const auto finding = findingLocks (locks);
        const int rounds = libraryRounds();
        auto seeds = LibraryTest::concat ({ namedRecords ("As ", rounds), namedRecords ("Bs ", rounds) });
        ASSERT_TRUE (replaceFileAtomically (libraryFile(), LibraryFile::makeImage (seeds)));

        const auto folder = meetingFolder();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        ChildProcessTest::Child child ("LibraryTwoProcessesChild.EditsBesideItsParent",
                                       { juce::String (rounds), folder.getFullPathName(), locksText (locks) });
        editBesideTheOther ("A", "B", rounds, folder);
        EXPECT_TRUE (child.waitForSuccess (120000)) << child.output();
        std::cout << "[          ] " << locksText (locks) << ": " << rounds << " rounds each: "
                  << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - start) << " ms" << std::endl;
    }
}

TEST (LibraryTwoProcessesChild, EditsBesideItsParent)
{
    CHILD_PROCESS_ONLY();
    const auto& args = ChildProcessTest::arguments();
    const auto finding = findingLocks (args[2] == locksText (true));
    editBesideTheOther ("B", "A", args[0].getIntValue(), juce::File (args[1]));
}

//==============================================================================
// Two processes on one settings folder, each with its LIBRARY page on screen, make random
// changes at once: each adds a program, or renames or deletes one that its page shows (which may
// be one that the other has just changed or deleted). Every name is given once, and each program
// carries a number of its own in its bytes, which a rename keeps. Once both are done, each page
// shows the file within seconds; no program is in the file twice, and a program that a process
// deleted is there only when that process was told that its deletion was refused.
namespace
{
// The changes of each process and the programs in the library at the start: LIBRARY_CHANGES and
// LIBRARY_PROGRAMS in the environment (250 changes on 5,000 programs were run by hand), else
// numbers that keep the test quick enough for every run.
int libraryChanges()
{
    const auto changes = juce::SystemStats::getEnvironmentVariable ("LIBRARY_CHANGES", {}).getIntValue();
    return changes > 0 ? juce::jmin (changes, 15000) : 40;
}

int libraryPrograms()
{
    const auto programs = juce::SystemStats::getEnvironmentVariable ("LIBRARY_PROGRAMS", {}).getIntValue();
    return programs > 0 ? juce::jmin (programs, 30000) : 20;
}

constexpr int originAt = 0;   // two bytes outside the name and the category

int originOf (RecordsView records, int index)
{
    const auto* r = records.data + (size_t) index * 400;
    return r[originAt] | (r[originAt + 1] << 8);
}

juce::MemoryBlock recordWithOrigin (const juce::String& name, int origin)
{
    auto record = makeRecord (name, origin % 26, 7);
    record[originAt] = (char) (origin & 0xff);
    record[originAt + 1] = (char) (origin >> 8);
    return record;
}

void changeBesideTheOther (const juce::String& who, const juce::String& other, int changes, const juce::File& folder)
{
    LibraryInstance instance;
    instance.putOnScreen();
    ASSERT_TRUE (instance.settle());

    const auto flag = [&] (const juce::String& name, const juce::String& whose) { return folder.getChildFile (whose + "-" + name); };
    const auto meet = [&] (const juce::String& name)
    {
        flag (name, who).create();
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return flag (name, other).exists(); }, 60000)) << name;
    };

    meet ("ready");

    juce::Random random (who == "A" ? 1 : 2);
    std::map<int, juce::String> deleted;   // origin: the name it had when this process deleted it
    juce::StringArray told;                // the names of the refusals said
    int refusals = 0;

    for (int c = 0; c < changes; ++c)
    {
        const auto names = instance.names();
        const auto name = who + juce::String (c);
        const int choice = names.empty() ? 0 : random.nextInt (3);

        if (choice == 0)
        {
            instance.add (recordWithOrigin (name, 2 * c + (who == "A" ? 0 : 1)), name);
        }
        else
        {
            const int index = random.nextInt ((int) names.size());
            const auto& chosen = names[(size_t) index];
            const int origin = originOf (instance.list().records, index);

            if (choice == 1)
            {
                instance.rename (chosen, name);
            }
            else
            {
                instance.remove (chosen);
                deleted[origin] = chosen;
            }
        }

        ASSERT_TRUE (instance.settle());

        if (const auto text = instance.shown(); text.isNotEmpty())
        {
            ASSERT_TRUE (text.startsWith ("Not changed: another instance has changed or deleted ")) << text;
            ++refusals;
            told.add (text.fromFirstOccurrenceOf ("deleted ", false, false));
            instance.page->textMsgCancel (LibClass::messageRequest, 0);
        }
    }

    meet ("done");

    // Both are done: each page comes to show the file without a change of its own.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return instance.names() == namesInFile(); }, 10000)) << who;
    const auto caughtUp = juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - start);
    meet ("synced");

    const auto inFile = LibraryFile::readRecords (LibraryTest::fileBytes (libraryFile()));
    EXPECT_EQ (instance.names(), namesOf (inFile)) << who;

    std::map<int, juce::String> present;

    for (int i = 0; i < getLibraryRecordCount (inFile); ++i)
    {
        const auto name = getLibraryRecordName (inFile, i).trimEnd();
        EXPECT_TRUE (present.emplace (originOf (inFile, i), name).second) << who << ": a program is there twice, as " << name;
    }

    for (const auto& [origin, name] : deleted)
    {
        if (present.count (origin) > 0)
        {
            EXPECT_TRUE (told.contains (name)) << who << ": " << name << " was deleted and is back as " << present[origin];
        }
    }

    std::cout << "[          ] " << who << ": " << changes << " changes, " << refusals << " refused, " << getLibraryRecordCount (inFile)
              << " programs; the page showed the file " << caughtUp << " ms after both were done" << std::endl;
}
} // namespace

TEST (LibraryTwoProcesses, PagesOnScreenShowTheFileAndUndoNothingOfTheOther)
{
    for (const bool locks : { true, false })
    {
        SCOPED_TRACE (locksText (locks));
        const auto finding = findingLocks (locks);
        juce::MemoryBlock seeds;
        for (int i = 0; i < libraryPrograms(); ++i)
            seeds.append (recordWithOrigin ("S" + juce::String (i), 30000 + i).getData(), 400);
        ASSERT_TRUE (replaceFileAtomically (libraryFile(), LibraryFile::makeImage (seeds)));

        const auto folder = meetingFolder();
        const int changes = libraryChanges();
        ChildProcessTest::Child child ("LibraryTwoProcessesChild.ChangesBesideItsParent",
                                       { juce::String (changes), folder.getFullPathName(), locksText (locks) });
        changeBesideTheOther ("A", "B", changes, folder);
        EXPECT_TRUE (child.waitForSuccess (120000)) << child.output();

        for (const auto& line : juce::StringArray::fromLines (child.output()))
            if (line.startsWith ("[          ] B: "))
                std::cout << line << std::endl;
    }
}

TEST (LibraryTwoProcessesChild, ChangesBesideItsParent)
{
    CHILD_PROCESS_ONLY();
    const auto& args = ChildProcessTest::arguments();
    const auto finding = findingLocks (args[2] == locksText (true));
    changeBesideTheOther ("B", "A", args[0].getIntValue(), juce::File (args[1]));
}
