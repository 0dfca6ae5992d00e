/*
 * Keeps the library's records in a growable block with a parallel vector of category bytes, and
 * shows them as list rows filtered by category. Changes to the records keep that vector in step,
 * mostly through followRecords, and rebuildFilter then recomputes rowToRecord and categoryCounts,
 * clears the selection and notifies the listeners. Imports wait in stagedRecords, with their own
 * category vector, and join the library only in commitImport. Every change here except takeRecords
 * also pushes a LibraryEdit holding the records taken out and put in, which a later write applies
 * to the file.
 */
#include "library/lists/KivFile.h"

#include "core/program/Bank_Program.h"
#include "core/program/DSI_Program.h"
#include "core/settings/SettingsFolder.h"
#include "library/lists/LibraryRecords.h"

#include <cstring>

using namespace RecordLayout;

KivFile::KivFile() = default;

void KivFile::addListener (KivFileListener* listener)
{
    listeners.add (listener);
}

void KivFile::notify (int code, int value)
{
    // The code and value are captured by copy, so each listener gets the same pair.
    listeners.call (*this, [=] (KivFileListener& l) { l.listChanged (code, value); });
}

int KivFile::getNumRecords() const
{
    return getLibraryRecordCount (records);
}

int KivFile::getNumStaged() const
{
    return getLibraryRecordCount (stagedRecords);
}

bool KivFile::hasValidSelection() const
{
    // The index check matters as well as numRows, because records can shrink under an old
    // selectedRecord, for example through takeRecords.
    return numRows > 0 && selectedRecord >= 0 && selectedRecord < getNumRecords();
}

void KivFile::followRecords()
{
    // Only the count is compared: the categories are read again only when their number differs
    // from the record count, so a block of equal count is taken as matching.
    if (categories.size() != (size_t) getNumRecords())
        categories = LibraryFile::categoriesOf (records);
}

void KivFile::rebuildFilter (int mode)
{
    // Rows, selection and scroll all become invalid together, because row numbers change meaning
    // with the filter.
    resetScroll();
    selectedRecord = -1;
    filterMode = mode;
    selectedRow = -1;

    // clearQuick keeps the array's allocation, which saves a reallocation when the list is rebuilt
    // with a similar size.
    rowToRecord.clearQuick();
    categoryCounts.fill (0);

    // The kept categories, not the records' block: a large block is not walked.
    followRecords();
    const int count = (int) categories.size();

    for (int i = 0; i < count; ++i)
    {
        const int category = categories[(size_t) i];

        // Any mode other than 1 lists every record. With mode 1 and filterCategory 3, only the
        // indices whose category byte is 3 become rows, in record order.
        if (mode != 1 || category == filterCategory)
            rowToRecord.add (i);

        // A category byte of 30 or more is counted nowhere.
        if (category < (int) categoryCounts.size())
            ++categoryCounts[(size_t) category];
    }

    numRows = rowToRecord.size();
    repaint();
    notify (202, 100);
}

void KivFile::selectRow (int row)
{
    // A row outside 0..numRows-1 leaves the selection as it is and notifies nothing.
    if (row < 0 || row >= numRows)
        return;

    selectedRow = row;
    selectedRecord = rowToRecord[row];
    repaint();
    notify (201, selectedRecord);
}

bool KivFile::canTake (int more) const
{
    // With the library at the limit, canTake (0) is true and canTake (1) is false.
    return getNumRecords() + more <= LibraryFile::maxRecords;
}

bool KivFile::containsProgram (const juce::MemoryBlock& record) const
{
    return findRecord (record, -1) >= 0;
}

