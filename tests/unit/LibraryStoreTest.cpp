// The library store: record functions, the file's size rule, staging and commits, the filter and
// its counts, adding and deleting, and the file written through a temporary HOME.
#include "LibraryTestSupport.h"
#include "TestSupport.h"

#include "core/program/Bank_Program.h"
#include "core/settings/SettingsFolder.h"
#include "library/common/LibListeners.h"
#include "library/lists/KivFile.h"
#include "library/lists/LibraryRecords.h"

#include <gtest/gtest.h>
#include <array>
#include <functional>
#include <vector>

using LibraryTest::concat;
using LibraryTest::makeRecord;

namespace
{
// Listener that keeps every listChanged call as a (code, value) pair in arrival order, so a test
// can compare the whole sequence of notifications at once; double clicks are accepted and dropped.
struct ListLog : KivFileListener
{
    void listChanged (int code, int value) override { calls.push_back ({ code, value }); }
    void listDoubleClicked (int, int) override {}
    // Grows for as long as the listener is registered; tests clear it just before the step whose
    // notifications they check.
    std::vector<std::pair<int, int>> calls;
};

// Builds a file image of exactly size bytes: the 13-byte start marker, then the records, then cut
// or zero-filled to size. With the three 400-byte records and size 826, 13 + 1200 bytes are cut to
// 826, which leaves two whole records and 13 bytes of the third.
juce::MemoryBlock fileOfSize (int size, const juce::MemoryBlock& records)
{
    juce::MemoryBlock image (LibraryFile::startMarker, 13);
    image.append (records.getData(), records.getSize());
    // Passing true zero-fills any bytes added past the records; a smaller size cuts the records
    // short instead.
    image.setSize ((size_t) size, true);
    return image;
}
} // namespace

