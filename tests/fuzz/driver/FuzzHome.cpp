#include "FuzzHome.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

void useTemporaryHome()
{
    // A name of its own for each process: fuzz targets that start together (ctest -j, parallel
    // libFuzzer runs) would otherwise find the same free name and share one folder.
    static const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("cantrelle-fuzz-home-" + juce::Uuid().toString());
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    std::atexit ([] { home.deleteRecursively(); });
}