int KivFile::findRecord (const juce::MemoryBlock& record, int near) const
{
    // When the categories are out of step, this falls back to a plain scan of the block, and
    // `near` is ignored.
    if (categories.size() != (size_t) getNumRecords())
        return indexOfLibraryRecord (records, record);

    if (record.getSize() != (size_t) recordSize)
        return -1;

    const auto* wanted = static_cast<const juce::uint8*> (record.getData());
    const auto* bytes = static_cast<const juce::uint8*> (records.getData());
    const auto category = wanted[categoryIndex];
    // The category vector is checked first, so most records are rejected without touching their
    // 400 bytes.
    const auto equalAt = [&] (size_t i) { return categories[i] == category && std::memcmp (bytes + i * (size_t) recordSize, wanted, (size_t) recordSize) == 0; };

    // Trying `near` first keeps a selection on the same record even when an equal copy sits at a
    // lower index.
    if (near >= 0 && (size_t) near < categories.size() && equalAt ((size_t) near))
        return near;

    for (size_t i = 0; i < categories.size(); ++i)
        if (equalAt (i))
            return (int) i;

    return -1;
}

bool KivFile::addProgram (const juce::String& name, const juce::MemoryBlock& record)
{
    if (! canTake (1))
        return false;

    DSI_Program program;

    // A record of any other size leaves the program's default data, so only the name is applied to
    // it.
    if (record.getSize() == (size_t) recordSize)
        program.setData (record);

    program.setName (name);
    const auto named = program.getData();
    const int category = (int) static_cast<const juce::uint8*> (named.getData())[categoryIndex];

    followRecords();
    // The duplicate test runs on the renamed record, so the name counts towards equality.
    const bool appended = record.getSize() == (size_t) recordSize && ! containsProgram (named);

    if (appended)
    {
        records.append (named.getData(), named.getSize());
        categories.push_back ((juce::uint8) category);
        edits.push_back ({ {}, named, true, false });
    }

    // The filter is rebuilt and true is returned even when nothing was appended. Only a full
    // library returns false.
    rebuildFilter (filterMode);

    // The new record has the highest index, so when it passes the filter it is the last row.
    if (appended && (filterMode != 1 || category == filterCategory))
        selectRow (numRows - 1);

    return true;
}

void KivFile::deleteSelected()
{
    if (! hasValidSelection())
        return;

    followRecords();
    // The edit keeps a copy of the removed record and its index, so that the file can find it
    // there first.
    edits.push_back ({ getLibraryRecord (records, selectedRecord), {}, false, false, selectedRecord });
    records.removeSection ((size_t) selectedRecord * recordSize, (size_t) recordSize);
    // Erasing at the same index keeps categories aligned with the block without reading it again.
    categories.erase (categories.begin() + selectedRecord);
    rebuildFilter (filterMode);
}

void KivFile::changeRecord (int index, const juce::String& name, int category)
{
    const auto before = getLibraryRecord (records, index);

    // An out-of-range index gives an empty record, so nothing is changed and no edit is pushed.
    if (before.isEmpty())
        return;

    followRecords();
    setLibraryRecordName (records, index, name);
    setLibraryRecordCategory (records, index, category);
    // The category is read back from the record, because it is stored as one byte. For example,
    // 258 becomes 2.
    categories[(size_t) index] = (juce::uint8) getLibraryRecordCategory (records, index);
    edits.push_back ({ before, getLibraryRecord (records, index), false, true, index });
}

void KivFile::clearRecords()
{
    // The records go into the edit as they are: a large library is not copied.
    if (! records.isEmpty())
        edits.push_back ({ records.release(), {}, false, false });

    records.reset();
    categories.clear();
    // Mode 0 drops any category filter along with the rows.
    rebuildFilter (0);
}

RecordBlock KivFile::takeRecords (RecordBlock library, std::vector<juce::uint8> categoriesOfLibrary)
{
    // The selected record and the scroll position are captured before the swap, because afterwards
    // they describe the new block.
    const int wasSelected = hasValidSelection() ? selectedRecord : -1;
    const auto selected = wasSelected >= 0 ? getLibraryRecord (records, wasSelected) : juce::MemoryBlock();
    const int top = getTopRow();

    // Swapped in: a large library is not copied.
    records.swapWith (library);
    categories = std::move (categoriesOfLibrary);
    // A category vector that is empty or of the wrong length is derived from the new block here.
    followRecords();

    // The list stays where it was scrolled to.
    rebuildFilter (filterMode);
    // rebuildFilter resets the scroll, so the old top row is restored afterwards.
    setTopRow (top);

    // Most often where it was: a large library is not walked.
    const int at = selected.isEmpty() ? -1 : findRecord (selected, wasSelected);
    // In mode 0 a row number equals its record index, so no search is needed. In mode 1 a lookup
    // in rowToRecord gives -1 when the record is filtered out.
    const int row = at >= 0 && filterMode != 1 ? at : rowToRecord.indexOf (at);

    if (at >= 0 && row >= 0)
        selectRow (row);

    // The caller receives the previous block through the swap.
    return library;
}

