// The lock that instances of the plug-in share: it shuts out every other holder, in this process
// (other objects, other threads) and in other processes, also where the file system takes no
// locks and whichever kind of lock each holder could take; a holder that dies lets it go at once,
// and one that stops refreshing its claim after a while.
#include "ChildProcessTest.h"
#include "TestSupport.h"

#include "core/settings/FileLock.h"
#include "core/settings/LockClaim.h"
#include "core/settings/SettingsFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#if ! JUCE_WINDOWS
 #include <csignal>
#endif

namespace
{
juce::File testLockFile()
{
    return getSettingsFolder().getChildFile (".test.lock");
}

// Where the file system takes locks, or where its lock service does not answer (the process then
// finds no locks anywhere).
std::unique_ptr<FileLock::NoLocksAnywhere> findingLocks (bool taken)
{
    return taken ? nullptr : std::make_unique<FileLock::NoLocksAnywhere>();
}

const char* locksText (bool taken)
{
    return taken ? "locks" : "no locks";
}

// A child's last argument tells it whether its file system takes locks.
std::unique_ptr<FileLock::NoLocksAnywhere> findingLocksAsTold()
{
    return findingLocks (ChildProcessTest::arguments()[ChildProcessTest::arguments().size() - 1] == locksText (true));
}

class ShorterStaleness
{
public:
    explicit ShorterStaleness (int ms) : before (LockClaim::staleAfterMs.exchange (ms)) {}
    ~ShorterStaleness() { LockClaim::staleAfterMs = before; }

private:
    const int before;
};
} // namespace

using ChildProcessTest::waitForFile;

