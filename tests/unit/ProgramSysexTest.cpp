/*
 * These tests check how ProgramSysex packs a 400-byte program record into 7-bit SysEx and unpacks
 * it, and how DSI_Program and Bank_Program load, split and import those dumps. The helpers build
 * records that are filled with one byte or with random bytes, and turn dumps into byte vectors.
 * The tests then compare exact bytes: headers, the eight-byte group layout, padding and the
 * accepted lengths. An edit-buffer dump is four header bytes, a 439-byte packed body and F7, 444
 * bytes in all. A program dump adds a bank byte and a program byte, 446 bytes in all.
 */
#include "core/program/DSI_Program.h"
#include "core/program/Bank_Program.h"
#include "core/program/BankFolder.h"

#include <gtest/gtest.h>

using namespace RecordLayout;
namespace PS = ProgramSysex;

namespace
{
using Bytes = std::vector<juce::uint8>;

Bytes toBytes (const juce::MemoryBlock& b)
{
    // Copies the whole block, so the tests can compare dumps and records with EXPECT_EQ on
    // vectors.
    const auto* p = static_cast<const juce::uint8*> (b.getData());
    return Bytes (p, p + b.getSize());
}

juce::MemoryBlock block (const Bytes& b) { return juce::MemoryBlock (b.data(), b.size()); }

Bytes randomRecord (juce::Random& r)
{
    // Only the bytes that go out in a dump are random and the rest stay zero, so a round trip can
    // be compared byte for byte.
    Bytes b ((size_t) recordSize, 0);
    for (int i = 0; i < PS::sentRecordBytes; ++i)
        b[(size_t) i] = (juce::uint8) r.nextInt (256);
    return b;
}

// A record whose parameter bytes are all `fill`, as a 400-byte block.
Bytes filledRecord (juce::uint8 fill)
{
    // The bytes past PS::sentRecordBytes stay zero, as in randomRecord.
    Bytes b ((size_t) recordSize, 0);
    std::fill (b.begin(), b.begin() + PS::sentRecordBytes, fill);
    return b;
}

// A program dump of a record whose bytes are all `fill` (as the synthesizer sends it).
Bytes programDump (juce::uint8 fill)
{
    const auto r = filledRecord (fill);
    return toBytes (PS::makeProgramDump (0, 0, r.data(), r.size()));
}
} // namespace

TEST (ProgramSysex, PackedBytesOfAFixedRecord)
{
    // Bit 7 of group byte k goes to bit k of the group's top-bits byte.
    Bytes r ((size_t) recordSize, 0);
    // Packing works in groups of eight bytes: one top-bits byte, then the low seven bits of seven
    // record bytes. r[0] and r[6] set bits 0 and 6 of group 0, giving 0x41 followed by 0x00 and
    // 0x7F. r[8] is index 1 of group 1, giving 0x02 followed by 0x01 and 0x05.
    r[0] = 0x80; r[6] = 0xFF; r[7] = 0x01; r[8] = 0x85; r[383] = 0xC3;

    const auto dump = toBytes (PS::makeEditBufferDump (r.data(), r.size()));
    ASSERT_EQ (dump.size(), 444u);

    const Bytes head { 0xF0, 0x01, 0x23, 0x03,  0x41, 0x00, 0, 0, 0, 0, 0, 0x7F,  0x02, 0x01, 0x05, 0, 0, 0, 0, 0 };
    EXPECT_EQ (Bytes (dump.begin(), dump.begin() + (long) head.size()), head);
    // r[383] = 0xC3 is index 5 of the last group, so its top byte is 0x20 and its last data byte
    // is 0x43, just before F7.
    const Bytes tail { 0x20, 0, 0, 0, 0, 0, 0x43, 0xF7 };  // final group: top bits over 378..384
    EXPECT_EQ (Bytes (dump.end() - (long) tail.size(), dump.end()), tail);

    // The program-dump header carries command 02, bank 1 and program 127. From there on its bytes
    // equal the edit-buffer dump's bytes after the four-byte header.
    const auto pd = toBytes (PS::makeProgramDump (1, 127, r.data(), r.size()));
    ASSERT_EQ (pd.size(), 446u);
    EXPECT_EQ (Bytes (pd.begin(), pd.begin() + 6), (Bytes { 0xF0, 0x01, 0x23, 0x02, 0x01, 0x7F }));
    EXPECT_TRUE (std::equal (pd.begin() + 6, pd.end(), dump.begin() + 4));
}

