/*
 * Reads and writes fixed-size program records that sit back to back in byte blocks, and builds,
 * filters and reconciles whole library images. RecordBlock wraps a MemoryBlock whose allocated
 * size can exceed the bytes in use, so an append usually lands in spare room instead of
 * reallocating. RecordsView is a read-only pointer and length taken from either block type, and
 * the free accessors index it by record and reject out-of-range indices. LibraryFile turns library
 * images and SysEx program dumps into deduplicated record blocks, replays LibraryEdits onto a
 * file's records (applyEdits), and compares two record sets (changesMade).
 */
#include "library/lists/LibraryRecords.h"

#include "core/program/DSI_Program.h"
#include "core/program/ProgramRecord.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace RecordLayout;

namespace
{
const juce::uint8* recordAt (RecordsView records, int index)
{
    // Dividing by recordSize floors the count, so trailing bytes shorter than a record are never
    // addressed.
    if (index < 0 || index >= getLibraryRecordCount (records))
        return nullptr;

    return records.data + (size_t) index * recordSize;
}

juce::uint8* recordAt (void* data, size_t size, int index)
{
    // A null pointer, a negative index or an index past the last whole record gives nullptr, which
    // the callers below turn into a no-op or a default.
    if (data == nullptr || index < 0 || (size_t) index >= size / (size_t) recordSize)
        return nullptr;

    return static_cast<juce::uint8*> (data) + (size_t) index * recordSize;
}

// The room a block of `size` bytes of records is given: an eighth of its records, at least a
// bank's worth, never past the most a library holds (unless it holds more already).
size_t capacityFor (size_t size)
{
    // The spare room is an eighth of the held bytes, rounded down to whole records, but at least
    // one bank. For example, with 800 records held the room is 100 records, unless a bank is
    // larger.
    const auto room = juce::jmax ((size_t) programsPerBank * recordSize, size / 8 / recordSize * recordSize);
    const auto most = (size_t) LibraryFile::maxRecords * recordSize;
    // The outer jmax keeps the capacity from falling below the current size, so a block already
    // past maxRecords is never cut.
    return juce::jmax (size, juce::jmin (size + room, most));
}
} // namespace

//==============================================================================
RecordsView::RecordsView (const juce::MemoryBlock& block) noexcept
    : data (static_cast<const juce::uint8*> (block.getData())),
      size (block.getData() != nullptr ? block.getSize() : 0)
{
}

RecordsView::RecordsView (const RecordBlock& block) noexcept
    : data (static_cast<const juce::uint8*> (block.getData())),
      size (block.getSize())
{
}

RecordBlock::RecordBlock (juce::MemoryBlock block) noexcept
{
    // A block moved from keeps its size without its data.
    if (block.getData() != nullptr)
    {
        // Only a block with data is adopted, so a moved-from MemoryBlock cannot leave used
        // claiming bytes that do not exist.
        used = block.getSize();
        storage.swapWith (block);
    }
}

RecordBlock RecordBlock::withRoom (RecordsView records)
{
    // An empty view gives a block with no storage at all.
    RecordBlock block;

    if (records.size > 0)
    {
        // The allocation is made larger than the records, so the next appends fit without moving
        // the block.
        block.storage.setSize (capacityFor (records.size));
        std::memcpy (block.storage.getData(), records.data, records.size);
        block.used = records.size;
    }

    return block;
}

// A copy holds exactly the used bytes and has no spare room.
RecordBlock::RecordBlock (const RecordBlock& other)
    : storage (other.getData(), other.used),
      used (other.used)
{
}

RecordBlock& RecordBlock::operator= (const RecordBlock& other)
{
    if (this != &other)
    {
        // This is copy-and-swap: if the copy throws, this block is left untouched.
        RecordBlock copy (other);
        swapWith (copy);
    }

    return *this;
}

RecordBlock::RecordBlock (RecordBlock&& other) noexcept
{
    swapWith (other);
}

RecordBlock& RecordBlock::operator= (RecordBlock&& other) noexcept
{
    if (this != &other)
    {
        // Resetting first means the old storage is freed here, instead of passing to the
        // moved-from object.
        reset();
        swapWith (other);
    }

    return *this;
}

