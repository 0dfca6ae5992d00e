// The temporary files that writers of the settings folder's files leave behind when their host
// dies mid-write are removed when an instance starts, also where the file system takes no locks;
// a temporary file that a writer still holds (in this process or another) and every file that is
// not such a temporary file stay.
#include "ChildProcessTest.h"
#include "TestSupport.h"

#include "core/device/MidiCntrState.h"
#include "core/settings/FileLock.h"
#include "core/settings/SettingsFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

using ChildProcessTest::waitForFile;

namespace
{
// Where a child tells what it did and is told to go on: a folder of the test's own, outside the
// settings folder.
struct Markers
{
    const juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getNonexistentChildFile ("markers", "", false);

    Markers() { folder.createDirectory(); }
    ~Markers() { folder.deleteRecursively(); }

    juce::File operator() (const juce::String& name) const { return folder.getChildFile (name); }
};

juce::MemoryBlock bytesOf (const char* text)
{
    return juce::MemoryBlock (text, std::strlen (text));
}

std::string contentOf (const juce::File& f)
{
    juce::MemoryBlock bytes;
    f.loadFileAsData (bytes);
    return bytes.toString().toStdString();
}

// A name of the plug-in's own temporary files that no writer holds any more.
juce::String freeTemporaryName (const juce::File& target)
{
    FileReplacement dropped (target);
    return dropped.getTemporaryFile().getFileName();
}
} // namespace

#if ! JUCE_WINDOWS
TEST (TemporaryFiles, AnInstanceStartingRemovesWhatKilledWritersLeftAndNothingElse)
{
    namespace fs = std::filesystem;
    const auto folder = getSettingsFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto path = [&folder] (const juce::String& name) { return fs::path (folder.getChildFile (name).getFullPathName().toStdString()); };
    const auto library = folder.getChildFile ("p08Lib.p_l");

    const Markers markerFile;

    // Two hosts killed while they wrote the library: their temporary files stay behind.
    juce::StringArray leftovers;

    for (int n = 0; n < 2; ++n)
    {
        const auto told = markerFile ("killed-writer-" + juce::String (n));
        ChildProcessTest::Child writer ("TemporaryFilesChild.WritesUntilKilled",
                                        { library.getFullPathName(), told.getFullPathName() });
        ASSERT_TRUE (waitForFile (told, 20000)) << writer.output();
        writer.kill();
        EXPECT_FALSE (writer.waitForSuccess (20000));
        leftovers.add (contentOf (told).c_str());
        ASSERT_TRUE (juce::File (leftovers[n]).existsAsFile());
    }

    // A writer of this process and one of another process, both still writing.
    FileReplacement mine (folder.getChildFile ("Saved Bank.p_b"));
    ASSERT_TRUE (mine.write ("mine", 4));

    const auto told = markerFile ("held"), release = markerFile ("commit");
    ChildProcessTest::Child other ("TemporaryFilesChild.HoldsAReplacementUntilToldToCommit",
                                   { folder.getChildFile ("Saved Program.p_p").getFullPathName(), told.getFullPathName(),
                                     release.getFullPathName() });
    ASSERT_TRUE (waitForFile (told, 20000)) << other.output();
    const juce::File othersTemporary (contentOf (told).c_str());
    ASSERT_TRUE (othersTemporary.existsAsFile());

    // What is not the plug-in's own temporary file: the user's files, the temporary-file names
    // of other JUCE programs, names close to the plug-in's own, and a link, folder and FIFO that
    // bear such a name (the link's target stays too).
    const auto userFile = folder.getChildFile ("notes.txt");
    ASSERT_TRUE (userFile.replaceWithText ("the user's"));
    const juce::StringArray otherNames { juce::TemporaryFile (library, juce::TemporaryFile::useHiddenFile).getFile().getFileName(),
                                         ".p08Lib.p_l.cantrelle-temp", "p08Lib.p_l.0123456789abcdef.cantrelle-temp",
                                         ".p08Lib.p_l.0123456789ABCDEF.cantrelle-temp", ".p08Lib.p_l.0123456789abcdef.cantrelle-temp.old" };

    for (const auto& name : otherNames)
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("not a temporary file of the plug-in"));

    const auto linkName = freeTemporaryName (library);
    const auto folderName = freeTemporaryName (library);
    const auto fifoName = freeTemporaryName (library);
    fs::create_symlink (path ("notes.txt"), path (linkName));
    ASSERT_TRUE (folder.getChildFile (folderName).createDirectory().wasOk());
    ASSERT_EQ (mkfifo (path (fifoName).c_str(), 0600), 0);

    {
        MidiCntrState instance;
    }

    for (const auto& leftover : leftovers)
        EXPECT_FALSE (juce::File (leftover).exists()) << leftover;

    EXPECT_TRUE (mine.getTemporaryFile().existsAsFile());
    EXPECT_TRUE (othersTemporary.existsAsFile());
    EXPECT_EQ (contentOf (userFile), "the user's");

    for (const auto& name : otherNames)
        EXPECT_TRUE (folder.getChildFile (name).existsAsFile()) << name;

    EXPECT_TRUE (fs::is_symlink (fs::symlink_status (path (linkName))));
    EXPECT_TRUE (folder.getChildFile (folderName).isDirectory());
    EXPECT_EQ (fs::symlink_status (path (fifoName)).type(), fs::file_type::fifo);

    // Both writers end their writing as if nothing had happened.
    EXPECT_TRUE (mine.commit());
    EXPECT_EQ (contentOf (folder.getChildFile ("Saved Bank.p_b")), "mine");
    ASSERT_TRUE (release.create().wasOk());
    EXPECT_TRUE (other.waitForSuccess (20000)) << other.output();
    EXPECT_EQ (contentOf (folder.getChildFile ("Saved Program.p_p")), "the other's");
}
#endif