TEST (ProgramSysex, AllBytes0x81AndTheFinalTopBitsRule)
{
    struct Case { juce::uint8 byte384; juce::uint8 finalTop; };

    // With every byte 0x81, each top-bits byte is 0x7F and each data byte is 0x01. The final group
    // has six data bytes, giving 0x3F. Bit 6 of the final group comes from bit 7 of byte 384, so
    // 0x80 gives 0x7F and 0x7F gives 0x3F.
    for (const auto c : { Case { 0x00, 0x3F }, Case { 0x80, 0x7F }, Case { 0x7F, 0x3F } })
    {
        auto r = filledRecord (0x81);
        r[384] = c.byte384;
        const auto dump = toBytes (PS::makeEditBufferDump (r.data(), r.size()));

        // There are 54 full groups, covering record bytes 0..377, each starting at dump[4 + 8g].
        for (int g = 0; g < 54; ++g)
        {
            EXPECT_EQ (dump[(size_t) (4 + 8 * g)], 0x7F) << g;
            for (int k = 1; k < 8; ++k)
                EXPECT_EQ (dump[(size_t) (4 + 8 * g + k)], 0x01) << g;
        }

        EXPECT_EQ (dump[436], c.finalTop) << (int) c.byte384;
        for (int i = 437; i <= 442; ++i)
            EXPECT_EQ (dump[(size_t) i], 0x01);

        // Unpacking gives back bytes 0..383 and only bit 7 of byte 384.
        DSI_Program p;
        // unpackSysex takes only the 439-byte body, without the header or the F7.
        p.unpackSysex (dump.data() + 4, 439);
        auto expected = filledRecord (0x81);
        expected[384] = c.byte384 & 0x80;
        EXPECT_EQ (toBytes (p.data), expected);
    }
}

TEST (ProgramSysex, ShortRecordsPackAsIfZeroFilled)
{
    Bytes ten (10, 0xAA);
    Bytes full ((size_t) recordSize, 0);
    std::fill (full.begin(), full.begin() + 10, 0xAA);

    // A record shorter than 400 bytes packs exactly like the same bytes padded with zeros.
    EXPECT_EQ (toBytes (PS::makeEditBufferDump (ten.data(), ten.size())), toBytes (PS::makeEditBufferDump (full.data(), full.size())));

    Bank_Program bank ("temp");
    bank.setProgram (0, block (ten));
    // Bank_Program stores the 10-byte record as given and still produces the padded dump.
    EXPECT_EQ (toBytes (bank.makeEditBufferDump (0)), toBytes (PS::makeEditBufferDump (full.data(), full.size())));
}

TEST (ProgramSysex, RoundTripsOverFactoryAndRandomRecords)
{
    std::vector<Bytes> records;
    // Takes the 256 consecutive records that follow factoryBankOffset in the factory data.
    const auto* factory = BankFolder().getFactoryData() + BankFolder::factoryBankOffset;

    for (int p = 0; p < 256; ++p)
        records.emplace_back (factory + p * recordSize, factory + (p + 1) * recordSize);

    juce::Random rng (1234);
    for (int i = 0; i < 300; ++i)
        records.push_back (randomRecord (rng));

    Bank_Program bank ("temp");

    for (size_t i = 0; i < records.size(); ++i)
    {
        const auto& r = records[i];
        DSI_Program p;
        const auto dump = p.makeEditBufferDump (block (r));
        // DSI_Program::makeEditBufferDump also keeps the dump it returns in sysexCopy.
        EXPECT_EQ (p.sysexCopy, dump);

        bank.setProgram (0, block (r));
        EXPECT_EQ (bank.makeEditBufferDump (0), dump) << i;

        // Record -> packed -> record keeps bytes 0..383 exactly.
        DSI_Program back;
        ASSERT_TRUE (back.loadFromSysex (dump));
        auto expected = r;
        // Bytes from sentRecordBytes on are expected to come back as zero after the round trip.
        std::fill (expected.begin() + PS::sentRecordBytes, expected.end(), 0);
        EXPECT_EQ (toBytes (back.data), expected) << i;

        // Packed -> record -> packed gives the same 439 bytes.
        EXPECT_EQ (back.makeEditBufferDump (back.data), dump) << i;
    }

    // Random 7-bit packed forms survive unpack then pack (439 bytes: every top bit is used).
    for (int i = 0; i < 200; ++i)
    {
        // All seven top bits of the final group are random here, bit 6 included. It maps to bit 7
        // of byte 384, so the unpacked 400-byte record must repack to the same 439 bytes.
        Bytes packed (439);
        for (auto& b : packed)
            b = (juce::uint8) rng.nextInt (128);

        const auto record = PS::unpack (packed.data(), packed.size());
        ASSERT_EQ (record.getSize(), 400u);
        EXPECT_EQ (toBytes (PS::pack (record.getData(), record.getSize(), 439)), packed);
    }
}