TEST (LibraryRecords, NamesAsTheLibraryShowsAndStoresThem)
{
    struct Case
    {
        const char* what;
        juce::String stored;   // written with setLibraryRecordName
        int rawByte;           // or, when >= 0, byte 184 set to this after writing "BASS"
        juce::String shown;    // getLibraryRecordName
        int firstByte;         // byte 184 afterwards
    };

    // The first four cases write through setLibraryRecordName: names are padded with blanks or cut
    // to 16 characters, and code 233 becomes a blank byte. The rest poke a raw byte to show how
    // reading maps it: 7 and 200 read as A, 127 as itself, and code 25 is stored as written yet
    // read as A.
    const Case cases[] = {
        { "plain name padded", "Pad", -1, "Pad             ", 'P' },
        { "20 characters keep 16", "ABCDEFGHIJKLMNOPQRST", -1, "ABCDEFGHIJKLMNOP", 'A' },
        { "code 233 is stored as a blank", juce::String::charToString (233) + "x", -1, " x              ", 32 },
        { "code 25 is stored as itself, shown as A", juce::String::charToString (25) + "x", -1, "Ax              ", 25 },
        { "byte 7 shows as A", "BASS", 7, "AASS            ", 7 },
        { "byte 200 shows as A", "BASS", 200, "AASS            ", 200 },
        { "byte 127 shows as itself", "BASS", 127, juce::String::charToString (127) + "ASS            ", 127 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Two records, so that writing to index 1 can be checked to leave index 0 as it was. Index
        // 1 starts at byte 400, which makes 400 + 184 the first name byte of that record.
        auto records = concat ({ makeRecord ("Other", 1), makeRecord ("Old", 2) });

        setLibraryRecordName (records, 1, c.stored);
        // The raw byte is written after the name, so it replaces only the first letter of BASS.
        if (c.rawByte >= 0)
            records[400 + 184] = (char) c.rawByte;

        EXPECT_EQ (getLibraryRecordName (records, 1), c.shown);
        EXPECT_EQ ((int) static_cast<juce::uint8> (records[400 + 184]), c.firstByte);
        EXPECT_EQ (getLibraryRecordName (records, 0), "Other           ") << "the other record is untouched";
    }

    // No record at the index: nothing read, nothing written.
    auto one = makeRecord ("One", 0);
    // A single record has no index 1: its size stays 400, the name reads back empty, and index -1
    // gives an empty block.
    setLibraryRecordName (one, 1, "X");
    EXPECT_EQ (one.getSize(), 400u);
    EXPECT_EQ (getLibraryRecordName (one, 1), "");
    EXPECT_TRUE (getLibraryRecord (one, -1).isEmpty());
}

TEST (LibraryRecords, ContainsRecordComparesEveryByte)
{
    // nearlyA differs from a in its last byte alone, and Beta shares a's category, so only a
    // byte-for-byte comparison of the whole 400 bytes tells them apart.
    const auto a = makeRecord ("Alpha", 3, 10);
    auto nearlyA = a;
    nearlyA[399] = 11;

    const auto library = concat ({ makeRecord ("Beta", 3, 10), nearlyA });

    EXPECT_FALSE (containsRecord (library, a));
    EXPECT_TRUE (containsRecord (concat ({ library, a }), a));
    // The 399 bytes equal the start of nearlyA, yet no match is found, because a block that is not
    // 400 bytes long is never matched.
    EXPECT_FALSE (containsRecord (library, juce::MemoryBlock (a.getData(), 399))) << "only whole records are looked for";
    EXPECT_FALSE (containsRecord ({}, a));
}

TEST (LibraryFile, RecordsReadBySizeFromByte13)
{
    const auto three = concat ({ makeRecord ("A", 1), makeRecord ("B", 2), makeRecord ("C", 3) });

    struct Case
    {
        int size;
        int records;
    };

    // 0 and 12 bytes are shorter than the marker: nothing, and nothing read past the end.
    const Case cases[] = { { 0, 0 }, { 12, 0 }, { 13, 0 }, { 412, 0 }, { 413, 1 }, { 805, 1 }, { 826, 2 }, { 1226, 3 }, { 1240, 3 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        // Size 0 needs its own empty block, because fileOfSize always writes the 13 marker bytes
        // first.
        const auto image = c.size == 0 ? juce::MemoryBlock() : fileOfSize (c.size, three);
        const auto records = LibraryFile::readRecords (image);

        ASSERT_EQ (records.getSize(), (size_t) c.records * 400);
        if (c.records > 0)
        {
            // The records read must be the leading records of three, in the same order.
            EXPECT_EQ (0, memcmp (records.getData(), three.getData(), records.getSize()));
        }
    }
}

TEST (LibraryFile, ImageHasBothMarkersAroundTheRecords)
{
    const auto records = concat ({ makeRecord ("A", 1), makeRecord ("B", 2) });
    const auto image = LibraryFile::makeImage (records);

    // Two records make 800 bytes; 26 more are the two 13-byte markers, so the end marker begins at
    // 13 + 800 = 813.
    ASSERT_EQ (image.getSize(), 2u * 400 + 26);
    EXPECT_EQ (image.toString().substring (0, 13), "Mopho  Libr >");
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (image.getData()) + 813, 13), "< Mopho  Libr");
    EXPECT_TRUE (LibraryFile::hasStartMarker (image));
    // With no records at all, no image is made, not even the markers.
    EXPECT_TRUE (LibraryFile::makeImage ({}).isEmpty());
    EXPECT_EQ (LibraryFile::readRecords (image), records);
}

