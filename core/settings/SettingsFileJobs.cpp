#include "core/settings/SettingsFileJobs.h"

#include <chrono>

namespace
{
juce::uint32 jobClockMs()
{
    return juce::Time::getMillisecondCounter();
}

// Whether the counter has clockReached `when` (the counter wraps after 49 days).
bool clockReached (juce::uint32 when, juce::uint32 now)
{
    return (juce::int32) (now - when) >= 0;
}
} // namespace

SettingsFileJobs::SettingsFileJobs() = default;

SettingsFileJobs::~SettingsFileJobs()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        stopping = true;
        stoppingSince = jobClockMs();
    }

    wake.notify_all();

    if (thread.joinable())
        thread.join();
}

void SettingsFileJobs::add (Job job)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        jobs.push_back ({ std::move (job), 0 });

        if (! thread.joinable())
            thread = std::thread ([this] { run(); });
    }

    wake.notify_all();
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

void SettingsFileJobs::run()
{
    std::unique_lock<std::mutex> lock (mutex);

    for (;;)
    {
        if (jobs.empty())
        {
            idle.notify_all();

            if (stopping)
                return;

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

        auto job = std::move (next->job);
        jobs.erase (next);
        running = true;
        lock.unlock();

        const bool done = job();

        lock.lock();
        running = false;

        if (! done && ! (stopping && clockReached (stoppingSince + (juce::uint32) stoppingGraceMs, jobClockMs())))
        {
            // Never 0, which means "at once".
            jobs.push_back ({ std::move (job), (jobClockMs() + (juce::uint32) retryPauseMs) | 1u });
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
