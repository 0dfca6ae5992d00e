#include "library/lists/SharedLibraryFile.h"

#include "core/settings/SettingsFolder.h"

#include <cstring>

namespace
{
// MemoryBlock's comparison and copy hand empty blocks' null data to memcmp and memcpy.
bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

void copyBytes (juce::MemoryBlock& to, const juce::MemoryBlock& from)
{
    if (from.isEmpty())
        to.reset();
    else
        to = from;
}
} // namespace

SharedLibraryFile::SharedLibraryFile (juce::File f) : file (std::move (f))
{
}

FileMan::ReadResult SharedLibraryFile::read (juce::MemoryBlock& image)
{
    const auto result = FileMan::readWholeFile (file, image);
    knownExists = result == FileMan::ReadResult::read;
    copyBytes (knownImage, knownExists ? image : juce::MemoryBlock());
    return result;
}

void SharedLibraryFile::forgetContent()
{
    knownExists = false;
    knownImage.reset();
}

SharedLibraryFile::Outcome SharedLibraryFile::write (const juce::MemoryBlock& records, std::vector<LibraryEdit>& edits)
{
    Outcome outcome;

    if (edits.empty())
        return outcome;

    // Between this reading and the writing, no other instance (in this process or another) may
    // write the file. Where the lock cannot be had, the file is still read again just before it
    // is written.
    juce::InterProcessLock lock ("CantrelleLibrary_" + juce::String::toHexString (file.getFullPathName().hashCode64()));
    const bool locked = lock.enter (2000);

    juce::MemoryBlock current;
    const auto read = FileMan::readWholeFile (file, current);

    // A file that is there but cannot be read is never written over.
    if (read == FileMan::ReadResult::failed || read == FileMan::ReadResult::tooLarge)
    {
        outcome.failed = true;
    }
    else
    {
        const bool exists = read == FileMan::ReadResult::read;
        outcome.merged = exists != knownExists || ! sameBytes (current, knownImage);
        if (outcome.merged)
            outcome.records = LibraryFile::applyEdits (LibraryFile::readRecords (current), edits, outcome.refused);
        else
            copyBytes (outcome.records, records);

        if (getLibraryRecordCount (outcome.records) == 0)
        {
            // Nothing to write: the file keeps what it held, and the edits wait for the next write.
            knownExists = exists;
            copyBytes (knownImage, current);
        }
        else
        {
            const auto image = LibraryFile::makeImage (outcome.records);

            if (replaceFileAtomically (file, image))
            {
                knownExists = true;
                copyBytes (knownImage, image);
                edits.clear();
            }
            else
            {
                outcome.failed = true;
                outcome.merged = false;
            }
        }
    }

    if (locked)
        lock.exit();

    return outcome;
}
