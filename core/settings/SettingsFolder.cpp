// Native code: compiled on its own, never in a batch of the unity build (windows.h).
#include "core/settings/SettingsFolder.h"

#include "core/settings/FileLock.h"
#include "core/settings/Utf8Text.h"

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <system_error>

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
 #include <cstdio>
 #include <ctime>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

juce::String getSettingsFolderName()
{
    return "ZadoDattings";
}

juce::File getSettingsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile (getSettingsFolderName());
}

juce::String getBankFileExtension()
{
    return ".fxb";
}

juce::String getPresetFileExtension()
{
    return ".fxp";
}

namespace
{
using Path = std::filesystem::path;

// A text as a path, or as part of one.
Path textPath (const juce::String& text)
{
   #if JUCE_WINDOWS
    return Path (std::wstring (text.toWideCharPointer()));
   #else
    return Path (std::string (text.toRawUTF8()));
   #endif
}

// A File's path as the system takes it, and back. On POSIX both keep the path's bytes as they
// are. A path that a link leads to may hold a name in another encoding than UTF-8 (a folder that
// a system set to Latin-1 named): a juce::String keeps such bytes as long as nothing takes the
// text apart, but juce::File's own operations on the path (getParentDirectory, getChildFile,
// getFileName) count them as characters differently from one operation to the next, and cut the
// path in the wrong places. So what links lead to is taken apart and joined here as a Path only.
Path toPath (const juce::File& f)
{
    return textPath (f.getFullPathName());
}

juce::File toFile (const Path& p)
{
    if (p.empty())
        return {};

   #if JUCE_WINDOWS
    return juce::File (juce::String (p.c_str()));
   #else
    return juce::File (juce::String::fromUTF8 (p.c_str(), (int) p.native().size()));
   #endif
}

FileKind kindAt (const Path& p)
{
    if (p.empty())
        return FileKind::missing;

    std::error_code ec;
    const auto type = std::filesystem::status (p, ec).type();

    if (type == std::filesystem::file_type::not_found)
        return FileKind::missing;

    return ! ec && type == std::filesystem::file_type::regular ? FileKind::regular : FileKind::other;
}

// The path that `p` names once every link is followed: `p` itself when it is no link. The target
// need not exist. Empty when the links cannot be followed (a loop, a link that cannot be read).
Path followLinks (Path p)
{
    // As many links as the system itself follows before it gives up on a loop.
    for (int depth = 0; depth < 40; ++depth)
    {
        std::error_code ec;

        if (! std::filesystem::is_symlink (std::filesystem::symlink_status (p, ec)))
            return p;

        const auto target = std::filesystem::read_symlink (p, ec);

        if (ec)
            return {};

        p = target.is_absolute() ? target : p.parent_path() / target;
    }

    return {};
}

// A name of the file system as text to show: see getShownFileName.
juce::String shownText (const Path& name)
{
   #if JUCE_WINDOWS
    return juce::String (name.c_str());
   #else
    const auto& bytes = name.native();
    return Utf8Text::decode (bytes.data(), bytes.size(), Utf8Text::Otherwise::latin1);
   #endif
}
} // namespace

FileKind getFileKind (const juce::File& file)
{
    return file == juce::File() ? FileKind::missing : kindAt (toPath (file));
}

juce::String getShownFileName (const juce::File& file)
{
    return shownText (toPath (file).filename());
}

juce::File getParentFolder (const juce::File& file)
{
    return toFile (toPath (file).parent_path());
}

juce::File followLinks (const juce::File& file)
{
    return toFile (followLinks (toPath (file)));
}

namespace
{
// Reads from the current position to the end into bytes, which hold `size` bytes already
// reserved for the file's known length. False when a read fails; tooLarge once the bytes would
// pass the limit.
template <typename ReadSome>
bool readToEnd (ReadSome&& readSome, juce::MemoryBlock& bytes, juce::int64 size, juce::int64 limit, bool& tooLarge)
{
    // One byte more than the file's length: the end then shows as a read that gives nothing,
    // without a second buffer.
    size_t capacity = (size_t) size + 1;
    size_t have = 0;
    bytes.setSize (capacity);

    for (;;)
    {
        if (have == capacity)
        {
            // The file has grown since it was opened, or tells no size (some in /proc).
            capacity = (size_t) juce::jmin ((juce::int64) juce::jmax (capacity * 2, (size_t) 65536), limit + 1);
            bytes.setSize (capacity);
        }

        const auto n = readSome (static_cast<char*> (bytes.getData()) + have, capacity - have);

        if (n < 0)
            return false;

        if (n == 0)
            break;

        have += (size_t) n;

        if ((juce::int64) have > limit)
        {
            tooLarge = true;
            return false;
        }
    }

    bytes.setSize (have);
    return true;
}
} // namespace