void RecordBlock::append (const void* data, size_t size)
{
    if (size == 0)
        return;

    // When the spare room is too small, the storage is regrown to capacityFor the new total, so
    // roughly an eighth stays free for later appends.
    if (size > getRoom())
        storage.setSize (capacityFor (used + size));

    std::memcpy (static_cast<char*> (storage.getData()) + used, data, size);
    used += size;
}

void RecordBlock::removeSection (size_t start, size_t size)
{
    // A start at or past the used size is ignored, and the size is then clamped to what follows
    // start.
    if (start >= used)
        return;

    size = juce::jmin (size, used - start);
    auto* bytes = static_cast<char*> (storage.getData());
    // memmove is used because the source and destination overlap. The allocated size is kept, so
    // the freed bytes become spare room.
    std::memmove (bytes + start, bytes + start + size, used - start - size);
    used -= size;
}

void RecordBlock::reset() noexcept
{
    storage.reset();
    used = 0;
}

void RecordBlock::swapWith (RecordBlock& other) noexcept
{
    storage.swapWith (other.storage);
    std::swap (used, other.used);
}

juce::MemoryBlock RecordBlock::release()
{
    // Made smaller where it is: the room goes back, the records stay.
    storage.setSize (used);
    juce::MemoryBlock out;
    out.swapWith (storage);
    // With the storage handed out, the block is left empty and holds no allocation.
    used = 0;
    return out;
}

bool RecordBlock::operator== (const RecordBlock& other) const noexcept
{
    // With no bytes used the data pointer may be null, so memcmp is skipped.
    return used == other.used && (used == 0 || std::memcmp (getData(), other.getData(), used) == 0);
}

bool RecordBlock::operator== (const juce::MemoryBlock& other) const noexcept
{
    // The view reports size 0 for a MemoryBlock with null data, matching an empty RecordBlock.
    const RecordsView view (other);
    return used == view.size && (used == 0 || std::memcmp (getData(), view.data, used) == 0);
}

//==============================================================================
int getLibraryRecordCount (RecordsView records)
{
    return (int) (records.size / (size_t) recordSize);
}

juce::MemoryBlock getLibraryRecord (RecordsView records, int index)
{
    if (const auto* r = recordAt (records, index))
        return juce::MemoryBlock (r, (size_t) recordSize);

    return {};
}

juce::String getLibraryRecordName (RecordsView records, int index)
{
    const auto* r = recordAt (records, index);

    if (r == nullptr)
        return {};

    juce::String name;

    for (int i = 0; i < nameLength; ++i)
    {
        const auto c = r[nameOffset + i];
        // Bytes outside 32..127 are shown as 'A'. For example, a zero byte appears as 'A'.
        name << juce::String::charToString (c >= 32 && c <= 127 ? (juce::juce_wchar) c : (juce::juce_wchar) 'A');
    }

    return name;
}

void setLibraryRecordName (juce::MemoryBlock& records, int index, const juce::String& name)
{
    if (auto* r = recordAt (records.getData(), records.getSize(), index))
        writeProgramName (r + nameOffset, name);
}

void setLibraryRecordName (RecordBlock& records, int index, const juce::String& name)
{
    if (auto* r = recordAt (records.getData(), records.getSize(), index))
        writeProgramName (r + nameOffset, name);
}

int getLibraryRecordCategory (RecordsView records, int index)
{
    const auto* r = recordAt (records, index);
    // -1 distinguishes an out-of-range index from any real category byte, which is 0..255.
    return r != nullptr ? (int) r[categoryIndex] : -1;
}

void setLibraryRecordCategory (juce::MemoryBlock& records, int index, int category)
{
    if (auto* r = recordAt (records.getData(), records.getSize(), index))
        r[categoryIndex] = (juce::uint8) category;
}

void setLibraryRecordCategory (RecordBlock& records, int index, int category)
{
    if (auto* r = recordAt (records.getData(), records.getSize(), index))
        r[categoryIndex] = (juce::uint8) category;
}

bool containsRecord (RecordsView records, const juce::MemoryBlock& record)
{
    return indexOfLibraryRecord (records, record) >= 0;
}

