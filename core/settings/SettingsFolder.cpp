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
} // namespace

bool replaceFileAtomically (const juce::File& file, const void* data, size_t size)
{
    if (file == juce::File() || file.isDirectory() || (data == nullptr && size > 0))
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
