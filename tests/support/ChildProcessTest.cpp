#include "ChildProcessTest.h"

#include <juce_events/juce_events.h>

namespace ChildProcessTest
{
namespace
{
bool childFlag = false;
juce::StringArray childArguments;
} // namespace

void setChildArguments (const juce::StringArray& args)
{
    childFlag = true;
    childArguments = args;
}

bool isChild()
{
    return childFlag;
}

const juce::StringArray& arguments()
{
    return childArguments;
}

bool waitForFile (const juce::File& file, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! file.exists())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        // The message loop goes on meanwhile, so that what the waiting test's own instances post
        // is delivered.
        auto* messages = juce::MessageManager::getInstanceWithoutCreating();

        if (messages != nullptr && messages->isThisTheMessageThread())
            messages->runDispatchLoopUntil (2);
        else
            juce::Thread::sleep (2);
    }

    return true;
}

Child::Child (const juce::String& testName, const juce::StringArray& args)
{
    juce::StringArray command;
    command.add (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
    command.add ("--gtest_filter=" + testName);
    command.add ("--child");
    command.addArray (args);

    // HOME is inherited: the child sees this process's settings folder.
    process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
}

bool Child::waitForSuccess (int timeoutMs)
{
    if (! process.waitForProcessToFinish (timeoutMs))
        return false;

    // A child whose test was skipped (not started as a child) has failed here too.
    return process.getExitCode() == 0 && output().contains ("[  PASSED  ] 1 test");
}

juce::String Child::output()
{
    if (! read)
    {
        printed = process.readAllProcessOutput();
        read = true;
    }

    return printed;
}
} // namespace ChildProcessTest
