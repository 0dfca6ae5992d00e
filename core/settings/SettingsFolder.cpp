// Native code: compiled on its own, never in a batch of the unity build (windows.h).
#include "core/settings/SettingsFolder.h"

#include <filesystem>
#include <system_error>

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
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
std::filesystem::path toPath (const juce::File& f)
{
    const auto* utf8 = f.getFullPathName().toRawUTF8();
    return std::filesystem::path (std::u8string (reinterpret_cast<const char8_t*> (utf8)));
}

juce::File toFile (const std::filesystem::path& p)
{
    const auto utf8 = p.u8string();
    return juce::File (juce::String::fromUTF8 (reinterpret_cast<const char*> (utf8.c_str()), (int) utf8.size()));
}

bool existsOrIsLink (const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::symlink_status (p, ec).type() != std::filesystem::file_type::not_found;
}
} // namespace

FileKind getFileKind (const juce::File& file)
{
    if (file == juce::File())
        return FileKind::missing;

    std::error_code ec;
    const auto type = std::filesystem::status (toPath (file), ec).type();

    if (type == std::filesystem::file_type::not_found)
        return FileKind::missing;

    return ! ec && type == std::filesystem::file_type::regular ? FileKind::regular : FileKind::other;
}

juce::File followLinks (const juce::File& file)
{
    auto p = toPath (file);

    // As many links as the system itself follows before it gives up on a loop.
    for (int depth = 0; depth < 40; ++depth)
    {
        std::error_code ec;

        if (! std::filesystem::is_symlink (std::filesystem::symlink_status (p, ec)))
            return toFile (p);

        const auto target = std::filesystem::read_symlink (p, ec);

        if (ec)
            return {};

        p = target.is_absolute() ? target : p.parent_path() / target;
    }

    return {};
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

juce::File setFileAside (const juce::File& file, const juce::String& label)
{
    const auto folder = file.getParentDirectory();
    const auto stem = file.getFileNameWithoutExtension() + " " + label;
    const auto extension = file.getFileExtension();

    for (int n = 1; n < 1000; ++n)
    {
        const auto aside = folder.getChildFile (stem + (n == 1 ? juce::String() : " (" + juce::String (n) + ")") + extension);

        // A link that leads nowhere is taken too: the rename would put the file in its place.
        if (existsOrIsLink (toPath (aside)))
            continue;

        // A rename only, never a copy (a device or a FIFO has no end to copy).
        std::error_code ec;
        std::filesystem::rename (toPath (file), toPath (aside), ec);
        return ec ? juce::File() : aside;
    }

    return {};
}

bool replaceFileAtomically (const juce::File& named, const void* data, size_t size)
{
    if (named == juce::File() || (data == nullptr && size > 0))
        return false;

    // A file kept elsewhere (a synced folder) through a link is written there, and the link stays.
    const auto file = followLinks (named);

    // Nothing but a file is ever replaced: not a folder, and not a FIFO or a device that a link
    // leads to.
    if (file == juce::File() || getFileKind (file) == FileKind::other)
        return false;

    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;

    // The temporary file is deleted by its destructor whenever the rename did not happen.
    juce::TemporaryFile temp (file, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temp.getFile());

        if (out.failedToOpen())
            return false;

        if (size > 0 && ! out.write (data, size))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    if (temp.getFile().getSize() != (juce::int64) size)
        return false;

    // rename replaces the target in one step (MoveFileEx with replace on Windows).
    std::error_code ec;
    std::filesystem::rename (toPath (temp.getFile()), toPath (file), ec);
    return ! ec;
}

bool replaceFileAtomically (const juce::File& file, const juce::MemoryBlock& data)
{
    return replaceFileAtomically (file, data.getData(), data.getSize());
}
