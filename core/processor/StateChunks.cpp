/*
 * Builds and reads the processor's bank and program chunks. Each writer puts a header and the
 * version text first, then pads with zeros or cuts the given records to their fixed sizes, then
 * appends any trailers. Each reader checks only the size floor and the header before it copies
 * fixed-size blocks out of the data.
 */
#include "core/processor/StateChunks.h"
#include "core/program/ProgramRecord.h"

namespace StateChunks
{
using namespace RecordLayout;

juce::MemoryBlock makeBankChunk (const juce::MemoryBlock& programs, int currentProgram, const juce::MemoryBlock& editBuffer,
                                 const std::array<int, midiControlCount>* midiControls)
{
    juce::MemoryBlock chunk;
    chunk.append (bankHeader, bankHeaderLength);
    chunk.append (versionText, versionLength);

    // The bank part is always bankBytes long: a shorter programs block leaves zeros after it and a
    // longer one is cut. This keeps the trailer at a fixed offset for readers.
    juce::MemoryBlock records ((size_t) bankBytes, true);
    records.copyFrom (programs.getData(), 0, juce::jmin (programs.getSize(), (size_t) bankBytes));
    chunk.append (records.getData(), records.getSize());

    juce::MemoryBlock edit ((size_t) recordSize, true);
    edit.copyFrom (editBuffer.getData(), 0, juce::jmin (editBuffer.getSize(), (size_t) recordSize));

    // The program goes out as one byte, so it is first limited to 0..programsPerBank-1; for
    // example, -1 is written as 0.
    const auto program = (juce::uint8) juce::jlimit (0, programsPerBank - 1, currentProgram);
    chunk.append (trailerMarker, trailerMarkerLength);
    chunk.append (&program, 1);
    chunk.append (edit.getData(), edit.getSize());

    if (midiControls != nullptr)
    {
        chunk.append (midiControlMarker, trailerMarkerLength);

        for (const auto value : *midiControls)
        {
            const auto v = juce::jlimit (0, 0xffff, value);
            // Two bytes per value, low byte first: 300 is written as 0x2C, 0x01.
            const juce::uint8 pair[] = { (juce::uint8) (v & 0xff), (juce::uint8) (v >> 8) };
            chunk.append (pair, 2);
        }
    }

    return chunk;
}

bool parseBankChunk (const void* data, int size, BankState& out)
{
    if (data == nullptr || size < bankChunkSize || std::memcmp (data, bankHeader, bankHeaderLength) != 0)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    const int recordsStart = bankHeaderLength + versionLength;

    // The record bytes after the version text are copied as they stand, with no check of their
    // contents.
    out.programs.replaceAll (bytes + recordsStart, (size_t) bankBytes);
    out.hasTrailer = false;

    // The trailer counts only when all of it is present and its program byte is below
    // programsPerBank. Otherwise hasTrailer stays false, and the current program and edit buffer
    // in out are left as they were.
    if (size >= bankChunkSize + trailerSize
        && std::memcmp (bytes + bankChunkSize, trailerMarker, trailerMarkerLength) == 0
        && bytes[bankChunkSize + trailerMarkerLength] < programsPerBank)
    {
        out.hasTrailer = true;
        out.currentProgram = bytes[bankChunkSize + trailerMarkerLength];
        out.editBuffer.replaceAll (bytes + bankChunkSize + trailerMarkerLength + 1, (size_t) recordSize);
    }

    out.hasMidiControls = false;
    const int controlsStart = bankChunkSize + trailerSize;

    // The MIDI-control trailer is read only after an accepted first trailer. A chunk whose first
    // trailer was rejected therefore yields no MIDI-control values.
    if (out.hasTrailer && size >= controlsStart + midiControlTrailerSize
        && std::memcmp (bytes + controlsStart, midiControlMarker, trailerMarkerLength) == 0)
    {
        out.hasMidiControls = true;
        const auto* values = bytes + controlsStart + trailerMarkerLength;

        for (size_t i = 0; i < out.midiControls.size(); ++i)
            out.midiControls[i] = values[2 * i] | (values[2 * i + 1] << 8);
    }

    return true;
}

juce::MemoryBlock makeProgramChunk (const juce::MemoryBlock& record)
{
    juce::MemoryBlock chunk;
    chunk.append (programHeader, programHeaderLength);
    chunk.append (versionText, versionLength);

    juce::MemoryBlock r ((size_t) recordSize, true);
    r.copyFrom (record.getData(), 0, juce::jmin (record.getSize(), (size_t) recordSize));
    chunk.append (r.getData(), r.getSize());
    return chunk;
}

bool parseProgramChunk (const void* data, int size, juce::MemoryBlock& record)
{
    if (data == nullptr || size < programChunkSize || std::memcmp (data, programHeader, programHeaderLength) != 0)
        return false;

    record.replaceAll (static_cast<const juce::uint8*> (data) + programHeaderLength + versionLength, (size_t) recordSize);
    return true;
}
} // namespace StateChunks
