// Native code: compiled on its own, never in a batch of the unity build (windows.h).
#include "core/settings/LockClaim.h"
#include "core/settings/SettingsFolder.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <system_error>

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
 #include <csignal>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
#if JUCE_WINDOWS
using Native = HANDLE;
const Native noNative = INVALID_HANDLE_VALUE;
#else
using Native = int;
constexpr Native noNative = -1;
#endif

// A claim file as a holder looked at it: whether it was there, what it said, and what changes
// when its holder refreshes it (its identity, size and modification time; not the times that a
// rename changes).
struct Sighting
{
    bool exists = false;
    bool regular = false;
    juce::String text;
    juce::int64 stamp[4] {};

    bool operator== (const Sighting& other) const
    {
        return exists == other.exists && regular == other.regular && text == other.text
            && std::equal (std::begin (stamp), std::end (stamp), std::begin (other.stamp));
    }
};

enum class Creation { created, exists, failed };

// Platform parts, below: creating a claim file that nothing else has the name of, looking at one,
// refreshing one's own, deleting one's own, and deleting one only while it is as it was seen.
Creation createClaimFile (const juce::File& file, const juce::String& text, Native& made);
Sighting lookAt (const juce::File& file);
void refresh (Native own);
void deleteOwn (const juce::File& file, Native own);
bool removeIfStill (const juce::File& file, const Sighting& seen);
juce::String hostOfThisProcess();
juce::int64 thisProcess();
bool processHasGone (juce::int64 process);

//==============================================================================
// What a claim says: who made it, and whether its holder took the system's lock first.
struct ClaimText
{
    juce::String host;
    juce::int64 process = 0;
    bool systemLock = false;

    static constexpr const char* firstLine = "Cantrelle lock claim";

    static juce::String make (bool withSystemLock)
    {
        juce::String text (firstLine);
        text << "\nhost " << hostOfThisProcess()
             << "\nprocess " << juce::String (thisProcess())
             << "\ntoken " << juce::Uuid().toString()
             << "\nsystem lock " << (withSystemLock ? "yes" : "no") << "\n";
        return text;
    }

    // Whatever is missing (a claim whose holder died before it wrote it whole) stays empty.
    static ClaimText read (const juce::String& text)
    {
        ClaimText claim;
        auto lines = juce::StringArray::fromLines (text);

        if (lines[0] != firstLine)
            return claim;

        for (const auto& line : lines)
        {
            if (line.startsWith ("host "))
                claim.host = line.substring (5);
            else if (line.startsWith ("process "))
                claim.process = line.substring (8).getLargeIntValue();
            else if (line == "system lock yes")
                claim.systemLock = true;
        }

        return claim;
    }
};

// Whether a claim has stayed as it was, as this copy of the plug-in's code saw it, for
// staleAfterMs: every holder of the copy counts its looks, so a holder that comes later does not
// wait again for what another already watched.
bool hasStayedAsItWas (const juce::File& file, const Sighting& seen)
{
    struct Watched
    {
        Sighting sighting;
        juce::uint32 since = 0;
    };

    static std::mutex mutex;
    static std::map<juce::String, Watched> watched;

    const auto now = juce::Time::getMillisecondCounter();
    const std::lock_guard<std::mutex> l (mutex);
    const auto [it, isNew] = watched.try_emplace (file.getFullPathName(), Watched { seen, now });

    if (! isNew && ! (it->second.sighting == seen))
        it->second = { seen, now };

    return now - it->second.since >= (juce::uint32) juce::jmax (0, LockClaim::staleAfterMs.load());
}

// A claim whose holder has gone: see LockClaim.
bool isStale (const juce::File& file, const Sighting& seen, bool withSystemLock)
{
    const auto claim = ClaimText::read (seen.text);

    // Its holder took the system's lock first and let its claim go before that lock: the lock
    // that this holder has now says that it has gone.
    if (withSystemLock && claim.systemLock)
        return true;

    if (claim.host.isNotEmpty() && claim.host == hostOfThisProcess() && processHasGone (claim.process))
        return true;

    return hasStayedAsItWas (file, seen);
}

