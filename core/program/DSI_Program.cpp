/*
 * Converts 400-byte program records to and from the synthesizer's SysEx dumps, and holds one
 * program for the code that loads and saves them. pack and unpack move between eight-bit bytes and
 * the seven-bit packed form, and frame wraps a packed record in a header and a closing F7.
 * DSI_Program keeps the record in data and reads and writes its name in place there. It accepts a
 * raw record, an edit-buffer dump or a program dump, or a run of program dumps that
 * splitProgramDumps gathers into data in place of a record.
 */
#include "core/program/DSI_Program.h"
#include "core/program/BankFolder.h"

using namespace RecordLayout;

namespace ProgramSysex
{
juce::MemoryBlock pack (const void* src, size_t srcSize, int packedLength)
{
    const auto* in = static_cast<const juce::uint8*> (src);
    // Every read past srcSize, or from a null source, gives 0, so a short or missing record packs
    // as zero bytes.
    const auto byteAt = [&] (size_t i) -> juce::uint8 { return (in != nullptr && i < srcSize) ? in[i] : 0; };

    // A negative packedLength gives an empty block, and no group is written.
    juce::MemoryBlock out ((size_t) juce::jmax (0, packedLength), true);
    auto* o = static_cast<juce::uint8*> (out.getData());
    size_t written = 0;

    // Each pass emits one top-bits byte and up to seven data bytes, and stops once packedLength
    // bytes are out. For a record at 439: 54 full groups give 432 bytes, then the 55th gives its
    // top byte and six data bytes (source 378..383), though its top byte was taken over 378..384.
    for (size_t group = 0; written < out.getSize(); ++group)
    {
        juce::uint8 top = 0;

        for (size_t k = 0; k < 7; ++k)
            if ((byteAt (group * 7 + k) & 0x80) != 0)
                top |= (juce::uint8) (1u << k);

        o[written++] = top;

        for (size_t k = 0; k < 7 && written < out.getSize(); ++k)
            o[written++] = byteAt (group * 7 + k) & 0x7F;
    }

    return out;
}

juce::MemoryBlock unpack (const void* packed, size_t packedSize)
{
    if (packed == nullptr || (packedSize != (size_t) packedRecordSize && packedSize != (size_t) packedShortSize))
        return {};

    const auto* in = static_cast<const juce::uint8*> (packed);
    const bool isRecord = packedSize == (size_t) packedRecordSize;

    // Room for the final top-bits byte's seven places: 400 for a record (byte 384 receives bit 6
    // of the final group), 259 for the short form, cut to 256 afterwards.
    std::vector<juce::uint8> out (isRecord ? (size_t) recordSize : (size_t) shortDataSize + 3, 0);
    size_t pos = 0, o = 0;

    // Only whole 8-byte groups run here: for 439 bytes, 54 groups end at pos 432; for 293 bytes,
    // 36 groups end at pos 288. Each group fills 7 output bytes.
    while (pos + 7 < packedSize)
    {
        const auto top = in[pos];

        for (size_t k = 0; k < 7; ++k)
            out[o + k] = (juce::uint8) (in[pos + 1 + k] | (((top >> k) & 1) != 0 ? 0x80 : 0));

        pos += 8;
        o += 7;
    }

    // The last, short group: 6 data bytes at output 378 for a record, 4 at output 252 for the
    // short form.
    if (pos < packedSize)
    {
        const auto top = in[pos];
        const size_t remaining = packedSize - pos - 1;

        for (size_t k = 0; k < remaining; ++k)
            out[o + k] = in[pos + 1 + k];

        for (size_t k = 0; k < 7 && o + k < out.size(); ++k)
            if (((top >> k) & 1) != 0)
                out[o + k] |= 0x80;
    }

    return juce::MemoryBlock (out.data(), isRecord ? (size_t) recordSize : (size_t) shortDataSize);
}

// Builds the head bytes, then the record packed to exactly 439 bytes, then F7: 4 + 439 + 1 = 444
// for the edit-buffer head, 6 + 439 + 1 = 446 for the program head. At most the first 400 record
// bytes are read.
static juce::MemoryBlock frame (std::initializer_list<juce::uint8> head, const void* record, size_t recordSize)
{
    juce::MemoryBlock dump;

    for (auto b : head)
        dump.append (&b, 1);

    const auto packed = pack (record, juce::jmin (recordSize, (size_t) RecordLayout::recordSize), packedRecordSize);
    dump.append (packed.getData(), packed.getSize());
    dump.append (&sysexEnd, 1);
    return dump;
}

juce::MemoryBlock makeEditBufferDump (const void* record, size_t recordSize)
{
    return frame ({ sysexStart, manufacturerId, deviceId, editBufferDataCommand }, record, recordSize);
}

juce::MemoryBlock makeProgramDump (int bank, int program, const void* record, size_t recordSize)
{
    // Bank and program are masked to seven bits so that they stay SysEx data bytes; a bank of 129
    // would go out as 1.
    return frame ({ sysexStart, manufacturerId, deviceId, programDataCommand,
                    (juce::uint8) (bank & 0x7F), (juce::uint8) (program & 0x7F) },
                  record, recordSize);
}
} // namespace ProgramSysex

