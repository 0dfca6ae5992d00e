#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A thread of its own for the reading and writing of the settings folder's files, so that no
// other thread (the message thread above all) ever waits on such a file or on the lock that the
// instances share over it. Jobs run one at a time, in the order they were added.
//
// Shared through juce::SharedResourcePointer, held by a SettingsFileJobsHolder: every processor
// holds one for its whole life, so the thread lives while any instance of this copy of the plug-in
// does (from the first job on: an instance that is only scanned starts none), and anything that
// adds jobs holds one too. The last holder's going runs the jobs still queued (finish) before it
// returns: what an instance left to write is written, or kept, before the plug-in's code can be
// unloaded, and the host's closing is held for a moment at most.
class SettingsFileJobs
{
public:
    // A job returns true when it is done, false when it cannot be done yet (a lock that another
    // instance holds): it is then run again after retryPauseMs, the jobs added meanwhile first.
    using Job = std::function<bool()>;

    static constexpr int retryPauseMs = 50;

    // Once the last holder is going, the jobs are given this long in all: a holder of a lock that
    // hangs must not hold the host's closing. A job that is still not done then is run once more,
    // out of time (isLastRun), and dropped whatever it answers.
    static constexpr int closingGraceMs = 800;

    SettingsFileJobs();

    // Runs what is left (finish).
    ~SettingsFileJobs();

    // Queues a job; it runs on the jobs' thread.
    void add (Job job);

    // Waits until every job added so far has run to its end (one that was dropped counts too).
    // Never from a job.
    void waitUntilIdle();

    // True while the last holder is going: a job waits no longer than it must.
    bool isStopping() const;

    // For a job, on the jobs' thread: true in the run that is its last, once the closing's grace
    // has run out. Whatever it answers it is not run again: what it cannot do now it keeps some
    // other way (a file of its own), or lets go.
    bool isLastRun() const;

    // Runs every job queued, jobs added meanwhile too, within closingGraceMs (and the last run of
    // those still not done then), and ends the thread; a job added afterwards starts it again.
    // Called by the last holder before it lets go; never from a job.
    void finish();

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
    bool lastRun = false;          // the job running now runs for the last time
    bool threadRunning = false;    // `thread` runs jobs; false once it has ended
    bool stopping = false;
    juce::uint32 stoppingSince = 0;
    std::thread thread;
    std::condition_variable ended;
    std::mutex finishing;          // one finish at a time
    std::atomic<int> holders { 0 };

    void run();

    friend class SettingsFileJobsHolder;

    JUCE_DECLARE_NON_COPYABLE (SettingsFileJobs)
};

// A holder of the settings files' thread (SettingsFileJobs, shared by every holder of this copy of
// the plug-in). The last holder to go finishes the jobs before it lets go, outside the lock that
// juce::SharedResourcePointer holds while it deletes the shared object: a holder made meanwhile on
// another thread does not wait for the jobs. Any thread.
class SettingsFileJobsHolder
{
public:
    SettingsFileJobsHolder();
    ~SettingsFileJobsHolder();

    SettingsFileJobs& operator*() const noexcept { return *shared; }
    SettingsFileJobs* operator->() const noexcept { return shared; }

private:
    juce::SharedResourcePointer<SettingsFileJobs> shared;

    JUCE_DECLARE_NON_COPYABLE (SettingsFileJobsHolder)
};
