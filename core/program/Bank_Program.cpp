/*
 * Keeps a bank as one flat block of 400-byte records, slot k at k * 400, beside a separate
 * edit-buffer record. Readers go through padded, so a short bank or edit buffer reads as
 * zero-filled whole records, while setProgram and setProgramName grow the bank by appending past
 * its end. The edit buffer's source bank and slot are reset to -1 by setEditBuffer and survive
 * only storeEditBufferAgain with unchanged bytes.
 */
#include "core/program/Bank_Program.h"
#include "core/program/BankFolder.h"
#include "core/program/DSI_Program.h"

using namespace RecordLayout;

Bank_Program::Bank_Program (const juce::String& name) : bankName (name) {}

// Copies at most one record from offset into a zeroed 400-byte block; an offset at or past the end
// gives all zeros. Example: a 1,000-byte block at offset 800 copies 200 bytes and leaves the last
// 200 as 0.
juce::MemoryBlock Bank_Program::padded (const juce::MemoryBlock& block, size_t offset)
{
    juce::MemoryBlock out ((size_t) recordSize, true);

    if (offset < block.getSize())
        out.copyFrom (block.begin() + offset, 0, juce::jmin ((size_t) recordSize, block.getSize() - offset));

    return out;
}

void Bank_Program::initialiseWithDefault()
{
    juce::MemoryBlock record (BankFolder().getDefaultProgram(), (size_t) recordSize);
    writeProgramName (static_cast<juce::uint8*> (record.getData()) + nameOffset, "Untitled ");

    // Emptied first so that the loop leaves exactly 128 copies of the record.
    programs.reset();
    editBuffer = record;

    for (int i = 0; i < programsPerBank; ++i)
        programs.append (record.getData(), record.getSize());
}

juce::String Bank_Program::getProgramName (int slot) const
{
    if (slot < 0)
        return {};

    // A slot past the bank's end reads as a zero-filled record.
    const auto record = padded (programs, (size_t) slot * recordSize);
    return readProgramName (static_cast<const juce::uint8*> (record.getData()) + nameOffset);
}

void Bank_Program::setProgramName (int slot, const juce::String& name)
{
    if (slot < 0)
        return;

    juce::uint8 bytes[nameLength];
    writeProgramName (bytes, name);

    const size_t start = (size_t) slot * recordSize + nameOffset;

    for (size_t i = 0; i < (size_t) nameLength; ++i)
    {
        if (start + i < programs.getSize())
            programs[start + i] = (char) bytes[i];
        else
            programs.append (bytes + i, 1);
    }
}

void Bank_Program::setProgram (int slot, const void* data, size_t size)
{
    if (slot < 0 || data == nullptr)
        return;

    const auto* src = static_cast<const char*> (data);
    const size_t start = (size_t) slot * recordSize;
    const size_t existing = programs.getSize();

    // Bytes inside the bank are overwritten; the ones at or past its end are appended, in order.
    size_t i = 0;

    // Example: a 51,000-byte bank, slot 127 (start 50,800), 400 bytes: 200 are overwritten, 200
    // appended, so the bank grows to 51,200.
    if (start < existing)
    {
        i = juce::jmin (size, existing - start);
        programs.copyFrom (src, (int) start, i);
    }

    if (i < size)
        programs.append (src + i, size - i);
}

juce::MemoryBlock Bank_Program::getProgram (int slot) const
{
    // A negative slot reads as slot 0.
    const size_t start = (size_t) juce::jmax (0, slot) * recordSize;

    if (start >= programs.getSize())
        return {};

    return juce::MemoryBlock (programs.begin() + start, juce::jmin ((size_t) recordSize, programs.getSize() - start));
}

juce::MemoryBlock Bank_Program::getProgramData (int slot) const
{
    // Unlike getProgram, a negative slot gives a zero record, not slot 0.
    if (slot < 0)
        return juce::MemoryBlock ((size_t) recordSize, true);

    return padded (programs, (size_t) slot * recordSize);
}

