#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class LockClaim;

// An exclusive lock on a lock file, shared by every instance of the plug-in on this computer and
// on others that share the folder. It shuts out every other holder: another thread, another
// object of this process, another copy of the plug-in's code in this process (a host that loads
// both plug-in formats runs two), another process.
//
// A holder takes two things, in this order:
//  - the system's lock on the lock file: each object opens the lock file for itself and locks what
//    it opened (an open-file lock on Linux, flock elsewhere on POSIX, LockFileEx on Windows), so
//    neither another holder's release nor its closing of the file frees this one's lock, and the
//    system frees it when its holder dies. The lock file is created (with its folder) when missing
//    and never deleted: a lock file that a holder deletes could be locked by two holders at once,
//    one on each file. Where the file system takes no locks (a network folder whose lock service
//    does not answer), this step is left out;
//  - a claim ("<lock file>.claim", LockClaim): a file beside the lock file that only one holder can
//    create, which needs no lock service. It shuts out a holder that has no system lock to take,
//    whichever kind of lock the other holders have; a claim left by a holder that died goes at
//    once where it can be told, after LockClaim::staleAfterMs at most. Where no claim can be made
//    at all, the system's lock, where it was taken, is all there is.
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

    // Takes the lock, waiting up to timeoutMs for another holder to let it go (0: one try).
    bool enter (int timeoutMs);

    // Lets the lock go; nothing when it is not held.
    void exit();

    bool isHeld() const noexcept { return held; }

    // Whether the last try failed because the lock could not be taken here at all (the lock file
    // or the claim cannot be made where they belong, or something else is in their place), not
    // because another holder has it.
    bool couldNotOpen() const noexcept { return openFailed; }

    // While one of these lives, every lock of this process (FileLock's and tryLockOpenFile's)
    // finds that the file system takes no locks, as on a folder whose lock service does not
    // answer: the tests' way to that folder.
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
    bool systemLocked = false;
    std::unique_ptr<LockClaim> claim;

#if JUCE_WINDOWS
    void* handle = nullptr;
#else
    int descriptor = -1;
#endif

    enum class SystemLock { taken, heldElsewhere, unavailable, cannotOpen };
    SystemLock takeSystemLock();
    void releaseSystemLock();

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
