#include "library/lists/SharedLibraryFile.h"

#include "core/settings/FileLock.h"
#include "core/settings/PendingNotices.h"
#include "core/settings/SettingsFolder.h"

#include <cstring>
#include <deque>
#include <mutex>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace
{
// MemoryBlock's comparison and copy hand empty blocks' null data to memcmp and memcpy.
bool sameRecordBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

// What tells, without reading it, that a file has changed: each write replaces the library file
// with a new one (a rename), which changes its identity or times even when the size stays.
struct FileStamp
{
    juce::int64 values[5] {};

    bool operator== (const FileStamp& other) const { return std::memcmp (values, other.values, sizeof (values)) == 0; }
    bool operator!= (const FileStamp& other) const { return ! operator== (other); }
};

FileStamp stampOf (const juce::File& file)
{
    FileStamp stamp;

   #if JUCE_WINDOWS
    if (file.existsAsFile())
    {
        stamp.values[0] = 1 + file.getSize();
        stamp.values[1] = file.getLastModificationTime().toMilliseconds();
        stamp.values[2] = file.getCreationTime().toMilliseconds();
    }
   #else
    struct stat st;

    if (::stat (file.getFullPathName().toRawUTF8(), &st) == 0)
    {
        stamp.values[0] = 1 + (juce::int64) st.st_size;
        stamp.values[1] = (juce::int64) st.st_dev;
        stamp.values[2] = (juce::int64) st.st_ino;
        stamp.values[3] = (juce::int64) st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
        stamp.values[4] = (juce::int64) st.st_ctim.tv_sec * 1000000000 + st.st_ctim.tv_nsec;
    }
   #endif

    return stamp;
}

bool isUnreadable (FileMan::ReadResult result)
{
    return result == FileMan::ReadResult::failed || result == FileMan::ReadResult::tooLarge;
}

// What a page that has gone would have said is said by the next editor on screen; the notices'
// file is written on the settings files' thread.
void tellAnEditor (const juce::StringArray& notices)
{
    if (notices.isEmpty())
        return;

    PendingNotices pending;

    for (const auto& n : notices)
        pending.add (n);
}

void keepForAnEditor (const juce::StringArray& notices)
{
    if (notices.isEmpty())
        return;

    SettingsFileJobsHolder jobs;
    jobs->add ([notices]
    {
        tellAnEditor (notices);
        return true;
    });
}
} // namespace

//==============================================================================
// What the message thread and the jobs' thread share. Jobs hold it, so that what a page handed
// over is still written after the page has gone.
struct SharedLibraryFile::State : std::enable_shared_from_this<State>
{
    explicit State (juce::File f) : file (std::move (f)), lock (getLockFile (file)) {}

    const juce::File file;

    //==========================================================================
    // Message thread only.
    SharedLibraryFile* owner = nullptr;

    //==========================================================================
    // Under `mutex`.
    struct Pending
    {
        juce::uint64 number;
        LibraryEdit edit;
    };

    mutable std::mutex mutex;
    std::deque<Pending> pending;
    bool scheduled = false;        // a job for this file is queued or running
    bool readWanted = false;
    bool pageMayDiffer = false;    // the library shown may differ from `library` below
    bool checkQueued = false;      // a check for another instance's changes is queued or running
    std::atomic<int> reportsOnTheirWay { 0 };
    std::atomic<bool> pageGone { false };   // nothing will hand edits over any more

    //==========================================================================
    // The jobs' thread only.
    FileLock lock;
    juce::MemoryBlock library;     // the records as this instance last read or wrote them
    juce::uint64 applied = 0;      // the number of the last edit made on `library`
    bool writable = true;
    bool everRead = false;
    FileStamp seen;                // the file as this instance last read or wrote it
    juce::uint32 waitingSince = 0; // millisecond counter when the lock was first found busy
    bool busyTold = false;
    bool failureTold = false;      // a failed write was said, and none has succeeded since

    enum class Outcome { done, waitForLock };

