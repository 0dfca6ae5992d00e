#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A thread of its own for the reading and writing of the settings folder's files, so that no
// other thread (the message thread above all) ever waits on such a file or on the lock that the
// instances share over it. Jobs run one at a time, in the order they were added.
//
// Shared through juce::SharedResourcePointer: every processor holds one for its whole life, so the
// thread lives while any instance of this copy of the plug-in does (from the first job on: an
// instance that is only scanned starts none), and anything that adds jobs holds one too. The last
// holder's going runs every job still queued before it returns: what an instance left to write
// is written before the plug-in's code can be unloaded.
class SettingsFileJobs
{
public:
    // A job returns true when it is done, false when it cannot be done yet (a lock that another
    // instance holds): it is then run again after retryPauseMs, the jobs added meanwhile first.
    using Job = std::function<bool()>;

    static constexpr int retryPauseMs = 50;

    // Once the last holder is going, a job that keeps asking to be run again is given this long in
    // all, then dropped: a holder of the lock that hangs must not hold the host's closing for ever.
    static constexpr int stoppingGraceMs = 10000;

    SettingsFileJobs();
    ~SettingsFileJobs();

    // Queues a job; it runs on the jobs' thread.
    void add (Job job);

    // Waits until every job added so far has run to its end (one that was dropped counts too).
    // Never from a job.
    void waitUntilIdle();

    // True once the last holder is going: a job waits no longer than it must.
    bool isStopping() const;

private:
    struct Entry
    {
        Job job;
        juce::uint32 notBefore = 0;   // millisecond counter; 0: at once
    };

    mutable std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Entry> jobs;
    bool running = false;
    bool stopping = false;
    juce::uint32 stoppingSince = 0;
    std::thread thread;

    void run();

    JUCE_DECLARE_NON_COPYABLE (SettingsFileJobs)
};