void KivFile::stageRecords (const juce::MemoryBlock& data, juce::int64 start)
{
    stageDistinctRecords (LibraryFile::distinctRecords (data, start), {});
}

void KivFile::stageDistinctRecords (juce::MemoryBlock distinct, std::vector<juce::uint8> categoriesOfDistinct)
{
    stagedRecords.swapWith (distinct);
    stagedCategories = std::move (categoriesOfDistinct);

    // An empty category vector, as every caller in this file passes, is derived from the staged
    // block.
    if (stagedCategories.size() != (size_t) getNumStaged())
        stagedCategories = LibraryFile::categoriesOf (stagedRecords);
}

void KivFile::stageBank (const Bank_Program& bank, int count)
{
    juce::MemoryBlock slots;

    for (int i = 0; i < count; ++i)
    {
        const auto record = bank.getProgramData (i);
        slots.append (record.getData(), record.getSize());
    }

    // Starting at byte 0 means the bank's slots are read back to back and deduplicated.
    stageRecords (slots, 0);
}

void KivFile::stageProgramDumps (const DSI_Program& dumps)
{
    stageDistinctRecords (LibraryFile::distinctRecordsOfDumps (dumps), {});
}

bool KivFile::stageLibraryFile (const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock distinct;
    const bool library = LibraryFile::distinctRecordsOfChosenFile (bytes, distinct);
    // A refused file still replaces the staging block, here with an empty one.
    stageDistinctRecords (std::move (distinct), {});
    return library;
}

bool KivFile::commitImport (bool append)
{
    // With nothing staged, true is returned and no edit is pushed.
    if (getNumStaged() == 0)
        return true;

    // A replacement counts only the staged records. With N records at the limit, replacing by 10
    // passes, while appending 10 fails.
    if ((append ? getNumRecords() : 0) + getNumStaged() > LibraryFile::maxRecords)
        return false;

    followRecords();

    if (stagedCategories.size() != (size_t) getNumStaged())
        stagedCategories = LibraryFile::categoriesOf (stagedRecords);

    if (append)
    {
        edits.push_back ({ {}, stagedRecords, false, false });
    }
    else
    {
        // The replaced records go into the edit as they are: a large library is not copied.
        edits.push_back ({ records.release(), stagedRecords, false, false });
        records.reset();
        categories.clear();
    }

    // The staged bytes are copied, not moved, so stagedRecords still holds them after the import.
    records.append (stagedRecords.getData(), stagedRecords.getSize());
    categories.insert (categories.end(), stagedCategories.begin(), stagedCategories.end());
    rebuildFilter (0);
    return true;
}

juce::MemoryBlock KivFile::createFileData() const
{
    return LibraryFile::makeImage (records);
}

bool KivFile::saveToFile (const juce::File& file) const
{
    if (getNumRecords() == 0)
        return false;

    return replaceFileAtomically (file, createFileData());
}

//==============================================================================
int KivFile::getItemForRow (int row) const
{
    // A row outside the current rows maps to record 0.
    return juce::isPositiveAndBelow (row, rowToRecord.size()) ? rowToRecord[row] : 0;
}

juce::String KivFile::getItemName (int item) const
{
    return getLibraryRecordName (records, item);
}

int KivFile::getItemCategory (int item) const
{
    // This is -1 for an index outside the library.
    return getLibraryRecordCategory (records, item);
}

void KivFile::doubleClicked()
{
    listeners.call (*this, [] (KivFileListener& l) { l.listDoubleClicked (0, 0); });
}
