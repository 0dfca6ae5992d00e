// Reading and replacing the settings folder's files: the cost of one replacement by size (the
// settings text, the bank-copy file, libraries of 1,000 and 80,000 programs); reads of a library
// that another thread keeps replacing, which must all give one whole version; and the sweep of
// leftover temporary files that an instance makes when it starts.
#include "core/settings/FileMan.h"
#include "core/settings/SettingsFolder.h"
#include "library/lists/LibraryRecords.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#if ! JUCE_WINDOWS
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace
{
juce::File benchFolder()
{
    static const auto folder = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("cantrelle-file-bench", "", false);
        f.createDirectory();
        return f;
    }();

    return folder;
}

juce::MemoryBlock libraryImage (int records, juce::uint8 fill)
{
    juce::MemoryBlock recordBytes ((size_t) records * 400);
    recordBytes.fillWith (fill);
    return LibraryFile::makeImage (recordBytes);
}

// Arg: the file's size in bytes.
void replaceFile (benchmark::State& st)
{
    const auto file = benchFolder().getChildFile ("replaced.dat");
    juce::MemoryBlock data ((size_t) st.range (0));
    data.fillWith (7);

    for (auto _ : st)
        if (! replaceFileAtomically (file, data))
            st.SkipWithError ("a replacement failed");

    st.SetBytesProcessed (st.iterations() * st.range (0));
}

// 20,000 reads of a library of 1,000 programs that another thread keeps replacing with one of
// 999 programs and back: counts the reads refused and those that gave neither version.
void readWhileReplaced (benchmark::State& st)
{
    const auto file = benchFolder().getChildFile ("p08Lib.p_l");
    const auto larger = libraryImage (1000, 1), smaller = libraryImage (999, 2);
    replaceFileAtomically (file, larger);

    int refused = 0, notAVersion = 0, replaces = 0;

    for (auto _ : st)
    {
        std::atomic<bool> stop { false };
        std::atomic<int> replaced { 0 };
        std::thread writer ([&]
        {
            for (int n = 0; ! stop; ++n, ++replaced)
                replaceFileAtomically (file, n % 2 == 0 ? smaller : larger);
        });

        for (int i = 0; i < 20000; ++i)
        {
            juce::MemoryBlock bytes;

            if (FileMan::readWholeFile (file, bytes) != FileMan::ReadResult::read)
                ++refused;
            else if (bytes != larger && bytes != smaller)
                ++notAVersion;
        }

        stop = true;
        writer.join();
        replaces += replaced;
    }

    st.counters["reads"] = 20000.0 * (double) st.iterations();
    st.counters["replaces"] = replaces;
    st.counters["refused"] = refused;
    st.counters["notAVersion"] = notAVersion;
}

#if ! JUCE_WINDOWS
// A writer that dies in the middle of writing a file of `bytes` bytes: a process of its own that
// ends without a word once its temporary file is written.
void leaveTemporaryFile (const juce::File& target, const juce::MemoryBlock& bytes)
{
    const auto child = fork();

    if (child == 0)
    {
        FileReplacement replacement (target);
        replacement.write (bytes.getData(), bytes.getSize());
        _exit (0);
    }

    waitpid (child, nullptr, 0);
}

// The sweep of a settings folder that holds the plug-in's files and Arg leftovers of a library
// of 30,000 programs (12 MB each).
void sweepLeftovers (benchmark::State& st)
{
    const auto folder = benchFolder().getChildFile ("sweep");
    const auto library = folder.getChildFile ("p08Lib.p_l");
    const auto leftover = libraryImage (30000, 3);

    for (const char* name : { "P08_data.dat", "phplugkiv.dat", "p08Lib.p_l", "Cantrelle_ports.txt" })
        replaceFileAtomically (folder.getChildFile (name), leftover.getData(), 400);

    for (auto _ : st)
    {
        st.PauseTiming();

        for (int n = 0; n < st.range (0); ++n)
            leaveTemporaryFile (library, leftover);

        sync();
        st.ResumeTiming();

        removeLeftoverTemporaryFiles (folder);
    }

    if (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*") != 4)
        st.SkipWithError ("leftovers remain");
}
#endif
} // namespace

BENCHMARK (replaceFile)->Arg (400)->Arg (102427)->Arg (1000 * 400 + 26)->Arg (80000 * 400 + 26)->Unit (benchmark::kMillisecond);
BENCHMARK (readWhileReplaced)->Iterations (1)->Unit (benchmark::kMillisecond);
#if ! JUCE_WINDOWS
BENCHMARK (sweepLeftovers)->Arg (0)->Arg (10)->Iterations (5)->Unit (benchmark::kMillisecond);
#endif

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchFolder().deleteRecursively();
    return 0;
}
