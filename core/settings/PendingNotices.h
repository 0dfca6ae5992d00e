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
// The file holds the line "Cantrelle notices" and then one notice a line (UTF-8, each line ended
// by a line break), at most maximumNotices of them, each at most maximumNoticeLength characters
// without control characters: a notice is cut to that length when it is added, and when there
// are more notices, the last one kept says how many more were left out. An empty file holds no
// notice. A file that is not in this form (another program's, or damaged) or cannot be read is
// never shown nor written over nor deleted: it is set aside as the settings folder's other files
// are (setFileAside), and a notice says so. Where it cannot be set aside, it is left as it is and
// this object keeps its notices to itself. Every change of the file reads it, changes it and
// replaces it (replaceFileAtomically) while holding the lock file beside it, so that notices that
// two instances add at once are both kept. The lock is waited for a few milliseconds at most: a
// notice that cannot be written yet is kept in this object and written from a timer, and a taker
// that is told `busy` asks again later. Notices of this object that are in no file yet (the lock was busy, the disk full)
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

    static constexpr int maximumNoticeLength = 300, maximumNotices = 20;

    // The file's first line.
    static constexpr const char* firstLine = "Cantrelle notices";

    // No file the plug-in writes is larger (the first line, and every notice at its longest in
    // characters of four bytes); a larger one is not read.
    static constexpr juce::int64 maximumFileSize = 32 * 1024;

    // "n more notices were left out.": the last notice when more than maximumNotices were kept.
    static juce::String leftOutText (int count);

    // Keeps a notice (one line: line breaks and other control characters become blanks, cut to
    // maximumNoticeLength characters) for whichever editor says it first.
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

    // Under `guard` and the lock: the notices the file holds (none when it is missing). A file
    // that is not the plug-in's or cannot be read is set aside and the first unwritten notice
    // says so. False when the file is there and must be left as it is (it could not be set
    // aside): it is then neither written nor deleted.
    bool readFile (juce::StringArray& notices);

    void retryLater();
    void timerCallback() override;

    const juce::File file;
    FileLock lock;
    juce::CriticalSection guard;
    juce::StringArray unwritten;
    int retryMs = firstRetryMs;
    bool toldFileLeftAlone = false;

    JUCE_DECLARE_NON_COPYABLE (PendingNotices)
};
