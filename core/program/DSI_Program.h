#pragma once

#include "core/program/ProgramRecord.h"

// The SysEx forms of a program record.
//
// Edit-buffer dump (444 bytes): F0 01 23 03, 439 packed bytes, F7.
// Program dump (446 bytes):     F0 01 23 02, bank, program, 439 packed bytes, F7.
//
// Packed form: data bytes in groups of 7, each group sent as one top-bits byte (bit k = bit 7 of
// the group's byte k) followed by the group's bytes with bit 7 cleared. 384 record bytes pack
// into 439 bytes, 256 bytes into 293. The final group is short; its top-bits byte is still
// computed over seven bytes, so for a record it carries bit 7 of byte 384 in its bit 6.
namespace ProgramSysex
{
constexpr int packedRecordSize = 439;
constexpr int packedShortSize = 293;
constexpr int shortDataSize = 256;
constexpr int sentRecordBytes = 384;
constexpr int editBufferDumpSize = 444;
constexpr int programDumpSize = 446;
constexpr int editBufferDataOffset = 4;
constexpr int programDumpDataOffset = 6;

constexpr juce::uint8 sysexStart = 0xF0;
constexpr juce::uint8 sysexEnd = 0xF7;
constexpr juce::uint8 manufacturerId = 0x01;
constexpr juce::uint8 deviceId = 0x23;
constexpr juce::uint8 programDataCommand = 0x02;
constexpr juce::uint8 editBufferDataCommand = 0x03;

// The first packedLength bytes of the packed sequence of src (bytes past srcSize read as 0).
juce::MemoryBlock pack (const void* src, size_t srcSize, int packedLength);

// Unpacks a 439-byte form into a 400-byte record or a 293-byte form into 256 bytes. Any other
// length gives an empty block.
juce::MemoryBlock unpack (const void* packed, size_t packedSize);

// The 444-byte edit-buffer dump of a record (bytes past its end count as 0).
juce::MemoryBlock makeEditBufferDump (const void* record, size_t recordSize);

// The 446-byte program dump of a record for bank (0 = A, 1 = B) and program 0..127.
juce::MemoryBlock makeProgramDump (int bank, int program, const void* record, size_t recordSize);
} // namespace ProgramSysex

// One program with its name and its SysEx forms. A plain class: the MIDI input thread makes one
// for every dump it receives. Used only by the thread that made it; no lock.
class DSI_Program
{
public:
    // The default program named "Untitled" and eight spaces.
    DSI_Program();

    juce::String name;
    juce::MemoryBlock data;       // the record (400 bytes, 256 after a 293-byte unpack), or dumps after splitProgramDumps
    juce::MemoryBlock sysexCopy;  // the last edit-buffer dump made from this program
    int dumpCount = 0;            // dumps found by the last splitProgramDumps

    // Reads the name from bytes 184..199 of data and returns it.
    juce::String getName();

    // Writes the name (cut or padded to 16 characters) into bytes 184..199.
    void setName (const juce::String& newName);

    // data := the first 400 bytes of the argument (all of it when shorter).
    void setData (const void* bytes, size_t size);
    void setData (const juce::MemoryBlock& bytes) { setData (bytes.getData(), bytes.getSize()); }

    // Copy of data as 400 bytes, 0 past its end.
    juce::MemoryBlock getData() const;

    // A 439-byte form replaces data with the 400-byte record, a 293-byte form with 256 bytes;
    // any other length changes nothing.
    void unpackSysex (const void* packed, size_t size);
    void unpackSysex (const juce::MemoryBlock& packed) { unpackSysex (packed.getData(), packed.getSize()); }

    // The edit-buffer dump of the given record, also kept in sysexCopy.
    juce::MemoryBlock makeEditBufferDump (const juce::MemoryBlock& record);

    // By length alone: 400 bytes are a record, 444 an edit-buffer dump, 446 a program dump. No
    // header byte is checked. Any other length returns false and changes nothing.
    bool loadFromSysex (const void* bytes, size_t size);
    bool loadFromSysex (const juce::MemoryBlock& bytes) { return loadFromSysex (bytes.getData(), bytes.getSize()); }

    // Collects the 446-byte program dumps in the bytes (an F0 with an F7 445 places after it)
    // into data, back to back; returns their number, also kept in dumpCount.
    int splitProgramDumps (const void* bytes, size_t size);
    int splitProgramDumps (const juce::MemoryBlock& bytes) { return splitProgramDumps (bytes.getData(), bytes.getSize()); }

private:
    JUCE_LEAK_DETECTOR (DSI_Program)
};