    // One run of the job: the read asked for, then every edit handed over. False: run again a
    // little later, when the lock is busy, or when edits came in while this run wrote: those
    // gather meanwhile and go with one write, and other instances get their turn at the lock.
    bool run (SettingsFileJobs& jobs)
    {
        bool wantRead;
        {
            const std::lock_guard<std::mutex> l (mutex);
            wantRead = readWanted;
        }

        if (wantRead)
        {
            if (load (jobs) == Outcome::waitForLock)
                return false;

            const std::lock_guard<std::mutex> l (mutex);
            readWanted = false;
        }

        std::vector<Pending> batch;
        {
            const std::lock_guard<std::mutex> l (mutex);
            batch.assign (std::make_move_iterator (pending.begin()), std::make_move_iterator (pending.end()));
            pending.clear();
        }

        const auto last = batch.empty() ? applied : batch.back().number;

        // (A file that could be neither read nor set aside is never written: its edits go.)
        if (! batch.empty() && writable && writeBatch (batch, jobs) == Outcome::waitForLock)
            return false;

        // Edits kept after a failure wait for the next change.
        const std::lock_guard<std::mutex> l (mutex);

        if (readWanted || (! pending.empty() && pending.back().number > last))
            return false;

        scheduled = false;
        return true;
    }

    // Edits that were not written go back in front of any that came in since.
    void putBack (std::vector<Pending>& batch)
    {
        const std::lock_guard<std::mutex> l (mutex);

        for (auto it = batch.rbegin(); it != batch.rend(); ++it)
            pending.push_front (std::move (*it));
    }

    enum class Locking { taken, busy, cannotOpen };

    // Takes the lock, waiting a little for another holder (not at all in the closing's last run).
    // A holder that keeps it for long is told of once; a lock file that cannot be opened here (the
    // folder cannot be written) is no lock to wait for.
    Locking takeLock (SettingsFileJobs& jobs)
    {
        if (lock.enter (jobs.isLastRun() ? 0 : lockAttemptMs))
        {
            waitingSince = 0;
            busyTold = false;
            return Locking::taken;
        }

        if (lock.couldNotOpen())
            return Locking::cannotOpen;

        const auto now = juce::Time::getMillisecondCounter() | 1u;

        if (waitingSince == 0)
        {
            waitingSince = now;
        }
        else if (! busyTold && now - waitingSince >= (juce::uint32) lockBusyAfterMs && ! jobs.isStopping())
        {
            busyTold = true;
            Report report;
            report.lockBusy = true;
            post (std::move (report));
        }

        return Locking::busy;
    }

    Outcome load (SettingsFileJobs& jobs)
    {
        Report report;
        report.answersRead = true;

        // Taken before the read: a file replaced meanwhile is read again by the next check.
        seen = stampOf (file);
        everRead = true;

        juce::MemoryBlock image;
        auto result = FileMan::readWholeFile (file, image);

        if (isUnreadable (result))
        {
            // Another instance may be replacing the file just now: it is set aside only when a
            // second reading under the lock fails too, so that no instance writes it meanwhile
            // (unless no lock can be had here at all).
            const auto locking = takeLock (jobs);

            // In the closing's last run the file is left as it is: the edits are kept aside.
            if (locking == Locking::busy && ! jobs.isLastRun())
                return Outcome::waitForLock;

            if (locking == Locking::taken)
                result = FileMan::readWholeFile (file, image);

            if (isUnreadable (result) && locking != Locking::busy)
                setAsideUnreadable (result, report);

            lock.exit();
        }

        library = result == FileMan::ReadResult::read ? LibraryFile::readRecords (image) : juce::MemoryBlock();
        handBack (report, true);
        post (std::move (report));
        return Outcome::done;
    }

    void setAsideUnreadable (FileMan::ReadResult result, Report& report)
    {
        // The file may hold a library that only this reading failed on: it is never written
        // over or deleted. Renamed, it leaves the default name to the library of this session.
        report.unreadable = true;
        report.readResult = result;
        report.setAside = setFileAside (file, "unreadable");
        writable = report.setAside != juce::File();
    }

    Outcome writeBatch (std::vector<Pending>& batch, SettingsFileJobs& jobs)
    {
        switch (takeLock (jobs))
        {
            case Locking::taken:
                break;

            case Locking::busy:
                // The closing's time is up: nothing would write the edits later.
                if (jobs.isLastRun())
                {
                    keep (batch);
                    return Outcome::done;
                }

                putBack (batch);
                return Outcome::waitForLock;

            case Locking::cannotOpen:
                return failed (batch, {});
        }

        Report report;
        const auto outcome = writeLocked (batch, report);
        lock.exit();
        return outcome;
    }