WholeFileRead readWholeRegularFile (const juce::File& file, juce::MemoryBlock& bytes, juce::int64 limit)
{
    bytes.reset();

    // What the path names now: a FIFO, folder or device there is never opened (a device may do
    // something when it is opened).
    switch (getFileKind (file))
    {
        case FileKind::missing: return WholeFileRead::missing;
        case FileKind::other:   return WholeFileRead::failed;
        case FileKind::regular: break;
    }

    // From here on only what was opened counts: another instance may rename a new file over the
    // path at any moment, while the one opened stays as it was.
    bool tooLarge = false;
    bool whole = false;

  #if JUCE_WINDOWS
    // Every kind of sharing: a reader never makes another instance's writing or replacing fail.
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
    {
        const auto error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? WholeFileRead::missing : WholeFileRead::failed;
    }

    LARGE_INTEGER size {};

    if (GetFileType (handle) == FILE_TYPE_DISK && GetFileSizeEx (handle, &size))
    {
        if (size.QuadPart > limit)
        {
            CloseHandle (handle);
            return WholeFileRead::tooLarge;
        }

        const auto readSome = [handle] (char* into, size_t wanted) -> juce::int64
        {
            DWORD got = 0;

            if (! ReadFile (handle, into, (DWORD) juce::jmin (wanted, (size_t) (1 << 30)), &got, nullptr))
                return -1;

            return (juce::int64) got;
        };

        whole = readToEnd (readSome, bytes, size.QuadPart, limit, tooLarge)
             && (juce::int64) bytes.getSize() >= size.QuadPart;
    }

    CloseHandle (handle);
  #else
    // Non-blocking: a FIFO put in the file's place since it was looked at does not hold the
    // opening (nor the reading, which only a regular file gets to).
    const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (descriptor < 0)
        return errno == ENOENT || errno == ENOTDIR ? WholeFileRead::missing : WholeFileRead::failed;

    struct stat opened {};

    if (::fstat (descriptor, &opened) == 0 && S_ISREG (opened.st_mode))
    {
        if (opened.st_size > limit)
        {
            ::close (descriptor);
            return WholeFileRead::tooLarge;
        }

        const auto readSome = [descriptor] (char* into, size_t wanted) -> juce::int64
        {
            for (;;)
            {
                const auto n = ::read (descriptor, into, wanted);

                if (n >= 0 || errno != EINTR)
                    return (juce::int64) n;
            }
        };

        // Fewer bytes than the opened file held: it was cut meanwhile (nothing of the plug-in
        // writes a file in place).
        whole = readToEnd (readSome, bytes, opened.st_size, limit, tooLarge)
             && (juce::int64) bytes.getSize() >= (juce::int64) opened.st_size;
    }

    ::close (descriptor);
  #endif

    if (whole)
        return WholeFileRead::read;

    bytes.reset();
    return tooLarge ? WholeFileRead::tooLarge : WholeFileRead::failed;
}

