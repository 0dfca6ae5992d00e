// Native code: compiled on its own, never in a batch of the unity build (windows.h).
#include "core/settings/FileLock.h"

#include <atomic>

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

#if JUCE_WINDOWS

bool FileLock::tryEnter()
{
    if (held)
        return true;

    noLocks = false;

    if (handle == nullptr)
    {
        file.getParentDirectory().createDirectory();

        // Every kind of sharing: the lock is the byte range below, not the file's opening.
        const auto h = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        openFailed = h == INVALID_HANDLE_VALUE;

        if (h == INVALID_HANDLE_VALUE)
            return false;

        handle = h;
    }

    // A lock belongs to the handle it was taken through: another handle of this process is
    // refused as another process is.
    OVERLAPPED at {};

    if (noLocksAnywhere > 0)
    {
        noLocks = true;
        return false;
    }

    if (LockFileEx ((HANDLE) handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
    {
        held = true;
        return true;
    }

    // Only a lock that another handle holds is waited for; any other failure is a file system
    // (a network share) that takes no locks.
    const auto error = GetLastError();
    noLocks = error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING;
    return false;
}

void FileLock::exit()
{
    if (handle == nullptr)
        return;

    if (held)
    {
        OVERLAPPED at {};
        UnlockFileEx ((HANDLE) handle, 0, 1, 0, &at);
        held = false;
    }

    CloseHandle ((HANDLE) handle);
    handle = nullptr;
}

#else

bool FileLock::tryEnter()
{
    if (held)
        return true;

    noLocks = false;

    if (descriptor < 0)
    {
        file.getParentDirectory().createDirectory();

        // Non-blocking: a FIFO put in the lock file's place must not hold the caller.
        descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
        openFailed = descriptor < 0;

        if (descriptor < 0)
            return false;
    }

    // Unlike a plain fcntl lock of the process, a second opening in this process is refused,
    // and closing another descriptor of the file frees nothing.
    const auto outcome = noLocksAnywhere > 0 ? OpenFileLock::unavailable : tryLockOpenFile (descriptor, true);
    held = outcome == OpenFileLock::taken;
    noLocks = outcome == OpenFileLock::unavailable;
    return held;
}

void FileLock::exit()
{
    if (descriptor < 0)
        return;

    // Closing the descriptor releases the lock taken through it.
    ::close (descriptor);
    descriptor = -1;
    held = false;
}

OpenFileLock tryLockOpenFile (int descriptor, bool exclusive)
{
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

bool FileLock::enter (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    int pause = 1;

    for (;;)
    {
        if (tryEnter())
            return true;

        if (noLocks)
            return false;

        const auto now = juce::Time::getMillisecondCounter();

        if (timeoutMs <= 0 || now >= deadline)
            return false;

        // Holders keep the lock for one read or write of a file: short waits, a little longer
        // each time.
        juce::Thread::sleep (juce::jmin (pause, (int) (deadline - now)));
        pause = juce::jmin (pause * 2, 16);
    }
}
