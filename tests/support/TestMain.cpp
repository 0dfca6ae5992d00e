// Test entry: isolates the settings folder (HOME) in a fresh temporary directory, starts JUCE's
// message manager on this thread and runs every test.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

extern "C" void installNonFatalXErrorHandler (void);

int main (int argc, char** argv)
{
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("cantrelle-test-home", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    installNonFatalXErrorHandler();
    ::testing::InitGoogleTest (&argc, argv);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
