// The notices that wait in the settings folder for an editor, shared by instances in several
// processes: what two of them add at once is all kept, and each notice is taken by one of them.
#include "ChildProcessTest.h"
#include "TestSupport.h"

#include "core/settings/FileLock.h"
#include "core/settings/FileMan.h"
#include "core/settings/PendingNotices.h"
#include "core/settings/SettingsFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <sys/stat.h>

namespace
{
// Takes one notice, asking again while another holder has the lock.
PendingNotices::Result takeWaiting (PendingNotices& notices, juce::String& notice)
{
    auto result = PendingNotices::Result::busy;
    TestSupport::runMessageLoopUntil ([&] { return (result = notices.takeNext (notice)) != PendingNotices::Result::busy; }, 20000);
    return result;
}

// Every notice added is accounted for: each one kept is one of them, kept once, and those kept
// with those that a last "n more notices were left out." counts make them all.
void expectAllAccountedFor (const juce::StringArray& notices, const std::set<juce::String>& added)
{
    std::set<juce::String> seen;
    int leftOut = 0;

    for (const auto& n : notices)
    {
        if (n == PendingNotices::leftOutText (n.getIntValue()))
        {
            EXPECT_EQ (n, notices[notices.size() - 1]);
            leftOut += n.getIntValue();
            continue;
        }

        EXPECT_EQ (added.count (n), 1u) << n;
        EXPECT_TRUE (seen.insert (n).second) << n;
    }

    EXPECT_EQ ((int) seen.size() + leftOut, (int) added.size());
}
} // namespace

using ChildProcessTest::waitForFile;

// Two processes add notices at once and then take them at once: every notice is kept or counted
// among those left out, and each one kept is taken by exactly one of them.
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
    ASSERT_EQ (inFile[0], PendingNotices::firstLine);
    inFile.remove (0);

    std::set<juce::String> everyNotice;

    for (int i = 0; i < perProcess; ++i)
    {
        everyNotice.insert ("parent " + juce::String (i));
        everyNotice.insert ("child " + juce::String (i));
    }

    // More were everyNotice than are kept: the last notice counts those left out.
    EXPECT_EQ (inFile.size(), PendingNotices::maximumNotices);
    expectAllAccountedFor (inFile, everyNotice);
    const std::multiset<juce::String> kept (inFile.begin(), inFile.end());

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

    EXPECT_EQ (takenByBoth, kept);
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

//==============================================================================
namespace
{
namespace fs = std::filesystem;

fs::path pathOf (const juce::File& f) { return fs::path (f.getFullPathName().toStdString()); }

juce::MemoryBlock bytesOf (const juce::String& s) { return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8()); }

// A folder of its own for a notices file, emptied first.
juce::File noticesFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("notices-folder");
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

// Every notice that one object takes, one after the other, joined by " | ".
juce::String takeAll (PendingNotices& notices)
{
    juce::StringArray said;
    juce::String notice;

    while (said.size() < 100 && notices.takeNext (notice) == PendingNotices::Result::taken)
        said.add (notice);

    return said.joinIntoString (" | ");
}

// What is at a path, without following a link: a file's bytes (as Base64), a link's target, a
// folder's entries, a FIFO.
juce::String print (const juce::File& f)
{
    std::error_code ec;
    const auto p = pathOf (f);

    switch (fs::symlink_status (p, ec).type())
    {
        case fs::file_type::not_found: return "nothing";
        case fs::file_type::symlink:   return "link to " + juce::String (fs::read_symlink (p, ec).string());
        case fs::file_type::fifo:      return "fifo";
        case fs::file_type::directory: return "folder with " + f.getChildFile ("inside.txt").loadFileAsString();
        case fs::file_type::regular:
        {
            juce::MemoryBlock b;
            f.loadFileAsData (b);
            return "file: " + b.toBase64Encoding();
        }
        default: return "other";
    }
}
} // namespace