juce::File breakerOf (const juce::File& claimFile)
{
    return claimFile.getSiblingFile (claimFile.getFileNameWithoutExtension() + ".break");
}

// Deletes a claim judged stale, under the breaker's claim: no other holder deletes a claim
// meanwhile, and the claim is deleted only while it is still the one judged stale. False when it
// was not deleted (another holder is breaking it, or it changed).
bool breakStaleClaim (const juce::File& claimFile, const Sighting& seen, bool withSystemLock)
{
    const auto breaker = breakerOf (claimFile);
    Native made = noNative;

    switch (createClaimFile (breaker, ClaimText::make (withSystemLock), made))
    {
        case Creation::created:
        {
            const bool removed = removeIfStill (claimFile, seen);
            deleteOwn (breaker, made);
            return removed;
        }

        case Creation::exists:
        {
            // A breaker holds it for a moment only: one that stays is a breaker that died.
            const auto breakerSeen = lookAt (breaker);

            if (breakerSeen.exists && breakerSeen.regular && isStale (breaker, breakerSeen, withSystemLock))
                removeIfStill (breaker, breakerSeen);

            return false;
        }

        case Creation::failed:
            break;
    }

    return false;
}
} // namespace

LockClaim::Taking LockClaim::take (const juce::File& claimFile, bool withSystemLock, std::unique_ptr<LockClaim>& claim)
{
    const auto text = ClaimText::make (withSystemLock);

    // A claim let go or deleted as stale meanwhile is followed by another try at once.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        Native made = noNative;

        switch (createClaimFile (claimFile, text, made))
        {
            case Creation::created: claim.reset (new LockClaim (claimFile, made)); return Taking::taken;
            case Creation::failed:  return Taking::cannotMake;
            case Creation::exists:  break;
        }

        const auto seen = lookAt (claimFile);

        if (! seen.exists)
            continue;

        // Something else in the claim's place (a folder) is no holder's claim.
        if (! seen.regular)
            return Taking::cannotMake;

        if (! isStale (claimFile, seen, withSystemLock) || ! breakStaleClaim (claimFile, seen, withSystemLock))
            return Taking::busy;
    }

    return Taking::busy;
}

LockClaim::LockClaim (const juce::File& f, Native n) : file (f), own (n)
{
    try
    {
        beat = std::thread ([this] { refreshUntilLetGo(); });
    }
    catch (const std::system_error&)
    {
        // Without a thread, the claim stands unrefreshed: only a hold longer than staleAfterMs
        // could be taken by another holder.
    }
}

LockClaim::~LockClaim()
{
    {
        const std::lock_guard<std::mutex> l (mutex);
        lettingGo = true;
    }

    wake.notify_all();

    if (beat.joinable())
        beat.join();

    deleteOwn (file, own);
}

void LockClaim::refreshUntilLetGo()
{
    std::unique_lock<std::mutex> l (mutex);

    for (;;)
    {
        const auto interval = std::chrono::milliseconds (juce::jmax (1, staleAfterMs.load() / 8));

        if (wake.wait_for (l, interval, [this] { return lettingGo; }))
            return;

        refresh (own);
    }
}

#if JUCE_WINDOWS

