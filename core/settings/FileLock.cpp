// Native code: compiled on its own, never in a batch of the unity build (windows.h).
#include "core/settings/FileLock.h"
#include "core/settings/LockClaim.h"

#include <utility>

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/file.h>
 #include <unistd.h>
#endif

namespace
{
std::atomic<int> noLocksAnywhere { 0 };
} // namespace

FileLock::NoLocksAnywhere::NoLocksAnywhere()
{
    ++noLocksAnywhere;
}

FileLock::NoLocksAnywhere::~NoLocksAnywhere()
{
    --noLocksAnywhere;
}

FileLock::FileLock (juce::File lockFile) : file (std::move (lockFile))
{
}

FileLock::~FileLock()
{
    exit();
}

bool FileLock::tryEnter()
{
    if (held)
        return true;

    openFailed = false;

    const auto systemLock = takeSystemLock();

    if (systemLock == SystemLock::heldElsewhere)
        return false;

    if (systemLock == SystemLock::cannotOpen)
    {
        openFailed = true;
        return false;
    }

    const bool withSystemLock = systemLock == SystemLock::taken;

    switch (LockClaim::take (file.getSiblingFile (file.getFileName() + ".claim"), withSystemLock, claim))
    {
        case LockClaim::Taking::taken:
            held = true;
            return true;

        case LockClaim::Taking::busy:
            releaseSystemLock();
            return false;

        case LockClaim::Taking::cannotMake:
            break;
    }

    // No claim can be made here: the system's lock, where it was taken, is all there is.
    if (withSystemLock)
    {
        held = true;
        return true;
    }

    openFailed = true;
    return false;
}

void FileLock::exit()
{
    // The claim goes first: a holder that gets the system's lock next finds none.
    claim.reset();
    releaseSystemLock();
    held = false;
}

bool FileLock::enter (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    int pause = 1;

    for (;;)
    {
        if (tryEnter())
            return true;

        const auto now = juce::Time::getMillisecondCounter();

        if (timeoutMs <= 0 || now >= deadline)
            return false;

        // Holders keep the lock for one read or write of a file: short waits, a little longer
        // each time.
        juce::Thread::sleep (juce::jmin (pause, (int) (deadline - now)));
        pause = juce::jmin (pause * 2, 16);
    }
}

#if JUCE_WINDOWS

FileLock::SystemLock FileLock::takeSystemLock()
{
    if (handle == nullptr)
    {
        file.getParentDirectory().createDirectory();

        // Every kind of sharing: the lock is the byte range below, not the file's opening.
        const auto h = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);

        if (h == INVALID_HANDLE_VALUE)
            return SystemLock::cannotOpen;

        handle = h;
    }

    if (noLocksAnywhere > 0)
        return SystemLock::unavailable;

    // A lock belongs to the handle it was taken through: another handle of this process is
    // refused as another process is.
    OVERLAPPED at {};

    if (LockFileEx ((HANDLE) handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
    {
        systemLocked = true;
        return SystemLock::taken;
    }

    // Only a lock that another handle holds shuts this holder out; any other failure is a file
    // system (a network share) that takes no locks.
    const auto error = GetLastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? SystemLock::heldElsewhere : SystemLock::unavailable;
}

void FileLock::releaseSystemLock()
{
    if (handle == nullptr)
        return;

    if (systemLocked)
    {
        OVERLAPPED at {};
        UnlockFileEx ((HANDLE) handle, 0, 1, 0, &at);
        systemLocked = false;
    }

    CloseHandle ((HANDLE) handle);
    handle = nullptr;
}

#else

FileLock::SystemLock FileLock::takeSystemLock()
{
    if (descriptor < 0)
    {
        file.getParentDirectory().createDirectory();

        // Non-blocking: a FIFO put in the lock file's place must not hold the caller.
        descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);

        if (descriptor < 0)
            return SystemLock::cannotOpen;
    }

    // Unlike a plain fcntl lock of the process, a second opening in this process is refused,
    // and closing another descriptor of the file frees nothing.
    switch (tryLockOpenFile (descriptor, true))
    {
        case OpenFileLock::taken:         systemLocked = true; return SystemLock::taken;
        case OpenFileLock::heldElsewhere: return SystemLock::heldElsewhere;
        case OpenFileLock::unavailable:   break;
    }

    return SystemLock::unavailable;
}

void FileLock::releaseSystemLock()
{
    if (descriptor < 0)
        return;

    // Closing the descriptor releases the lock taken through it.
    ::close (descriptor);
    descriptor = -1;
    systemLocked = false;
}

OpenFileLock tryLockOpenFile (int descriptor, bool exclusive)
{
    if (noLocksAnywhere > 0)
        return OpenFileLock::unavailable;

  #if defined (F_OFD_SETLK)
    struct flock range {};
    range.l_type = exclusive ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;

    if (::fcntl (descriptor, F_OFD_SETLK, &range) == 0)
        return OpenFileLock::taken;

    if (errno == EAGAIN || errno == EACCES)
        return OpenFileLock::heldElsewhere;

    // Only a system without open-file locks goes on to flock: the two do not see each other.
    if (errno != EINVAL)
        return OpenFileLock::unavailable;
  #endif

    if (::flock (descriptor, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0)
        return OpenFileLock::taken;

    return errno == EWOULDBLOCK ? OpenFileLock::heldElsewhere : OpenFileLock::unavailable;
}

#endif
