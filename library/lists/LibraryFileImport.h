#pragma once

#include "core/settings/SettingsFileJobs.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

// A file chosen for an import into the library, read and staged on the settings files' thread
// (SettingsFileJobs), never on the message thread: a file of tens of thousands of programs takes
// a while to read and to rid of its repeats. What comes of it reaches the owner's callback later,
// on the message thread, unless the owner has started another import, cancelled, or gone since.
class LibraryFileImport
{
public:
    // How the file is read: as the library's load dialog offers it (a library or program-bank
    // file, LibraryFile::distinctRecordsOfChosenFile), or as a program-bank file.
    enum class Kind { libraryOrBank, programBank };

    struct Result
    {
        juce::MemoryBlock records;              // the file's distinct records (none: nothing to import)
        std::vector<juce::uint8> categories;    // the category byte of each
        juce::String refusal;                   // why there is none, for the user
    };

    using Callback = std::function<void (Result&)>;

    // Works on the jobs' thread that this copy of the plug-in shares, or on `jobs` when given (one
    // that the caller keeps alive longer than this object).
    explicit LibraryFileImport (SettingsFileJobs* jobs = nullptr);

    // An import under way is dropped: its file is not read when it has not been yet, and nothing
    // is called back.
    ~LibraryFileImport();

    // Reads and stages the file on the jobs' thread, then calls onDone on the message thread. An
    // import still under way is dropped.
    void start (const juce::File& file, Kind kind, Callback onDone);

    // Drops the import under way, if any.
    void cancel();

    // An import was started and has neither come back nor been dropped.
    bool isReading() const { return reading; }

    // What the jobs' thread does for one file (also for tests).
    static Result read (const juce::File& file, Kind kind);

private:
    struct State;

    SettingsFileJobsHolder sharedJobs;
    SettingsFileJobs& jobs;
    std::shared_ptr<State> state;
    Callback callback;
    bool reading = false;

    void arrived (Result& result);

    JUCE_DECLARE_NON_COPYABLE (LibraryFileImport)
};