namespace
{
// By the paths' bytes: a name that a link leads to may be no UTF-8.
RenameWithoutReplacing renameWithoutReplacing (const Path& from, const Path& to)
{
  #if JUCE_WINDOWS
    // Without MOVEFILE_REPLACE_EXISTING nothing is replaced; without MOVEFILE_COPY_ALLOWED nothing
    // is copied.
    if (MoveFileExW (from.c_str(), to.c_str(), 0))
        return RenameWithoutReplacing::renamed;

    const auto error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? RenameWithoutReplacing::nameTaken : RenameWithoutReplacing::failed;
  #else
    const auto* source = from.c_str();
    const auto* destination = to.c_str();

    if (::renameat2 (AT_FDCWD, source, AT_FDCWD, destination, RENAME_NOREPLACE) == 0)
        return RenameWithoutReplacing::renamed;

    if (errno == EEXIST)
        return RenameWithoutReplacing::nameTaken;

    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return RenameWithoutReplacing::failed;

    // The new name is taken by something of this call's own, made only where nothing has the
    // name, and the rename replaces that alone (a folder only an empty folder).
    struct stat moved {};

    if (::lstat (source, &moved) != 0)
        return RenameWithoutReplacing::failed;

    const bool folder = S_ISDIR (moved.st_mode);
    const int placeholder = folder ? ::mkdir (destination, 0700) : ::open (destination, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);

    if (placeholder < 0)
        return errno == EEXIST ? RenameWithoutReplacing::nameTaken : RenameWithoutReplacing::failed;

    if (! folder)
        ::close (placeholder);

    if (::rename (source, destination) == 0)
        return RenameWithoutReplacing::renamed;

    if (folder)
        ::rmdir (destination);
    else
        ::unlink (destination);

    return RenameWithoutReplacing::failed;
  #endif
}
} // namespace

namespace
{
enum class Taking { taken, nameInUse, failed };

// Offers `take` the names "<name> <label><extension>", "<name> <label> (2)<extension>" and so on
// beside `file`, in turn, until it takes one or fails. The extension is what follows the name's
// last ".", as juce::File has it. Returns the name taken, or an empty Path.
Path takeNameBeside (const Path& file, const juce::String& label, const std::function<Taking (const Path&)>& take)
{
    const auto name = file.filename().native();
    const auto dot = name.rfind (Path::value_type ('.'));
    const Path stem (dot == name.npos ? name : name.substr (0, dot));
    const Path extension (dot == name.npos ? Path::string_type() : name.substr (dot));

    for (int n = 1; n < 1000; ++n)
    {
        auto candidate = file.parent_path() / stem;
        candidate += textPath (" " + label + (n == 1 ? juce::String() : " (" + juce::String (n) + ")"));
        candidate += extension;

        switch (take (candidate))
        {
            case Taking::taken:     return candidate;
            case Taking::failed:    return {};
            case Taking::nameInUse: break;
        }
    }

    return {};
}

// Renames `file` to the first free name of takeNameBeside.
Path renameAside (const Path& file, const juce::String& label)
{
    return takeNameBeside (file, label, [&file] (const Path& aside)
    {
        switch (renameWithoutReplacing (file, aside))
        {
            case RenameWithoutReplacing::renamed:   return Taking::taken;
            case RenameWithoutReplacing::nameTaken: return Taking::nameInUse;
            case RenameWithoutReplacing::failed:    break;
        }

        return Taking::failed;
    });
}
} // namespace

RenameWithoutReplacing renameWithoutReplacing (const juce::File& from, const juce::File& to)
{
    return renameWithoutReplacing (toPath (from), toPath (to));
}

juce::File setFileAside (const juce::File& file, const juce::String& label)
{
    const auto named = toPath (file);

    // A file kept elsewhere through a link (a synced folder) is set aside where it lies, and the
    // link stays: the next write goes through it to a new file there.
    const auto target = followLinks (named);

    if (! target.empty() && target != named && kindAt (target) == FileKind::regular)
    {
        const auto aside = renameAside (target, label);

        if (! aside.empty())
            return toFile (aside);

        // A target that cannot be moved in its own folder (one that refuses renames, a file of
        // /proc) is left as it is; the link goes out of the way in its stead.
    }

    // A link to anything but a file (a folder, a FIFO, a device), or one that cannot be followed,
    // is moved itself: what it leads to is never touched.
    return toFile (renameAside (named, label));
}

