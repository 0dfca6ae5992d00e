#pragma once

#include "core/settings/FileMan.h"

#include <juce_core/juce_core.h>

#include <vector>

// The program library as bytes: 400-byte records back to back, and the library file that holds
// them between two markers:
//
//   "Mopho  Libr >"   13 bytes
//   N records         400 N bytes, in library order
//   "< Mopho  Libr"   13 bytes
//
// Pure functions, and a block of records with room to grow; no I/O.
class RecordBlock;

// Records back to back as the functions below read them, without a copy: a juce::MemoryBlock or
// a RecordBlock.
struct RecordsView
{
    RecordsView() noexcept = default;
    RecordsView (const juce::MemoryBlock& block) noexcept;
    RecordsView (const RecordBlock& block) noexcept;

    const juce::uint8* data = nullptr;
    size_t size = 0;
};

namespace LibraryFile
{
constexpr char startMarker[] = "Mopho  Libr >";
constexpr char endMarker[] = "< Mopho  Libr";
constexpr int markerLength = 13;
constexpr int numCategoryCounts = 30;

// The most records a library holds: its file (400 N + 26 bytes) then stays within the size that
// every reader of files takes, so that a library the plug-in wrote always loads again.
constexpr int maxRecords = (int) ((FileMan::maximumFileSize - 2 * markerLength) / 400);

// The file image of the records; empty when there are none.
juce::MemoryBlock makeImage (RecordsView records);

// The whole records of a file image, read from byte 13 by size alone: N = (size - 13) / 400
// records, none below 413 bytes. Neither marker is checked; bytes after the last whole record
// are ignored.
juce::MemoryBlock readRecords (const juce::MemoryBlock& image);

// The whole 400-byte records in data from byte `start` on (none when fewer than 400 bytes
// follow it), each taken once: a record equal to an earlier one is dropped.
juce::MemoryBlock distinctRecords (const juce::MemoryBlock& data, juce::int64 start);

// Whether the image begins with the start marker.
bool hasStartMarker (const juce::MemoryBlock& image);

// The distinct records of program dumps (as a program-bank file's loader collects them), all of
// them (the library has no limit of 128), each taken once.
juce::MemoryBlock distinctRecordsOfDumps (const DSI_Program& dumps);

// The distinct records of a file chosen in the library's load dialog, which offers library and
// program-bank files: a file that begins with the start marker is read by the library-file rule
// from byte 13; a file that holds program dumps is a bank and its dumps are taken; a file of SysEx
// (its first byte F0) without a program dump is no library and gives nothing (false); any other
// file is read by the library-file rule.
bool distinctRecordsOfChosenFile (const juce::MemoryBlock& bytes, juce::MemoryBlock& records);

// The category byte of each record, in order.
std::vector<juce::uint8> categoriesOf (RecordsView records);

// Whether the image is a library file as the plug-in writes it: both markers around at least one
// whole record, and nothing after the end marker. A file that is not whole loses what the size
// rule leaves out when it is written again.
bool isWholeImage (const juce::MemoryBlock& image);
} // namespace LibraryFile

// One change of the library, kept so that it can be made again on another copy of the library
// (the one another instance of the plug-in left in the file). Records are known by their bytes
// alone: each removed record takes out one equal record where there is one; the added records
// are appended. An edit of one record (a change or a deletion) is made only while that record is
// still there: gone, it was changed or deleted on the other copy, and the edit is left out.
struct LibraryEdit
{
    juce::MemoryBlock removed;
    juce::MemoryBlock added;
    bool onlyIfAbsent = false;   // the added record goes in only when no equal record is there
    bool inPlace = false;        // a record changed: the added record takes the removed one's place
    int at = -1;                 // where the one removed record was: taken there when that record
                                 // is still there, so that a library with equal records changes
                                 // as the one the edit was made on did; else the first equal one
};

