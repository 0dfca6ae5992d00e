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
// Notices that this object still holds when it goes because another holder keeps the lock go,
// without waiting for it, into a waiting file of their own beside the file ("notices waiting
// <16 hex digits>.txt", in the file's form, put in place whole in one step under a name that
// nothing had, never over another file): the next change or take of the file under the lock
// takes them into it, in the order they were written, so that no notice is dropped and a closing
// host is not held. A waiting file that is not in the file's form is set aside as the file would
// be.
//
// What is written is always read back: a notice is kept as valid UTF-8, whatever its text held
// (a code point beyond U+10FFFF, a lone surrogate, from a name whose bytes were not UTF-8, is
// kept as U+FFFD).
//
// Any thread; the timer runs on the message thread.
class PendingNotices : private juce::Timer
{
public:
    // "notices.txt" in the settings folder, with its lock file ".notices.lock" beside it.
    PendingNotices();
    explicit PendingNotices (const juce::File& noticeFile);

    // Writes what is not written yet; while another holder keeps the lock, into a waiting file
    // (nothing after this would write it).
    ~PendingNotices() override;

    static juce::File getDefaultFile();

    static constexpr int lockWaitMs = 3;
    static constexpr int firstRetryMs = 20, longestRetryMs = 1000;

    static constexpr int maximumNoticeLength = 300, maximumNotices = 20;

    // The file's first line.
    static constexpr const char* firstLine = "Cantrelle notices";

    // No file the plug-in writes is larger (the first line, and every notice at its longest in
    // characters of four bytes); a larger one is not read.
    static constexpr juce::int64 maximumFileSize = 32 * 1024;

    // "n more notices were left out.": the last notice when more than maximumNotices were kept.
    static juce::String leftOutText (int count);

    // Keeps a notice (one line: line breaks and other control characters become blanks, what is
    // no character U+FFFD, cut to maximumNoticeLength characters) for whichever editor says it
    // first.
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

    // The waiting files beside the file, oldest first.
    juce::Array<juce::File> getWaitingFiles() const;

private:
    enum class Writing { done, busy, failed };

    // Under `guard`: adds the unwritten notices, and those of the waiting files, to the file.
    Writing writeUnwritten();

    // Under `guard` and the lock: the notices `from` holds (none when it is missing). A file
    // that is not the plug-in's or cannot be read is set aside and the first unwritten notice
    // says so. False when the file is there and must be left as it is (it could not be set
    // aside): it is then neither written nor deleted.
    bool readFile (const juce::File& from, juce::StringArray& notices);

    // Under `guard` and the lock: appends the notices of the waiting files; `read` gets the
    // files whose notices were taken, to be deleted once those are in the file.
    void readWaitingFiles (juce::StringArray& notices, juce::Array<juce::File>& read);

    // Under `guard`: the unwritten notices go into a new waiting file.
    void writeWaitingFile();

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
