#include "FuzzHome.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

void useTemporaryHome()
{
    static const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("cantrelle-fuzz-home", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    std::atexit ([] { home.deleteRecursively(); });
}
