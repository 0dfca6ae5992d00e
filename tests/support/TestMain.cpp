// Test entry: isolates the settings folder (HOME) in a fresh temporary directory, starts JUCE's
// message manager on this thread and runs every test.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

extern "C" void installNonFatalXErrorHandler (void);

namespace
{
// Every test starts without the files an earlier test's plug-in instances left behind (settings,
// bank copies, port names), so that no test depends on the order the tests run in.
class FreshSettingsFolder : public ::testing::EmptyTestEventListener
{
    void OnTestStart (const ::testing::TestInfo&) override
    {
        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).deleteRecursively();
    }
};
} // namespace

int main (int argc, char** argv)
{
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("cantrelle-test-home", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    installNonFatalXErrorHandler();
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new FreshSettingsFolder());

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
