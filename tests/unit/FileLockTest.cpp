// The lock that instances of the plug-in share: it shuts out every other holder, in this process
// (other objects, other threads) and in other processes, and a holder that dies lets it go.
#include "ChildProcessTest.h"
#include "TestSupport.h"

#include "core/settings/FileLock.h"
#include "core/settings/SettingsFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
juce::File testLockFile()
{
    return getSettingsFolder().getChildFile (".test.lock");
}
} // namespace

using ChildProcessTest::waitForFile;

TEST (FileLock, ShutsOutEveryOtherHolderOfThisProcessUntilItsOwnHolderLetsGo)
{
    FileLock first (testLockFile()), second (testLockFile());

    ASSERT_TRUE (first.tryEnter());
    EXPECT_TRUE (first.tryEnter()) << "a holder taking its own lock again keeps it";
    EXPECT_FALSE (second.tryEnter());
    EXPECT_FALSE (second.enter (30));

    {
        // A third holder that opens the lock file, is refused and closes it frees nothing: a
        // plain fcntl lock of the process would have gone with that closing.
        FileLock third (testLockFile());
        EXPECT_FALSE (third.tryEnter());
    }

    EXPECT_FALSE (second.tryEnter());

    first.exit();
    EXPECT_TRUE (second.tryEnter());
    EXPECT_FALSE (first.tryEnter());
}

TEST (FileLock, AWaitingHolderOnAnotherThreadGetsTheLockOnceItIsLetGo)
{
    FileLock first (testLockFile());
    ASSERT_TRUE (first.tryEnter());

    std::atomic<bool> got { false }, heldWhileFirstHeld { false };
    std::atomic<bool> firstLetGo { false };

    std::thread waiter ([&]
    {
        FileLock second (testLockFile());
        got = second.enter (10000);
        heldWhileFirstHeld = got && ! firstLetGo;
    });

    juce::Thread::sleep (20);
    firstLetGo = true;
    first.exit();
    waiter.join();

    EXPECT_TRUE (got);
    EXPECT_FALSE (heldWhileFirstHeld);
}

TEST (FileLock, ShutsOutAHolderOfAnotherProcessAndGoesWithAHolderThatDies)
{
    const auto lockFile = testLockFile();
    const auto held = lockFile.getSiblingFile ("child-holds");
    const auto release = lockFile.getSiblingFile ("child-may-let-go");

    {
        // This process holds it: the child is refused.
        FileLock mine (lockFile);
        ASSERT_TRUE (mine.tryEnter());

        ChildProcessTest::Child child ("FileLockChild.IsRefusedALockThatIsHeld", { lockFile.getFullPathName() });
        EXPECT_TRUE (child.waitForSuccess (20000)) << child.output();
    }

    {
        // The child holds it: this process is refused until the child lets go.
        ChildProcessTest::Child child ("FileLockChild.HoldsTheLockUntilToldToLetGo",
                                       { lockFile.getFullPathName(), held.getFullPathName(), release.getFullPathName() });
        ASSERT_TRUE (waitForFile (held, 20000)) << child.output();

        FileLock mine (lockFile);
        EXPECT_FALSE (mine.tryEnter());

        release.create();
        EXPECT_TRUE (child.waitForSuccess (20000)) << child.output();
        EXPECT_TRUE (mine.tryEnter());
    }

    held.deleteFile();
    release.deleteFile();

    {
        // A holder killed while it holds the lock lets it go.
        ChildProcessTest::Child child ("FileLockChild.HoldsTheLockUntilToldToLetGo",
                                       { lockFile.getFullPathName(), held.getFullPathName(), release.getFullPathName() });
        ASSERT_TRUE (waitForFile (held, 20000)) << child.output();

        FileLock mine (lockFile);
        EXPECT_FALSE (mine.tryEnter());
        child.kill();
        EXPECT_TRUE (mine.enter (10000));
    }
}

// The child halves of the test above.
TEST (FileLockChild, IsRefusedALockThatIsHeld)
{
    CHILD_PROCESS_ONLY();
    FileLock lock (juce::File (ChildProcessTest::arguments()[0]));
    EXPECT_FALSE (lock.tryEnter());
    EXPECT_FALSE (lock.enter (30));
}

TEST (FileLockChild, HoldsTheLockUntilToldToLetGo)
{
    CHILD_PROCESS_ONLY();
    const auto& args = ChildProcessTest::arguments();
    FileLock lock ((juce::File (args[0])));
    ASSERT_TRUE (lock.tryEnter());
    juce::File (args[1]).create();
    ASSERT_TRUE (waitForFile (juce::File (args[2]), 20000));
}
