// The settings files' thread that the instances of one copy of the plug-in share: the last
// instance's closing runs the jobs left for a moment at most, and holds no other thread meanwhile.
#include "TestSupport.h"

#include "core/processor/XelmarAudioProcessor.h"
#include "core/settings/SettingsFileJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

TEST (SettingsFileJobs, TheLastInstancesClosingRunsTheJobsLeftForAMomentAndHoldsNoOtherThread)
{
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool closing = false, heldElsewhere = false;
    };

    auto shared = std::make_shared<Shared>();
    auto processor = std::make_unique<XelmarAudioProcessor>();
    auto& jobs = *processor->settingsFileJobs;
    std::atomic<bool> heldWhileTheJobsRan { false };
    std::atomic<int> runsWhileClosing { 0 }, lastRuns { 0 };

    // A job that is never done (as one whose lock another holder keeps). In its first run of the
    // closing, a thread takes the jobs' thread too: it must get it while the closing runs jobs.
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

        const juce::SharedResourcePointer<SettingsFileJobs> held;
        const std::lock_guard<std::mutex> lock (shared->mutex);
        shared->heldElsewhere = true;
        shared->changed.notify_all();
    });

    // The closing returns though the job is never done (how long it holds the host is
    // tests/bench/ClosingBench's figure).
    processor.reset();
    other.join();

    EXPECT_TRUE (heldWhileTheJobsRan) << "a holder made on another thread waited for the closing's jobs";
    EXPECT_EQ (lastRuns.load(), 1) << "a job that is not done has one last run once the grace is over";
}
