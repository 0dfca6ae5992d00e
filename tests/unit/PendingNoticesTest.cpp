// The notices that wait in the settings folder for an editor, shared by instances in several
// processes: what two of them add at once is all kept, and each notice is taken by one of them.
#include "ChildProcessTest.h"
#include "TestSupport.h"

#include "core/settings/PendingNotices.h"
#include "core/settings/SettingsFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Takes one notice, asking again while another holder has the lock.
PendingNotices::Result takeWaiting (PendingNotices& notices, juce::String& notice)
{
    auto result = PendingNotices::Result::busy;
    TestSupport::runMessageLoopUntil ([&] { return (result = notices.takeNext (notice)) != PendingNotices::Result::busy; }, 20000);
    return result;
}
} // namespace

using ChildProcessTest::waitForFile;

// Two processes add notices at once and then take them at once: every notice is kept, and each is
// taken by exactly one of them.
TEST (PendingNoticesBetweenProcesses, EveryNoticeAddedAtOnceIsKeptAndTakenOnce)
{
    constexpr int perProcess = 40;
    const auto folder = getSettingsFolder();
    const auto ready = folder.getChildFile ("child-ready"), go = folder.getChildFile ("go"),
               added = folder.getChildFile ("child-added"), take = folder.getChildFile ("take"),
               taken = folder.getChildFile ("child-took");
    folder.createDirectory();

    ChildProcessTest::Child child ("PendingNoticesChild.AddsAndTakes",
                                   { juce::String (perProcess), ready.getFullPathName(), go.getFullPathName(),
                                     added.getFullPathName(), take.getFullPathName(), taken.getFullPathName() });

    PendingNotices notices;
    ASSERT_TRUE (waitForFile (ready, 20000)) << child.output();
    ASSERT_TRUE (go.create());

    for (int i = 0; i < perProcess; ++i)
        notices.add ("parent " + juce::String (i));

    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return notices.getNumUnwritten() == 0; }, 20000));
    ASSERT_TRUE (waitForFile (added, 20000)) << child.output();

    juce::StringArray inFile;
    inFile.addLines (PendingNotices::getDefaultFile().loadFileAsString());
    inFile.removeEmptyStrings();
    std::multiset<juce::String> kept (inFile.begin(), inFile.end());
    std::multiset<juce::String> expected;

    for (int i = 0; i < perProcess; ++i)
    {
        expected.insert ("parent " + juce::String (i));
        expected.insert ("child " + juce::String (i));
    }

    EXPECT_EQ (kept, expected);

    ASSERT_TRUE (take.create());
    std::multiset<juce::String> takenByBoth;
    juce::String notice;

    while (takeWaiting (notices, notice) == PendingNotices::Result::taken)
        takenByBoth.insert (notice);

    ASSERT_TRUE (child.waitForSuccess (20000)) << child.output();
    juce::StringArray childTook;
    childTook.addLines (taken.loadFileAsString());
    childTook.removeEmptyStrings();
    takenByBoth.insert (childTook.begin(), childTook.end());

    EXPECT_EQ (takenByBoth, expected);
    EXPECT_FALSE (PendingNotices::getDefaultFile().exists());
}

TEST (PendingNoticesChild, AddsAndTakes)
{
    CHILD_PROCESS_ONLY();
    const auto& args = ChildProcessTest::arguments();
    const int count = args[0].getIntValue();
    PendingNotices notices;

    ASSERT_TRUE (juce::File (args[1]).create());
    ASSERT_TRUE (waitForFile (juce::File (args[2]), 20000));

    for (int i = 0; i < count; ++i)
        notices.add ("child " + juce::String (i));

    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return notices.getNumUnwritten() == 0; }, 20000));
    ASSERT_TRUE (juce::File (args[3]).create());
    ASSERT_TRUE (waitForFile (juce::File (args[4]), 20000));

    juce::StringArray took;
    juce::String notice;

    while (takeWaiting (notices, notice) == PendingNotices::Result::taken)
        took.add (notice);

    ASSERT_TRUE (juce::File (args[5]).replaceWithText (took.joinIntoString ("\n")));
}