TEST (LibraryFile, EditsMadeOnAnotherCopyOfTheLibrary)
{
    const auto a = makeRecord ("A", 1), b = makeRecord ("B", 2), c = makeRecord ("C", 3);
    const juce::MemoryBlock blank (400, true);
    // maxRecords zeroed records: a library with no space left, used to test the limit.
    const juce::MemoryBlock full ((size_t) LibraryFile::maxRecords * 400, true);

    struct Case
    {
        const char* what;
        juce::MemoryBlock library;
        LibraryEdit edit;
        juce::MemoryBlock expected;
        int refused;
        // Expected as k.gone entries of value 0, since each case applies a single edit and that
        // edit sits at position 0 in the list.
        size_t gone = 0;   // edits left out: their record is not there
    };

    // A removal with no index takes out the first equal record, while an index aims at that exact
    // place. A change at a place holding another record, or at a record that is missing, changes
    // nothing and is reported as gone. In the last case the two added records would go past
    // maxRecords, so nothing is applied and refused counts both of them.
    const Case cases[] = {
        { "a removed record takes out one of two equal ones", concat ({ a, b, a }), { a, {}, false, false }, concat ({ b, a }), 0 },
        { "a deleted record goes from its own place", concat ({ a, b, a }), { a, {}, false, false, 2 }, concat ({ a, b }), 0 },
        { "a deleted record whose place holds another", concat ({ b, a }), { a, {}, false, false, 0 }, b, 0 },
        { "a changed record changes at its own place", concat ({ a, b, a }), { a, c, false, true, 2 }, concat ({ a, b, c }), 0 },
        { "a record already gone takes out nothing", b, { a, {}, false, false }, b, 0, 1 },
        { "a record gone from its place and from the library", concat ({ b, c }), { a, {}, false, false, 1 }, concat ({ b, c }), 0, 1 },
        { "a changed record keeps its place", concat ({ a, b }), { a, c, false, true }, concat ({ c, b }), 0 },
        { "a changed record that is gone is neither added nor brought back", b, { a, c, false, true }, b, 0, 1 },
        { "a changed record whose place holds another", concat ({ b, c }), { a, c, false, true, 0 }, concat ({ b, c }), 0, 1 },
        { "an added program goes in once", a, { {}, a, true, false }, a, 0 },
        { "an import appends what is there already", a, { {}, concat ({ a, b }), false, false }, concat ({ a, a, b }), 0 },
        { "a replacement takes out only what it replaced", concat ({ a, c }), { a, b, false, false }, concat ({ c, b }), 0 },
        { "an edit that fits in a full library", full, { blank, a, false, false },
          concat ({ juce::MemoryBlock (full.getData(), full.getSize() - 400), a }), 0 },
        { "an edit past the limit is left out whole", full, { b, concat ({ a, c }), false, false }, full, 2 },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        int refused = 0;
        std::vector<size_t> gone;
        // The gone list is passed by pointer so applyEdits can report the edits it left out
        // alongside the refused count.
        EXPECT_TRUE (LibraryFile::applyEdits (k.library, { k.edit }, refused, &gone) == k.expected);
        EXPECT_EQ (refused, k.refused);
        EXPECT_EQ (gone, std::vector<size_t> (k.gone, 0));
    }
}