namespace LibraryFile
{
// The records with the edits made on them in order. An edit whose additions would take the
// library beyond maxRecords is left out whole; `refused` is raised by the records so left out.
// An edit that changes or deletes one record that is not there is left out too; `gone`, when
// given, gets the index in `edits` of each edit so left out.
juce::MemoryBlock applyEdits (const juce::MemoryBlock& records, const std::vector<LibraryEdit>& edits, int& refused,
                              std::vector<size_t>* gone = nullptr);

// What edits bring to a library: `before` is the library, `after` the one that the edits made of
// it (applyEdits).
struct Changes
{
    // The records of `after` that `before` lacks (an added record, a changed one in its new
    // form), each once, in library order.
    juce::MemoryBlock brought;

    // The records of `before` that `after` lacks and that the edits did not change (a record
    // changed and then deleted counts as deleted), in library order.
    juce::MemoryBlock deleted;
};

Changes changesMade (const juce::MemoryBlock& before, const juce::MemoryBlock& after, const std::vector<LibraryEdit>& edits);
} // namespace LibraryFile

// Whole records back to back in a block that keeps room to grow by an eighth of its records (at
// least a bank's worth, never past the most a library holds), so that records appended to a large
// library go into that room. Reallocated instead, the block may be moved whole, into pages that
// the system has yet to hand out: at the largest library that holds the thread for tens of
// milliseconds. The room is allocated but not written until records go in.
class RecordBlock
{
public:
    RecordBlock() = default;

    // The bytes of `block`, taken without a copy (and without room).
    RecordBlock (juce::MemoryBlock block) noexcept;

    // A copy of the records, with room to grow.
    static RecordBlock withRoom (RecordsView records);

    RecordBlock (const RecordBlock& other);
    RecordBlock& operator= (const RecordBlock& other);
    RecordBlock (RecordBlock&& other) noexcept;
    RecordBlock& operator= (RecordBlock&& other) noexcept;

    const void* getData() const noexcept { return used > 0 ? storage.getData() : nullptr; }
    void* getData() noexcept { return used > 0 ? storage.getData() : nullptr; }
    size_t getSize() const noexcept { return used; }
    bool isEmpty() const noexcept { return used == 0; }

    // How many bytes can be appended without a reallocation.
    size_t getRoom() const noexcept { return storage.getSize() - used; }

    // Appends the bytes, into the room while they fit; beyond it the block grows, with new room.
    void append (const void* data, size_t size);

    void removeSection (size_t start, size_t size);
    void reset() noexcept;
    void swapWith (RecordBlock& other) noexcept;

    // The records as a block of their own, without a copy; this block is empty afterwards.
    juce::MemoryBlock release();

    bool operator== (const RecordBlock& other) const noexcept;
    bool operator== (const juce::MemoryBlock& other) const noexcept;

private:
    juce::MemoryBlock storage;   // the records, then the room
    size_t used = 0;
};

// Number of whole records in a block.
int getLibraryRecordCount (RecordsView records);

// Copy of the record at index; empty when there is none.
juce::MemoryBlock getLibraryRecord (RecordsView records, int index);

// The record's 16 name characters as the library shows them: a byte 32..127 is that character,
// any other byte shows as "A". Empty when there is no such record.
juce::String getLibraryRecordName (RecordsView records, int index);

// Writes the name, cut or padded with blanks to 16 characters, each stored by charCode.
void setLibraryRecordName (juce::MemoryBlock& records, int index, const juce::String& name);
void setLibraryRecordName (RecordBlock& records, int index, const juce::String& name);

// The category byte (117) of a record, -1 when there is no such record.
int getLibraryRecordCategory (RecordsView records, int index);
void setLibraryRecordCategory (juce::MemoryBlock& records, int index, int category);
void setLibraryRecordCategory (RecordBlock& records, int index, int category);

// The index of the first record of the block that equals the 400-byte record in every byte, -1
// when none does.
int indexOfLibraryRecord (RecordsView records, const juce::MemoryBlock& record);

// Whether some record of the block equals the 400-byte record in every byte.
bool containsRecord (RecordsView records, const juce::MemoryBlock& record);
