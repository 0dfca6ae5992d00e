#pragma once

// Program files of the shapes the loaders meet beyond the ones this plug-in writes, made here
// byte by byte: two banks in one file, a bank of a later model's SysEx, a bank cut short, and a
// file larger than any reader takes.
#include "core/program/DSI_Program.h"

#include <juce_core/juce_core.h>

#include <filesystem>

namespace ProgramFiles
{
// A record of its own for each bank and program: the name "A000".."B127" and every sound byte
// set from both, so that no two are equal.
inline juce::MemoryBlock recordFor (int bank, int program)
{
    juce::MemoryBlock r ((size_t) RecordLayout::recordSize, true);
    auto* b = static_cast<juce::uint8*> (r.getData());

    for (int i = 0; i < ProgramSysex::sentRecordBytes; ++i)
        b[i] = (juce::uint8) ((bank * 41 + program + i) & 0x7f);

    writeProgramName (b + RecordLayout::nameOffset, juce::String::charToString (bank == 0 ? 'A' : 'B') + juce::String (program).paddedLeft ('0', 3));
    return r;
}

// The record as a program dump carries it (only the 384 bytes that are sent).
inline juce::MemoryBlock dumpedRecordFor (int bank, int program)
{
    DSI_Program p;
    const auto dump = ProgramSysex::makeProgramDump (bank, program, recordFor (bank, program).getData(), (size_t) RecordLayout::recordSize);
    p.loadFromSysex (dump);
    return p.getData();
}

inline void appendDump (juce::MemoryBlock& file, int bank, int program)
{
    const auto dump = ProgramSysex::makeProgramDump (bank, program, recordFor (bank, program).getData(), (size_t) RecordLayout::recordSize);
    file.append (dump.getData(), dump.getSize());
}

// Both banks in one file, as a synthesizer's whole memory is saved: all of bank A in order, then
// bank B from its last program to its first.
inline juce::MemoryBlock twoBanks()
{
    juce::MemoryBlock file;

    for (int p = 0; p < 128; ++p)
        appendDump (file, 0, p);

    for (int p = 127; p >= 0; --p)
        appendDump (file, 1, p);

    return file;
}

// One bank of bank A's programs.
inline juce::MemoryBlock oneBank()
{
    juce::MemoryBlock file;

    for (int p = 0; p < 128; ++p)
        appendDump (file, 0, p);

    return file;
}

// A bank cut off in the middle of its fourth dump.
inline juce::MemoryBlock truncatedBank()
{
    juce::MemoryBlock file;

    for (int p = 0; p < 4; ++p)
        appendDump (file, 0, p);

    file.setSize (file.getSize() - 200);
    return file;
}

// Sixteen programs of a later model of the same maker: its own device byte and program dumps of
// another length, so that none of them is a program dump of this synthesizer.
inline juce::MemoryBlock foreignBank()
{
    juce::MemoryBlock file;

    for (int p = 0; p < 16; ++p)
    {
        const juce::uint8 head[] = { 0xf0, 0x01, 0x2f, 0x02, 0x00, (juce::uint8) p };
        file.append (head, sizeof (head));

        for (int i = 0; i < 1024; ++i)
        {
            const auto b = (juce::uint8) ((p * 7 + i) & 0x7f);
            file.append (&b, 1);
        }

        const juce::uint8 end = 0xf7;
        file.append (&end, 1);
    }

    return file;
}

inline juce::File write (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

// A file of `size` bytes that take no room on the disk (nothing but zeros).
inline juce::File writeSparse (const juce::File& file, juce::int64 size)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText ({});
    std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) size);
    return file;
}
} // namespace ProgramFiles