//==============================================================================
namespace
{
constexpr const char* temporarySuffix = ".cantrelle-temp";
constexpr int temporaryHexDigits = 16;

// ".<name>.<16 hex digits>.cantrelle-temp": the name is cut so that the whole stays well within
// every system's limit. It is the target's name as text (see shownText), so that a sweep reads it
// back as the same characters whatever encoding the target's name is in.
Path makeTemporaryName (const Path& target)
{
    juce::Random random;
    const auto hex = juce::String::toHexString (random.nextInt64()).paddedLeft ('0', temporaryHexDigits);
    return textPath ("." + shownText (target.filename()).substring (0, 40) + "." + hex + temporarySuffix);
}

bool isTemporaryName (const juce::String& name)
{
    if (! name.startsWithChar ('.') || ! name.endsWith (temporarySuffix))
        return false;

    const auto body = name.dropLastCharacters ((int) std::strlen (temporarySuffix));
    const int dot = body.length() - temporaryHexDigits - 1;

    return dot > 1 && body[dot] == '.' && body.substring (dot + 1).containsOnly ("0123456789abcdef");
}
} // namespace

FileReplacement::FileReplacement (const juce::File& named)
{
    if (named == juce::File())
        return;

    // A file kept elsewhere (a synced folder) through a link is written there, and the link stays.
    target = followLinks (toPath (named));

    // Nothing but a file is ever replaced: not a folder, and not a FIFO or a device that a link
    // leads to.
    if (target.empty() || kindAt (target) == FileKind::other)
        return;

    const auto folder = target.parent_path();
    std::error_code ec;
    std::filesystem::create_directories (folder, ec);

    if (ec)
        return;

  #if ! JUCE_WINDOWS
    struct stat replaced {};

    if (::stat (target.c_str(), &replaced) == 0 && S_ISREG (replaced.st_mode))
        keptMode = (int) (replaced.st_mode & 07777);
  #endif

    // A name can be taken by another writer, or by a sweep that found it before this writer
    // locked it: another name then.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const auto candidate = folder / makeTemporaryName (target);
        const auto opening = openTemporary (candidate);

        if (opening == Opening::opened)
            temporary = candidate;

        if (opening != Opening::nameTaken)
            break;
    }
}

FileReplacement::~FileReplacement()
{
    discard();
}

juce::File FileReplacement::getTemporaryFile() const
{
    return toFile (temporary);
}

bool replaceFileAtomically (const juce::File& file, const void* data, size_t size)
{
    if (data == nullptr && size > 0)
        return false;

    FileReplacement replacement (file);
    return replacement.write (data, size) && replacement.commit();
}

bool replaceFileAtomically (const juce::File& file, const juce::MemoryBlock& data)
{
    return replaceFileAtomically (file, data.getData(), data.getSize());
}

#if JUCE_WINDOWS

namespace
{
// FILE_RENAME_INFO's flags (its first member is a DWORD of flags for FileRenameInfoEx, the
// BOOLEAN ReplaceIfExists for FileRenameInfo), and the information class of Windows 10 1709 and
// later that takes them, which older headers do not name.
constexpr DWORD renameReplaceIfExists = 0x1;
constexpr DWORD renamePosixSemantics = 0x2;
constexpr auto fileRenameInfoEx = (FILE_INFO_BY_HANDLE_CLASS) 22;

// Renames the file open through the handle (with DELETE access) over `to`.
bool renameOpenFile (HANDLE handle, const juce::File& to)
{
    const auto path = to.getFullPathName();
    const auto* wide = path.toWideCharPointer();
    const auto nameBytes = std::wcslen (wide) * sizeof (WCHAR);
    const auto infoBytes = offsetof (FILE_RENAME_INFO, FileName) + nameBytes + sizeof (WCHAR);

    juce::HeapBlock<char> buffer (infoBytes, true);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*> (buffer.get());
    info->RootDirectory = nullptr;
    info->FileNameLength = (DWORD) nameBytes;
    std::memcpy (info->FileName, wide, nameBytes);

    // POSIX semantics replace a file that readers hold open (they keep reading what they opened);
    // a file system without them takes the plain rename.
    for (const auto flags : { renameReplaceIfExists | renamePosixSemantics, renameReplaceIfExists })
    {
        std::memcpy (buffer.get(), &flags, sizeof (flags));

        if (SetFileInformationByHandle (handle, flags == renameReplaceIfExists ? FileRenameInfo : fileRenameInfoEx,
                                        info, (DWORD) infoBytes))
            return true;
    }

    return false;
}

// Deletes the file open through the handle (with DELETE access) once the handle is closed.
bool deleteOnClose (HANDLE handle)
{
    FILE_DISPOSITION_INFO disposition { TRUE };
    return SetFileInformationByHandle (handle, FileDispositionInfo, &disposition, sizeof (disposition));
}

// A temporary file that no writer holds: a writer's handle does not share deleting, so the
// opening below (which asks to delete) is refused while one is open. A link or folder of that
// name is not the plug-in's, and stays.
void deleteIfLeftover (const juce::File& file)
{
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), DELETE | FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return;

