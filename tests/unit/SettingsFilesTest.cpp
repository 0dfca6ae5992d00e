/*
 * Tests the settings list and the bank-copy data file that MidiCntrState reads when it is made and
 * writes when it closes. The list is a text of items, each wrapped as "^|item|^"; 82 items are
 * kept in memory and saved, but only the first 50 are loaded. Start-up also checks the MIDI
 * channel in item 41 and the reserved block from item 10. The data file holds two program banks
 * between a header and a tail. Each test starts and ends with no settings folder, so every
 * MidiCntrState a test makes sees only the files that test wrote.
 */
#include "core/device/MidiCntrState.h"
#include "core/settings/SettingsFolder.h"
#include "core/processor/XelmarAudioProcessor.h"

#include "BankCopyImages.h"

#include <gtest/gtest.h>

using namespace RecordLayout;

namespace
{
// Every test starts without a settings folder (HOME is a temporary folder in the tests).
class SettingsFiles : public ::testing::Test
{
protected:
    // Deleting at both ends keeps one test's files from reaching the next, and keeps files from
    // being left behind after the last test.
    void SetUp() override { getSettingsFolder().deleteRecursively(); }
    void TearDown() override { getSettingsFolder().deleteRecursively(); }

    static void writeSettings (const juce::String& text)
    {
        // The byte count is taken from the UTF-8 form, so items with characters outside ASCII are
        // written whole.
        ASSERT_TRUE (replaceFileAtomically (MidiCntrState::getSettingsFile(), text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    static juce::StringArray settingsOnDisk()
    {
        // Reads the file back through the same splitter the code under test uses.
        return MidiCntrState::splitSettingsText (MidiCntrState::getSettingsFile().loadFileAsString());
    }

    static juce::StringArray defaults()
    {
        // The eight leading items a missing file gets, padded with "0" to the 50 items that are
        // written. For example, item 0 is "1.4.5" and items 8 to 49 are "0".
        juce::StringArray d { "1.4.5", "-1", "-1", "100", "0", "0", "0", "1" };
        while (d.size() < 50)
            d.add ("0");
        return d;
    }

    static juce::String itemsText (std::initializer_list<const char*> items)
    {
        juce::StringArray a;
        for (auto* i : items)
            a.add (i);
        // Wraps each item as "^|item|^".
        return MidiCntrState::joinSettingsText (a);
    }
};

using BankCopyImages::factoryBank;
using BankCopyImages::patternBank;
} // namespace

TEST_F (SettingsFiles, SplitAndJoinRules)
{
    struct Case { const char* text; juce::StringArray items; };
    // An item lies between "^|" and "|^"; text with no closing "|^" adds nothing, so an unclosed
    // tail, a text with no markers and an empty text give no items.
    const Case cases[] = {
        { "^|a|^^|bc|^", { "a", "bc" } },
        { "^||^", { "" } },
        { "^|a|^^|unclosed", { "a" } },
        { "|^^|a|^", {} },           // the first "|^" at position 0 stops at once
        { "x|^^|a|^", { "", "a" } }, // a "|^" before the "^|" gives an empty item
        { "no markers", {} },
        { "", {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MidiCntrState::splitSettingsText (c.text), c.items) << c.text;

    // Items are joined with nothing between them, so the empty item becomes "^||^".
    EXPECT_EQ (MidiCntrState::joinSettingsText ({ "1.4.5", "", "-1" }), "^|1.4.5|^^||^^|-1|^");

    // Long texts split in one pass.
    const auto many = juce::String::repeatedString ("x|^", 200000) + "^|z|^";
    // Each "x|^" comes before any "^|", so each one gives an empty item: 200000 empty items plus
    // "z" makes 200001.
    const auto split = MidiCntrState::splitSettingsText (many);
    ASSERT_EQ (split.size(), 200001);
    EXPECT_EQ (split[0], "");
    EXPECT_EQ (split[200000], "z");

    // Items keep characters outside ASCII.
    EXPECT_EQ (MidiCntrState::splitSettingsText (juce::String::fromUTF8 ("^|\xc3\xa9t\xc3\xa9|^")), juce::StringArray (juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9")));
}

TEST_F (SettingsFiles, MissingFileWritesTheDefaultsAtOnce)
{
    // A missing file counts as a first start, not as a damaged one, so the flag stays false.
    MidiCntrState state;
    EXPECT_FALSE (state.settingsDefaulted);
    ASSERT_TRUE (MidiCntrState::getSettingsFile().existsAsFile());

    // The file holds the 50 default items, while memory holds 82.
    auto expected = defaults();
    EXPECT_EQ (settingsOnDisk(), expected);
    EXPECT_TRUE (MidiCntrState::getSettingsFile().loadFileAsString().startsWith ("^|1.4.5|^^|-1|^"));

    // In memory: 82 items, channel item 41 made valid, the reserved block set up.
    EXPECT_EQ (state.settings.size(), 82);
    // Item 41 is the channel; start-up writes a valid value into it, and "1" is what a file
    // without a valid channel gets.
    EXPECT_EQ (state.settings[41], "1");
    EXPECT_EQ (state.settings[10], "333");
    EXPECT_EQ (state.settings[17], "402");
}

TEST_F (SettingsFiles, LoadRules)
{
    // The cases show that three items are enough to load, with the rest filled with "0". Fewer
    // than three items, however short the text, gives the defaults and sets the flag. An empty
    // item counts as an item.
    struct Case { const char* what; juce::String text; juce::StringArray firstItems; bool defaulted; };
    const Case cases[] = {
        { "three items", itemsText ({ "1", "2", "3" }), { "1", "2", "3", "0" }, false },
        { "two items", itemsText ({ "1", "2" }), { "1.4.5", "-1", "-1", "100" }, true },
        { "five characters", "^|1|^", { "1.4.5", "-1" }, true },
        { "empty item kept", "^||^^|x|^^|y|^", { "", "x", "y", "0" }, false },
        { "text after the last item", itemsText ({ "a", "b", "c" }) + "^|dangling", { "a", "b", "c", "0" }, false },
    };

    for (const auto& c : cases)
    {
        writeSettings (c.text);
        MidiCntrState state;
        // Clearing the list and the flag makes the checks below see only what this sync produces,
        // not what the constructor loaded.
        state.settings.clear();
        state.settingsDefaulted = false;
        // Argument 0 reads the file; the saves in these tests use 1.
        state.syncSettingsFile (0);

        // A load always gives exactly 50 items, whatever the file held.
        EXPECT_EQ (state.settings.size(), 50) << c.what;
        EXPECT_EQ (state.settingsDefaulted.load(), c.defaulted) << c.what;

        for (int i = 0; i < c.firstItems.size(); ++i)
            EXPECT_EQ (state.settings[i], c.firstItems[i]) << c.what << " item " << i;

        // A short file stays as it is until the next save.
        EXPECT_EQ (MidiCntrState::getSettingsFile().loadFileAsString(), c.text) << c.what;
    }

    // More than 50 items: the rest are ignored.
    juce::StringArray many;
    for (int i = 0; i < 90; ++i)
        many.add (juce::String (i));
    // Item 49 holding "49" shows that the first 50 items are kept in order and items 50 to 89 are
    // dropped.
    writeSettings (MidiCntrState::joinSettingsText (many));
    MidiCntrState state;
    state.syncSettingsFile (0);
    EXPECT_EQ (state.settings.size(), 50);
    EXPECT_EQ (state.settings[49], "49");
}

TEST_F (SettingsFiles, SavingWithTheFileMissingKeepsTheLiveSettings)
{
    MidiCntrState state;
    state.settings.set (6, "1216");
    state.settings.set (41, "9");
    MidiCntrState::getSettingsFile().deleteFile();

    // With the file gone, the save writes the live list rather than the defaults.
    state.syncSettingsFile (1);

    EXPECT_EQ (state.settings[6], "1216");
    EXPECT_EQ (settingsOnDisk(), state.settings);
}

TEST_F (SettingsFiles, EightyTwoItemsSavedFiftyLoaded)
{
    {
        MidiCntrState state;
        state.settings.set (7, "571");
        // Item 60 is beyond the 50 that are loaded, so it only reaches the disk through the save
        // that runs when this instance closes.
        state.settings.set (60, "kept only on disk");
    }

    const auto onDisk = settingsOnDisk();
    ASSERT_EQ (onDisk.size(), 82);
    EXPECT_EQ (onDisk[60], "kept only on disk");

    MidiCntrState next;
    EXPECT_EQ (next.settings.size(), 82);
    EXPECT_EQ (next.settings[7], "571");
    // Items 50 to 81 come from start-up values, not from the file, so the saved text is not read
    // back.
    EXPECT_EQ (next.settings[60], "0");
}

// A damaged file may hold bytes that are not UTF-8. JUCE keeps some of them as they are (an
// overlong "\xc1\x9e", which decodes as "^" in one byte) and reads a text with others as
// Windows-1252. Either way no item may be lost, at the load or at the save and load after it: the
// file's last item, 41, is the MIDI channel.
TEST_F (SettingsFiles, ItemsWithBytesThatAreNotUtf8KeepTheirPlaces)
{
    for (const char* damaged : { "\xc1\x9e", "\xe0" })
    {
        std::string text;
        // Builds 42 items, 0 to 41, so the file is long enough not to be defaulted. Item 2 holds
        // the overlong byte pair after a "3", item 5 holds the damaged bytes, and item 41 holds
        // channel 7.
        for (int i = 0; i <= 41; ++i)
            text += "^|" + std::string (i == 2 ? "3\xc1\x9e" : i == 5 ? damaged : i == 41 ? "7" : "0") + "|^";

        ASSERT_TRUE (replaceFileAtomically (MidiCntrState::getSettingsFile(), text.data(), text.size()));

        juce::StringArray loaded;
        {
            MidiCntrState state;
            EXPECT_EQ (state.midiChannel.load(), 7) << damaged;
            EXPECT_FALSE (state.settingsDefaulted);
            loaded = state.settings;
        }

        // Closing saves all 82 items even though the file held only 42.
        EXPECT_EQ (settingsOnDisk().size(), 82) << damaged;
        ASSERT_EQ (loaded.size(), 82);
        EXPECT_EQ (loaded[41], "7");
        EXPECT_EQ (loaded[42], "0");

        MidiCntrState next;
        EXPECT_EQ (next.midiChannel.load(), 7) << damaged;
        ASSERT_EQ (next.settings.size(), 82);

        for (int i = 0; i < 50; ++i)
            EXPECT_EQ (std::string (next.settings[i].toRawUTF8()), std::string (loaded[i].toRawUTF8())) << damaged << " item " << i;
    }
}

TEST_F (SettingsFiles, ChannelAndReservedBlockAtStartUp)
{
    struct Case { const char* item41; int channel; const char* after; };
    // Items 41 with the values "0", "17", "abc" and "" all become channel 1, and the item is
    // rewritten to "1". The values "16" and "5" are kept.
    for (const auto c : { Case { "0", 1, "1" }, Case { "17", 1, "1" }, Case { "abc", 1, "1" }, Case { "", 1, "1" },
                          Case { "16", 16, "16" }, Case { "5", 5, "5" } })
    {
        auto items = defaults();
        items.set (41, c.item41);
        writeSettings (MidiCntrState::joinSettingsText (items));

        MidiCntrState state;
        EXPECT_EQ (state.midiChannel.load(), c.channel) << c.item41;
        EXPECT_EQ (state.settings[41], c.after) << c.item41;
    }

    struct Block { const char* item10; bool reset; };
    // Only "333" in item 10 keeps items 11 to 18 as they were. Any other value sets item 10 back
    // to "333", item 11 to "0" and item 17 to "402".
    for (const auto b : { Block { "333", false }, Block { "334", true }, Block { "x", true } })
    {
        auto items = defaults();
        items.set (10, b.item10);
        for (int i = 11; i <= 18; ++i)
            items.set (i, "7");
        writeSettings (MidiCntrState::joinSettingsText (items));

        MidiCntrState state;
        EXPECT_EQ (state.settings[10], "333") << b.item10;
        EXPECT_EQ (state.settings[11], b.reset ? "0" : "7") << b.item10;
        EXPECT_EQ (state.settings[17], b.reset ? "402" : "7") << b.item10;
    }
}

TEST_F (SettingsFiles, BankCopyFileLengthRule)
{
    const auto a = patternBank (1), b = patternBank (2);

    const auto image = BankCopyImages::fileImage (a, b);
    // The image is a 14-byte header, two banks of 51200 bytes (128 programs of 400 bytes each) and
    // a 13-byte tail: 14 + 102400 + 13 = 102427.
    ASSERT_EQ (image.getSize(), 102427u);

    struct Case { const char* what; size_t size; bool fromFile; };
    // 102414 bytes is the header plus both banks, and that is the shortest length that loads. One
    // byte fewer gives the factory banks, and a missing tail does not matter.
    const Case cases[] = {
        { "1000 bytes", 1000, false },
        { "50,000 bytes", 50000, false },
        { "one byte short of both banks", 102413, false },
        { "both banks without the tail", 102414, true },
        { "whole file", 102427, true },
    };

    for (const auto& c : cases)
    {
        getSettingsFolder().deleteRecursively();
        ASSERT_TRUE (replaceFileAtomically (MidiCntrState::getDataFile(), image.getData(), c.size));

        MidiCntrState state;
        EXPECT_EQ (state.bankCopies[0]->programs, c.fromFile ? a : factoryBank (0)) << c.what;
        EXPECT_EQ (state.bankCopies[1]->programs, c.fromFile ? b : factoryBank (1)) << c.what;
        // The bank names do not come from the file.
        EXPECT_EQ (state.bankCopies[0]->bankName, "Program Bank A");
        EXPECT_EQ (state.bankCopies[1]->bankName, "Program Bank B");
    }
}

TEST_F (SettingsFiles, MissingBankCopyFileGivesFactoryBanksAndShutdownWritesIt)
{
    {
        MidiCntrState state;
        EXPECT_EQ (state.bankCopies[0]->programs, factoryBank (0));
        EXPECT_EQ (state.bankCopies[1]->programs, factoryBank (1));
        // Start-up does not write a missing data file; the check after this scope shows that
        // closing does.
        EXPECT_FALSE (MidiCntrState::getDataFile().exists());

        const auto image = state.buildDataFileImage();
        ASSERT_EQ (image.getSize(), 102427u);
        EXPECT_EQ (std::memcmp (image.getData(), "*Prop08 Data >", 14), 0);
        EXPECT_EQ (std::memcmp (image.begin() + 14, factoryBank (0).getData(), (size_t) bankBytes), 0);
        EXPECT_EQ (std::memcmp (image.begin() + 102414, "< Prop08 Data", 13), 0);
    }

    EXPECT_EQ (MidiCntrState::getDataFile().getSize(), 102427);
}

TEST_F (SettingsFiles, BanksAndSettingsSurviveTheNextInstance)
{
    const auto a = patternBank (11), b = patternBank (12);
    juce::MemoryBlock record (400);
    record.fillWith (0x33);

    {
        XelmarAudioProcessor first;
        auto& state = first.deviceState;
        state.bankCopies[0]->programs = a;
        state.bankCopies[1]->programs = b;
        // Bank index 1 is bank B, so program 127 of B is replaced by the 400-byte record.
        state.storeProgramData (true, 1, 127, record);
        state.settings.set (41, "12");
    }

    XelmarAudioProcessor second;
    auto& state = second.deviceState;
    EXPECT_EQ (state.bankCopies[0]->programs, a);
    EXPECT_EQ (state.bankCopies[1]->getProgramData (127), record);
    // The program next to it keeps the pattern's bytes, so the store wrote only the 400 bytes at
    // 127 × 400.
    EXPECT_EQ (state.bankCopies[1]->getProgramData (126), juce::MemoryBlock (b.begin() + 126 * 400, 400));
    // Item 41, set on the first instance and saved at its close, becomes the channel at the second
    // instance's start-up.
    EXPECT_EQ (state.midiChannel.load(), 12);

    // Nothing but the settings list, the bank copies and the port file (written at start-up when
    // missing) is left in the folder: no temporary files.
    EXPECT_EQ (getSettingsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 3);
}