// What edits that were never written bring to the library in the file: the records to keep for an
// import that appends them, and the records they would have deleted.
TEST (LibraryFile, WhatEditsBringToTheLibrary)
{
    const auto a = makeRecord ("A", 1), b = makeRecord ("B", 2), c = makeRecord ("C", 3);
    const auto a2 = makeRecord ("A2", 1), a3 = makeRecord ("A3", 1);

    struct Case
    {
        const char* what;
        juce::MemoryBlock library;
        std::vector<LibraryEdit> edits;
        juce::MemoryBlock brought, deleted;
    };

    const Case cases[] = {
        { "an added program", concat ({ a, b }), { { {}, c, true, false } }, c, {} },
        { "a renamed program in its new form, not deleted", concat ({ a, b }), { { a, a2, false, true, 0 } }, a2, {} },
        { "renamed twice: its last form", concat ({ a, b }), { { a, a2, false, true, 0 }, { a2, a3, false, true, 0 } }, a3, {} },
        { "renamed and then deleted: deleted as the library holds it", concat ({ a, b }),
          { { a, a2, false, true, 0 }, { a2, {}, false, false, 0 } }, {}, a },
        { "deleted and imported again: nothing", concat ({ a, b }), { { a, {}, false, false, 0 }, { {}, a, false, false } }, {}, {} },
        { "cleared and then an import", concat ({ a, b }), { { concat ({ a, b }), {}, false, false }, { {}, concat ({ c, a }), false, false } },
          c, b },
        { "an import that doubles a program brings it once more", a, { { {}, concat ({ a, b }), false, false } }, concat ({ a, b }), {} },
        { "everything when the library held nothing", {}, { { {}, concat ({ a, b }), false, false } }, concat ({ a, b }), {} },
    };

    // Joins the trimmed names with commas, so that differences in order or content show up as
    // readable strings when a case fails.
    const auto names = [] (const juce::MemoryBlock& records)
    {
        juce::StringArray out;
        for (int i = 0; i < getLibraryRecordCount (records); ++i)
            out.add (getLibraryRecordName (records, i).trimEnd());
        return out.joinIntoString (",");
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        int refused = 0;
        // changesMade is given the library before and after the edits, together with the edits
        // themselves. This is what lets a rename come out as its last form rather than as a
        // deletion, and a deletion as the record the library held.
        const auto changes = LibraryFile::changesMade (k.library, LibraryFile::applyEdits (k.library, k.edits, refused), k.edits);
        EXPECT_EQ (names (changes.brought), names (k.brought));
        EXPECT_EQ (names (changes.deleted), names (k.deleted));
    }
}

// Records keep room to grow by an eighth of them, at least a bank's worth, never past the most a
// library holds: what fits in it goes in where the records are, what does not brings new room.
TEST (LibraryRecordBlock, KeepsRoomToGrow)
{
    struct Case
    {
        int records;
        int room;   // records
    };

    // The room is the larger of 128 and an eighth of the records, cut so the total never passes
    // maxRecords: 1 record gets 128, 8000 get 1000, and maxRecords - 10 get 10. An empty block
    // gets no room.
    const Case cases[] = { { 0, 0 }, { 1, 128 }, { 8000, 1000 }, { LibraryFile::maxRecords - 10, 10 } };
    const auto one = makeRecord ("One", 1);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.records);
        // The records are zeroed because only their count and size matter here.
        const juce::MemoryBlock records ((size_t) c.records * 400, true);
        auto block = RecordBlock::withRoom (records);

        // The room is not part of the block's contents: the block still compares equal to the
        // records alone.
        EXPECT_TRUE (block == records);
        ASSERT_EQ (block.getRoom(), (size_t) c.room * 400);

        if (c.room == 0)
            continue;

        // Appended into the room, up to its last record.
        const auto* data = block.getData();
        for (int i = 0; i < c.room; ++i)
            block.append (one.getData(), one.getSize());

        // Appending exactly room records must reuse the same buffer; a changed data pointer would
        // mean a reallocation.
        EXPECT_EQ (block.getData(), data) << "the records were moved";
        EXPECT_EQ (block.getSize(), ((size_t) c.records + (size_t) c.room) * 400);
        EXPECT_EQ (getLibraryRecord (block, c.records + c.room - 1), one);

        // Past the room, with new room (none past the most a library holds).
        block.append (one.getData(), one.getSize());
        const int now = c.records + c.room + 1;
        EXPECT_EQ (getLibraryRecordCount (block), now);
        // One record past the room brings fresh room, worked out from the new count. Starting from
        // 1 record: now = 1 + 128 + 1 = 130, and jmax(128, 130 / 8) keeps the room at 128 records.
        EXPECT_EQ (block.getRoom(), (size_t) juce::jlimit (0, juce::jmax (128, now / 8), LibraryFile::maxRecords - now) * 400);
        EXPECT_EQ (getLibraryRecord (block, now - 1), one);

        // Given up whole, as a block of the records alone.
        const auto released = block.release();
        EXPECT_EQ (released.getSize(), (size_t) now * 400);
        EXPECT_EQ (getLibraryRecord (released, now - 1), one);
        EXPECT_TRUE (block.isEmpty());
    }
}

