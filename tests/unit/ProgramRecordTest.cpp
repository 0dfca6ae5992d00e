/*
 * Checks the record-level pieces a program is built from: writing and reading the 16-character
 * name, charCode, the MidiCntrState parameter table (ranges, display kinds and NRPN mapping), the
 * built-in default program, Bank_Program::initialiseWithDefault and the layout and value ranges of
 * the factory data. The expected default program is written out byte by byte here and compared
 * with the built-in data.
 */
#include "core/program/Bank_Program.h"
#include "core/program/BankFolder.h"
#include "resources/DefaultProgram.h"
#include "resources/FactoryData.h"
#include "core/device/MidiCntrState.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>

using namespace RecordLayout;

namespace
{
// Writes the name into 16 bytes and reads it back.
juce::String nameRoundTrip (const juce::String& name)
{
    juce::uint8 bytes[16];
    writeProgramName (bytes, name);
    return readProgramName (bytes);
}
} // namespace

// Names are cut to 16 characters or padded with spaces. Code 233, outside 20..159, becomes a
// space, while 20 and 159 are kept.
TEST (ProgramName, CutPadAndCharacterRules)
{
    struct Case
    {
        juce::String written, read;
    };

    const Case cases[] = {
        { "Twenty characters!!!", "Twenty character" },
        { "abc", "abc             " },
        { juce::String::charToString (233) + "t" + juce::String::charToString (233), " t " + juce::String::repeatedString (" ", 13) },
        { juce::String::charToString (20) + juce::String::charToString (159), juce::String::charToString (20) + juce::String::charToString (159) + juce::String::repeatedString (" ", 14) },
        { "", juce::String::repeatedString (" ", 16) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (nameRoundTrip (c.written), c.read) << c.written;
}

// Zero bytes are skipped when reading, so clearing byte 4 (the space after "Bass") and byte 15
// gives 14 characters.
TEST (ProgramName, ZeroBytesAddNothing)
{
    juce::uint8 bytes[16];
    writeProgramName (bytes, "Bass Line  One  ");
    bytes[4] = 0;
    bytes[15] = 0;
    EXPECT_EQ (readProgramName (bytes), "BassLine  One ");
}

// A single character from 20 to 159 yields its code. Anything else, including two characters or
// none, yields 32.
TEST (ProgramName, CharCodeTakesOneCharacterInRange)
{
    EXPECT_EQ (charCode ("A"), 65);
    EXPECT_EQ (charCode (juce::String::charToString (19)), 32);
    EXPECT_EQ (charCode (juce::String::charToString (20)), 20);
    EXPECT_EQ (charCode (juce::String::charToString (159)), 159);
    EXPECT_EQ (charCode (juce::String::charToString (160)), 32);
    EXPECT_EQ (charCode ("AB"), 32);
    EXPECT_EQ (charCode (""), 32);
}

// Layer B's maximum (parameter + 200) equals layer A's. For these rows the NRPN equals the index,
// yet NRPNs 102 and 103 map to indices 118 and 119.
TEST (ParameterTable, RowsAsTabled)
{
    MidiCntrState state;

    struct Row
    {
        int parameter, minimum, maximum, kind;
    };

    const Row rows[] = {
        { 0, 0, 120, 778 }, { 5, 0, 120, 778 }, { 6, 0, 100, 888 }, { 7, 0, 103, 2 }, { 10, 0, 1, 333 },
        { 11, 0, 3, 11 }, { 12, 0, 5, 222 }, { 15, 0, 164, 222 }, { 20, 0, 254, 555 }, { 36, 0, 127, 222 },
        { 52, 0, 166, 37 }, { 53, 0, 4, 38 }, { 55, 0, 43, 40 }, { 56, 0, 1, 333 }, { 57, 0, 43, 40 },
        { 65, 0, 20, 65 }, { 75, 0, 254, 555 }, { 76, 0, 43, 40 }, { 77, 0, 43, 40 }, { 78, 0, 43, 4078 },
        { 79, 0, 43, 40 }, { 80, 0, 43, 4080 }, { 89, 0, 254, 555 }, { 90, 0, 43, 40 }, { 91, 30, 250, 444 },
        { 92, 0, 12, 92 }, { 93, 0, 12, 93 }, { 94, 0, 4, 94 }, { 95, 0, 4, 95 }, { 96, 0, 5, 96 },
        { 97, 0, 14, 97 }, { 101, 0, 1, 333 }, { 117, 0, 127, 0 }, { 118, 0, 127, 777 }, { 119, 0, 2, 119 },
        { 135, 0, 127, 567 }, { 136, 0, 126, 567 }, { 183, 0, 126, 567 }, { 184, 0, 126, 567 }, { 185, 0, 127, 0 },
        { 199, 0, 127, 0 },
    };

    for (const auto& r : rows)
    {
        EXPECT_EQ (state.paramMin[(size_t) r.parameter], r.minimum) << r.parameter;
        EXPECT_EQ (state.paramMax[(size_t) r.parameter], r.maximum) << r.parameter;
        EXPECT_EQ (state.paramMax[(size_t) r.parameter + 200], r.maximum) << r.parameter;
        EXPECT_EQ (state.paramDisplayKind[(size_t) r.parameter], r.kind) << r.parameter;
        EXPECT_EQ (state.paramNrpn[(size_t) r.parameter], r.parameter);
    }

    EXPECT_EQ (state.nrpnToIndex[102], 118);
    EXPECT_EQ (state.nrpnToIndex[103], 119);
    EXPECT_EQ (state.nrpnToIndex[101], 101);
    EXPECT_EQ (state.nrpnToIndex[104], 104);
}

namespace
{
// The default program as its table gives it, written out here: the layer-A bytes that are not 0,
// the same values in layer B, the name, and 0 everywhere else.
std::array<juce::uint8, 400> tabledDefaultProgram (const char* name)
{
    // Only the 46 non-zero layer-A bytes are listed, and each is copied 200 bytes on for layer B.
    static constexpr std::pair<int, int> layerA[] = {
        { 0, 24 }, { 1, 48 }, { 2, 1 }, { 4, 1 }, { 5, 24 }, { 6, 52 }, { 7, 1 }, { 9, 1 }, { 12, 2 },
        { 13, 64 }, { 15, 126 }, { 19, 1 }, { 20, 127 }, { 24, 40 }, { 25, 80 }, { 26, 40 }, { 29, 127 },
        { 30, 127 }, { 34, 40 }, { 35, 127 }, { 36, 40 }, { 37, 72 }, { 40, 3 }, { 42, 72 }, { 47, 72 },
        { 52, 72 }, { 58, 127 }, { 62, 40 }, { 63, 80 }, { 64, 40 }, { 66, 127 }, { 69, 127 }, { 72, 127 },
        { 75, 127 }, { 81, 147 }, { 82, 19 }, { 83, 147 }, { 84, 9 }, { 85, 127 }, { 87, 127 }, { 89, 127 },
        { 91, 120 }, { 92, 6 }, { 93, 5 }, { 95, 3 }, { 168, 15 },
    };
    static_assert (std::size (layerA) == 46);

    std::array<juce::uint8, 400> r {};

    for (const auto& [byte, value] : layerA)
    {
        r[(size_t) byte] = (juce::uint8) value;
        r[(size_t) byte + 200] = (juce::uint8) value;
    }

    // The name fills bytes 184 to 199 and is padded with spaces.
    for (size_t c = 0; c < 16; ++c)
        r[184 + c] = (juce::uint8) (c < std::strlen (name) ? name[c] : ' ');

    return r;
}

// Copies exactly 400 bytes, so data must hold at least that many.
std::array<juce::uint8, 400> bytesOf (const juce::uint8* data)
{
    std::array<juce::uint8, 400> r {};
    std::memcpy (r.data(), data, r.size());
    return r;
}
} // namespace

TEST (BuiltInData, DefaultProgramBytes)
{
    EXPECT_EQ (bytesOf (BankFolder().getDefaultProgram()), tabledDefaultProgram ("Basic Program"));
}

// Slots 3 and 200 are written first, and initialiseWithDefault still gives 128 slots and the edit
// buffer, all holding the default program named "Untitled".
TEST (Bank_Program, InitialiseWithDefaultGivesUntitledDefaultPrograms)
{
    Bank_Program bank ("Program Bank");
    bank.setProgram (3, juce::MemoryBlock (400, true));
    bank.setProgram (200, juce::MemoryBlock (400, true));
    bank.initialiseWithDefault();

    const auto expected = tabledDefaultProgram ("Untitled");
    ASSERT_EQ (bank.getNumPrograms(), 128);
    ASSERT_EQ (bank.programs.getSize(), (size_t) bankBytes);

    for (int slot = 0; slot < 128; ++slot)
        ASSERT_EQ (bytesOf (static_cast<const juce::uint8*> (bank.programs.getData()) + slot * recordSize), expected) << slot;

    ASSERT_EQ (bank.editBuffer.getSize(), 400u);
    EXPECT_EQ (bytesOf (static_cast<const juce::uint8*> (bank.editBuffer.getData())), expected);
}

TEST (BuiltInData, FactoryDataLayoutAndRanges)
{
    MidiCntrState state;
    const auto* f = BankFolder().getFactoryData();

    // Byte 0 is zero, the opening marker text starts at 1, and records start at 16. After 256
    // records of 400 bytes the closing marker follows at 16 + 102400 = 102416.
    EXPECT_EQ (f[0], 0);
    EXPECT_EQ (std::memcmp (f + 1, "Prophet  Data >", 15), 0);
    EXPECT_EQ (std::memcmp (f + 102416, "< Prophet  Data", 15), 0);

    for (int p = 0; p < 256; ++p)
    {
        const auto* r = f + 16 + p * recordSize;
        EXPECT_EQ (r[categoryIndex], 0) << p;

        for (int layer = 0; layer < 2; ++layer)
            for (int n = 0; n < layerParameters; ++n)
            {
                // Both layers are checked against layer A's limits, since the two layers' ranges
                // match. Every record also has category 0 and zeros in bytes 384 to 399.
                const int v = r[layer * layerBOffset + n];
                EXPECT_GE (v, state.paramMin[(size_t) n]) << "program " << p << " parameter " << n;
                EXPECT_LE (v, state.paramMax[(size_t) n]) << "program " << p << " parameter " << n;
            }

        for (int i = 384; i < 400; ++i)
            EXPECT_EQ (r[i], 0);
    }
}
