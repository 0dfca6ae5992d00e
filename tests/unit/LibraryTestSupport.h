#pragma once

// Records and files for the librarian's tests, and the waits for the default library's file.
#include "TestSupport.h"

#include "core/program/ProgramRecord.h"
#include "core/settings/SettingsFileJobs.h"

#include <juce_core/juce_core.h>

namespace LibraryTest
{
// Runs the message loop until the LIBRARY page has nothing of the default library left to read
// or write, no file of an import left to read, and has taken what came back (the time limit only stops a test that would hang: the
// largest library takes a while to write under the sanitizers).
template <typename Page>
bool settle (Page& page)
{
    return TestSupport::runMessageLoopUntil ([&] { return page.isDefaultLibraryIdle() && ! page.isReadingImport(); }, 60000);
}

// Waits until what the pages that have gone left to write is written.
inline void waitForSettingsFiles()
{
    juce::SharedResourcePointer<SettingsFileJobs> jobs;
    jobs->waitUntilIdle();
}

// A 400-byte record: every byte `fill`, the name and the category byte as given.
inline juce::MemoryBlock makeRecord (const juce::String& name, int category, int fill = 0)
{
    juce::MemoryBlock r ((size_t) RecordLayout::recordSize);
    r.fillWith ((juce::uint8) fill);
    writeProgramName (static_cast<juce::uint8*> (r.getData()) + RecordLayout::nameOffset, name);
    r[RecordLayout::categoryIndex] = (char) category;
    return r;
}

inline juce::MemoryBlock concat (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock out;
    for (const auto& p : parts)
        out.append (p.getData(), p.getSize());
    return out;
}

inline int categoryOf (const juce::MemoryBlock& record)
{
    return (int) static_cast<juce::uint8> (record[RecordLayout::categoryIndex]);
}
} // namespace LibraryTest