//==============================================================================
class KivFileStore : public ::testing::Test
{
protected:
    KivFile store;
    ListLog log;

    // The log is registered before every test, so each notification the store sends is recorded.
    void SetUp() override { store.addListener (&log); }

    // Stages the records from byte 0 and then commits them, appending when append is true and
    // replacing the library otherwise.
    void commit (std::initializer_list<juce::MemoryBlock> records, bool append)
    {
        store.stageRecords (concat (records), 0);
        store.commitImport (append);
    }

    // Follows rowToRecord for each visible row, so the names come out in row order under whatever
    // filter is set, with their blank padding trimmed.
    std::vector<juce::String> rowNames() const
    {
        std::vector<juce::String> names;
        for (int row = 0; row < store.numRows; ++row)
            names.push_back (getLibraryRecordName (store.records, store.rowToRecord[row]).trimEnd());
        return names;
    }
};

TEST_F (KivFileStore, StagingDropsRepeatsWithinOneImportOnly)
{
    const auto a = makeRecord ("A", 1), b = makeRecord ("B", 2);

    // A repeated record is staged once; bytes after the last whole record are ignored.
    auto source = concat ({ a, b, a });
    // Four trailing bytes are too few for a record and are not staged.
    source.append ("tail", 4);
    store.stageRecords (source, 0);
    EXPECT_EQ (store.getNumStaged(), 2);

    // Repeats are dropped only inside one staging: two commits of the same staged A and B leave
    // each record twice.
    store.commitImport (true);
    store.commitImport (true);
    EXPECT_EQ (rowNames(), (std::vector<juce::String> { "A", "B", "A", "B" })) << "appending twice holds every record twice";

    store.commitImport (false);
    EXPECT_EQ (rowNames(), (std::vector<juce::String> { "A", "B" })) << "the staging block keeps its records after a commit";

    // Fewer than 400 bytes after the start: nothing staged, and a commit then changes nothing,
    // even when asked to replace.
    store.stageRecords (concat ({ a }), 1);
    EXPECT_EQ (store.getNumStaged(), 0);
    store.commitImport (false);
    EXPECT_EQ (rowNames(), (std::vector<juce::String> { "A", "B" }));
}

TEST_F (KivFileStore, StageBankTakesTheFirstSlots)
{
    Bank_Program bank ("Program Bank A");
    bank.initialiseWithDefault();
    bank.setProgram (0, makeRecord ("Zero", 4));
    bank.setProgram (1, makeRecord ("One", 5));

    // The second argument bounds the slots taken: with 0, no program of the bank is staged.
    store.stageBank (bank, 0);
    EXPECT_EQ (store.getNumStaged(), 0);

    // Slots 2..127 all hold the same default program: staged once.
    store.stageBank (bank, 128);
    store.commitImport (false);
    EXPECT_EQ (rowNames(), (std::vector<juce::String> { "Zero", "One", "Untitled" }));
}