// What the notices file holds when an object adds a notice and then takes every notice: the
// plug-in's own notices are said; anything else (another program's text, a file damaged or far
// too large, one that cannot be read) is never shown nor lost: it is kept aside as it was, and one
// notice says where, before this object's own.
TEST (PendingNoticesFile, WhatThePluginDidNotWriteIsKeptAsideAndSaidOnce)
{
    const juce::String head = juce::String (PendingNotices::firstLine) + "\n";

    const auto manyNotices = [] (int count)
    {
        juce::StringArray lines { PendingNotices::firstLine };
        for (int i = 0; i < count; ++i)
            lines.add ("notice " + juce::String (i));
        return lines.joinIntoString ("\n") + "\n";
    };

    const juce::String damaged ("Damaged file kept as notices damaged.txt | Mine");
    const juce::String unreadable ("Unreadable file kept as notices unreadable.txt | Mine");
    const juce::String tooLarge ("Too large to read: kept as notices unreadable.txt | Mine");

    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> make;
        juce::String said;
        const char* label;   // of the name it is kept under; none when it is the plug-in's own
    };

    const auto text = [] (juce::String s) { return [s] (const juce::File& f) { ASSERT_TRUE (f.replaceWithData (s.toRawUTF8(), s.getNumBytesAsUTF8())); }; };
    const auto data = [] (juce::MemoryBlock b) { return [b] (const juce::File& f) { ASSERT_TRUE (f.replaceWithData (b.getData(), b.getSize())); }; };

    const auto longest = juce::String::repeatedString (juce::String::charToString (0xe9), PendingNotices::maximumNoticeLength);

    juce::MemoryBlock invalid = bytesOf (head + "caf");
    invalid.append ("\xe9\n", 2);   // Latin-1, not UTF-8
    juce::MemoryBlock withNul = bytesOf (head + "a");
    withNul.append ("\0b\n", 3);

    const Case cases[] = {
        { "the plug-in's own", text (head + "First\nSecond\n"), "First | Second | Mine", nullptr },
        // Twenty, the last at its longest: with this object's own, two were left out.
        { "its own, as many as are kept", text (manyNotices (19) + longest + "\n"), {}, nullptr },
        { "another program's text", text ("Shopping list\nmilk\n"), damaged, "damaged" },
        { "one line of 1,000,000 characters", text (head + juce::String::repeatedString ("x", 1000000) + "\n"), tooLarge, "unreadable" },
        { "a line of 301 characters", text (head + juce::String::repeatedString ("x", 301) + "\n"), damaged, "damaged" },
        { "10,000 notices", text (manyNotices (10000)), tooLarge, "unreadable" },
        { "21 notices", text (manyNotices (21)), damaged, "damaged" },
        { "bytes that are not UTF-8", data (invalid), damaged, "damaged" },
        { "a NUL", data (withNul), damaged, "damaged" },
        { "a control character", text (head + "a\tb\n"), damaged, "damaged" },
        { "Windows line ends", text (head + "First\r\n"), damaged, "damaged" },
        { "cut short", text (head + "First"), damaged, "damaged" },
        { "an empty line", text (head + "First\n\nSecond\n"), damaged, "damaged" },
        { "a count of notices left out before the last", text (head + PendingNotices::leftOutText (3) + "\nFirst\n"), damaged, "damaged" },
        // Nothing to say or keep.
        { "an empty file", [] (const juce::File& f) { ASSERT_TRUE (f.create()); ASSERT_EQ (f.getSize(), 0); }, "Mine", nullptr },
        { "a folder", [] (const juce::File& f) { f.createDirectory(); f.getChildFile ("inside.txt").replaceWithText ("kept"); }, unreadable, "unreadable" },
        { "a FIFO", [] (const juce::File& f) { ASSERT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); }, unreadable, "unreadable" },
        // Every read of it from its start fails; it cannot be moved, and the link is moved instead.
        { "a link to a file that cannot be read", [] (const juce::File& f) { fs::create_symlink ("/proc/self/mem", pathOf (f)); }, unreadable, "unreadable" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = noticesFolder().getChildFile ("notices.txt");
        c.make (file);
        const auto before = print (file);

        {
            PendingNotices notices (file);
            notices.add ("Mine");

            auto expected = c.said;
            if (expected.isEmpty())
            {
                juce::StringArray all;
                all.addLines (manyNotices (19).fromFirstOccurrenceOf ("\n", false, false).trimEnd());
                all.add ("2 more notices were left out.");
                expected = all.joinIntoString (" | ");
            }

            EXPECT_EQ (takeAll (notices), expected);
            EXPECT_EQ (notices.getNumUnwritten(), 0);
        }

        EXPECT_EQ (print (file), "nothing");
        juce::StringArray inFolder;
        for (const auto& e : juce::RangedDirectoryIterator (file.getParentDirectory(), false, "*", juce::File::findFilesAndDirectories))
            inFolder.add (e.getFile().getFileName());
        inFolder.sort (false);

        if (c.label == nullptr)
        {
            EXPECT_EQ (inFolder.joinIntoString (","), ".notices.lock");
        }
        else
        {
            const auto aside = file.getSiblingFile (juce::String ("notices ") + c.label + ".txt");
            EXPECT_EQ (inFolder.joinIntoString (","), ".notices.lock," + aside.getFileName());
            EXPECT_EQ (print (aside), before);
        }
    }
}