    Outcome failed (std::vector<Pending>& batch, Report report)
    {
        // Once the page has gone nothing would write the edits again: they are kept now.
        if (pageGone)
        {
            post (std::move (report));
            keep (batch);
            return Outcome::done;
        }

        putBack (batch);

        // Said once until a write succeeds: a full disk would otherwise bring a box with each
        // change.
        report.writeFailed = ! failureTold;
        failureTold = true;

        if (report.writeFailed || report.damaged)
            post (std::move (report));

        return Outcome::done;
    }

    // The library that the edits make: on the library in the file when that holds another
    // instance's (`merged`), else on this instance's own, which is never reduced to the edits
    // when the file has gone or holds no record.
    juce::MemoryBlock withEdits (const std::vector<Pending>& batch, FileMan::ReadResult read, const juce::MemoryBlock& current,
                                 bool& merged, int& refused, std::vector<size_t>* gone = nullptr) const
    {
        const auto inFile = read == FileMan::ReadResult::read ? LibraryFile::readRecords (current) : juce::MemoryBlock();
        merged = ! inFile.isEmpty() && ! sameRecordBytes (inFile, library);

        std::vector<LibraryEdit> edits;
        edits.reserve (batch.size());

        for (const auto& p : batch)
            edits.push_back (p.edit);

        refused = 0;
        return LibraryFile::applyEdits (merged ? inFile : library, edits, refused, gone);
    }

    // Edits that nothing will write any more (the page has gone and the write failed, or the
    // closing's time ran out). What they bring to the library in the file (the programs they add,
    // changed ones in their new form) is kept in a file of its own beside the library's, never
    // over another, so that LOAD with YES to "Append Programs?" brings back exactly those, each
    // once; the whole library they make when the file holds none (it may be the last copy). The
    // next editor on screen says where, and names the programs they would have deleted. The
    // notices' file is written from here: the message thread may be going with the plug-in.
    void keep (std::vector<Pending>& batch)
    {
        if (batch.empty())
            return;

        juce::MemoryBlock current;
        const auto read = FileMan::readWholeFile (file, current);
        const auto inFile = read == FileMan::ReadResult::read ? LibraryFile::readRecords (current) : juce::MemoryBlock();

        std::vector<LibraryEdit> edits;
        edits.reserve (batch.size());

        for (auto& p : batch)
            edits.push_back (std::move (p.edit));

        batch.clear();

        int refused = 0;
        const auto result = LibraryFile::applyEdits (inFile.isEmpty() ? library : inFile, edits, refused);
        const auto changes = LibraryFile::changesMade (inFile, result, edits);

        Report report;
        report.writeFailed = true;

        for (int i = 0; i < getLibraryRecordCount (changes.brought); ++i)
            report.kept.add (getLibraryRecordName (changes.brought, i).trimEnd());

        for (int i = 0; i < getLibraryRecordCount (changes.deleted); ++i)
            report.notDeleted.add (getLibraryRecordName (changes.deleted, i).trimEnd());

        // Nothing that the file lacks, nothing to say.
        if (report.kept.isEmpty() && report.notDeleted.isEmpty())
            return;

        if (! report.kept.isEmpty())
            report.keptAs = writeNewFileBeside (file, keptLabel, LibraryFile::makeImage (changes.brought));

        tellAnEditor (noticesWithoutPage (file, report));
    }

    // Writes the edits, under the lock.
    Outcome writeLocked (std::vector<Pending>& batch, Report& report)
    {
        juce::MemoryBlock current;
        const auto read = FileMan::readWholeFile (file, current);

        // A file that is there but cannot be read is never written over.
        if (isUnreadable (read))
            return failed (batch, std::move (report));

        bool merged = false;
        int refused = 0;
        std::vector<size_t> gone;
        auto result = withEdits (batch, read, current, merged, refused, &gone);

        // Nothing to write: the file keeps what it held, and the edits wait for the next write.
        if (getLibraryRecordCount (result) == 0)
        {
            putBack (batch);
            return Outcome::done;
        }

        // What the size rule would leave out of a file that is not whole is kept, under a name
        // that says so, before the file is written over.
        if (read == FileMan::ReadResult::read && ! LibraryFile::isWholeImage (current))
        {
            report.damaged = true;
            report.setAside = setFileAside (file, "damaged");

            if (report.setAside == juce::File())
                return failed (batch, std::move (report));
        }

        if (! replaceFileAtomically (file, LibraryFile::makeImage (result)))
            return failed (batch, std::move (report));

        // Under the lock: no other instance has written since.
        seen = stampOf (file);
        failureTold = false;
        library = std::move (result);
        applied = batch.back().number;
        report.refused = refused;

        for (const auto e : gone)
            report.changedElsewhere.add (getLibraryRecordName (batch[e].edit.removed, 0).trimEnd());

        handBack (report, merged || refused > 0 || ! gone.empty());

        if (report.hasLibrary || report.damaged || report.refused > 0 || ! gone.empty())
            post (std::move (report));

        return Outcome::done;
    }

