/*
 * Tests Bank_Program's slot storage: reads past the end or below zero, writes that append, and
 * edit-buffer sizing. It also covers name padding, factory-bank loading and loading from a
 * bank-copy file image. Each test builds its bank with `record`, a block of one repeated byte, so
 * a wrong slot or offset shows as a wrong fill value.
 */
#include "core/program/Bank_Program.h"
#include "core/program/BankFolder.h"

#include <gtest/gtest.h>

using namespace RecordLayout;

namespace
{
// The size defaults to one program record; passing `bankBytes` gives a whole bank of one byte.
juce::MemoryBlock record (juce::uint8 fill, size_t size = (size_t) recordSize)
{
    juce::MemoryBlock b (size);
    b.fillWith (fill);
    return b;
}
} // namespace

TEST (Bank_Program, ShortBankReads)
{
    Bank_Program bank ("temp");

    for (int i = 0; i < 3; ++i)
        bank.setProgram (i, record ((juce::uint8) (i + 1)));

    EXPECT_EQ (bank.getNumPrograms(), 3);
    // Slot 5 lies past the three stored records: `getProgram` gives an empty block, while
    // `getProgramData` gives a zero-filled record and the name is empty.
    EXPECT_EQ (bank.getProgram (5).getSize(), 0u);
    EXPECT_EQ (bank.getProgramData (5), record (0));
    EXPECT_EQ (bank.getProgram (-1), record (1));  // a negative slot reads slot 0
    EXPECT_EQ (bank.getProgramName (5), "");
}

TEST (Bank_Program, SetProgramAppendsPastTheEnd)
{
    Bank_Program bank ("temp");
    bank.setProgram (0, record (7));
    // Slot 4 is not padded out to five records, so the bank holds two and the record lands at
    // index 1.
    bank.setProgram (4, record (9));  // past the end: appended as the second record

    EXPECT_EQ (bank.getNumPrograms(), 2);
    EXPECT_EQ (bank.getProgram (1), record (9));

    // A partly present slot keeps its bytes in place and grows by the rest.
    bank.programs.setSize (400 + 100);
    bank.setProgram (1, record (3));
    EXPECT_EQ (bank.getProgram (1), record (3));
}

TEST (Bank_Program, EditBufferOperations)
{
    Bank_Program bank ("Program Bank");
    bank.initialiseWithDefault();

    // Only 10 bytes are given, so the edit buffer keeps them at its start and the rest of the
    // record reads as zero.
    bank.setEditBuffer (record (5, 10));
    auto expected = record (0);
    expected.fillWith (0);
    std::memset (expected.getData(), 5, 10);
    EXPECT_EQ (bank.getEditBuffer(), expected);

    // 500 bytes are more than a record, so the copy is cut back to record size and equals `record
    // (6)`.
    bank.setEditBuffer (record (6, 500));
    EXPECT_EQ (bank.copyEditBuffer(), record (6));

    // Committing returns the record it stored in slot 9; slot 8 keeps the default record, which
    // differs from it.
    EXPECT_EQ (bank.commitEditBuffer (9), record (6));
    EXPECT_EQ (bank.getProgramData (9), record (6));
    EXPECT_EQ (bank.getProgramData (8).getSize(), (size_t) recordSize);
    EXPECT_NE (bank.getProgramData (8), record (6));
}

TEST (Bank_Program, RenameOneSlot)
{
    Bank_Program bank ("Program Bank");
    bank.initialiseWithDefault();
    bank.setProgramName (3, "Warm Pad");

    // Names are padded with spaces to 16 characters: "Warm Pad" is 8, so 8 spaces follow.
    // Untouched slots and the edit buffer keep "Untitled".
    EXPECT_EQ (bank.getProgramName (3), "Warm Pad        ");
    EXPECT_EQ (bank.getProgramName (2), "Untitled        ");
    EXPECT_EQ (bank.getEditBufferName(), "Untitled        ");
}

TEST (Bank_Program, FactoryBanks)
{
    Bank_Program bank ("Program Bank A");
    bank.loadFactoryBank (1);
    ASSERT_EQ (bank.programs.getSize(), (size_t) bankBytes);
    // In the factory data, bank 1 starts after a 16-byte head and one whole bank, at 16 +
    // bankBytes.
    EXPECT_EQ (std::memcmp (bank.programs.getData(), BankFolder().getFactoryData() + 16 + bankBytes, (size_t) bankBytes), 0);

    const auto before = bank.programs;
    // Loading factory bank 2 leaves the programs as they were.
    bank.loadFactoryBank (2);
    EXPECT_EQ (bank.programs, before);
}

TEST (Bank_Program, LoadFromDataFileImage)
{
    juce::MemoryBlock image;
    // The same layout that `BankCopyImages::fileImage` builds: a 14-byte head, bank A, bank B,
    // then a 13-byte tail.
    image.append ("*Prop08 Data >", 14);
    image.append (record (0x11, (size_t) bankBytes).getData(), (size_t) bankBytes);
    image.append (record (0x22, (size_t) bankBytes).getData(), (size_t) bankBytes);
    image.append ("< Prop08 Data", 13);

    Bank_Program a ("Program Bank A"), b ("Program Bank B");
    a.loadFromDataFile (0, image);
    b.loadFromDataFile (1, image);
    EXPECT_EQ (a.programs, record (0x11, (size_t) bankBytes));
    EXPECT_EQ (b.programs, record (0x22, (size_t) bankBytes));

    // One byte short of the end of bank B (14 + 2 × bankBytes − 1), so loading bank 1 from it is
    // refused and the factory contents stay.
    juce::MemoryBlock shortImage (image.getData(), 14 + 2 * (size_t) bankBytes - 1);
    Bank_Program c ("Program Bank B");
    c.loadFactoryBank (1);
    const auto before = c.programs;
    c.loadFromDataFile (1, shortImage);
    EXPECT_EQ (c.programs, before);
}
