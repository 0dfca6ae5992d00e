#pragma once

// Tests that need a second process (file locks, two hosts on one settings folder) run a test of
// this same program in a child process: the child shares this process's settings folder and gets
// arguments of its own. A child test skips itself when the program was not started as a child.
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace ChildProcessTest
{
// Set by main: the arguments after "--child" when this process is a child, and whether it is.
bool isChild();
const juce::StringArray& arguments();

// Waits until the file exists, running the message loop meanwhile when called on the message
// thread; false after timeoutMs.
bool waitForFile (const juce::File& file, int timeoutMs);

// Starts test `testName` (Suite.Name) of this program as a child process with `args`.
class Child
{
public:
    Child (const juce::String& testName, const juce::StringArray& args);

    bool isRunning() const { return process.isRunning(); }

    // Waits up to timeoutMs for the child to end; true when it ended and its test passed.
    bool waitForSuccess (int timeoutMs);

    // What the child printed (stdout and stderr), read once it has ended.
    juce::String output();

    void kill() { process.kill(); }

private:
    juce::ChildProcess process;
    juce::String printed;
    bool read = false;
};
} // namespace ChildProcessTest

// A test body that runs only in a child process.
#define CHILD_PROCESS_ONLY()                                      \
    if (! ChildProcessTest::isChild())                            \
        GTEST_SKIP() << "runs only as a child of another test"