TEST_F (KivFileStore, FilterRowsAndCounts)
{
    auto odd = makeRecord ("Odd", 40);
    commit ({ makeRecord ("Bass1", 1), makeRecord ("Keys1", 3), odd, makeRecord ("Bass2", 1) }, false);

    EXPECT_EQ (rowNames(), (std::vector<juce::String> { "Bass1", "Keys1", "Odd", "Bass2" }));
    // categoryCounts is indexed by the record's category byte: Bass1 and Bass2 make 2 at index 1,
    // and Keys1 makes 1 at index 3.
    EXPECT_EQ (store.categoryCounts[1], 2);
    EXPECT_EQ (store.categoryCounts[3], 1);
    int counted = 0;
    for (auto c : store.categoryCounts)
        counted += c;
    EXPECT_EQ (counted, 3) << "a category byte of 40 is counted nowhere";

    store.filterCategory = 1;
    log.calls.clear();
    // A rebuild in mode 1 keeps only the rows of filterCategory and sends a single (202, 100)
    // notification.
    store.rebuildFilter (1);
    EXPECT_EQ (rowNames(), (std::vector<juce::String> { "Bass1", "Bass2" }));
    EXPECT_EQ (log.calls, (std::vector<std::pair<int, int>> { { 202, 100 } }));

    // Category 40 is counted nowhere, yet it can still be filtered on, which gives the single Odd
    // row.
    store.filterCategory = 40;
    store.rebuildFilter (1);
    EXPECT_EQ (rowNames(), (std::vector<juce::String> { "Odd" }));

    // Selecting a row reports its record; rows outside the list change nothing.
    log.calls.clear();
    // Row 0 of the Odd filter maps to record 2. Row 1 does not exist and -1 is outside the list,
    // so only the first call notifies, as (201, 2).
    store.selectRow (0);
    store.selectRow (1);
    store.selectRow (-1);
    EXPECT_EQ (store.selectedRecord, 2);
    EXPECT_EQ (log.calls, (std::vector<std::pair<int, int>> { { 201, 2 } }));

    // A rebuild clears the selection.
    store.rebuildFilter (0);
    EXPECT_EQ (store.selectedRow, -1);
    EXPECT_FALSE (store.hasValidSelection());
}

