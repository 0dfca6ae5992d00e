// Setting a file aside and writing a new file beside one both take names
// "<name> <label> (n)<extension>" beside it: whatever has such a name is never replaced, also when
// another writer takes it at the same moment.
#include "core/settings/SettingsFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace
{
juce::MemoryBlock bytesOf (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace

TEST (FilesBeside, FilesSetAsideWhileOthersAreWrittenBesideReplaceNone)
{
    const auto file = getSettingsFolder().getChildFile ("p08Lib.p_l");
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    constexpr int each = 150;
    int notSetAside = 0, notWritten = 0;

    std::thread setter ([&]
    {
        for (int i = 0; i < each; ++i)
            if (! replaceFileAtomically (file, bytesOf ("set aside " + juce::String (i))) || setFileAside (file, "kept") == juce::File())
                ++notSetAside;
    });

    for (int i = 0; i < each; ++i)
        if (writeNewFileBeside (file, "kept", bytesOf ("written " + juce::String (i))) == juce::File())
            ++notWritten;

    setter.join();
    EXPECT_EQ (notSetAside, 0);
    EXPECT_EQ (notWritten, 0);

    // Each file once, under a name of its own: none replaced another.
    std::set<juce::String> kept;

    for (const auto& f : file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "p08Lib kept*.p_l"))
        EXPECT_TRUE (kept.insert (f.loadFileAsString()).second) << f.getFileName();

    juce::StringArray lost;

    for (int i = 0; i < each; ++i)
        for (const auto& text : { "set aside " + juce::String (i), "written " + juce::String (i) })
            if (kept.count (text) == 0)
                lost.add (text);

    EXPECT_TRUE (lost.isEmpty()) << lost.size() << " replaced: " << lost.joinIntoString (", ");
}