//==============================================================================
DSI_Program::DSI_Program()
    : data (BankFolder().getDefaultProgram(), (size_t) recordSize)
{
    // Runs after data holds the default record, so only its 16 name bytes are overwritten.
    setName ("Untitled ");
}

juce::String DSI_Program::getName()
{
    // Reads through getData's zero-filled copy, so data shorter than 200 bytes still has 16 name
    // bytes to read; the missing ones are 0 and add nothing. The member name is refreshed too.
    const auto record = getData();
    name = readProgramName (static_cast<const juce::uint8*> (record.getData()) + nameOffset);
    return name;
}

void DSI_Program::setName (const juce::String& newName)
{
    name = newName.substring (0, nameLength).paddedRight (' ', nameLength);

    // data can be shorter than 200 bytes after setData; it is grown with zeros so that the name
    // bytes can be written.
    if (data.getSize() < (size_t) (nameOffset + nameLength))
        data.ensureSize ((size_t) (nameOffset + nameLength), true);

    writeProgramName (static_cast<juce::uint8*> (data.getData()) + nameOffset, name);
}

void DSI_Program::setData (const void* bytes, size_t size)
{
    // With a null source, data becomes empty rather than being copied from it.
    if (bytes == nullptr)
        size = 0;

    // Longer input keeps only its first 400 bytes; shorter input leaves data shorter, not padded.
    data.replaceAll (bytes, juce::jmin (size, (size_t) recordSize));
}

juce::MemoryBlock DSI_Program::getData() const
{
    juce::MemoryBlock record ((size_t) recordSize, true);
    record.copyFrom (data.getData(), 0, juce::jmin (data.getSize(), (size_t) recordSize));
    return record;
}

void DSI_Program::unpackSysex (const void* packed, size_t size)
{
    auto unpacked = ProgramSysex::unpack (packed, size);

    // unpack returns an empty block for a wrong length, so data then stays as it was.
    if (! unpacked.isEmpty())
        data.swapWith (unpacked);
}

juce::MemoryBlock DSI_Program::makeEditBufferDump (const juce::MemoryBlock& record)
{
    sysexCopy = ProgramSysex::makeEditBufferDump (record.getData(), record.getSize());
    return sysexCopy;
}

bool DSI_Program::loadFromSysex (const void* bytes, size_t size)
{
    if (bytes == nullptr)
        return false;

    const auto* in = static_cast<const juce::uint8*> (bytes);

    switch (size)
    {
        case (size_t) recordSize:
            setData (bytes, size);
            break;
        case (size_t) ProgramSysex::editBufferDumpSize:
            // Skips the 4 header bytes F0 01 23 03 and leaves out the closing F7: 4 + 439 = 443
            // bytes come before it.
            unpackSysex (in + ProgramSysex::editBufferDataOffset, (size_t) ProgramSysex::packedRecordSize);
            break;
        case (size_t) ProgramSysex::programDumpSize:
            // Skips F0, 01 23 02 and the bank and program bytes; the slot they name is not kept.
            unpackSysex (in + ProgramSysex::programDumpDataOffset, (size_t) ProgramSysex::packedRecordSize);
            break;
        default:
            return false;
    }

    // Refreshes the member name from the new data; the returned string is not needed here.
    getName();
    return true;
}

int DSI_Program::splitProgramDumps (const void* bytes, size_t size)
{
    const auto* in = static_cast<const juce::uint8*> (bytes);
    constexpr size_t dumpSize = (size_t) ProgramSysex::programDumpSize;

    juce::MemoryBlock found;
    int count = 0;

    if (in != nullptr)
    {
        for (size_t i = 0; i < size;)
        {
            // A dump is taken only where an F0 starts it and an F7 sits 445 bytes further on; the
            // bytes in between are not checked. Example: with a stray byte at 0 and a dump at
            // 1..446, one dump is found and the scan resumes at 447.
            if (in[i] == ProgramSysex::sysexStart && i + dumpSize - 1 < size && in[i + dumpSize - 1] == ProgramSysex::sysexEnd)
            {
                found.append (in + i, dumpSize);
                ++count;
                i += dumpSize;
            }
            else
            {
                // No match at this byte: try the next one, so dumps separated by other bytes are
                // still found.
                ++i;
            }
        }
    }

    // data is replaced even when nothing matched, which leaves it empty and dumpCount 0.
    data.swapWith (found);
    dumpCount = count;
    return count;
}