void Bank_Program::loadFactoryBank (int which)
{
    // Any number but 0 or 1 gets nullptr, which leaves programs as they were.
    if (const auto* bank = BankFolder().getFactoryBank (which))
        programs.replaceAll (bank, (size_t) bankBytes);
}

void Bank_Program::loadFromDataFile (int which, const juce::MemoryBlock& image)
{
    // Bank-copy file: 14-byte head, bank A, bank B, tail.
    constexpr size_t headLength = 14;

    if (which != 0 && which != 1)
        return;

    // Bank B starts at 14 + 51,200 = 51,214, so the image needs 102,414 bytes for it.
    const size_t start = headLength + (size_t) which * bankBytes;

    if (image.getSize() < start + bankBytes)
        return;

    programs.replaceAll (image.begin() + start, (size_t) bankBytes);
}

void Bank_Program::setEditBuffer (const void* data, size_t size)
{
    juce::MemoryBlock record ((size_t) recordSize, true);

    if (data != nullptr)
        record.copyFrom (data, 0, juce::jmin (size, (size_t) recordSize));

    editBufferSourceBank = editBufferSourceSlot = -1;
    editBuffer = record;
}

void Bank_Program::storeEditBufferAgain (const juce::MemoryBlock& bytes)
{
    // Saved because setEditBuffer clears them.
    const int sourceBank = editBufferSourceBank, sourceSlot = editBufferSourceSlot;
    // Both sides are padded, so shorter bytes match when they equal the buffer's leading bytes
    // followed by zeros.
    const bool same = padded (bytes, 0) == getEditBuffer();
    setEditBuffer (bytes);

    if (same)
    {
        editBufferSourceBank = sourceBank;
        editBufferSourceSlot = sourceSlot;
    }
}

juce::MemoryBlock Bank_Program::getEditBuffer() const
{
    return padded (editBuffer, 0);
}

juce::String Bank_Program::getEditBufferName() const
{
    const auto record = padded (editBuffer, 0);
    return readProgramName (static_cast<const juce::uint8*> (record.getData()) + nameOffset);
}

juce::MemoryBlock Bank_Program::commitEditBuffer (int slot)
{
    // Padded first, so the slot is written with a full 400 bytes even when the edit buffer is
    // shorter.
    auto record = padded (editBuffer, 0);
    setProgram (slot, record);
    return record;
}

juce::MemoryBlock Bank_Program::copyEditBuffer() const
{
    return padded (editBuffer, 0);
}

juce::MemoryBlock Bank_Program::makeEditBufferDump (int slot) const
{
    const auto record = getProgramData (slot);
    return ProgramSysex::makeEditBufferDump (record.getData(), record.getSize());
}

void Bank_Program::loadSysexBank (const void* dumps, size_t size)
{
    constexpr size_t dumpSize = (size_t) ProgramSysex::programDumpSize;

    if (dumps == nullptr)
        return;

    const auto* in = static_cast<const juce::uint8*> (dumps);
    // Whole dumps only: 1,000 bytes hold 2 dumps of 446, and the last 108 bytes are ignored.
    const size_t n = size / dumpSize;
    DSI_Program scratch;

    // Built apart and swapped in, replacing the bank's whole contents.
    if (n == (size_t) programsPerBank)
    {
        juce::MemoryBlock rebuilt;

        for (size_t k = 0; k < n; ++k)
        {
            scratch.loadFromSysex (in + k * dumpSize, dumpSize);
            rebuilt.append (scratch.data.getData(), scratch.data.getSize());
        }

        programs.swapWith (rebuilt);
        return;
    }

    // Otherwise each dump goes into its own slot through setProgram; dumps past the 128th are
    // dropped.
    for (size_t k = 0; k < n && k < (size_t) programsPerBank; ++k)
    {
        scratch.loadFromSysex (in + k * dumpSize, dumpSize);
        setProgram ((int) k, scratch.data);
    }
}