// The rows and counts are rebuilt from the categories the store keeps beside its records: after
// each change (made as the page makes it), in both modes, they equal a plain recount of the
// records' own category bytes, and every record is found by its bytes.
TEST_F (KivFileStore, RowsAndCountsFollowEveryChangeOfTheRecords)
{
    const auto bass = makeRecord ("Bass", 1), keys = makeRecord ("Keys", 3), odd = makeRecord ("Odd", 40);
    const auto pad = makeRecord ("Pad", 29), lead = makeRecord ("Lead", 3, 7);

    // Filters on one category and selects its first row, so the deleteSelected that follows
    // removes the first record of that category.
    const auto selectFirstOf = [this] (int category)
    {
        store.filterCategory = category;
        store.rebuildFilter (1);
        store.selectRow (0);
    };

    struct Step
    {
        const char* what;
        std::function<void()> change;
    };

    // The steps run in order and each builds on the library the one before left, so a later step
    // acts on the result of every earlier change.
    const Step steps[] = {
        { "import into the empty library", [&] { commit ({ bass, keys, odd }, false); } },
        { "import appended", [&] { commit ({ pad, bass }, true); } },
        { "program added", [&] { store.addProgram ("Lead", lead); } },
        { "equal program not added", [&] { store.addProgram ("Lead", lead); } },
        { "record deleted in filter mode", [&] { selectFirstOf (1); store.deleteSelected(); } },
        { "record renamed into another category", [&] { store.changeRecord (0, "Keys2", 29); store.rebuildFilter (store.filterMode); } },
        { "record renamed to a category counted nowhere", [&] { store.changeRecord (1, "Far", 31); store.rebuildFilter (0); } },
        { "staged elsewhere, with categories, appended", [&]
          {
              const auto more = concat ({ makeRecord ("S1", 5), makeRecord ("S2", 6) });
              // The categories are worked out beforehand and handed in together with the records,
              // rather than read by the store.
              store.stageDistinctRecords (more, LibraryFile::categoriesOf (more));
              store.commitImport (true);
          } },
        { "library taken from the file", [&] { store.takeRecords (concat ({ keys, makeRecord ("T", 12), odd })); } },
        { "import replacing", [&] { commit ({ lead, pad }, false); } },
        { "cleared", [&] { store.clearRecords(); } },
        { "import after the clear", [&] { commit ({ keys }, true); } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.change();

        for (int category : { 1, 3, 29, 40 })
        {
            for (int mode : { 0, 1 })
            {
                store.filterCategory = category;
                store.rebuildFilter (mode);

                // Thirty counters, the size categoryCounts is compared against; category bytes of
                // 30 and above are skipped, just as the store skips them.
                std::array<int, 30> counts {};
                std::vector<int> rows, shown;

                for (int i = 0; i < store.getNumRecords(); ++i)
                {
                    const int c = getLibraryRecordCategory (store.records, i);
                    if (c < 30)
                        ++counts[(size_t) c];
                    // Mode 0 lists every record in order, and mode 1 only those whose category
                    // equals the filter.
                    if (mode == 0 || c == category)
                        rows.push_back (i);
                    // Every stored record must be found by its bytes after every step, in both
                    // modes.
                    EXPECT_TRUE (store.containsProgram (getLibraryRecord (store.records, i)));
                }

                for (int row = 0; row < store.numRows; ++row)
                    shown.push_back (store.rowToRecord[row]);

                EXPECT_EQ (store.categoryCounts, counts) << "category " << category << ", mode " << mode;
                EXPECT_EQ (shown, rows) << "category " << category << ", mode " << mode;
            }
        }
    }

    // A record that differs from a stored one in its category alone is not in the library.
    commit ({ keys }, false);
    auto otherCategory = keys;
    // Changing only the category byte of an otherwise equal record is enough to make
    // containsProgram fail.
    otherCategory[RecordLayout::categoryIndex] = 4;
    EXPECT_FALSE (store.containsProgram (otherCategory));
    // The replacing commit of keys left lead out of the library.
    EXPECT_FALSE (store.containsProgram (lead));
}

TEST_F (KivFileStore, AddProgramAppendsNewRecordsAndSelectsThemWhenListed)
{
    struct Case
    {
        const char* what;
        int filterMode, filterCategory;
        juce::String name;
        int category;
        bool added;
        int selectedRow;    // -1: nothing selected
    };

    // The selection follows the new record: row 2 when every record is listed, row 0 when it alone
    // matches the filter, and none when the filter hides it. A record equal to a stored one is not
    // added at all.
    const Case cases[] = {
        { "new record, every record listed", 0, 0, "Brass", 6, true, 2 },
        { "new record of the filter's category", 1, 6, "Brass", 6, true, 0 },
        { "new record of another category", 1, 3, "Brass", 6, true, -1 },
        { "equal to a stored record", 0, 0, "Keys", 3, false, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        commit ({ makeRecord ("Keys", 3), makeRecord ("Pad", 2) }, false);
        store.filterCategory = c.filterCategory;
        store.rebuildFilter (c.filterMode);
        const int rowsBefore = store.numRows;

        // The name given to addProgram replaces the record's own name, so Ignored in category 3
        // becomes equal to the stored Keys.
        store.addProgram (c.name, makeRecord ("Ignored", c.category));

        EXPECT_EQ (store.getNumRecords(), c.added ? 3 : 2);
        EXPECT_EQ (store.filterMode, c.filterMode) << "rebuilt in the same mode";
        EXPECT_EQ (store.selectedRow, c.selectedRow);
        if (c.added)
        {
            EXPECT_EQ (getLibraryRecordName (store.records, 2).trimEnd(), c.name);
        }
        if (c.filterMode == 1 && c.filterCategory != c.category)
        {
            // A record of another category adds no row to the filtered view.
            EXPECT_EQ (store.numRows, rowsBefore);
        }
    }

    // A block that is not a record adds nothing.
    commit ({ makeRecord ("Keys", 3) }, false);
    // Ten bytes are not a whole record, so nothing is added.
    store.addProgram ("Short", juce::MemoryBlock (10, true));
    EXPECT_EQ (store.getNumRecords(), 1);
}

// A library handed back from the file is taken as it comes, with its room and its categories:
// the additions that follow (ADD CURRENT, a bank appended) go into that room without moving the
// library, and the program that was selected stays selected where it now is, the very one when
// an equal program comes before it; one that has gone leaves nothing selected.
TEST_F (KivFileStore, ALibraryTakenKeepsItsSelectionAndTakesAdditionsWhereItIs)
{
    const auto a = makeRecord ("A", 1), b = makeRecord ("B", 2), c = makeRecord ("C", 1);

    struct Case
    {
        const char* what;
        int selectedBefore;            // in the library A, B, A
        juce::MemoryBlock handedBack;
        int selected;                  // record index afterwards, -1: none
    };

    // The selection stays on the very record, not the first equal one: the second A stays at 2. B
    // moves from 1 to 2 when C is put before it, and with B gone nothing is selected.
    const Case cases[] = {
        { "the same library, the second of two equal programs selected", 2, concat ({ a, b, a }), 2 },
        { "a program added before the one selected", 1, concat ({ c, a, b, a }), 2 },
        { "the selected program gone", 1, concat ({ a, a }), -1 },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        const auto library = concat ({ a, b, a });
        // Each case begins from A, B, A with room to grow, so the selection made next refers to
        // that library.
        store.takeRecords (RecordBlock::withRoom (library), LibraryFile::categoriesOf (library));
        store.selectRow (k.selectedBefore);

        store.takeRecords (RecordBlock::withRoom (k.handedBack), LibraryFile::categoriesOf (k.handedBack));
        EXPECT_EQ (store.selectedRecord, k.selected);
        EXPECT_EQ (store.hasValidSelection(), k.selected >= 0);

        // The buffer address is taken before the additions: one program and two appended records
        // must fit in the room withRoom left.
        const auto* data = store.records.getData();
        ASSERT_TRUE (store.addProgram ("New", makeRecord ("New", 5, 9)));
        store.stageRecords (concat ({ makeRecord ("X", 3), makeRecord ("Y", 4) }), 0);
        ASSERT_TRUE (store.commitImport (true));
        EXPECT_EQ (store.records.getData(), data) << "the library was moved";
        EXPECT_EQ (store.getNumRecords(), getLibraryRecordCount (k.handedBack) + 3);
        // The added New program is the only record of category 5 in every case.
        EXPECT_EQ (store.categoryCounts[5], 1);
    }
}

TEST_F (KivFileStore, DeleteRemovesTheSelectedRecordOnly)
{
    commit ({ makeRecord ("A", 1), makeRecord ("B", 2), makeRecord ("C", 1) }, false);

    // With nothing selected, deleteSelected leaves all three records.
    store.deleteSelected();
    EXPECT_EQ (store.getNumRecords(), 3) << "nothing selected";

    store.filterCategory = 1;
    store.rebuildFilter (1);
    // The category 1 filter shows A and C, so row 1 is C, and C is the record removed.
    store.selectRow (1);
    store.deleteSelected();
    // The rebuild after the delete keeps filter mode 1 rather than going back to the full list.
    EXPECT_EQ (store.filterMode, 1);
    EXPECT_EQ (rowNames(), (std::vector<juce::String> { "A" }));
    store.rebuildFilter (0);
    EXPECT_EQ (rowNames(), (std::vector<juce::String> { "A", "B" }));
}

TEST_F (KivFileStore, FileRoundTripAndEmptyLibraryWritesNothing)
{
    // The file lies in the settings folder, which resolves under the temporary HOME.
    const auto file = getSettingsFolder().getChildFile ("saved.p_l");
    commit ({ makeRecord ("A", 1), makeRecord ("B", 2) }, false);

    ASSERT_TRUE (store.saveToFile (file));
    juce::MemoryBlock written;
    file.loadFileAsData (written);
    EXPECT_EQ (written, store.createFileData());
    // 826 bytes are two 400-byte records plus the two 13-byte markers.
    EXPECT_EQ (written.getSize(), 826u);

    // Deleting the only records leaves an empty library, which leaves the file as it was.
    store.selectRow (0);
    store.deleteSelected();
    store.selectRow (0);
    store.deleteSelected();
    EXPECT_EQ (store.getNumRecords(), 0);
    // An empty library is not written: saveToFile returns false and the file keeps the two records
    // saved before.
    EXPECT_FALSE (store.saveToFile (file));

    juce::MemoryBlock after;
    file.loadFileAsData (after);
    EXPECT_EQ (after, written);

    // The file was written in one step: no temporary file is left beside it.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}
