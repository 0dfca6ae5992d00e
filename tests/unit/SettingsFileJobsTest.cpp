// The settings files' thread that the instances of one copy of the plug-in share: the last
// holder's closing runs the jobs left for a moment at most, and holds no other thread meanwhile.
#include "TestSupport.h"

#include "core/processor/XelmarAudioProcessor.h"
#include "core/settings/SettingsFileJobs.h"
#include "library/lists/LibraryFileImport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Whatever holds the jobs' thread may be the last to go: an instance, or an import of a file.
TEST (SettingsFileJobs, TheLastHoldersClosingRunsTheJobsLeftForAMomentAndHoldsNoOtherThread)
{
    struct Case
    {
        const char* what;
        std::function<std::shared_ptr<void>()> makeHolder;
    };

    const Case cases[] = {
        { "a processor", [] { return std::make_shared<XelmarAudioProcessor>(); } },
        { "an import of a file", [] { return std::make_shared<LibraryFileImport>(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        struct Shared
        {
            std::mutex mutex;
            std::condition_variable changed;
            bool closing = false, heldElsewhere = false;
        };

        auto shared = std::make_shared<Shared>();
        auto holder = c.makeHolder();

        // The holder's jobs' thread (looked at without holding it).
        SettingsFileJobs* held = nullptr;
        {
            const juce::SharedResourcePointer<SettingsFileJobs> look;
            held = &look.get();
        }

        auto& jobs = *held;
        std::atomic<bool> heldWhileTheJobsRan { false };
        std::atomic<int> runsWhileClosing { 0 }, lastRuns { 0 };

        // A job that is never done (as one whose lock another holder keeps). In its first run of
        // the closing, a thread takes the jobs' thread too: it must get it while the closing runs
        // jobs.
        jobs.add ([&jobs, shared, &heldWhileTheJobsRan, &runsWhileClosing, &lastRuns]
        {
            lastRuns += jobs.isLastRun() ? 1 : 0;

            if (jobs.isStopping() && runsWhileClosing++ == 0)
            {
                std::unique_lock<std::mutex> lock (shared->mutex);
                shared->closing = true;
                shared->changed.notify_all();
                heldWhileTheJobsRan = shared->changed.wait_for (lock, std::chrono::seconds (5), [&] { return shared->heldElsewhere; });
            }

            return false;
        });

        std::thread other ([shared]
        {
            {
                std::unique_lock<std::mutex> lock (shared->mutex);
                shared->changed.wait (lock, [&] { return shared->closing; });
            }

            const juce::SharedResourcePointer<SettingsFileJobs> another;
            const std::lock_guard<std::mutex> lock (shared->mutex);
            shared->heldElsewhere = true;
            shared->changed.notify_all();
        });

        // The closing returns though the job is never done (how long it holds the host is
        // tests/bench/ClosingBench's figure).
        holder.reset();
        other.join();

        EXPECT_TRUE (heldWhileTheJobsRan) << "a holder made on another thread waited for the closing's jobs";
        EXPECT_EQ (lastRuns.load(), 1) << "a job that is not done has one last run once the grace is over";
    }
}
