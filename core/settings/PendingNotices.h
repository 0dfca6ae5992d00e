#pragma once

#include <juce_events/juce_events.h>

#include "core/settings/FileLock.h"

// What the user is to be told that no editor has said yet (a file of the settings folder that
// could not be used and was set aside), kept in a small file of the settings folder that every
// instance shares, in this process and in others. A notice so outlives the instance and the
// process that made it (a host's plug-in scan, an instance that never had an editor on screen)
// and is said once, by whichever editor comes on screen first: taking a notice removes it from
// the file.
//
// The file holds one notice a line (UTF-8). Every change of it reads it, changes it and replaces
// it (replaceFileAtomically) while holding the lock file beside it, so that notices that two
// instances add at once are both kept. The lock is waited for a few milliseconds at most: a
// notice that cannot be written yet is kept in this object and written from a timer, and a taker
// that is told `busy` asks again later; on a file system that takes no locks the file is changed
// without one. Notices of this object that are in no file yet (the lock was busy, the disk full)
// are said by this object's taker all the same.
//
// Any thread; the timer runs on the message thread.
class PendingNotices : private juce::Timer
{
public:
    // "notices.txt" in the settings folder, with its lock file ".notices.lock" beside it.
    PendingNotices();
    explicit PendingNotices (const juce::File& noticeFile);

    // Writes what is not written yet, waiting for the lock a little longer than otherwise
    // (finalLockWaitMs): nothing after this would write it.
    ~PendingNotices() override;

    static juce::File getDefaultFile();

    static constexpr int lockWaitMs = 3, finalLockWaitMs = 100;
    static constexpr int firstRetryMs = 20, longestRetryMs = 1000;

    // Keeps a notice (one line: line breaks become blanks) for whichever editor says it first.
    void add (const juce::String& notice);

    enum class Result
    {
        none,   // nothing to say
        taken,  // `notice` holds the oldest notice, which is no longer kept
        busy    // another instance holds the lock: ask again later
    };

    Result takeNext (juce::String& notice);

    // The notices of this object that are in no file yet.
    int getNumUnwritten() const;

    const juce::File& getFile() const noexcept { return file; }

private:
    // Under `guard`: adds the unwritten notices to the file.
    bool writeUnwritten (int waitMs);
    void retryLater();
    void timerCallback() override;

    const juce::File file;
    FileLock lock;
    juce::CriticalSection guard;
    juce::StringArray unwritten;
    int retryMs = firstRetryMs;

    JUCE_DECLARE_NON_COPYABLE (PendingNotices)
};
