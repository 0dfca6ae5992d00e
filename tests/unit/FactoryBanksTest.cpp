/*
 * Checks the factory bank built into BankFolder. Each of its 256 records must carry a distinct
 * 16-character name made only of the allowed characters. Every layer whose sequencer is on must
 * drive four tracks that have a destination and steps that change. The second test also counts
 * arpeggiators, stacks and splits, so the bank must keep a minimum of each kind.
 */
#include "core/program/BankFolder.h"
#include "core/texts/ParDes.h"
#include "core/program/ProgramRecord.h"

#include <gtest/gtest.h>

#include <set>

using namespace RecordLayout;

namespace
{
// Points into the built-in data of a temporary BankFolder; for p = 3 the record starts at
// factoryBankOffset + 3 * recordSize.
const juce::uint8* factoryProgram (int p)
{
    return BankFolder().getFactoryData() + BankFolder::factoryBankOffset + p * recordSize;
}
} // namespace

TEST (BuiltInData, FactoryProgramsHaveRealNames)
{
    std::set<juce::String> names;

    for (int p = 0; p < 256; ++p)
    {
        const auto name = readProgramName (factoryProgram (p) + nameOffset);
        EXPECT_EQ (name.length(), 16) << p;
        EXPECT_TRUE (name.trim().isNotEmpty()) << p;
        EXPECT_FALSE (name.startsWith (" ")) << p;
        EXPECT_TRUE (name.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 +-/")) << p << " " << name;
        // std::set::insert sets .second to false when the name is already present, so a repeated
        // name fails here with its text.
        EXPECT_TRUE (names.insert (name).second) << "name used twice: " << name;
    }
}

TEST (BuiltInData, FactorySequencerProgramsUseAllFourTracks)
{
    constexpr int sequencerOn = 101, firstDest = 77, firstStep = 120;
    int sequencerLayers = 0, arpeggiators = 0, stacks = 0, splits = 0;

    for (int p = 0; p < 256; ++p)
    {
        const auto* r = factoryProgram (p);
        const auto name = readProgramName (r + nameOffset);

        arpeggiators += r[100] != 0 ? 1 : 0;
        // The same byte decides both counts: 1 counts as a stack, 2 as a split, and any other
        // value counts as neither.
        stacks += r[119] == 1 ? 1 : 0;
        splits += r[119] == 2 ? 1 : 0;

        // Layer B's fields sit at the same offsets as layer A's, shifted by layerBOffset.
        for (int layer : { 0, layerBOffset })
        {
            if (r[layer + sequencerOn] == 0)
                continue;

            ++sequencerLayers;

            for (int t = 0; t < 4; ++t)
            {
                EXPECT_NE (r[layer + firstDest + t], 0) << name << " track " << t + 1 << " has no destination";
                EXPECT_NE (ParDes::getValueText (40, r[layer + firstDest + t]), "") << name;

                std::set<int> values;
                // Each track's 16 steps follow the previous track's, so track 2 (t = 1) reads
                // offsets 136 to 151 of its layer.
                for (int s = 0; s < 16; ++s)
                    values.insert (r[layer + firstStep + 16 * t + s]);

                // If all 16 steps hold one value, the set has size 1 and the track is reported as
                // not moving.
                EXPECT_GE (values.size(), 2u) << name << " track " << t + 1 << " does not move";
            }
        }
    }

    EXPECT_GE (sequencerLayers, 20);
    EXPECT_GE (arpeggiators, 20);
    EXPECT_GE (stacks, 20);
    EXPECT_GE (splits, 12);
}