namespace
{
constexpr DWORD dispositionDelete = 0x1, dispositionPosixSemantics = 0x2;
constexpr auto fileDispositionInfoEx = (FILE_INFO_BY_HANDLE_CLASS) 21;

// Deletes the file open through the handle (with DELETE access): its name goes at once where the
// file system can (Windows 10 1709 and later), else once every handle to it is closed.
void deleteThrough (HANDLE h)
{
    DWORD flags = dispositionDelete | dispositionPosixSemantics;

    if (! SetFileInformationByHandle (h, fileDispositionInfoEx, &flags, sizeof (flags)))
    {
        FILE_DISPOSITION_INFO disposition { TRUE };
        SetFileInformationByHandle (h, FileDispositionInfo, &disposition, sizeof (disposition));
    }
}

Sighting lookThrough (HANDLE h)
{
    Sighting seen;
    seen.exists = true;
    BY_HANDLE_FILE_INFORMATION info {};

    if (GetFileType (h) != FILE_TYPE_DISK || ! GetFileInformationByHandle (h, &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return seen;

    seen.regular = true;
    seen.stamp[0] = (juce::int64) info.dwVolumeSerialNumber;
    seen.stamp[1] = (juce::int64) (((juce::uint64) info.nFileIndexHigh << 32) | info.nFileIndexLow);
    seen.stamp[2] = (juce::int64) (((juce::uint64) info.nFileSizeHigh << 32) | info.nFileSizeLow);
    seen.stamp[3] = (juce::int64) (((juce::uint64) info.ftLastWriteTime.dwHighDateTime << 32) | info.ftLastWriteTime.dwLowDateTime);

    char bytes[1024];
    DWORD got = 0;

    if (ReadFile (h, bytes, sizeof (bytes), &got, nullptr))
        seen.text = juce::String::fromUTF8 (bytes, (int) got);

    return seen;
}

HANDLE openToLook (const juce::File& file, DWORD access)
{
    return CreateFileW (file.getFullPathName().toWideCharPointer(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

Creation createClaimFile (const juce::File& file, const juce::String& text, Native& made)
{
    // Others may read it, and delete it once it is stale; nobody else writes it.
    const auto h = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (h == INVALID_HANDLE_VALUE)
    {
        const auto error = GetLastError();

        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            return Creation::exists;

        // A claim being deleted keeps its name until the last handle to it is closed.
        if (error == ERROR_ACCESS_DENIED)
        {
            const auto attributes = GetFileAttributesW (file.getFullPathName().toWideCharPointer());

            if (attributes != INVALID_FILE_ATTRIBUTES || GetLastError() == ERROR_ACCESS_DENIED)
                return Creation::exists;
        }

        return Creation::failed;
    }

    DWORD written = 0;
    WriteFile (h, text.toRawUTF8(), (DWORD) text.getNumBytesAsUTF8(), &written, nullptr);
    made = h;
    return Creation::created;
}

Sighting lookAt (const juce::File& file)
{
    const auto h = openToLook (file, GENERIC_READ);

    if (h == INVALID_HANDLE_VALUE)
    {
        const auto error = GetLastError();
        Sighting seen;
        seen.exists = ! (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_ACCESS_DENIED);
        return seen;
    }

    const auto seen = lookThrough (h);
    CloseHandle (h);
    return seen;
}

void refresh (Native own)
{
    FILETIME now {};
    GetSystemTimeAsFileTime (&now);
    SetFileTime (own, nullptr, nullptr, &now);
}

void deleteOwn (const juce::File&, Native own)
{
    // Through the handle: whatever name the claim has, and never another file.
    deleteThrough (own);
    CloseHandle (own);
}

bool removeIfStill (const juce::File& file, const Sighting& seen)
{
    // Looked at and deleted through one handle: what is deleted is what was compared.
    const auto h = openToLook (file, GENERIC_READ | DELETE);

    if (h == INVALID_HANDLE_VALUE)
        return false;

    const bool same = lookThrough (h) == seen;

    if (same)
        deleteThrough (h);

    CloseHandle (h);
    return same;
}

juce::String hostOfThisProcess()
{
    // Process numbers are the machine's: the computer's name, and what tells two computers of one
    // name apart.
    static const juce::String host = "windows " + juce::SystemStats::getComputerName() + " " + juce::SystemStats::getUniqueDeviceID();
    return host;
}

juce::int64 thisProcess()
{
    return (juce::int64) GetCurrentProcessId();
}

bool processHasGone (juce::int64 process)
{
    if (process <= 0 || process > 0xffffffffll)
        return false;

    const auto h = OpenProcess (PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD) process);

    if (h == nullptr)
        return GetLastError() == ERROR_INVALID_PARAMETER;

    DWORD code = 0;
    const bool ended = GetExitCodeProcess (h, &code) && code != STILL_ACTIVE;
    CloseHandle (h);
    return ended;
}
} // namespace

#else

namespace
{
bool sameFile (const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Creation createClaimFile (const juce::File& file, const juce::String& text, Native& made)
{
    // O_EXCL: made by this call alone, also on a network file system (NFS 3 and later).
    const int d = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

    if (d < 0)
        return errno == EEXIST ? Creation::exists : Creation::failed;

    // A claim that could not be written whole names nobody: it is judged by its time alone.
    const auto size = text.getNumBytesAsUTF8();
    [[maybe_unused]] const auto written = ::write (d, text.toRawUTF8(), size);

    made = d;
    return Creation::created;
}

Sighting lookAt (const juce::File& file)
{
    Sighting seen;

    // Opened, not only looked up: a network file system then tells its latest times.
    const int d = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);

    if (d < 0)
    {
        seen.exists = errno != ENOENT;
        return seen;
    }

    seen.exists = true;
    struct stat opened {};

    if (::fstat (d, &opened) == 0 && S_ISREG (opened.st_mode))
    {
        seen.regular = true;
        seen.stamp[0] = (juce::int64) opened.st_dev;
        seen.stamp[1] = (juce::int64) opened.st_ino;
        seen.stamp[2] = (juce::int64) opened.st_size;
        seen.stamp[3] = (juce::int64) opened.st_mtim.tv_sec * 1000000000 + opened.st_mtim.tv_nsec;

        char bytes[1024];
        const auto got = ::read (d, bytes, sizeof (bytes));

        if (got > 0)
            seen.text = juce::String::fromUTF8 (bytes, (int) got);
    }

    ::close (d);
    return seen;
}

void refresh (Native own)
{
    ::futimens (own, nullptr);
}

void deleteOwn (const juce::File& file, Native own)
{
    // Only while the name still names this claim: one that another holder took as stale and
    // replaced is that holder's now.
    const auto* path = file.getFullPathName().toRawUTF8();
    struct stat mine {}, named {};

    if (::fstat (own, &mine) == 0 && ::lstat (path, &named) == 0 && sameFile (mine, named))
        ::unlink (path);

    ::close (own);
}

bool removeIfStill (const juce::File& file, const Sighting& seen)
{
    // Another holder's claim, made since the stale one went, is left as it is.
    if (! (lookAt (file) == seen))
        return false;

    // Moved to a name of its own, then compared again: what is deleted is what was compared,
    // whatever took the claim's name in the moment between.
    const auto moved = file.getSiblingFile (file.getFileName() + "." + juce::Uuid().toString() + ".stale");

    if (renameWithoutReplacing (file, moved) != RenameWithoutReplacing::renamed)
        return false;

    const auto* movedPath = moved.getFullPathName().toRawUTF8();

    if (lookAt (moved) == seen)
    {
        ::unlink (movedPath);
        return true;
    }

    // A holder's new claim goes back. Where yet another has taken the name in that moment too,
    // two holders hold the lock: a race of three holders over one stale claim, left at that.
    if (renameWithoutReplacing (moved, file) != RenameWithoutReplacing::renamed)
        ::unlink (movedPath);

    return false;
}

#if JUCE_LINUX
juce::String readSmallFile (const char* path)
{
    const int d = ::open (path, O_RDONLY | O_CLOEXEC);

    if (d < 0)
        return {};

    char bytes[256];
    const auto got = ::read (d, bytes, sizeof (bytes));
    ::close (d);
    return got > 0 ? juce::String::fromUTF8 (bytes, (int) got).trim() : juce::String();
}
#endif

juce::String hostOfThisProcess()
{
    // Process numbers are those of one boot of one computer, seen from one process namespace (a
    // container has its own): where either cannot be told, no claim is judged by its process.
    static const juce::String host = []
    {
       #if JUCE_LINUX
        const auto boot = readSmallFile ("/proc/sys/kernel/random/boot_id");
        char space[256] {};
        const auto length = ::readlink ("/proc/self/ns/pid", space, sizeof (space) - 1);

        if (boot.isNotEmpty() && length > 0)
            return "linux " + boot + " " + juce::String::fromUTF8 (space, (int) length);
       #endif

        return juce::String();
    }();

    return host;
}

juce::int64 thisProcess()
{
    return (juce::int64) ::getpid();
}

bool processHasGone (juce::int64 process)
{
    return process > 0 && process <= 0x7fffffff && ::kill ((pid_t) process, 0) != 0 && errno == ESRCH;
}
} // namespace

#endif