// A sweep that comes between a temporary file's creation and its writer's lock deletes the file
// (no writer holds it yet): the writer, finding its file gone once it holds it, takes another
// name, and every write goes through whole.
TEST (TemporaryFiles, ASweepBetweenCreationAndLockLeavesEveryWriteWhole)
{
    const auto folder = getSettingsFolder();
    const auto file = folder.getChildFile ("P08_data.dat");
    const auto large = juce::MemoryBlock (8192, true), small = bytesOf ("small");
    ASSERT_TRUE (replaceFileAtomically (file, small));

    int swept = 0;
    bool sweepNext = false;
    FileReplacement::createdSeam = [&] (const juce::File& temporary)
    {
        if (! std::exchange (sweepNext, false))
            return;

        removeLeftoverTemporaryFiles (folder);
        swept += temporary.exists() ? 0 : 1;
    };

    int failedWrites = 0;
    constexpr int writes = 20;

    for (int i = 0; i < writes; ++i)
    {
        sweepNext = true;

        if (! replaceFileAtomically (file, i % 2 == 0 ? large : small))
            ++failedWrites;
    }

    FileReplacement::createdSeam = nullptr;

    EXPECT_EQ (swept, writes) << "the sweep did not delete the file it came upon";
    EXPECT_EQ (failedWrites, 0);
    juce::MemoryBlock last;
    file.loadFileAsData (last);
    EXPECT_EQ (last, (writes - 1) % 2 == 0 ? large : small);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

// Where the file system takes no locks, no writer's hold on its temporary file can be seen: a
// temporary file is left over once nothing has written it for long, and one written not long ago
// stays (its writer may still be at it). Where it takes locks, every one that no writer holds goes.
TEST (TemporaryFiles, ALeftoverGoesAlsoWhereTheFileSystemTakesNoLocks)
{
    const auto folder = getSettingsFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto library = folder.getChildFile ("p08Lib.p_l");
    const auto limit = juce::RelativeTime::seconds (temporaryFileLeftOverSeconds);

    struct Case
    {
        bool locks;
        juce::RelativeTime untouchedFor;
        bool removed;
    };

    const Case cases[] = {
        { true, juce::RelativeTime(), true },
        { false, juce::RelativeTime(), false },
        { false, limit - juce::RelativeTime::minutes (1), false },
        { false, limit + juce::RelativeTime::minutes (1), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.locks ? "locks, " : "no locks, ") + c.untouchedFor.getDescription());
        const auto noLocks = c.locks ? nullptr : std::make_unique<FileLock::NoLocksAnywhere>();
        const auto leftover = folder.getChildFile (freeTemporaryName (library));
        ASSERT_TRUE (leftover.replaceWithData (juce::MemoryBlock (5 << 20, true).getData(), 5 << 20));
        ASSERT_TRUE (leftover.setLastModificationTime (juce::Time::getCurrentTime() - c.untouchedFor));

        removeLeftoverTemporaryFiles (folder);
        EXPECT_EQ (! leftover.exists(), c.removed);
        leftover.deleteFile();
    }
}

// The child halves of the tests above.
TEST (TemporaryFilesChild, WritesUntilKilled)
{
    CHILD_PROCESS_ONLY();
    const auto& args = ChildProcessTest::arguments();
    FileReplacement replacement ((juce::File (args[0])));
    ASSERT_TRUE (replacement.write (juce::MemoryBlock (1 << 20, true).getData(), 1 << 20));
    ASSERT_TRUE (replaceFileAtomically (juce::File (args[1]), bytesOf (replacement.getTemporaryFile().getFullPathName().toRawUTF8())));

    // Killed here by the parent; the wait ends only if the parent never does.
    waitForFile (juce::File (args[1]).getSiblingFile ("never"), 60000);
}

TEST (TemporaryFilesChild, HoldsAReplacementUntilToldToCommit)
{
    CHILD_PROCESS_ONLY();
    const auto& args = ChildProcessTest::arguments();
    FileReplacement replacement ((juce::File (args[0])));
    ASSERT_TRUE (replacement.write ("the other's", 11));
    ASSERT_TRUE (replaceFileAtomically (juce::File (args[1]), bytesOf (replacement.getTemporaryFile().getFullPathName().toRawUTF8())));
    ASSERT_TRUE (waitForFile (juce::File (args[2]), 20000));
    EXPECT_TRUE (replacement.commit());
}
