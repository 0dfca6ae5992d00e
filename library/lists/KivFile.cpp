#include "library/lists/KivFile.h"

#include "core/program/Bank_Program.h"
#include "core/program/DSI_Program.h"
#include "core/settings/SettingsFolder.h"
#include "library/lists/LibraryRecords.h"

using namespace RecordLayout;

KivFile::KivFile() = default;

void KivFile::addListener (KivFileListener* listener)
{
    listeners.add (listener);
}

void KivFile::notify (int code, int value)
{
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
    return numRows > 0 && selectedRecord >= 0 && selectedRecord < getNumRecords();
}

void KivFile::rebuildFilter (int mode)
{
    resetScroll();
    selectedRecord = -1;
    filterMode = mode;
    selectedRow = -1;

    rowToRecord.clearQuick();
    categoryCounts.fill (0);

    const int count = getNumRecords();

    for (int i = 0; i < count; ++i)
    {
        const int category = getLibraryRecordCategory (records, i);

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
    if (row < 0 || row >= numRows)
        return;

    selectedRow = row;
    selectedRecord = rowToRecord[row];
    repaint();
    notify (201, selectedRecord);
}

bool KivFile::canTake (int more) const
{
    return getNumRecords() + more <= LibraryFile::maxRecords;
}

bool KivFile::addProgram (const juce::String& name, const juce::MemoryBlock& record)
{
    if (! canTake (1))
        return false;

    DSI_Program program;

    if (record.getSize() == (size_t) recordSize)
        program.setData (record);

    program.setName (name);
    const auto named = program.getData();
    const int category = (int) static_cast<const juce::uint8*> (named.getData())[categoryIndex];

    const bool appended = record.getSize() == (size_t) recordSize && ! containsRecord (records, named);

    if (appended)
    {
        records.append (named.getData(), named.getSize());
        edits.push_back ({ {}, named, true, false });
    }

    rebuildFilter (filterMode);

    if (appended && (filterMode != 1 || category == filterCategory))
        selectRow (numRows - 1);

    return true;
}

void KivFile::deleteSelected()
{
    if (! hasValidSelection())
        return;

    edits.push_back ({ getLibraryRecord (records, selectedRecord), {}, false, false, selectedRecord });
    records.removeSection ((size_t) selectedRecord * recordSize, (size_t) recordSize);
    rebuildFilter (filterMode);
}

void KivFile::changeRecord (int index, const juce::String& name, int category)
{
    const auto before = getLibraryRecord (records, index);

    if (before.isEmpty())
        return;

    setLibraryRecordName (records, index, name);
    setLibraryRecordCategory (records, index, category);
    edits.push_back ({ before, getLibraryRecord (records, index), false, true, index });
}

void KivFile::clearRecords()
{
    // The records go into the edit as they are: a large library is not copied.
    if (! records.isEmpty())
        edits.push_back ({ std::move (records), {}, false, false });

    records.reset();
    rebuildFilter (0);
}

void KivFile::takeRecords (juce::MemoryBlock library)
{
    const auto selected = hasValidSelection() ? getLibraryRecord (records, selectedRecord) : juce::MemoryBlock();
    const int top = getTopRow();

    // Swapped in: a large library is not copied.
    records.swapWith (library);

    // The list stays where it was scrolled to.
    rebuildFilter (filterMode);
    setTopRow (top);

    const int at = selected.isEmpty() ? -1 : indexOfLibraryRecord (records, selected);
    const int row = rowToRecord.indexOf (at);

    if (at >= 0 && row >= 0)
        selectRow (row);
}

void KivFile::stageRecords (const juce::MemoryBlock& data, juce::int64 start)
{
    stagedRecords = LibraryFile::distinctRecords (data, start);
}

void KivFile::stageBank (const Bank_Program& bank, int count)
{
    juce::MemoryBlock slots;

    for (int i = 0; i < count; ++i)
    {
        const auto record = bank.getProgramData (i);
        slots.append (record.getData(), record.getSize());
    }

    stageRecords (slots, 0);
}

void KivFile::stageProgramDumps (const DSI_Program& dumps)
{
    constexpr size_t dumpSize = (size_t) ProgramSysex::programDumpSize;
    const auto* bytes = static_cast<const char*> (dumps.data.getData());
    const size_t count = juce::jmin ((size_t) juce::jmax (0, dumps.dumpCount), dumps.data.getSize() / dumpSize);

    juce::MemoryBlock records (count * (size_t) recordSize);
    DSI_Program program;

    for (size_t i = 0; i < count; ++i)
    {
        program.loadFromSysex (bytes + i * dumpSize, dumpSize);
        records.copyFrom (program.getData().getData(), (int) (i * (size_t) recordSize), (size_t) recordSize);
    }

    stageRecords (records, 0);
}

bool KivFile::stageLibraryFile (const juce::MemoryBlock& bytes)
{
    stagedRecords.reset();

    if (LibraryFile::hasStartMarker (bytes))
    {
        stageRecords (bytes, LibraryFile::markerLength);
        return true;
    }

    DSI_Program dumps;

    if (dumps.splitProgramDumps (bytes) > 0)
    {
        stageProgramDumps (dumps);
        return true;
    }

    if (! bytes.isEmpty() && static_cast<juce::uint8> (bytes[0]) == ProgramSysex::sysexStart)
        return false;

    stageRecords (bytes, LibraryFile::markerLength);
    return true;
}

bool KivFile::commitImport (bool append)
{
    if (getNumStaged() == 0)
        return true;

    if ((append ? getNumRecords() : 0) + getNumStaged() > LibraryFile::maxRecords)
        return false;

    if (append)
    {
        edits.push_back ({ {}, stagedRecords, false, false });
    }
    else
    {
        // The replaced records go into the edit as they are: a large library is not copied.
        edits.push_back ({ std::move (records), stagedRecords, false, false });
        records.reset();
    }

    records.append (stagedRecords.getData(), stagedRecords.getSize());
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
    return juce::isPositiveAndBelow (row, rowToRecord.size()) ? rowToRecord[row] : 0;
}

juce::String KivFile::getItemName (int item) const
{
    return getLibraryRecordName (records, item);
}

int KivFile::getItemCategory (int item) const
{
    return getLibraryRecordCategory (records, item);
}

void KivFile::doubleClicked()
{
    listeners.call (*this, [] (KivFileListener& l) { l.listDoubleClicked (0, 0); });
}