    // One look for another instance's changes: the file is read only when it is not the one this
    // instance last read or wrote, and the library goes back when it differs from this
    // instance's. A file that is missing, cannot be read or is not whole is left to the next
    // write, which keeps what this instance has.
    void check()
    {
        {
            const std::lock_guard<std::mutex> l (mutex);
            checkQueued = false;

            if (readWanted)
                return;
        }

        if (! everRead || ! writable)
            return;

        const auto now = stampOf (file);

        if (now == seen)
            return;

        seen = now;
        juce::MemoryBlock image;

        if (FileMan::readWholeFile (file, image) != FileMan::ReadResult::read || ! LibraryFile::isWholeImage (image))
            return;

        auto records = LibraryFile::readRecords (image);

        if (sameRecordBytes (records, library))
            return;

        // The file holds every edit made on `library` (this instance wrote them, and the others
        // write theirs on what the file held).
        library = std::move (records);
        Report report;
        handBack (report, true);
        post (std::move (report));
    }

    // The library goes back with the report while the one shown may differ from it.
    void handBack (Report& report, bool differs)
    {
        {
            const std::lock_guard<std::mutex> l (mutex);
            pageMayDiffer = pageMayDiffer || differs;
            report.hasLibrary = pageMayDiffer;
        }

        if (report.hasLibrary)
        {
            // Made here, not on the message thread: the room that the page's additions go into,
            // and the categories that its rows are built from.
            report.library = RecordBlock::withRoom (library);
            report.categories = LibraryFile::categoriesOf (library);
            report.upTo = applied;
        }
    }

    void post (Report report)
    {
        // A page that has gone is told nothing: what it would have said waits for an editor.
        if (pageGone)
        {
            tellAnEditor (noticesWithoutPage (file, report));
            return;
        }

        ++reportsOnTheirWay;
        auto shared = std::make_shared<Report> (std::move (report));
        auto self = shared_from_this();

        if (! juce::MessageManager::callAsync ([self, shared]
        {
            if (self->owner != nullptr)
            {
                self->owner->deliver (*shared);
            }
            else
            {
                // The edits that failed are tried again (or kept) since the page went.
                shared->writeFailed = false;
                keepForAnEditor (noticesWithoutPage (self->file, *shared));
            }

            --self->reportsOnTheirWay;
        }))
            --reportsOnTheirWay;
    }
};

//==============================================================================
SharedLibraryFile::SharedLibraryFile (juce::File file, Listener& l, SettingsFileJobs* jobsToUse)
    : jobs (jobsToUse != nullptr ? *jobsToUse : *sharedJobs),
      state (std::make_shared<State> (std::move (file))),
      listener (l)
{
    state->owner = this;
}

SharedLibraryFile::~SharedLibraryFile()
{
    state->owner = nullptr;
    state->pageGone = true;
    schedule();
}

const juce::File& SharedLibraryFile::getFile() const
{
    return state->file;
}

juce::File SharedLibraryFile::getLockFile (const juce::File& libraryFile)
{
    return libraryFile.getSiblingFile ("." + libraryFile.getFileName() + ".lock");
}

juce::String SharedLibraryFile::setAsideText (const juce::File& libraryFile, const Report& report)
{
    if (! report.unreadable && ! report.damaged)
        return {};

    const auto what = report.damaged ? " is damaged"
                    : report.readResult == FileMan::ReadResult::tooLarge ? " is too large to read"
                                                                         : " could not be read";

    return libraryFile.getFileName() + what
           + (report.setAside != juce::File() ? ": kept as " + FileMan::keptAsName (libraryFile, report.setAside) : juce::String (": left as it is, not written"));
}

