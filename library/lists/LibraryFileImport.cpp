#include "library/lists/LibraryFileImport.h"

#include "core/settings/FileMan.h"
#include "library/lists/LibraryRecords.h"

#include <atomic>

//==============================================================================
// What the message thread and the jobs' thread share. A job holds it, so that an import that
// outlives its owner finds the owner gone instead of calling it.
struct LibraryFileImport::State
{
    // Message thread only.
    LibraryFileImport* owner = nullptr;
    juce::uint64 current = 0;    // the number of the import the owner waits for; 0: none

    // The number of the import the owner waits for, as the jobs' thread sees it: an import that
    // is no longer awaited when its job comes up is not read.
    std::atomic<juce::uint64> awaited { 0 };
};

LibraryFileImport::LibraryFileImport (SettingsFileJobs* jobsToUse)
    : jobs (jobsToUse != nullptr ? *jobsToUse : *sharedJobs),
      state (std::make_shared<State>())
{
    state->owner = this;
}

LibraryFileImport::~LibraryFileImport()
{
    cancel();
    state->owner = nullptr;
}

void LibraryFileImport::start (const juce::File& file, Kind kind, Callback onDone)
{
    static std::atomic<juce::uint64> numbers { 0 };
    const auto number = ++numbers;

    state->current = number;
    state->awaited = number;
    callback = std::move (onDone);
    reading = true;

    jobs.add ([s = state, number, file, kind]
    {
        if (s->awaited != number)
            return true;

        auto result = std::make_shared<Result> (read (file, kind));

        juce::MessageManager::callAsync ([s, number, result]
        {
            if (s->owner != nullptr && s->current == number)
                s->owner->arrived (*result);
        });

        return true;
    });
}

void LibraryFileImport::cancel()
{
    state->current = 0;
    state->awaited = 0;
    callback = nullptr;
    reading = false;
}

void LibraryFileImport::arrived (Result& result)
{
    state->current = 0;
    state->awaited = 0;
    reading = false;

    // Called once: the callback may start another import.
    auto onDone = std::move (callback);
    callback = nullptr;

    if (onDone != nullptr)
        onDone (result);
}

LibraryFileImport::Result LibraryFileImport::read (const juce::File& file, Kind kind)
{
    Result result;

    if (kind == Kind::programBank)
    {
        DSI_Program dumps;

        if (FileMan::readProgramBankFile (file, dumps, result.refusal))
            result.records = LibraryFile::distinctRecordsOfDumps (dumps);
    }
    else
    {
        juce::MemoryBlock bytes;
        const auto read = FileMan::readWholeFile (file, bytes);
        const bool staged = read == FileMan::ReadResult::read && LibraryFile::distinctRecordsOfChosenFile (bytes, result.records)
                            && ! result.records.isEmpty();

        if (! staged)
        {
            result.records.reset();
            result.refusal = FileMan::describeRead (read, FileMan::notProgramFileText);
        }
    }

    result.categories = LibraryFile::categoriesOf (result.records);
    return result;
}