int indexOfLibraryRecord (RecordsView records, const juce::MemoryBlock& record)
{
    // Any record that is not exactly recordSize bytes is never found.
    if (record.getSize() != (size_t) recordSize)
        return -1;

    const auto* wanted = static_cast<const juce::uint8*> (record.getData());
    const int count = getLibraryRecordCount (records);

    for (int i = 0; i < count; ++i)
    {
        const auto* r = records.data + (size_t) i * recordSize;

        // Category and two name bytes first: most records differ there already.
        if (r[categoryIndex] != wanted[categoryIndex] || r[nameOffset] != wanted[nameOffset] || r[nameOffset + 3] != wanted[nameOffset + 3])
            continue;

        // The name range is compared before the whole record because it is short. The whole-record
        // memcmp still decides equality.
        if (std::memcmp (r + nameOffset, wanted + nameOffset, (size_t) nameLength) == 0
            && std::memcmp (r, wanted, (size_t) recordSize) == 0)
            return i;
    }

    return -1;
}

//==============================================================================
juce::MemoryBlock LibraryFile::makeImage (RecordsView records)
{
    const int count = getLibraryRecordCount (records);

    // An empty library gives an empty image, not a file that holds only its two markers.
    if (count == 0)
        return {};

    juce::MemoryBlock image;
    image.append (startMarker, (size_t) markerLength);
    image.append (records.data, (size_t) count * recordSize);
    image.append (endMarker, (size_t) markerLength);
    return image;
}

juce::MemoryBlock LibraryFile::readRecords (const juce::MemoryBlock& image)
{
    const auto size = (juce::int64) image.getSize();

    if (size < markerLength + recordSize)
        return {};

    // Only whole records after the start marker are copied, and any shorter tail is dropped.
    const auto count = (size - markerLength) / recordSize;
    return juce::MemoryBlock (static_cast<const char*> (image.getData()) + markerLength, (size_t) (count * recordSize));
}

juce::MemoryBlock LibraryFile::distinctRecords (const juce::MemoryBlock& data, juce::int64 start)
{
    juce::MemoryBlock out;
    const auto size = (juce::int64) data.getSize();

    // A negative start, or fewer than recordSize bytes from start, gives an empty block.
    if (start < 0 || size - start < recordSize)
        return out;

    const auto count = (size_t) ((size - start) / recordSize);
    const auto* first = static_cast<const char*> (data.getData()) + start;

    // Each record is looked up by the hash of its 400 bytes, so that a large import costs one
    // pass, not a comparison of every record with every one kept before it.
    std::unordered_set<std::string_view> seen;
    // The string_views point into data, which outlives the set inside this function, so no record
    // is copied twice.
    seen.reserve (count);
    std::vector<const char*> kept;
    kept.reserve (count);

    for (size_t k = 0; k < count; ++k)
    {
        const auto* record = first + k * (size_t) recordSize;

        // The first occurrence is kept and order is preserved. For example, records A B A C give A
        // B C.
        if (seen.emplace (record, (size_t) recordSize).second)
            kept.push_back (record);
    }

    out.setSize (kept.size() * (size_t) recordSize);
    auto* to = static_cast<char*> (out.getData());

    for (const auto* record : kept)
    {
        std::memcpy (to, record, (size_t) recordSize);
        to += recordSize;
    }

    return out;
}

bool LibraryFile::hasStartMarker (const juce::MemoryBlock& image)
{
    return image.getSize() >= (size_t) markerLength && std::memcmp (image.getData(), startMarker, (size_t) markerLength) == 0;
}

juce::MemoryBlock LibraryFile::distinctRecordsOfDumps (const DSI_Program& dumps)
{
    constexpr size_t dumpSize = (size_t) ProgramSysex::programDumpSize;
    const auto* bytes = static_cast<const char*> (dumps.data.getData());
    // The count is the smaller of dumpCount (a negative count counts as 0) and the number of whole
    // dumps in the data, so a short block is never read past its end.
    const size_t count = juce::jmin ((size_t) juce::jmax (0, dumps.dumpCount), dumps.data.getSize() / dumpSize);

    juce::MemoryBlock records (count * (size_t) recordSize);
    DSI_Program program;

    for (size_t i = 0; i < count; ++i)
    {
        program.loadFromSysex (bytes + i * dumpSize, dumpSize);
        // Each dump is decoded into a program, and its record data is written into slot i.
        records.copyFrom (program.getData().getData(), (int) (i * (size_t) recordSize), (size_t) recordSize);
    }

    return distinctRecords (records, 0);
}

