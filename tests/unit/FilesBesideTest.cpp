// Setting a file aside and writing a new file beside one both take names
// "<name> <label> (n)<extension>" beside it: whatever has such a name is never replaced, also when
// another writer takes it at the same moment.
#include "core/settings/SettingsFolder.h"

#include <gtest/gtest.h>

#include <barrier>
#include <set>
#include <thread>

namespace
{
juce::MemoryBlock bytesOf (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace

// One thread sets a file aside again and again while another writes new files beside it, under
// the same label: the two take the same names at the same moments. Each round starts from no such
// name, so that the names stay few and the rounds many.
TEST (FilesBeside, FilesSetAsideWhileOthersAreWrittenBesideReplaceNone)
{
    const auto file = getSettingsFolder().getChildFile ("p08Lib.p_l");
    const auto folder = file.getParentDirectory();
    ASSERT_TRUE (folder.createDirectory().wasOk());

    constexpr int rounds = 40, each = 25;
    std::barrier meet (2);
    int notSetAside = 0, notWritten = 0;
    juce::StringArray lost;

    std::thread setter ([&]
    {
        for (int r = 0; r < rounds; ++r)
        {
            meet.arrive_and_wait();

            for (int i = 0; i < each; ++i)
                if (! replaceFileAtomically (file, bytesOf ("set aside " + juce::String (i))) || setFileAside (file, "kept") == juce::File())
                    ++notSetAside;

            meet.arrive_and_wait();
        }
    });

    for (int r = 0; r < rounds; ++r)
    {
        meet.arrive_and_wait();

        for (int i = 0; i < each; ++i)
            if (writeNewFileBeside (file, "kept", bytesOf ("written " + juce::String (i))) == juce::File())
                ++notWritten;

        meet.arrive_and_wait();

        // Each file once, under a name of its own: none replaced another.
        std::set<juce::String> kept;

        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "p08Lib kept*.p_l"))
        {
            kept.insert (f.loadFileAsString());
            f.deleteFile();
        }

        for (int i = 0; i < each; ++i)
            for (const auto& text : { "set aside " + juce::String (i), "written " + juce::String (i) })
                if (kept.count (text) == 0)
                    lost.add (text);
    }

    setter.join();
    EXPECT_EQ (notSetAside, 0);
    EXPECT_EQ (notWritten, 0);
    EXPECT_TRUE (lost.isEmpty()) << lost.size() << " replaced: " << lost.joinIntoString (", ");
}