    BY_HANDLE_FILE_INFORMATION opened {};

    if (GetFileType (handle) == FILE_TYPE_DISK && GetFileInformationByHandle (handle, &opened)
        && (opened.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0)
        deleteOnClose (handle);

    CloseHandle (handle);
}
} // namespace

FileReplacement::Opening FileReplacement::openTemporary (const std::filesystem::path& candidate)
{
    // Created with the handle, which does not share deleting: no sweep can delete the file
    // from its creation to its renaming, which goes through this same handle.
    const auto h = CreateFileW (candidate.c_str(), GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (h == INVALID_HANDLE_VALUE)
    {
        const auto error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Opening::nameTaken : Opening::failed;
    }

    if (createdSeam)
        createdSeam (toFile (candidate));

    handle = h;
    return Opening::opened;
}

bool FileReplacement::write (const void* data, size_t size)
{
    if (! isOpen())
        return false;

    const auto* bytes = static_cast<const char*> (data);

    while (size > 0)
    {
        DWORD written = 0;

        if (! WriteFile ((HANDLE) handle, bytes, (DWORD) juce::jmin (size, (size_t) (1 << 30)), &written, nullptr) || written == 0)
        {
            discard();
            return false;
        }

        bytes += written;
        size -= written;
    }

    return true;
}

bool FileReplacement::commit()
{
    if (! isOpen())
        return false;

    if (! renameOpenFile ((HANDLE) handle, toFile (target)))
    {
        discard();
        return false;
    }

    CloseHandle ((HANDLE) handle);
    handle = nullptr;
    temporary.clear();
    return true;
}

void FileReplacement::discard()
{
    if (handle != nullptr)
    {
        deleteOnClose ((HANDLE) handle);
        CloseHandle ((HANDLE) handle);
        handle = nullptr;
    }

    temporary.clear();
}

#else

namespace
{
bool sameFile (const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A temporary file that no writer holds: a writer holds an exclusive lock on its temporary file
// from just after creating it until it is renamed. What this sweep locks and the name still
// names is a leftover; a writer that created it and had not locked it yet finds it gone and
// takes another name. Where the file system takes no locks, a file that nothing has written for
// temporaryFileLeftOverSeconds is a leftover (a writer whose file the sweep deletes all the same,
// on a clock far behind, finds it gone when it renames it, and its write fails). A link, folder
// or FIFO of that name is not the plug-in's, and stays.
void deleteIfLeftover (const juce::File& file)
{
    const auto* path = file.getFullPathName().toRawUTF8();
    const int descriptor = ::open (path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);

    if (descriptor < 0)
        return;

    struct stat opened {}, named {};

    if (::fstat (descriptor, &opened) == 0 && S_ISREG (opened.st_mode))
    {
        const auto lock = tryLockOpenFile (descriptor, false);
        const bool leftOver = lock == OpenFileLock::taken
                           || (lock == OpenFileLock::unavailable
                               && (juce::int64) ::time (nullptr) - (juce::int64) opened.st_mtim.tv_sec >= temporaryFileLeftOverSeconds);

        if (leftOver && ::lstat (path, &named) == 0 && sameFile (opened, named))
            ::unlink (path);
    }

    ::close (descriptor);
}
} // namespace

FileReplacement::Opening FileReplacement::openTemporary (const std::filesystem::path& candidate)
{
    const auto* path = candidate.c_str();

    // Private until it takes the replaced file's permissions; a new file's come from the umask.
    const int d = ::open (path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, keptMode >= 0 ? 0600 : 0666);

    if (d < 0)
        return errno == EEXIST ? Opening::nameTaken : Opening::failed;

    if (createdSeam)
        createdSeam (toFile (candidate));

    // Locked from here to the rename. Where another holder has it, a sweep found the file first
    // and deletes it; where the name no longer names it, a sweep has deleted it. Where the file
    // system takes no locks, a sweep deletes only a file that has not been written for long.
    struct stat opened {}, named {};
    const auto lock = tryLockOpenFile (d, true);

    if (lock == OpenFileLock::heldElsewhere || ::fstat (d, &opened) != 0 || ::lstat (path, &named) != 0
        || ! sameFile (opened, named))
    {
        ::close (d);
        return Opening::nameTaken;
    }

    descriptor = d;
    return Opening::opened;
}

bool FileReplacement::write (const void* data, size_t size)
{
    if (! isOpen())
        return false;

    const auto* bytes = static_cast<const char*> (data);

    while (size > 0)
    {
        const auto n = ::write (descriptor, bytes, size);

        if (n < 0 && errno == EINTR)
            continue;

        if (n <= 0)
        {
            discard();
            return false;
        }

        bytes += n;
        size -= (size_t) n;
    }

    return true;
}

bool FileReplacement::commit()
{
    if (! isOpen())
        return false;

    // Where the file system has no permissions to set, the file stays private to its owner.
    if (keptMode >= 0)
        ::fchmod (descriptor, (mode_t) keptMode);

    if (::rename (temporary.c_str(), target.c_str()) != 0)
    {
        discard();
        return false;
    }

    // The lock goes with the descriptor, after the rename: a sweep that opened the file before
    // then finds its name gone.
    ::close (descriptor);
    descriptor = -1;
    temporary.clear();
    return true;
}

void FileReplacement::discard()
{
    if (descriptor >= 0)
    {
        // Still locked: the name is this writer's own.
        ::unlink (temporary.c_str());
        ::close (descriptor);
        descriptor = -1;
    }

    temporary.clear();
}

#endif

void removeLeftoverTemporaryFiles (const juce::File& folder)
{
    for (const auto& candidate : folder.findChildFiles (juce::File::findFilesAndDirectories, false, juce::String ("*") + temporarySuffix))
        if (isTemporaryName (candidate.getFileName()))
            deleteIfLeftover (candidate);
}

//==============================================================================
namespace
{
// Creates the file, failing when anything has its name, and writes the bytes into it; a file that
// was made but not written whole is deleted.
Taking writeNewFile (const Path& file, const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    auto left = bytes.getSize();

  #if JUCE_WINDOWS
    const auto h = CreateFileW (file.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (h == INVALID_HANDLE_VALUE)
    {
        const auto error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Taking::nameInUse : Taking::failed;
    }

    bool whole = true;

    while (left > 0 && whole)
    {
        DWORD written = 0;
        whole = WriteFile (h, data, (DWORD) juce::jmin (left, (size_t) (1 << 30)), &written, nullptr) && written > 0;
        data += written;
        left -= written;
    }

    if (! whole)
    {
        FILE_DISPOSITION_INFO disposition { TRUE };
        SetFileInformationByHandle (h, FileDispositionInfo, &disposition, sizeof (disposition));
    }

    whole = CloseHandle (h) && whole;
  #else
    // O_EXCL: a link of that name is not followed, even one that leads nowhere.
    const auto* path = file.c_str();
    const int d = ::open (path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

    if (d < 0)
        return errno == EEXIST ? Taking::nameInUse : Taking::failed;

    bool whole = true;

    while (left > 0 && whole)
    {
        const auto n = ::write (d, data, left);

        if (n < 0 && errno == EINTR)
            continue;

        whole = n > 0;

        if (whole)
        {
            data += n;
            left -= (size_t) n;
        }
    }

    whole = ::close (d) == 0 && whole;

    if (! whole)
        ::unlink (path);
  #endif

    return whole ? Taking::taken : Taking::failed;
}
} // namespace

juce::File writeNewFileBeside (const juce::File& file, const juce::String& label, const juce::MemoryBlock& bytes)
{
    if (! file.getParentDirectory().createDirectory().wasOk())
        return {};

    return toFile (takeNameBeside (toPath (file), label, [&bytes] (const Path& candidate) { return writeNewFile (candidate, bytes); }));
}