TEST (ProgramSysex, ShortForm293Bytes)
{
    juce::Random rng (99);
    Bytes data (256);
    for (auto& b : data)
        b = (juce::uint8) rng.nextInt (256);

    // 256 bytes make 36 groups of seven (252 bytes) plus 4. That is 36 × 8 + 1 + 4 = 293 packed
    // bytes, with the final top byte at index 288.
    const auto packed = toBytes (PS::pack (data.data(), data.size(), 293));
    ASSERT_EQ (packed.size(), 293u);
    EXPECT_EQ (packed[288] & 0x70, 0);  // final group: 4 data bytes, top bits 4..6 clear

    DSI_Program p;
    p.unpackSysex (packed.data(), packed.size());
    EXPECT_EQ (toBytes (p.data), data);

    // getData pads the 256 unpacked bytes with zeros to a full 400-byte record.
    const auto full = toBytes (p.getData());
    ASSERT_EQ (full.size(), 400u);
    EXPECT_TRUE (std::equal (data.begin(), data.end(), full.begin()));
    EXPECT_TRUE (std::all_of (full.begin() + 256, full.end(), [] (auto b) { return b == 0; }));

    // Top bits past the 256th byte are dropped, not written out of bounds.
    auto withHighBits = packed;
    // Bits 4..6 would belong to bytes 256..258, which the short form does not have.
    withHighBits[288] = 0x7F;
    p.unpackSysex (withHighBits.data(), withHighBits.size());
    EXPECT_EQ (p.data.getSize(), 256u);
}

TEST (ProgramSysex, UnpackRefusesOtherLengths)
{
    // Only bodies of 293 or 439 bytes are unpacked. A full dump with header, of 444 or 446 bytes,
    // is refused too, and the data stays as it was.
    for (size_t n : { 0, 1, 292, 294, 438, 440, 444, 446 })
    {
        DSI_Program p;
        p.setName ("Keep Me");
        const auto before = p.data;
        Bytes input (n, 0x11);
        p.unpackSysex (input.data(), input.size());
        EXPECT_EQ (p.data, before) << n;
    }
}

TEST (DSI_Program, NewProgramIsTheDefaultNamedUntitled)
{
    DSI_Program p;
    // Names are 16 characters, padded with spaces.
    EXPECT_EQ (p.getName(), "Untitled        ");
    ASSERT_EQ (p.data.getSize(), 400u);

    const auto* def = BankFolder().getDefaultProgram();
    const auto* d = static_cast<const juce::uint8*> (p.data.getData());

    for (int i = 0; i < recordSize; ++i)
    {
        // Apart from the name field, a new program equals BankFolder's default program byte for
        // byte.
        if (i < nameOffset || i >= nameOffset + nameLength)
        {
            EXPECT_EQ (d[i], def[i]) << i;
        }
    }

    // Longer names are cut to 16 characters.
    p.setName ("A name longer than sixteen");
    EXPECT_EQ (p.name, "A name longer th");
    EXPECT_EQ (p.getName(), "A name longer th");
}

TEST (DSI_Program, SetAndGetData)
{
    DSI_Program p;
    // setData keeps at most 400 bytes. A shorter block is stored at its own length and only padded
    // by getData.
    p.setData (block (Bytes (500, 7)));
    EXPECT_EQ (p.data.getSize(), 400u);

    p.setData (block (Bytes (10, 9)));
    EXPECT_EQ (p.data.getSize(), 10u);
    auto full = toBytes (p.getData());
    EXPECT_EQ (full.size(), 400u);
    EXPECT_EQ (full[9], 9);
    EXPECT_EQ (full[10], 0);
}

TEST (DSI_Program, LoadFromSysexByLengthAlone)
{
    const auto source = filledRecord (0x42);
    const auto edit = toBytes (PS::makeEditBufferDump (source.data(), source.size()));
    const auto prog = toBytes (PS::makeProgramDump (1, 5, source.data(), source.size()));
    auto headless = edit;
    // A 444-byte input is accepted even with its first byte changed, so the kind of input is
    // chosen by length alone: 400, 444 or 446.
    headless[0] = 0x00;  // no header check: still unpacked

    struct Case { const char* what; Bytes input; bool accepted; };
    const Case cases[] = {
        { "empty", {}, false },
        { "399", Bytes (399, 1), false },
        { "record", source, true },
        { "401", Bytes (401, 1), false },
        { "edit-buffer dump", edit, true },
        { "444 without F0", headless, true },
        { "445", Bytes (edit.begin(), edit.end() - 1), false },
        { "program dump", prog, true },
        { "447", Bytes (447, 0xF0), false },
    };

    for (const auto& c : cases)
    {
        DSI_Program p;
        p.setName ("Before");
        const auto before = p.data;

        EXPECT_EQ (p.loadFromSysex (block (c.input)), c.accepted) << c.what;

        if (c.accepted)
        {
            EXPECT_EQ (toBytes (p.data), source) << c.what;
            // The name is read again from the name field of the loaded record.
            EXPECT_EQ (p.name, readProgramName (source.data() + nameOffset)) << c.what;
        }
        else
        {
            EXPECT_EQ (p.data, before) << c.what;
            // A refused input leaves the name untouched, still padded to 16 characters.
            EXPECT_EQ (p.name, "Before          ") << c.what;
        }
    }
}