// A notice is kept at a bounded length, cut on a character boundary with a mark that says so, and
// on one line; the notices kept, by two objects as by one, are bounded in number, the last one
// kept saying how many more were left out.
TEST (PendingNoticesFile, ANoticeHasABoundedLengthAndTheNoticesABoundedNumber)
{
    const auto file = noticesFolder().getChildFile ("notices.txt");
    const auto e = juce::String::charToString (0xe9);
    const auto ellipsis = juce::String::charToString (0x2026);
    constexpr int longest = PendingNotices::maximumNoticeLength;

    struct Case { const char* what; juce::String added, said; };

    const Case cases[] = {
        { "at the bound", juce::String::repeatedString (e, longest), juce::String::repeatedString (e, longest) },
        { "one character over", juce::String::repeatedString (e, longest + 1), juce::String::repeatedString (e, longest - 1) + ellipsis },
        { "1,000,000 characters", juce::String::repeatedString ("ab", 500000), juce::String::repeatedString ("ab", longest / 2).dropLastCharacters (1) + ellipsis },
        { "line breaks and control characters", "  one\r\ntwo\tthree\x01" "four\n", "one  two three four" },
        { "nothing but blanks", " \n\t ", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PendingNotices notices (file);
        notices.add (c.added);
        EXPECT_EQ (takeAll (notices), c.said);
    }

    PendingNotices first (file), second (file);

    for (int i = 0; i < 15; ++i)
        first.add ("first " + juce::String (i));

    for (int i = 0; i < 10; ++i)
        second.add ("second " + juce::String (i));

    first.add ("first 15");

    juce::StringArray expected;
    for (int i = 0; i < 15; ++i)
        expected.add ("first " + juce::String (i));
    for (int i = 0; i < 4; ++i)
        expected.add ("second " + juce::String (i));
    expected.add ("7 more notices were left out.");

    EXPECT_EQ (takeAll (second), expected.joinIntoString (" | "));
    EXPECT_FALSE (file.exists());

    // Kept by an object alone while another holder has the file, they are bounded too.
    FileLock held (file.getSiblingFile (".notices.lock"));
    ASSERT_TRUE (held.tryEnter());

    for (int i = 0; i < 25; ++i)
        first.add ("held " + juce::String (i));

    EXPECT_EQ (first.getNumUnwritten(), PendingNotices::maximumNotices);
    expected.clear();
    for (int i = 0; i < 19; ++i)
        expected.add ("held " + juce::String (i));
    expected.add ("6 more notices were left out.");
    EXPECT_EQ (takeAll (first), expected.joinIntoString (" | "));
    held.exit();
}

// A notices file that cannot be used and cannot be set aside either (every name it could take is
// taken) is left as it is, neither written nor deleted: each object says so once, with its own
// notices, which it keeps to itself.
TEST (PendingNoticesFile, AFileThatCannotBeSetAsideIsLeftAsItIsAndSaidOnce)
{
    const auto folder = noticesFolder();
    const auto file = folder.getChildFile ("notices.txt");
    ASSERT_TRUE (file.createDirectory());
    ASSERT_TRUE (file.getChildFile ("inside.txt").replaceWithText ("kept"));

    for (int n = 1; n < 1000; ++n)
        ASSERT_TRUE (folder.getChildFile ("notices unreadable" + (n == 1 ? juce::String() : " (" + juce::String (n) + ")") + ".txt").create());

    PendingNotices notices (file);
    notices.add ("Mine");
    notices.add ("Mine too");
    EXPECT_EQ (takeAll (notices), "notices.txt could not be read: left as it is | Mine | Mine too");
    notices.add ("Later");
    EXPECT_EQ (takeAll (notices), "Later");
    EXPECT_EQ (print (file), "folder with kept");
}

// A notices file kept elsewhere through a link, in a folder that another system named in Latin-1
// (a name that is no UTF-8): notices go through the link into it, and a damaged one there is kept
// aside beside itself and said with the folder's name as text.
TEST (PendingNoticesFile, ThroughALinkIntoAFolderNamedInLatin1)
{
    const auto folder = pathOf (juce::File::getSpecialLocation (juce::File::userHomeDirectory)) / "Biblioth\xe8que";
    fs::remove_all (folder);
    ASSERT_TRUE (fs::create_directory (folder));
    const auto file = noticesFolder().getChildFile ("notices.txt");
    fs::create_symlink (folder / "notices.txt", pathOf (file));

    const auto textAt = [] (const fs::path& p) { std::ifstream in (p, std::ios::binary); return std::string (std::istreambuf_iterator<char> (in), {}); };

    PendingNotices notices (file);
    notices.add ("First");
    EXPECT_EQ (textAt (folder / "notices.txt"), std::string (PendingNotices::firstLine) + "\nFirst\n");
    EXPECT_TRUE (fs::is_symlink (fs::symlink_status (pathOf (file))));

    std::ofstream (folder / "notices.txt", std::ios::binary) << "Shopping list\n";
    notices.add ("Mine");
    EXPECT_EQ (takeAll (notices), juce::CharPointer_UTF8 ("Damaged file kept as Biblioth\xc3\xa8que/notices damaged.txt | Mine"));
    EXPECT_EQ (textAt (folder / "notices damaged.txt"), "Shopping list\n");
    fs::remove_all (folder);
}

// A notice made from a name whose bytes are not UTF-8 (a folder's, as the system hands it over)
// is written as UTF-8 and read back as it was written: the file is never taken for damaged. The
// name of a file set aside shows each such byte as its Latin-1 character (U+FFFD where there is
// none); a whole path, as JUCE decodes it, has U+FFFD for what is no character.
TEST (PendingNoticesFile, ANoticeMadeFromANameThatIsNotUtf8IsWrittenSoThatItIsReadBack)
{
    struct Case
    {
        const char* what;
        const char* name;    // the folder's name, its bytes
        const char* shown;   // UTF-8: the name as a file's name is shown
        const char* inPath;  // UTF-8: the name in a notice made of the whole path
    };

    // Each byte that starts no UTF-8 sequence is one U+FFFD in a path, its Latin-1 character
    // where there is one in a name shown.
    const Case cases[] = {
        { "beyond U+10FFFF", "\xf4\x90\x80\x80 Sync", "\xc3\xb4\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd Sync",
          "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd Sync" },
        { "half of a UTF-16 pair", "\xed\xa0\x80 Sync", "\xc3\xad\xc2\xa0\xef\xbf\xbd Sync", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd Sync" },
        // What JUCE would step past, to bytes beyond the text's end.
        { "a sequence cut short at the end", "Caf\xe9", "Caf\xc3\xa9", "Caf\xef\xbf\xbd" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto folder = noticesFolder();
        const auto file = folder.getChildFile ("notices.txt");
        ASSERT_EQ (mkdir ((folder.getFullPathName().toStdString() + "/" + c.name).c_str(), 0700), 0);
        const auto found = folder.findChildFiles (juce::File::findDirectories, false);
        ASSERT_EQ (found.size(), 1);

        // A file kept aside in that folder, beside the file a link there leads to, and a notice
        // that names the folder by its whole path.
        const auto notice = FileMan::setAsideNotice (folder.getChildFile ("p08Lib.p_l"), found[0].getChildFile ("p08Lib damaged.p_l"),
                                                     true, FileMan::ReadResult::read);
        PendingNotices (file).add (notice);
        PendingNotices (file).add ("It is in the folder " + found[0].getFullPathName());
        ASSERT_TRUE (file.existsAsFile());

        PendingNotices reader (file);
        EXPECT_EQ (takeAll (reader), "Damaged file kept as " + juce::String (juce::CharPointer_UTF8 (c.shown)) + "/p08Lib damaged.p_l | "
                                     + "It is in the folder " + folder.getFullPathName() + "/" + juce::String (juce::CharPointer_UTF8 (c.inPath)));
        EXPECT_FALSE (file.getSiblingFile ("notices damaged.txt").exists());
        EXPECT_FALSE (file.exists());
    }
}

// Notices that an object still holds when it goes while another holder keeps the lock are not
// dropped, nor is the lock waited for: they go into a waiting file of their own, which the next
// change or take of the notices takes in after what the file held. A waiting file that is not the
// plug-in's is set aside as the file would be.
TEST (PendingNoticesFile, NoticesHeldAtTheEndWhileTheLockIsBusyWaitInAFileOfTheirOwn)
{
    const auto folder = noticesFolder();
    const auto file = folder.getChildFile ("notices.txt");
    FileLock held (file.getSiblingFile (".notices.lock"));

    const auto waitingFiles = [&] { return folder.findChildFiles (juce::File::findFiles, false, "notices waiting *.txt").size(); };
    const auto linesInFile = [&]
    {
        juce::StringArray lines;
        lines.addLines (file.loadFileAsString().trimEnd());
        return lines.joinIntoString (" | ");
    };

    PendingNotices (file).add ("In the file");
    ASSERT_TRUE (held.tryEnter());
    PendingNotices (file).add ("First going");
    PendingNotices (file).add ("Second going");
    EXPECT_EQ (waitingFiles(), 2);
    EXPECT_EQ (linesInFile(), juce::String (PendingNotices::firstLine) + " | In the file");
    held.exit();

    {
        PendingNotices taker (file);
        EXPECT_EQ (takeAll (taker), "In the file | First going | Second going");
    }

    EXPECT_EQ (waitingFiles(), 0);
    EXPECT_FALSE (file.exists());

    // The next notice added takes it in.
    ASSERT_TRUE (held.tryEnter());
    PendingNotices (file).add ("Third going");
    held.exit();
    PendingNotices (file).add ("Added later");
    EXPECT_EQ (waitingFiles(), 0);
    EXPECT_EQ (linesInFile(), juce::String (PendingNotices::firstLine) + " | Third going | Added later");
    file.deleteFile();

    const auto other = file.getSiblingFile ("notices waiting 0123456789abcdef.txt");
    const juce::String shoppingList ("Shopping list\n");
    ASSERT_TRUE (other.replaceWithData (shoppingList.toRawUTF8(), shoppingList.getNumBytesAsUTF8()));
    PendingNotices taker (file);
    EXPECT_EQ (takeAll (taker), "Damaged file kept as notices waiting 0123456789abcdef damaged.txt");
    EXPECT_EQ (file.getSiblingFile ("notices waiting 0123456789abcdef damaged.txt").loadFileAsString(), shoppingList);
    EXPECT_FALSE (other.exists());
}
