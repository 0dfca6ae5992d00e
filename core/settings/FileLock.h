#pragma once

#include <juce_core/juce_core.h>

// An exclusive lock on a lock file, shared by every instance of the plug-in on this computer. It
// shuts out every other holder: another thread, another object of this process, another copy of
// the plug-in's code in this process (a host that loads both plug-in formats runs two), another
// process. Each object opens the lock file for itself and locks what it opened (an open-file
// lock on Linux, flock elsewhere on POSIX, LockFileEx on Windows), so neither another holder's
// release nor its closing of the file frees this one's lock; the system frees it when its holder
// dies. The lock file is created (with its folder) when missing and never deleted: a lock file
// that a holder deletes could be locked by two holders at once, one on each file.
//
// One object is one holder: it is used by one thread at a time.
class FileLock
{
public:
    explicit FileLock (juce::File lockFile);
    ~FileLock();

    // Takes the lock if no other holder has it, without waiting. True when this object holds it
    // (also when it held it already).
    bool tryEnter();

    // Takes the lock, waiting up to timeoutMs for another holder to let it go (0: one try). A
    // file system that takes no locks is not waited for.
    bool enter (int timeoutMs);

    // Lets the lock go; nothing when it is not held.
    void exit();

    bool isHeld() const noexcept { return held; }

    // Whether the last try failed because the lock file could not be opened (it cannot be made
    // where it belongs, or something else is in its place), not because another holder has it.
    bool couldNotOpen() const noexcept { return openFailed; }

    // Whether the last try failed because the file system takes no locks (a network folder whose
    // lock service does not answer): no other holder has it, and none ever will. A caller that
    // may go ahead without it (the in-process exclusion is all there is then) can.
    bool takesNoLocks() const noexcept { return noLocks; }

    // While one of these lives, every FileLock of this process finds that the file system takes
    // no locks, as on a folder whose lock service does not answer: the tests' way to that folder.
    struct NoLocksAnywhere
    {
        NoLocksAnywhere();
        ~NoLocksAnywhere();
        JUCE_DECLARE_NON_COPYABLE (NoLocksAnywhere)
    };

    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File file;
    bool held = false;
    bool openFailed = false;
    bool noLocks = false;

#if JUCE_WINDOWS
    void* handle = nullptr;
#else
    int descriptor = -1;
#endif

    JUCE_DECLARE_NON_COPYABLE (FileLock)
};

#if ! JUCE_WINDOWS
// A lock on an open file, taken without waiting, that belongs to this opening of the file (not to
// the process): an open-file lock where the system has them, flock otherwise. Closing the
// descriptor lets it go. An exclusive lock needs a descriptor open for writing; a shared one
// excludes only exclusive holders.
enum class OpenFileLock
{
    taken,
    heldElsewhere,   // another opening of the file holds a lock that excludes this one
    unavailable      // the file system takes no locks, or the call failed
};

OpenFileLock tryLockOpenFile (int descriptor, bool exclusive);
#endif

// Holds a FileLock for a scope once enter succeeded.
class ScopedFileLock
{
public:
    ScopedFileLock (FileLock& l, int timeoutMs) : lock (l), entered (l.enter (timeoutMs)) {}
    ~ScopedFileLock()
    {
        if (entered)
            lock.exit();
    }

    bool isLocked() const noexcept { return entered; }

private:
    FileLock& lock;
    const bool entered;

    JUCE_DECLARE_NON_COPYABLE (ScopedFileLock)
};