TEST (DSI_Program, SplitProgramDumps)
{
    // The fill values differ, so each dump can be told apart when the found bytes are compared.
    const auto a = programDump (0x11), b = programDump (0x22);

    const auto join = [] (std::initializer_list<Bytes> parts)
    {
        Bytes out;
        for (const auto& p : parts)
            out.insert (out.end(), p.begin(), p.end());
        return out;
    };

    struct Case { const char* what; Bytes input; int count; Bytes found; };
    // A complete dump has to run from F0 to F7 at the full length. Stray bytes, a short F0…F7
    // message and an F0 with no end are all skipped. The found dumps are joined in order into
    // data, and dumpCount equals the returned count.
    const Case cases[] = {
        { "stray byte then two dumps", join ({ { 0x55 }, a, b }), 2, join ({ a, b }) },
        { "dump cut short by one", Bytes (a.begin(), a.end() - 1), 0, {} },
        { "junk between and after", join ({ { 0xF0, 0xF7, 0x00 }, a, { 0xF0, 0x01 }, b, { 0xF0 } }), 2, join ({ a, b }) },
        { "F0 without F7", Bytes (1000, 0xF0), 0, {} },
        { "empty", {}, 0, {} },
    };

    for (const auto& c : cases)
    {
        DSI_Program p;
        EXPECT_EQ (p.splitProgramDumps (block (c.input)), c.count) << c.what;
        EXPECT_EQ (p.dumpCount, c.count) << c.what;
        EXPECT_EQ (toBytes (p.data), c.found) << c.what;
    }
}

TEST (Bank_Program, LoadSysexBank)
{
    const auto dumps = [] (int n)
    {
        Bytes out;
        for (int k = 0; k < n; ++k)
        {
            // Fills run from 1 to 100, so none equals the 0x7E that marks slots left untouched.
            const auto d = programDump ((juce::uint8) (k % 100 + 1));
            out.insert (out.end(), d.begin(), d.end());
        }
        return out;
    };

    const auto slotIs = [] (const Bank_Program& bank, int slot, juce::uint8 fill)
    {
        return toBytes (bank.getProgramData (slot)) == filledRecord (fill);
    };

    struct Case { const char* what; int startRecords; int pieces; int tail; int expectedRecords; int replaced; };
    // Importing replaces slots from 0 upward and caps the bank at 128 programs. A larger bank is
    // cut down to 128, and a smaller one grows only as far as the imported dumps reach.
    const Case cases[] = {
        { "128 on an empty bank", 0, 128, 0, 128, 128 },
        { "128 on a bank of 200", 200, 128, 0, 128, 128 },
        { "3 on a full bank", 128, 3, 0, 128, 3 },
        { "3 on an empty bank", 0, 3, 0, 3, 3 },
        { "130 on a full bank", 128, 130, 0, 128, 128 },
        { "130 on an empty bank", 0, 130, 0, 128, 128 },
        { "2 and a short tail", 128, 2, 445, 128, 2 },
        { "less than one dump", 128, 0, 445, 128, 0 },
    };

    for (const auto& c : cases)
    {
        Bank_Program bank ("temp");
        for (int s = 0; s < c.startRecords; ++s)
            bank.setProgram (s, block (filledRecord (0x7E)));

        auto input = dumps (c.pieces);
        // A tail of 445 F0 bytes is one byte short of a program dump and must add no program.
        input.insert (input.end(), (size_t) c.tail, 0xF0);
        bank.loadSysexBank (block (input));

        EXPECT_EQ (bank.getNumPrograms(), c.expectedRecords) << c.what;
        // The program storage always holds whole 400-byte records.
        EXPECT_EQ (bank.programs.getSize() % 400, 0u) << c.what;

        for (int s = 0; s < c.expectedRecords; ++s)
        {
            // Slots past the imported dumps keep the 0x7E record they started with.
            const auto fill = s < c.replaced ? (juce::uint8) (s % 100 + 1) : (juce::uint8) 0x7E;
            EXPECT_TRUE (slotIs (bank, s, fill)) << c.what << " slot " << s;
        }
    }
}