bool LibraryFile::distinctRecordsOfChosenFile (const juce::MemoryBlock& bytes, juce::MemoryBlock& records)
{
    // Cleared first, so every refused path returns an empty block.
    records.reset();

    if (hasStartMarker (bytes))
    {
        records = distinctRecords (bytes, markerLength);
        return true;
    }

    DSI_Program dumps;

    if (dumps.splitProgramDumps (bytes) > 0)
    {
        records = distinctRecordsOfDumps (dumps);
        return true;
    }

    // A SysEx file without a program dump is refused, and records stays empty.
    if (! bytes.isEmpty() && static_cast<juce::uint8> (bytes[0]) == ProgramSysex::sysexStart)
        return false;

    // Any other file is read as a library image, skipping markerLength bytes even when it has no
    // start marker.
    records = distinctRecords (bytes, markerLength);
    return true;
}

std::vector<juce::uint8> LibraryFile::categoriesOf (RecordsView records)
{
    const int count = getLibraryRecordCount (records);
    std::vector<juce::uint8> categories ((size_t) count);
    const auto* bytes = records.data;

    for (int i = 0; i < count; ++i)
        categories[(size_t) i] = bytes[(size_t) i * recordSize + categoryIndex];

    return categories;
}

bool LibraryFile::isWholeImage (const juce::MemoryBlock& image)
{
    const auto size = image.getSize();

    // The size must be both markers plus a whole number of records, at least one, before the
    // markers themselves are checked.
    if (size < (size_t) (2 * markerLength + recordSize) || (size - 2 * markerLength) % recordSize != 0)
        return false;

    const auto* end = static_cast<const char*> (image.getData()) + size - markerLength;
    return hasStartMarker (image) && std::memcmp (end, endMarker, (size_t) markerLength) == 0;
}

namespace
{
// The records without the removed ones: each removed record takes out one equal record (the
// first not yet taken), looked up by the hash of its bytes.
juce::MemoryBlock withoutRecords (const juce::MemoryBlock& records, const juce::MemoryBlock& removed)
{
    std::unordered_map<std::string_view, int> toRemove;
    const auto* gone = static_cast<const char*> (removed.getData());

    for (int i = 0; i < getLibraryRecordCount (removed); ++i)
        ++toRemove[std::string_view (gone + (size_t) i * recordSize, (size_t) recordSize)];

    const int count = getLibraryRecordCount (records);
    juce::MemoryBlock out ((size_t) count * recordSize);
    const auto* from = static_cast<const char*> (records.getData());
    auto* to = static_cast<char*> (out.getData());

    for (int i = 0; i < count; ++i)
    {
        const auto* r = from + (size_t) i * recordSize;
        const auto found = toRemove.find (std::string_view (r, (size_t) recordSize));

        // A count above zero drops one copy of the record. For example, removing A once from A B A
        // leaves B A.
        if (found != toRemove.end() && found->second > 0)
        {
            --found->second;
        }
        else
        {
            std::memcpy (to, r, (size_t) recordSize);
            to += recordSize;
        }
    }

    // The block is cut to the bytes actually written.
    out.setSize ((size_t) (to - static_cast<char*> (out.getData())));
    return out;
}
} // namespace