TEST (FileLock, ShutsOutEveryOtherHolderOfThisProcessUntilItsOwnHolderLetsGo)
{
    for (const bool locks : { true, false })
    {
        SCOPED_TRACE (locksText (locks));
        const auto finding = findingLocks (locks);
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
}

TEST (FileLock, AWaitingHolderOnAnotherThreadGetsTheLockOnceItIsLetGo)
{
    for (const bool locks : { true, false })
    {
        SCOPED_TRACE (locksText (locks));
        const auto finding = findingLocks (locks);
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
}

TEST (FileLock, ShutsOutAHolderOfAnotherProcessAndGoesWithAHolderThatDies)
{
    const auto lockFile = testLockFile();
    const auto held = lockFile.getSiblingFile ("child-holds");
    const auto release = lockFile.getSiblingFile ("child-may-let-go");

    // Each process on a file system that takes locks or not: both, neither, and one of each (a
    // lock service that answers one process and not the other).
    struct Case
    {
        bool parentLocks, childLocks;
    };

    for (const auto c : { Case { true, true }, Case { false, false }, Case { true, false }, Case { false, true } })
    {
        SCOPED_TRACE (juce::String ("this process: ") + locksText (c.parentLocks) + ", the child: " + locksText (c.childLocks));
        const auto finding = findingLocks (c.parentLocks);
        const auto childLocks = locksText (c.childLocks);

        {
            // This process holds it: the child is refused.
            FileLock mine (lockFile);
            ASSERT_TRUE (mine.tryEnter());

            ChildProcessTest::Child child ("FileLockChild.IsRefusedALockThatIsHeld", { lockFile.getFullPathName(), childLocks });
            EXPECT_TRUE (child.waitForSuccess (20000)) << child.output();
        }

        held.deleteFile();
        release.deleteFile();

        {
            // The child holds it: this process is refused until the child lets go.
            ChildProcessTest::Child child ("FileLockChild.HoldsTheLockUntilToldToLetGo",
                                           { lockFile.getFullPathName(), held.getFullPathName(), release.getFullPathName(), childLocks });
            ASSERT_TRUE (waitForFile (held, 20000)) << child.output();

            FileLock mine (lockFile);
            EXPECT_FALSE (mine.tryEnter());
            EXPECT_FALSE (mine.enter (30));

            release.create();
            EXPECT_TRUE (child.waitForSuccess (20000)) << child.output();
            EXPECT_TRUE (mine.tryEnter());
        }

        held.deleteFile();
        release.deleteFile();

        {
            // A holder killed while it holds the lock lets it go: once it has gone, the next
            // holder takes the lock at the first try.
            ChildProcessTest::Child child ("FileLockChild.HoldsTheLockUntilToldToLetGo",
                                           { lockFile.getFullPathName(), held.getFullPathName(), release.getFullPathName(), childLocks });
            ASSERT_TRUE (waitForFile (held, 20000)) << child.output();

            FileLock mine (lockFile);
            EXPECT_FALSE (mine.tryEnter());
            child.kill();
            EXPECT_FALSE (child.waitForSuccess (20000));
            EXPECT_TRUE (mine.tryEnter());
        }

        held.deleteFile();
    }
}

#if ! JUCE_WINDOWS
// Where the file system takes no locks, a holder that refreshes its claim keeps it however long it
// holds it; one that has stopped (a suspended host) loses it once its claim has stayed as it was
// for a while, and of the holders that wait for it meanwhile, one at a time gets it.
TEST (FileLock, WithoutLocksAClaimKeptFreshHoldsAndOneLeftAsItWasGoesAfterAWhile)
{
    constexpr int staleMs = 600;
    const ShorterStaleness staleness (staleMs);
    const FileLock::NoLocksAnywhere noLocks;

    const auto lockFile = testLockFile();
    const auto held = lockFile.getSiblingFile ("child-holds");
    const auto stop = lockFile.getSiblingFile ("child-may-stop");

    ChildProcessTest::Child child ("FileLockChild.HoldsTheLockUntilToldToStop",
                                   { lockFile.getFullPathName(), held.getFullPathName(), stop.getFullPathName(), juce::String (staleMs),
                                     locksText (false) });
    const struct KillAtTheEnd
    {
        ChildProcessTest::Child& stopped;
        ~KillAtTheEnd() { stopped.kill(); }
    } killAtTheEnd { child };

    ASSERT_TRUE (waitForFile (held, 20000)) << child.output();

    {
        FileLock mine (lockFile);
        EXPECT_FALSE (mine.enter (2 * staleMs)) << "a holder that refreshes its claim lost it";
    }

    stop.create();
    const auto start = juce::Time::getMillisecondCounterHiRes();

    std::atomic<int> inside { 0 }, got { 0 };
    std::atomic<bool> twoInside { false };
    std::atomic<double> firstInMs { -1.0 };
    std::vector<std::thread> waiters;

    for (int w = 0; w < 4; ++w)
    {
        waiters.emplace_back ([&]
        {
            FileLock lock (lockFile);

            if (! lock.enter (20 * staleMs))
                return;

            if (++inside > 1)
                twoInside = true;

            double none = -1.0;
            firstInMs.compare_exchange_strong (none, juce::Time::getMillisecondCounterHiRes() - start);
            juce::Thread::sleep (5);
            --inside;
            ++got;
        });
    }

    for (auto& w : waiters)
        w.join();

    EXPECT_EQ (got.load(), 4);
    EXPECT_FALSE (twoInside.load());
    EXPECT_GE (firstInMs.load(), staleMs / 2.0) << "a claim was taken before it had stayed as it was for long";
}
#endif

// The child halves of the tests above; each child's last argument says whether its file system
// takes locks.
TEST (FileLockChild, IsRefusedALockThatIsHeld)
{
    CHILD_PROCESS_ONLY();
    const auto finding = findingLocksAsTold();
    FileLock lock (juce::File (ChildProcessTest::arguments()[0]));
    EXPECT_FALSE (lock.tryEnter());
    EXPECT_FALSE (lock.enter (30));
}

TEST (FileLockChild, HoldsTheLockUntilToldToLetGo)
{
    CHILD_PROCESS_ONLY();
    const auto finding = findingLocksAsTold();
    const auto& args = ChildProcessTest::arguments();
    FileLock lock ((juce::File (args[0])));
    ASSERT_TRUE (lock.tryEnter());
    juce::File (args[1]).create();
    ASSERT_TRUE (waitForFile (juce::File (args[2]), 20000));
}

#if ! JUCE_WINDOWS
TEST (FileLockChild, HoldsTheLockUntilToldToStop)
{
    CHILD_PROCESS_ONLY();
    const auto finding = findingLocksAsTold();
    const auto& args = ChildProcessTest::arguments();
    const ShorterStaleness staleness (args[3].getIntValue());
    FileLock lock ((juce::File (args[0])));
    ASSERT_TRUE (lock.tryEnter());
    juce::File (args[1]).create();
    ASSERT_TRUE (waitForFile (juce::File (args[2]), 20000));

    // Stopped here, with the lock held, until the parent kills it.
    std::raise (SIGSTOP);
}
#endif
