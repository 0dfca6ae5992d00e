#pragma once

#include "core/settings/FileMan.h"
#include "core/settings/SettingsFileJobs.h"
#include "library/lists/LibraryRecords.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The default library file, which every instance of the plug-in on this computer reads and
// writes. The file is read and written on the settings files' own thread (SettingsFileJobs),
// never on the message thread: read() and write() only hand the work over, and what comes of it
// reaches the listener later, on the message thread, as a Report.
//
// An instance writes its library as each change happens, never a library it read long ago: the
// file is read again first, under a lock that every instance shares (a lock file beside the
// library: in this process or another, one holder at a time), and
//  - while it still holds the library this instance last read or wrote, that library is written
//    with this instance's edits made on it;
//  - when another instance has changed it since, this instance's edits not yet written are made
//    on the library in the file instead, and the result is written and handed back: the additions
//    and deletions of both instances are kept;
//  - when the file has gone (set aside by another instance, moved by the user) or holds no
//    record, this instance's whole library is written: it may be the last good copy, and is
//    never reduced to the edits not yet written.
// An edit that changes or deletes a program that another instance has changed or deleted since is
// left out (it would bring the program back, or make a second copy of it), and the library as the
// file holds it goes back with the program's name. While the page is on screen, the file is
// checked on the jobs' thread every followIntervalMs (its size, times and identity; it is read
// only when those changed), and a library that another instance wrote is handed back.
// Edits handed over while a write runs are written together by the next one. A file that is not
// whole (cut, without its markers, longer than its records) is set aside as damaged before it is
// first written over. A library that comes out empty is not written (the file keeps what it
// held); a write that fails keeps the edits, to be written with the next change, and is said once
// until a write succeeds; while another holder keeps the lock, the edits are kept and the write is
// tried again until it is free, never made without the lock (which needs no lock service of the
// file system: see FileLock).
//
// What cannot be written once nothing would try again (the write after the page has gone fails,
// or another holder keeps the lock past the closing's grace, SettingsFileJobs::closingGraceMs) is
// kept in a file of its own beside the library ("p08Lib unsaved.p_l", never over a file already
// there): what those edits bring to the library in the file, the programs they add and changed
// ones in their new form, so that LOAD > From Library File with YES to "Append Programs?" brings
// back exactly those, each once (the whole library they make when the file holds none). Notices
// (PendingNotices, written on the file's thread, never dropped) say where and how, and name the
// programs that those edits would have deleted.
class SharedLibraryFile : private juce::Timer
{
public:
    // What the file's thread tells, on the message thread.
    struct Report
    {
        bool answersRead = false;   // the answer to read()

        // The library as the file holds it now, with every edit handed over up to `upTo` made on
        // it: after a read, and whenever it may differ from the library that the instance shows
        // (another instance's changes were merged, edits were refused). See isCurrent. It comes
        // with room to grow, and with the category of each record (LibraryFile::categoriesOf),
        // made on the file's thread. What the listener leaves in `library` (the library it
        // replaced) is let go of on the file's thread: a large block takes a while to free.
        bool hasLibrary = false;
        RecordBlock library;
        std::vector<juce::uint8> categories;
        juce::uint64 upTo = 0;

        // The file could not be read at all when asked to: it was renamed to `setAside` (an
        // empty File when it could not be, and it is then never written).
        bool unreadable = false;
        FileMan::ReadResult readResult = FileMan::ReadResult::read;

        // The file was not whole and was kept as `setAside` before it was written over (an empty
        // File when it could not be, and it was then not written).
        bool damaged = false;

        juce::File setAside;

        // Nothing written: the edits wait for the next change. Set once until a write succeeds.
        bool writeFailed = false;

        // After the page has gone: what the edits that could not be written bring, the programs
        // named in `kept`, was kept in this file of its own (an empty File with programs to
        // keep: lost); `notDeleted` names the programs that they would have deleted.
        juce::File keptAs;
        juce::StringArray kept, notDeleted;

        bool lockBusy = false;      // another holder keeps the lock: written once it lets go
        int refused = 0;            // records of this instance's edits left out: the library was full

        // The names of the programs that this instance's edits would have changed or deleted,
        // left out: another instance had changed or deleted them.
        juce::StringArray changedElsewhere;
    };

    struct Listener
    {
        virtual ~Listener() = default;
        virtual void libraryFileReport (Report& report) = 0;
    };

    // Works on the jobs' thread that this copy of the plug-in shares, or on `jobs` when given (one
    // that the caller keeps alive longer than this object).
    SharedLibraryFile (juce::File file, Listener& listener, SettingsFileJobs* jobs = nullptr);

    // The edits not yet written are still written (or kept aside), on the jobs' thread; what is to
    // be said of them waits for an editor on screen (PendingNotices).
    ~SharedLibraryFile();

    const juce::File& getFile() const;

    // The lock file beside the library that the instances share.
    static juce::File getLockFile (const juce::File& libraryFile);

    // What the user is told of a file that the report says was set aside (or left as it was);
    // empty when it says none. A report that comes when its listener has gone leaves this text
    // among the notices that wait for an editor on screen (PendingNotices).
    static juce::String setAsideText (const juce::File& libraryFile, const Report& report);

    // What the next editor on screen says of a report that came when its page had gone, notice by
    // notice: the file set aside (as the other files of the settings folder are said,
    // FileMan::setAsideNotice); or where the page's last changes were kept and which programs, then
    // how to bring them back (bringBackText, naming the kept file's folder when it is not the
    // library's), and which programs they would have deleted; or that they were lost (nothing would
    // write them any more). None when there is nothing to say. The editor's message box shows two
    // lines: a notice is at most noticeLength characters, but for a long folder path.
    static juce::StringArray noticesWithoutPage (const juce::File& libraryFile, const Report& report);

    static constexpr int noticeLength = 120;
    static constexpr const char* bringBackText = "To bring them back: LOAD > From Library File, choose it, YES";

    // Asks for the file to be read; the answer is a report with answersRead set.
    void read();

    // Hands the edits over to be written (`edits` is emptied). Does nothing without edits.
    void write (std::vector<LibraryEdit>& edits);

    // From now on, while `onScreen` says so, the file is checked for another instance's changes
    // every followIntervalMs (after the first read): what changed comes as a report with the
    // library.
    void follow (std::function<bool()> onScreen);

    // Hands one check of the file for another instance's changes over to the jobs' thread (one at
    // a time); a library that differs from the one this instance last read or wrote is handed
    // back. Nothing is checked before the file was first read.
    void checkForChanges();

    static constexpr int followIntervalMs = 300;

    // Whether the report's library is the library now, with every edit handed over made on it;
    // once one is taken, the file's thread hands back no more libraries until another instance's
    // changes come in again.
    bool isCurrent (const Report& report);

    // Nothing is being read or written for this object, and every report has been delivered.
    bool isIdle() const;

    // How long a write waits for the lock at a time, and after how long a wait the listener is
    // told that the lock is busy.
    static constexpr int lockAttemptMs = 100;
    static constexpr int lockBusyAfterMs = 1000;

    // The label of a file that keeps changes that could not be written (writeNewFileBeside).
    static constexpr const char* keptLabel = "unsaved";

private:
    struct State;

    SettingsFileJobsHolder sharedJobs;
    SettingsFileJobs& jobs;
    std::shared_ptr<State> state;
    Listener& listener;
    juce::uint64 handedOver = 0;   // the number of the last edit handed over
    std::function<bool()> onScreen;

    void schedule();
    void timerCallback() override;
    void deliver (Report& report);

    JUCE_DECLARE_NON_COPYABLE (SharedLibraryFile)
};