juce::MemoryBlock LibraryFile::applyEdits (const juce::MemoryBlock& records, const std::vector<LibraryEdit>& edits, int& refused,
                                           std::vector<size_t>* gone)
{
    // Any trailing partial record in the file's block is dropped from the copy.
    juce::MemoryBlock library (records.getData(), (size_t) getLibraryRecordCount (records) * recordSize);

    // The one record an edit takes out or changes: at its own place when it is still there.
    const auto placeOf = [&library] (const LibraryEdit& edit)
    {
        // The record at `at` is used when it still matches byte for byte. Otherwise the first
        // equal record anywhere is used.
        if (edit.at >= 0 && edit.at < getLibraryRecordCount (library)
            && std::memcmp (static_cast<const char*> (library.getData()) + (size_t) edit.at * recordSize, edit.removed.getData(), (size_t) recordSize) == 0)
            return edit.at;

        return indexOfLibraryRecord (library, edit.removed);
    };

    for (size_t e = 0; e < edits.size(); ++e)
    {
        const auto& edit = edits[e];
        const int adding = getLibraryRecordCount (edit.added);
        const int removing = getLibraryRecordCount (edit.removed);

        // One record changed where it is, or deleted without a copy of the library. A record
        // that is not there is neither brought back nor added a second time.
        const bool changes = edit.inPlace && removing == 1 && adding == 1;
        const bool deletes = ! edit.inPlace && removing == 1 && adding == 0;

        if (changes || deletes)
        {
            const int at = placeOf (edit);

            if (at < 0)
            {
                // The index of an edit whose record has vanished is reported, so the caller can
                // tell which edits no longer applied.
                if (gone != nullptr)
                    gone->push_back (e);
            }
            else if (changes)
            {
                library.copyFrom (edit.added.getData(), at * recordSize, (size_t) recordSize);
            }
            else
            {
                library.removeSection ((size_t) at * recordSize, (size_t) recordSize);
            }

            continue;
        }

        // Additions alone go onto the library itself; an edit that also takes records out is made
        // on a copy, which replaces the library only when the whole edit fits.
        const bool takesOut = ! edit.inPlace && removing > 0;
        juce::MemoryBlock rest;

        if (takesOut)
            rest = withoutRecords (library, edit.removed);

        auto& next = takesOut ? rest : library;

        // When the record is already present, the addition is skipped, but any removals of the
        // same edit still take effect.
        if (edit.onlyIfAbsent && adding == 1 && containsRecord (next, edit.added))
        {
            if (takesOut)
                library = std::move (rest);

            continue;
        }

        // An edit that would pass maxRecords is skipped whole, removals included, and refused
        // grows by the number of records it would have added.
        if (getLibraryRecordCount (next) + adding > maxRecords)
        {
            refused += adding;
            continue;
        }

        next.append (edit.added.getData(), (size_t) adding * recordSize);

        if (takesOut)
            library = std::move (rest);
    }

    return library;
}

LibraryFile::Changes LibraryFile::changesMade (const juce::MemoryBlock& before, const juce::MemoryBlock& after,
                                               const std::vector<LibraryEdit>& edits)
{
    const auto recordOf = [] (const juce::MemoryBlock& records, int index)
    {
        return std::string_view (static_cast<const char*> (records.getData()) + (size_t) index * recordSize, (size_t) recordSize);
    };

    // The records of `before` not yet found in `after`, and the records of `after`.
    std::unordered_map<std::string_view, int> unmatched, inAfter;

    // Each distinct record of `before` maps to its number of copies, so duplicates are matched one
    // for one.
    for (int i = 0; i < getLibraryRecordCount (before); ++i)
        ++unmatched[recordOf (before, i)];

    Changes changes;
    std::unordered_set<std::string_view> brought;

    for (int i = 0; i < getLibraryRecordCount (after); ++i)
    {
        const auto record = recordOf (after, i);
        ++inAfter[record];
        const auto found = unmatched.find (record);

        // Each copy in `after` uses up one match. An unmatched record is reported once, however
        // many extra copies it has, so before A and after A A bring A once.
        if (found != unmatched.end() && found->second > 0)
            --found->second;
        else if (brought.insert (record).second)
            changes.brought.append (record.data(), record.size());
    }

    // Each record that an edit changed, and its next form.
    std::unordered_map<std::string_view, std::string_view> changedTo;

    for (const auto& edit : edits)
        if (edit.inPlace && getLibraryRecordCount (edit.removed) == 1 && getLibraryRecordCount (edit.added) == 1)
            changedTo.try_emplace (recordOf (edit.removed, 0), recordOf (edit.added, 0));

    for (int i = 0; i < getLibraryRecordCount (before); ++i)
    {
        const auto record = recordOf (before, i);
        auto& left = unmatched[record];

        // Copies already matched in `after` are neither changed nor deleted.
        if (left == 0)
            continue;

        --left;

        // Changed, not deleted, when one of its later forms is in `after`.
        bool changed = false;
        auto form = record;

        // The chain of changes is followed one step per edit at most, so a cycle such as A to B to
        // A cannot loop forever. With A to B and B to C, and C in `after`, A counts as changed.
        for (size_t step = 0; step < edits.size() && ! changed; ++step)
        {
            const auto next = changedTo.find (form);

            if (next == changedTo.end())
                break;

            form = next->second;
            changed = inAfter.count (form) > 0;
        }

        if (! changed)
            changes.deleted.append (record.data(), record.size());
    }

    return changes;
}
