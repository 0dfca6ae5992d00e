// Native code: compiled on its own, never in a batch of the unity build (windows.h).
#include "core/settings/FileLock.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/file.h>
 #include <unistd.h>
#endif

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

    if (handle == nullptr)
    {
        file.getParentDirectory().createDirectory();

        // Every kind of sharing: the lock is the byte range below, not the file's opening.
        const auto h = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);

        if (h == INVALID_HANDLE_VALUE)
            return false;

        handle = h;
    }

    // A lock belongs to the handle it was taken through: another handle of this process is
    // refused as another process is.
    OVERLAPPED at {};

    if (LockFileEx ((HANDLE) handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        held = true;

    return held;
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

    if (descriptor < 0)
    {
        file.getParentDirectory().createDirectory();

        // Non-blocking: a FIFO put in the lock file's place must not hold the caller.
        descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);

        if (descriptor < 0)
            return false;
    }

  #if defined (F_OFD_SETLK)
    // An open-file lock belongs to this opening of the file, not to the process: unlike a plain
    // fcntl lock, a second opening in this process is refused, and closing another descriptor
    // of the file frees nothing.
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;

    if (::fcntl (descriptor, F_OFD_SETLK, &range) == 0)
    {
        held = true;
        return true;
    }

    // Taken by another holder; only a system without open-file locks goes on to flock.
    if (errno != EINVAL)
        return false;
  #endif

    // flock also belongs to the opening of the file.
    held = ::flock (descriptor, LOCK_EX | LOCK_NB) == 0;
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

#endif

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
