#include "core/settings/SettingsFileJobs.h"

#include <chrono>

namespace
{
juce::uint32 jobClockMs()
{
    return juce::Time::getMillisecondCounter();
}

// Whether the counter has reached `when` (the counter wraps after 49 days).
bool clockReached (juce::uint32 when, juce::uint32 now)
{
    return (juce::int32) (now - when) >= 0;
}
} // namespace

SettingsFileJobs::SettingsFileJobs() = default;

SettingsFileJobs::~SettingsFileJobs()
{
    finish();
}

void SettingsFileJobs::add (Job job)
{
    std::thread ending;

    {
        const std::lock_guard<std::mutex> lock (mutex);
        jobs.push_back ({ std::move (job), 0 });

        if (! threadRunning)
        {
            // A thread that a finish stopped and has not taken back yet: it has left its loop.
            ending = std::move (thread);
            threadRunning = true;
            thread = std::thread ([this] { run(); });
        }
    }

    wake.notify_all();

    if (ending.joinable())
        ending.join();
}

void SettingsFileJobs::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock (mutex);
    idle.wait (lock, [this] { return jobs.empty() && ! running; });
}

bool SettingsFileJobs::isStopping() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return stopping;
}

bool SettingsFileJobs::isLastRun() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return running && lastRun;
}

void SettingsFileJobs::finish()
{
    const std::lock_guard<std::mutex> one (finishing);
    std::thread ending;

    {
        std::unique_lock<std::mutex> lock (mutex);

        if (! threadRunning && ! thread.joinable())
            return;

        stopping = true;
        stoppingSince = jobClockMs();
        wake.notify_all();
        ended.wait (lock, [this] { return ! threadRunning; });

        ending = std::move (thread);
        stopping = false;
    }

    if (ending.joinable())
        ending.join();
}

void SettingsFileJobs::run()
{
    std::unique_lock<std::mutex> lock (mutex);

    for (;;)
    {
        if (jobs.empty())
        {
            idle.notify_all();

            if (stopping)
            {
                threadRunning = false;
                ended.notify_all();
                return;
            }

            wake.wait (lock);
            continue;
        }

        // The first job that may run now; a job waiting to be tried again lets the others by.
        const auto now = jobClockMs();
        auto next = jobs.begin();
        juce::uint32 soonest = 0;
        bool found = false;

        for (auto it = jobs.begin(); it != jobs.end(); ++it)
        {
            if (it->notBefore == 0 || clockReached (it->notBefore, now))
            {
                next = it;
                found = true;
                break;
            }

            if (soonest == 0 || ! clockReached (it->notBefore, soonest))
                soonest = it->notBefore;
        }

        if (! found)
        {
            wake.wait_for (lock, std::chrono::milliseconds ((juce::int32) (soonest - now)));
            continue;
        }

        const auto deadline = stoppingSince + (juce::uint32) closingGraceMs;
        auto job = std::move (next->job);
        jobs.erase (next);
        running = true;
        lastRun = stopping && clockReached (deadline, now);
        const bool last = lastRun;
        lock.unlock();

        const bool done = job();

        lock.lock();
        running = false;
        lastRun = false;

        if (! done && ! last)
        {
            // Never 0, which means "at once"; while the last holder goes, no later than the
            // deadline, when the job has its last run.
            auto when = jobClockMs() + (juce::uint32) retryPauseMs;

            if (stopping && clockReached (deadline, when))
                when = deadline;

            jobs.push_back ({ std::move (job), when | 1u });
        }
        else
        {
            // What the job holds goes outside the lock.
            lock.unlock();
            job = nullptr;
            lock.lock();
        }
    }
}

//==============================================================================
SettingsFileJobsHolder::SettingsFileJobsHolder()
{
    ++shared->holders;
}

SettingsFileJobsHolder::~SettingsFileJobsHolder()
{
    if (--shared->holders == 0)
        shared->finish();
}
