#pragma once

#include "core/program/ProgramRecord.h"

// A named bank of program records stored back to back, plus one 400-byte edit buffer.
// Banks have no lock of their own: the device state guards its banks with its data lock.
class Bank_Program
{
public:
    explicit Bank_Program (const juce::String& name);

    juce::String bankName;
    juce::MemoryBlock programs;
    juce::MemoryBlock editBuffer;

    // Every slot and the edit buffer := the default program named "Untitled".
    void initialiseWithDefault();

    juce::String getProgramName (int slot) const;
    void setProgramName (int slot, const juce::String& name);

    // Writes the bytes at slot * 400 + i; positions past the end are appended instead.
    void setProgram (int slot, const void* data, size_t size);
    void setProgram (int slot, const juce::MemoryBlock& bytes) { setProgram (slot, bytes.getData(), bytes.getSize()); }

    // The slot's bytes: 400, fewer when the bank ends inside the slot, none when it ends before.
    juce::MemoryBlock getProgram (int slot) const;

    // The slot's 400 bytes, 0 past the end of the bank.
    juce::MemoryBlock getProgramData (int slot) const;

    // programs := factory bank A (0) or B (1); any other number changes nothing.
    void loadFactoryBank (int which);

    // programs := bank A (0) or B (1) of a bank-copy file image. Images too short to hold the bank
    // change nothing.
    void loadFromDataFile (int which, const juce::MemoryBlock& image);

    // A program selected, received or loaded: it clears the edit buffer's source slot (below),
    // whatever its bytes.
    void setEditBuffer (const void* data, size_t size);
    void setEditBuffer (const juce::MemoryBlock& bytes) { setEditBuffer (bytes.getData(), bytes.getSize()); }

    // The edit buffer's own record stored again (a copy, a send): the same record keeps the
    // source slot, another one clears it.
    void storeEditBufferAgain (const juce::MemoryBlock& bytes);

    // The bank and slot of a bank copy that the edit buffer was loaded from without that program
    // being selected on the synthesizer, -1 when it holds no such program. Only storing it again
    // keeps it; every other replacement of the edit buffer clears it.
    int editBufferSourceBank = -1, editBufferSourceSlot = -1;
    juce::MemoryBlock getEditBuffer() const;
    juce::String getEditBufferName() const;

    // Stores the edit buffer into the slot and returns its 400 bytes.
    juce::MemoryBlock commitEditBuffer (int slot);
    juce::MemoryBlock copyEditBuffer() const;

    // The 444-byte edit-buffer dump of the slot's record (0 past the end of the bank).
    juce::MemoryBlock makeEditBufferDump (int slot) const;

    // Fills the bank from 446-byte program dumps back to back (a shorter tail is ignored):
    // exactly 128 dumps make the bank those 128 records; otherwise dump k goes to slot k for
    // k = 0..min(n, 128) - 1 and the other slots keep their records. No header is checked.
    void loadSysexBank (const void* dumps, size_t size);
    void loadSysexBank (const juce::MemoryBlock& dumps) { loadSysexBank (dumps.getData(), dumps.getSize()); }

    // Number of whole records the bank holds.
    int getNumPrograms() const noexcept { return (int) (programs.getSize() / RecordLayout::recordSize); }

private:
    static juce::MemoryBlock padded (const juce::MemoryBlock& block, size_t offset);
};
