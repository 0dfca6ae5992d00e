#pragma once

#include "core/settings/FileMan.h"
#include "library/lists/LibraryRecords.h"

#include <juce_core/juce_core.h>

#include <vector>

// The default library file, which every instance of the plug-in on this computer reads and
// writes. An instance writes its library as each change happens, never a library it read long
// ago: the file is read again first, and
//  - while it still holds what this instance last read or wrote, this instance's library is
//    written;
//  - when another instance has changed it since, this instance's edits not yet written are made
//    on the library in the file instead, and the result is written and becomes this instance's
//    library: the additions and deletions of both instances are kept.
// Reading and writing happen under a lock that the instances share. A library that comes out
// empty is not written (the file keeps what it held); a write that fails keeps the edits, to be
// written with the next one. Message thread only.
class SharedLibraryFile
{
public:
    explicit SharedLibraryFile (juce::File file);

    const juce::File& getFile() const { return file; }

    // Reads the file whole and remembers what it held.
    FileMan::ReadResult read (juce::MemoryBlock& image);

    // The file is no longer where it was (set aside): it counts as missing.
    void forgetContent();

    struct Outcome
    {
        bool failed = false;        // the file could not be read or written: nothing was written
        bool merged = false;        // another instance had changed the file: `records` is the library now
        juce::MemoryBlock records;
        int refused = 0;            // records of this instance's edits left out: the library was full
    };

    // Writes the library `records`, whose edits not yet written are `edits` (emptied once they
    // are written). Does nothing without edits.
    Outcome write (const juce::MemoryBlock& records, std::vector<LibraryEdit>& edits);

private:
    juce::File file;
    bool knownExists = false;
    juce::MemoryBlock knownImage;

    JUCE_DECLARE_NON_COPYABLE (SharedLibraryFile)
};
