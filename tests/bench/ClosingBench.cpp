// How long the last instance's closing holds the host while the settings files' thread has work
// that cannot be done (another holder keeps the library's lock, as a host that hangs would): a job
// that is never done, and a library change that cannot be written and is kept in a file of its own.
// Both should stay near SettingsFileJobs::closingGraceMs.
#include "core/settings/FileLock.h"
#include "core/settings/SettingsFileJobs.h"
#include "core/settings/SettingsFolder.h"
#include "library/lists/LibraryRecords.h"
#include "library/lists/SharedLibraryFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#if JUCE_LINUX
 #include <sched.h>
#endif

namespace
{
juce::File benchFolder()
{
    static const auto folder = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("cantrelle-closing-bench", "", false);
        f.createDirectory();
        return f;
    }();

    return folder;
}

juce::MemoryBlock record (juce::uint8 fill)
{
    juce::MemoryBlock r (400);
    r.fillWith (fill);
    return r;
}

// The cores this process may run on (taskset narrows them).
double coresToRunOn()
{
   #if JUCE_LINUX
    cpu_set_t set;
    if (sched_getaffinity (0, sizeof (set), &set) == 0)
        return CPU_COUNT (&set);
   #endif
    return juce::SystemStats::getNumCpus();
}

// The closing, from the last holder's going to its return, in milliseconds.
template <typename Make>
void timeClosing (benchmark::State& st, Make&& makeWork)
{
    for (auto _ : st)
    {
        auto holder = std::make_unique<SettingsFileJobsHolder>();
        auto work = makeWork (**holder);

        const auto start = juce::Time::getMillisecondCounterHiRes();
        work.reset();
        holder.reset();
        st.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
    }

    st.counters["cores"] = coresToRunOn();
}

void jobNeverDone (benchmark::State& st)
{
    timeClosing (st, [] (SettingsFileJobs& jobs)
    {
        jobs.add ([] { return false; });
        return std::unique_ptr<int>();
    });
}

struct NoListener final : SharedLibraryFile::Listener
{
    void libraryFileReport (SharedLibraryFile::Report&) override {}
};

// A library of 1,000 programs, one change handed over while another holder keeps the lock.
void libraryChangeKept (benchmark::State& st)
{
    const auto library = benchFolder().getChildFile ("p08Lib.p_l");
    juce::MemoryBlock records;

    for (int i = 0; i < 1000; ++i)
        records.append (record ((juce::uint8) i).getData(), 400);

    NoListener listener;
    FileLock hung (SharedLibraryFile::getLockFile (library));

    timeClosing (st, [&] (SettingsFileJobs& jobs)
    {
        replaceFileAtomically (library, LibraryFile::makeImage (records));
        auto file = std::make_unique<SharedLibraryFile> (library, listener, &jobs);
        file->read();
        jobs.waitUntilIdle();

        hung.enter (0);
        std::vector<LibraryEdit> edits (1);
        edits[0].added = record (200);
        file->write (edits);
        return file;
    });

    hung.exit();

    for (const auto& kept : benchFolder().findChildFiles (juce::File::findFiles, false, "p08Lib unsaved*"))
        kept.deleteFile();
}
} // namespace

BENCHMARK (jobNeverDone)->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (libraryChangeKept)->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The notices of what was kept go to the settings folder under HOME: a throw-away one.
    setenv ("HOME", benchFolder().getFullPathName().toRawUTF8(), 1);
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchFolder().deleteRecursively();
    return 0;
}
