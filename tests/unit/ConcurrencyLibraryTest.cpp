// The default library edited at once by two instances in this process (two LIBRARY pages on the
// settings files' thread that they share) and by another copy of the plug-in's code in this
// process (its own settings files' thread, as a host that loads both plug-in formats runs): the
// writers' threads against the message thread and each other, for ThreadSanitizer. Every change
// of the three ends in the file and on each of their screens.
#include "LibraryInstance.h"

#include "core/settings/SettingsFolder.h"
#include "library/lists/KivFile.h"
#include "library/lists/SharedLibraryFile.h"

#include <gtest/gtest.h>

#include <algorithm>

using LibraryTest::LibraryInstance;
using LibraryTest::makeRecord;
using LibraryTest::namedRecords;
using LibraryTest::namesOf;

namespace
{
// The other copy of the plug-in: its library store, written through a SharedLibraryFile of its
// own on a settings files' thread of its own.
struct OtherCopy : SharedLibraryFile::Listener
{
    SettingsFileJobs jobs;
    KivFile store;
    SharedLibraryFile file { LibClass::getDefaultLibraryFile(), *this, &jobs };

    OtherCopy() { file.read(); }

    void libraryFileReport (SharedLibraryFile::Report& report) override
    {
        if (file.isCurrent (report))
            store.takeRecords (std::move (report.library));
    }

    void add (const juce::String& name)
    {
        store.addProgram (name, makeRecord (name, 5, 3));
        file.write (store.edits);
    }

    void remove (const juce::String& name)
    {
        const auto names = namesOf (store.records);
        const auto at = std::find (names.begin(), names.end(), name);
        ASSERT_NE (at, names.end()) << name;
        store.rebuildFilter (0);
        store.selectRow ((int) (at - names.begin()));
        store.deleteSelected();
        file.write (store.edits);
    }

    // A change that leaves the library as it is: the record renamed to the name it has.
    void touch (const juce::String& name)
    {
        const auto names = namesOf (store.records);
        const auto at = (int) (std::find (names.begin(), names.end(), name) - names.begin());
        ASSERT_LT (at, (int) names.size()) << name;
        store.changeRecord (at, getLibraryRecordName (store.records, at), getLibraryRecordCategory (store.records, at));
        file.write (store.edits);
    }

    bool settle()
    {
        return TestSupport::runMessageLoopUntil ([this] { return file.isIdle(); }, 60000);
    }
};

juce::String roundName (const char* who, int round)
{
    return juce::String (who) + " " + juce::String (round);
}
} // namespace

TEST (ConcurrencyLibrary, TwoInstancesAndAnotherCopyOfThePlugInEditTheLibraryAtOnce)
{
    constexpr int rounds = 30;
    const char* const everyone[] = { "A", "B", "C" };
    juce::MemoryBlock seeds;

    for (const auto* who : everyone)
        seeds.append (namedRecords (juce::String (who) + "s ", rounds).getData(), (size_t) rounds * 400);

    ASSERT_TRUE (replaceFileAtomically (LibClass::getDefaultLibraryFile(), LibraryFile::makeImage (seeds)));

    LibraryInstance a, b;
    OtherCopy c;
    ASSERT_TRUE (a.settle());
    ASSERT_TRUE (b.settle());
    ASSERT_TRUE (c.settle());

    for (int r = 0; r < rounds; ++r)
    {
        a.add (makeRecord (roundName ("A", r), 1, 1), roundName ("A", r));
        b.add (makeRecord (roundName ("B", r), 2, 2), roundName ("B", r));
        c.add (roundName ("C", r));
        a.remove ("As " + juce::String (r));
        b.remove ("Bs " + juce::String (r));
        c.remove ("Cs " + juce::String (r));

        if (r % 3 == 2)
        {
            ASSERT_TRUE (a.settle());
            ASSERT_TRUE (b.settle());
            ASSERT_TRUE (c.settle());
        }
        else
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
        }
    }

    ASSERT_TRUE (a.settle());
    ASSERT_TRUE (b.settle());
    ASSERT_TRUE (c.settle());

    // One change each that leaves the file as it is, on a program of its own (a screen may still
    // show a program that another has deleted since, and renaming that one would bring it back):
    // each screen then shows the file.
    a.rename (roundName ("A", 0), roundName ("A", 0));
    ASSERT_TRUE (a.settle());
    b.rename (roundName ("B", 0), roundName ("B", 0));
    ASSERT_TRUE (b.settle());
    c.touch (roundName ("C", 0));
    ASSERT_TRUE (c.settle());

    std::vector<juce::String> expected;
    for (const auto* who : everyone)
        for (int r = 0; r < rounds; ++r)
            expected.push_back (roundName (who, r));
    std::sort (expected.begin(), expected.end());

    const auto inFile = namesOf (LibraryFile::readRecords (LibraryTest::fileBytes (LibClass::getDefaultLibraryFile())));
    auto sorted = inFile;
    std::sort (sorted.begin(), sorted.end());
    EXPECT_EQ (sorted, expected);
    EXPECT_EQ (a.names(), inFile);
    EXPECT_EQ (b.names(), inFile);
    EXPECT_EQ (namesOf (c.store.records), inFile);
    EXPECT_EQ (a.shown(), "");
    EXPECT_EQ (b.shown(), "");
}
