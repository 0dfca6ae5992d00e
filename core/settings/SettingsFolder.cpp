#include "core/settings/SettingsFolder.h"

#include <filesystem>
#include <system_error>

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
