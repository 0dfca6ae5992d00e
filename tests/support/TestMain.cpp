// Test entry: isolates the settings folder (HOME) in a fresh temporary directory, starts JUCE's
// message manager on this thread and runs every test. Started with "--child" (by
// ChildProcessTest::Child), it is a child of another test: it keeps its parent's HOME and
// settings folder, and the arguments after "--child" are the child test's.
#include "ChildProcessTest.h"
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

namespace ChildProcessTest
{
void setChildArguments (const juce::StringArray& args);
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    bool child = false;
    juce::StringArray childArguments;

    for (int i = 1; i < argc; ++i)
    {
        if (child)
            childArguments.add (juce::String::fromUTF8 (argv[i]));
        else
            child = juce::String (argv[i]) == "--child";
    }

    juce::File home;

    if (child)
    {
        ChildProcessTest::setChildArguments (childArguments);

        // The parent's share of the tests is not the child's: the child runs the one test it was
        // started for.
        unsetenv ("GTEST_TOTAL_SHARDS");
        unsetenv ("GTEST_SHARD_INDEX");
        unsetenv ("GTEST_SHARD_STATUS_FILE");
    }
    else
    {
        // A name of its own: test programs that start together (the shards under ctest -j) would
        // otherwise find the same free name, share one folder and empty it under each other.
        home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("cantrelle-test-home-" + juce::Uuid().toString());
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::testing::UnitTest::GetInstance()->listeners().Append (new FreshSettingsFolder());
    }

    installNonFatalXErrorHandler();

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    if (home != juce::File())
        home.deleteRecursively();

    return result;
}
