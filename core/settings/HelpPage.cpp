#include "core/settings/HelpPage.h"

namespace HelpPage
{
juce::File locate (const juce::File& binary)
{
    const auto folder = binary.getParentDirectory();
    const auto contents = folder.getParentDirectory();

    if (contents.getFileName() == "Contents")
        return contents.getChildFile ("Resources").getChildFile (fileName);

    return folder.getChildFile (fileName);
}

juce::File installed()
{
    // The plug-in's own library (JUCE finds it by an address inside it), not the host's program.
    return locate (juce::File::getSpecialLocation (juce::File::currentExecutableFile));
}
} // namespace HelpPage