namespace
{
// "<head>A, B and 3 more" in `room` characters at most, with as many names as fit; "<head>5
// programs" when not even one name fits.
juce::String namesWithin (const juce::String& head, const juce::StringArray& names, int room)
{
    juce::String list, longest;

    for (int shown = 1; shown <= names.size(); ++shown)
    {
        list << (shown > 1 ? ", " : "") << names[shown - 1];

        // Longer lists do not fit either.
        if (head.length() + list.length() > room)
            break;

        const int left = names.size() - shown;
        const auto text = head + list + (left > 0 ? " and " + juce::String (left) + " more" : juce::String());

        if (text.length() <= room)
            longest = text;
    }

    if (longest.isEmpty())
        return head + juce::String (names.size()) + (names.size() == 1 ? " program" : " programs");

    return longest;
}
} // namespace

juce::StringArray SharedLibraryFile::noticesWithoutPage (const juce::File& libraryFile, const Report& report)
{
    // The editor's message box is narrower than the page's: the notices of the other files of the
    // settings folder fit it.
    if (report.unreadable || report.damaged)
        return { FileMan::setAsideNotice (libraryFile, report.setAside, report.damaged, report.readResult) };

    juce::StringArray notices;

    if (report.keptAs != juce::File())
    {
        notices.add (namesWithin ("Library changes kept in " + getShownFileName (report.keptAs) + ": ", report.kept, noticeLength));

        // A library that a link leads into another folder (one that is synced) is looked for
        // there: the kept file, beside the link, is told by its folder too.
        const auto folder = getParentFolder (report.keptAs);

        if (getParentFolder (followLinks (libraryFile)) != folder)
            notices.add ("To bring them back: LOAD > From Library File, choose it in " + folder.getFullPathName() + ", YES");
        else
            notices.add (bringBackText);
    }
    else if (report.writeFailed && (! report.kept.isEmpty() || report.notDeleted.isEmpty()))
    {
        // Nothing could be kept of what was to be (or the changes are not known).
        return { "Library changes lost: " + libraryFile.getFileName() + " could not be written" };
    }

    if (! report.notDeleted.isEmpty())
        notices.add (namesWithin (notices.isEmpty() ? "Library deletions not written: " : "Deletions not written: ",
                                  report.notDeleted, noticeLength));

    return notices;
}

void SharedLibraryFile::read()
{
    {
        const std::lock_guard<std::mutex> l (state->mutex);
        state->readWanted = true;
    }

    schedule();
}

void SharedLibraryFile::write (std::vector<LibraryEdit>& edits)
{
    if (edits.empty())
        return;

    {
        const std::lock_guard<std::mutex> l (state->mutex);

        for (auto& edit : edits)
            state->pending.push_back ({ ++handedOver, std::move (edit) });
    }

    edits.clear();
    schedule();
}

void SharedLibraryFile::schedule()
{
    {
        const std::lock_guard<std::mutex> l (state->mutex);

        if (state->scheduled || (state->pending.empty() && ! state->readWanted))
            return;

        state->scheduled = true;
    }

    auto* queue = &jobs;
    jobs.add ([s = state, queue] { return s->run (*queue); });
}

void SharedLibraryFile::follow (std::function<bool()> whileOnScreen)
{
    onScreen = std::move (whileOnScreen);
    startTimer (followIntervalMs);
}

void SharedLibraryFile::timerCallback()
{
    if (onScreen == nullptr || onScreen())
        checkForChanges();
}

void SharedLibraryFile::checkForChanges()
{
    {
        const std::lock_guard<std::mutex> l (state->mutex);

        if (state->checkQueued)
            return;

        state->checkQueued = true;
    }

    jobs.add ([s = state]
    {
        s->check();
        return true;
    });
}

bool SharedLibraryFile::isCurrent (const Report& report)
{
    if (! report.hasLibrary || report.upTo != handedOver)
        return false;

    const std::lock_guard<std::mutex> l (state->mutex);
    state->pageMayDiffer = false;
    return true;
}

bool SharedLibraryFile::isIdle() const
{
    {
        const std::lock_guard<std::mutex> l (state->mutex);

        if (state->scheduled || state->checkQueued)
            return false;
    }

    return state->reportsOnTheirWay == 0;
}

void SharedLibraryFile::deliver (Report& report)
{
    listener.libraryFileReport (report);

    // The library the listener replaced is freed on the jobs' thread.
    if (! report.library.isEmpty())
    {
        auto replaced = std::make_shared<RecordBlock> (std::move (report.library));
        jobs.add ([replaced]() mutable
        {
            replaced.reset();
            return true;
        });
    }
}
