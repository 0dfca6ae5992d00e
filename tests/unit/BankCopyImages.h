#pragma once

// Bank contents for the tests of the settings folder's bank-copy file: the factory banks, banks
// of a recognisable pattern, and the file's image built from two banks.
#include "core/program/BankFolder.h"
#include "core/program/ProgramRecord.h"

#include <juce_core/juce_core.h>

namespace BankCopyImages
{
inline juce::MemoryBlock factoryBank (int which)
{
    return juce::MemoryBlock (BankFolder().getFactoryBank (which), (size_t) RecordLayout::bankBytes);
}

// 7-bit bytes that differ from bank to bank (by seed) and from program to program.
inline juce::MemoryBlock patternBank (juce::uint8 seed)
{
    juce::MemoryBlock b ((size_t) RecordLayout::bankBytes);
    for (size_t i = 0; i < b.getSize(); ++i)
        b[i] = (char) (juce::uint8) ((i * 7 + seed) & 0x7F);
    return b;
}

// The bank-copy file as the plug-in writes it: its head, bank A's records, bank B's, its tail.
inline juce::MemoryBlock fileImage (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    juce::MemoryBlock image;
    image.append ("*Prop08 Data >", 14);
    image.append (a.getData(), a.getSize());
    image.append (b.getData(), b.getSize());
    image.append ("< Prop08 Data", 13);
    return image;
}
} // namespace BankCopyImages
