#pragma once

#include "library/common/LibListenerList.h"
#include "library/common/LibListeners.h"
#include "library/lists/LibraryRecords.h"
#include "library/lists/ProgramListView.h"

#include <array>
#include <vector>

class Bank_Program;
class DSI_Program;

// The program library: the records in the order they arrived, viewed through a category filter
// as a scrolling list. Imports pass through a staging block and are taken in by commitImport.
// Every change of the records or the filter rebuilds the rows, which clears the selection, and
// tells the listeners (code 202); a selection tells them the record (code 201). The category of
// each record is kept beside the records, so that the rows and counts of a large library are
// rebuilt without a walk through its block: the functions below keep it; `records` written
// directly is followed by takeRecords (a block of another size is read again anyway). The records
// keep room to grow (RecordBlock): an addition to a large library is written into it, the library
// not moved. The library holds at most LibraryFile::maxRecords records: an addition past that is
// refused whole. Each change of the records through the functions below is kept in `edits` until
// its owner has written it to the library's file.
class KivFile : public ProgramListView
{
public:
    KivFile();

    void addListener (KivFileListener* listener);

    // mode 0: every record is a row; 1: the records whose category is filterCategory.
    void rebuildFilter (int mode);

    // Selects a visible row; any other row changes nothing.
    void selectRow (int row);

    // Whether some record of the library equals the 400-byte record in every byte; only the
    // records of its category are compared.
    bool containsProgram (const juce::MemoryBlock& record) const;

    // Names the record and appends it unless an equal record is in the library or the library
    // is full (false, and nothing changes); its row is then selected when it is listed.
    bool addProgram (const juce::String& name, const juce::MemoryBlock& record);

    // Removes the selected record.
    void deleteSelected();

    // Gives the record at index a new name and category.
    void changeRecord (int index, const juce::String& name, int category);

    // Removes every record.
    void clearRecords();

    // The library becomes `library` (as another copy of it now is), without an edit, with the
    // category of each record when they are given (LibraryFile::categoriesOf, made elsewhere);
    // the record that was selected stays selected where it is still listed (the very one while
    // it is where it was, also when an equal record comes before it), and the list keeps its
    // scroll. Returns the records replaced, for the caller to let go of where it likes (a
    // large block takes a while to free).
    RecordBlock takeRecords (RecordBlock library, std::vector<juce::uint8> categoriesOfLibrary = {});

    // Whether `more` records can be added without passing the limit.
    bool canTake (int more) const;

    // staged := the distinct whole records of data from byte start on.
    void stageRecords (const juce::MemoryBlock& data, juce::int64 start);

    // staged := distinct records staged elsewhere (another thread), with their categories
    // (LibraryFile::categoriesOf), taken without a copy.
    void stageDistinctRecords (juce::MemoryBlock distinct, std::vector<juce::uint8> categories);

    // staged := the distinct records among the bank's slots 0..count - 1.
    void stageBank (const Bank_Program& bank, int count);

    // staged := the records of program dumps (as a program-bank file's loader collects them),
    // all of them (the library has no limit of 128), each taken once.
    void stageProgramDumps (const DSI_Program& dumps);

    // staged := the records of a file chosen in the library's load dialog, which offers library
    // and program-bank files: a file that begins with the library's start marker is read by the
    // library-file rule from byte 13; a file that holds program dumps is a bank and its dumps are
    // staged; a file of SysEx (its first byte F0) without a program dump is no library and
    // stages nothing (false); any other file is read by the library-file rule.
    bool stageLibraryFile (const juce::MemoryBlock& bytes);

    // Takes the staged records in, appended or replacing the library, and lists every record; the
    // staging block keeps them.
    // Nothing happens while nothing is staged, nor when the library would pass its limit (false).
    bool commitImport (bool append);

    // The library file image; empty for an empty library.
    juce::MemoryBlock createFileData() const;

    // Writes the library file in one step (temporary file, then rename). An empty library
    // writes nothing, so it never overwrites a file. Returns whether a file was written.
    bool saveToFile (const juce::File& file) const;

    int getNumRecords() const;
    int getNumStaged() const;

    // A row is selected and names a record of the library.
    bool hasValidSelection() const;

    int filterMode = 0;
    std::array<int, 30> categoryCounts {};
    int filterCategory = 0;
    RecordBlock records;
    juce::MemoryBlock stagedRecords;
    juce::Array<int> rowToRecord;
    int selectedRecord = -1;

    // The changes of the records not yet written to the library's file, oldest first.
    std::vector<LibraryEdit> edits;

protected:
    int getItemForRow (int row) const override;
    juce::String getItemName (int item) const override;
    int getItemCategory (int item) const override;
    void selectRowByMouse (int row) override { selectRow (row); }
    void doubleClicked() override;

private:
    LibListenerList<KivFileListener> listeners;

    // The category byte of each record, and of each staged record, in order.
    std::vector<juce::uint8> categories, stagedCategories;

    // The categories read again from a block that was written directly.
    void followRecords();

    // The index of a record equal to the 400-byte record, looked for at `near` first, then among
    // the records of its category; -1 when there is none.
    int findRecord (const juce::MemoryBlock& record, int near) const;

    void notify (int code, int value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KivFile)
};
