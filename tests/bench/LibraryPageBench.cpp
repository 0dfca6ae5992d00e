// How long the LIBRARY page holds the message thread (the host's user interface) at a time, with
// a default library of 1,000, 40,000 and 83,886 records (the most it holds; the Arg is the size
// after the change): ADD CURRENT, a RENAME, an import of a bank copy appended after its question,
// and the page's opening, which reads the library. Each iteration's figure is its longest turn:
// the calls that the user's clicks make, and every turn of the message loop until the library is
// read or written and what came back has been taken (a turn with nothing to do counts as the
// loop's pause of 1 ms). The reported time is the mean of those, "worst_ms" the longest of all,
// "worst_cpu_ms" the most processor time that one turn used (a turn longer than that waited for
// the processor or for memory), and "until_written_ms" the mean time from the first click until
// the file was written. ImportFile: a file of 40,960 programs imported from the LOAD menu (read
// on the settings files' thread; the turns until it is in count). FirstChanges: the first turns
// of a page on the largest library, cold (its opening, the first import, the add after it), each
// figure of its own. Following: a page on screen that follows the file at 83,000 programs while
// another process writes it every second. Parts/0..7: what of a change walks or copies the whole
// largest library (see Parts). OpenTheFirstBox runs first: the process's first prompt box, as
// the page shows it once an editor has shown (the system's fonts scanned, see haveTheFontsScanned),
// loads the typefaces it draws with. "cores" is the number of cores the run may use (taskset -c
// 4,5 gives 2).
// Run: build/tests/bench/LibraryPageBench (Following needs a display: tests/support/with-display.sh)
#include "BenchMain.h"

#include "core/program/DSI_Program.h"
#include "core/program/ProgramRecord.h"
#include "core/settings/SettingsFolder.h"
#include "library/lists/KivFile.h"
#include "library/lists/LibraryRecords.h"
#include "library/pages/LibClass.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <sched.h>
#include <time.h>

namespace
{
XelmarAudioProcessor* processor = nullptr;

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// The processor time of the calling thread: a turn that took longer than this waited for the
// processor (a loaded machine) or for memory, not for its own work.
double threadCpuMs()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
}

// The cores this process may run on (its affinity, as taskset sets it).
int coresToRunOn()
{
    cpu_set_t set;
    CPU_ZERO (&set);
    return sched_getaffinity (0, sizeof (set), &set) == 0 ? CPU_COUNT (&set) : juce::SystemStats::getNumCpus();
}

// `count` distinct records, each told apart by its first bytes and its name.
juce::MemoryBlock manyRecords (int count)
{
    juce::MemoryBlock records ((size_t) count * RecordLayout::recordSize, true);
    auto* bytes = static_cast<juce::uint8*> (records.getData());

    for (int i = 0; i < count; ++i)
    {
        auto* r = bytes + (size_t) i * RecordLayout::recordSize;
        std::memcpy (r, &i, sizeof (i));
        r[RecordLayout::categoryIndex] = (juce::uint8) (i % 26);
        writeProgramName (r + RecordLayout::nameOffset, "R" + juce::String (i));
    }

    return records;
}

juce::MemoryBlock newProgram()
{
    juce::MemoryBlock record ((size_t) RecordLayout::recordSize, true);
    record.fillWith (0x55);
    record[RecordLayout::categoryIndex] = 3;
    return record;
}

// The distinct programs of bank copy 0, which the import appends.
int bankCopyPrograms()
{
    juce::MemoryBlock seen;
    const juce::ScopedLock sl (processor->deviceState.dataLock);

    for (int i = 0; i < RecordLayout::programsPerBank; ++i)
    {
        const auto r = processor->deviceState.bankCopies[0]->getProgramData (i);
        if (! containsRecord (seen, r))
            seen.append (r.getData(), r.getSize());
    }

    return getLibraryRecordCount (seen);
}

class Turns
{
public:
    // Times one turn of the message thread.
    void turn (const std::function<void()>& work)
    {
        const auto start = nowMs();
        const auto cpuStart = threadCpuMs();
        work();
        longest = juce::jmax (longest, nowMs() - start);
        longestCpu = juce::jmax (longestCpu, threadCpuMs() - cpuStart);
    }

    // Runs the message loop, each turn timed, until the page is done with its library.
    void untilIdle (LibClass& page)
    {
        while (! pageIdle (page))
            turn ([] { juce::MessageManager::getInstance()->runDispatchLoopUntil (0); });
    }

    static bool pageIdle (LibClass& page) { return page.isDefaultLibraryIdle() && ! page.isReadingImport(); }

    double longest = 0.0;
    double longestCpu = 0.0;
};

// What a benchmark prints: the longest turn of any iteration, and the time until the page was
// done with its library (the file written or read), on average.
class Figures
{
public:
    // One iteration's turns, since `start`; the page is closed and its last job waited for.
    void iterationDone (benchmark::State& state, const Turns& turns, double start, std::unique_ptr<LibClass>& page)
    {
        untilDone += nowMs() - start;
        state.SetIterationTime (turns.longest / 1000.0);
        worst = juce::jmax (worst, turns.longest);
        worstCpu = juce::jmax (worstCpu, turns.longestCpu);
        page.reset();
        jobs->waitUntilIdle();
    }

    void print (benchmark::State& state) const
    {
        state.counters["worst_ms"] = worst;
        state.counters["worst_cpu_ms"] = worstCpu;
        state.counters["until_written_ms"] = untilDone / (double) state.iterations();
        state.counters["cores"] = coresToRunOn();
    }

private:
    juce::SharedResourcePointer<SettingsFileJobs> jobs;
    double worst = 0.0, worstCpu = 0.0, untilDone = 0.0;
};

// The process's first text that is drawn or measured has JUCE scan the system's fonts for its
// list of typefaces (some 50 ms of processor time here, whatever the library): in the plug-in the
// editor has done that as it first showed, before its library window could open a page. Each
// figure of a page is taken after it, also when its benchmark runs alone.
void haveTheFontsScanned()
{
    [[maybe_unused]] static const float width = juce::Font (juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::plain)
                                                    .getStringWidthFloat ("Program name:");
}

// One change per iteration on a page freshly opened on a default library of `before` records:
// the page is made and the library read outside the figures.
void measure (benchmark::State& state, int before, const std::function<void (LibClass&, Turns&)>& change)
{
    haveTheFontsScanned();
    const auto file = LibClass::getDefaultLibraryFile();
    const auto image = LibraryFile::makeImage (manyRecords (before));
    Figures figures;

    for (auto _ : state)
    {
        // No file for an empty library.
        if (before > 0)
            replaceFileAtomically (file, image);
        else
            file.deleteFile();

        auto page = std::make_unique<LibClass> (processor);
        page->loadDefaultLibrary();
        Turns opening;
        opening.untilIdle (*page);

        Turns turns;
        const auto start = nowMs();
        change (*page, turns);
        turns.untilIdle (*page);

        if (page->prompt != nullptr && page->prompt->isVisible())
            state.SkipWithError (("the page said: " + page->prompt->getTitle()).toRawUTF8());

        figures.iterationDone (state, turns, start, page);
    }

    figures.print (state);
}

int sizeAfter (const benchmark::State& state)
{
    return (int) state.range (0);
}

void Open (benchmark::State& state)
{
    haveTheFontsScanned();
    const auto file = LibClass::getDefaultLibraryFile();
    replaceFileAtomically (file, LibraryFile::makeImage (manyRecords (sizeAfter (state))));
    Figures figures;

    for (auto _ : state)
    {
        Turns turns;
        std::unique_ptr<LibClass> page;
        const auto start = nowMs();

        turns.turn ([&]
        {
            page = std::make_unique<LibClass> (processor);
            page->loadDefaultLibrary();
        });
        turns.untilIdle (*page);

        if (page->libraryList->getNumRecords() != sizeAfter (state))
            state.SkipWithError ("the library was not read whole");

        figures.iterationDone (state, turns, start, page);
    }

    figures.print (state);
}

// "moved": the adds that moved the library to another place in memory (a copy of all of it, into
// pages that may be new), in all iterations.
void Add (benchmark::State& state)
{
    int moved = 0;

    measure (state, sizeAfter (state) - 1, [&moved] (LibClass& page, Turns& turns)
    {
        {
            const juce::ScopedLock sl (processor->deviceState.dataLock);
            processor->deviceState.pluginBank->setEditBuffer (newProgram());
        }

        turns.turn ([&] { page.askAddCurrent(); });
        const auto* before = page.libraryList->records.getData();
        turns.turn ([&] { page.textMsgOk (LibClass::addCurrentRequest, 0); });
        moved += page.libraryList->records.getData() != before ? 1 : 0;
    });

    state.counters["moved"] = moved;
}

void Rename (benchmark::State& state)
{
    measure (state, sizeAfter (state), [] (LibClass& page, Turns& turns)
    {
        const int last = page.libraryList->numRows - 1;
        turns.turn ([&] { page.libraryList->selectRow (last); });
        turns.turn ([&] { page.askRename(); });
        page.prompt->textEditor->setText ("Renamed");
        turns.turn ([&] { page.textMsgOk (LibClass::renameRequest, 0); });
    });
}

void Import (benchmark::State& state)
{
    measure (state, sizeAfter (state) - bankCopyPrograms(), [] (LibClass& page, Turns& turns)
    {
        turns.turn ([&] { page.handleLoadChoice (LibClass::fromBankCopy); });
        turns.turn ([&] { page.textMsgOk (LibClass::appendRequest, LibClass::appendTag); });
    });
}

// A file of 40,960 programs chosen in the LOAD menu's dialog (Arg 0: a library file of 16 MB,
// 1: a program-bank file of as many program dumps) and imported into a library of Arg 1 records:
// at once into an empty one, else appended after the question.
constexpr int largeImport = 40960;

juce::File largeImportFile (bool bank)
{
    const auto file = getSettingsFolder().getChildFile (bank ? "large.p_b" : "large.p_l");

    if (! file.existsAsFile())
    {
        const auto records = manyRecords (largeImport);
        juce::MemoryBlock image;

        if (bank)
        {
            for (int i = 0; i < largeImport; ++i)
            {
                const auto dump = ProgramSysex::makeProgramDump (0, i % RecordLayout::programsPerBank,
                                                   static_cast<const char*> (records.getData()) + (size_t) i * RecordLayout::recordSize,
                                                   (size_t) RecordLayout::recordSize);
                image.append (dump.getData(), dump.getSize());
            }
        }
        else
        {
            image = LibraryFile::makeImage (records);
        }

        replaceFileAtomically (file, image);
    }

    return file;
}

void ImportFile (benchmark::State& state)
{
    const bool bank = state.range (0) == 1;
    const int before = (int) state.range (1);
    const auto file = largeImportFile (bank);

    measure (state, before, [&] (LibClass& page, Turns& turns)
    {
        page.fileDialog.chooser = [file] (int, int, const juce::String&, std::function<void (const juce::File&)> onChosen)
        {
            onChosen (file);
        };

        turns.turn ([&] { page.handleLoadChoice (bank ? LibClass::fromProgramBankFile : LibClass::fromLibraryFile); });

        if (before > 0)
        {
            // The question comes once the records are there.
            while (page.prompt == nullptr || ! page.prompt->isVisible())
                turns.turn ([] { juce::MessageManager::getInstance()->runDispatchLoopUntil (0); });

            turns.turn ([&] { page.textMsgOk (LibClass::appendRequest, LibClass::appendTag); });
        }

        turns.untilIdle (page);

        if (page.libraryList->getNumRecords() != before + largeImport)
            state.SkipWithError ("the file was not imported whole");
    });
}

// The first changes a page sees, each timed on its own, on a page opened on a default library of
// 83,758 records (a bank copy's import brings it to the most the library holds): the opening,
// which reads the library; the import of a bank copy, appended after its question; and ADD
// CURRENT right after it. Nothing of a change runs before its figure: the library's block is as
// the previous change left it (grown, copied, swapped in), not walked again by a warm-up.
// "add_moved": the adds that moved the library to another place in memory (see Add).
void FirstChanges (benchmark::State& state)
{
    haveTheFontsScanned();
    const auto file = LibClass::getDefaultLibraryFile();
    const auto image = LibraryFile::makeImage (manyRecords (LibraryFile::maxRecords - bankCopyPrograms() - 1));
    Figures figures;
    double opening = 0.0, import = 0.0, add = 0.0, openingCpu = 0.0, importCpu = 0.0, addCpu = 0.0;
    int addMoved = 0;

    for (auto _ : state)
    {
        replaceFileAtomically (file, image);
        std::unique_ptr<LibClass> page;

        Turns open;
        open.turn ([&]
        {
            page = std::make_unique<LibClass> (processor);
            page->loadDefaultLibrary();
        });
        open.untilIdle (*page);

        Turns importing;
        importing.turn ([&] { page->handleLoadChoice (LibClass::fromBankCopy); });
        importing.turn ([&] { page->textMsgOk (LibClass::appendRequest, LibClass::appendTag); });
        importing.untilIdle (*page);

        {
            const juce::ScopedLock sl (processor->deviceState.dataLock);
            processor->deviceState.pluginBank->setEditBuffer (newProgram());
        }

        Turns adding;
        const auto start = nowMs();
        adding.turn ([&] { page->askAddCurrent(); });
        const auto* before = page->libraryList->records.getData();
        adding.turn ([&] { page->textMsgOk (LibClass::addCurrentRequest, 0); });
        addMoved += page->libraryList->records.getData() != before ? 1 : 0;
        adding.untilIdle (*page);

        if (page->libraryList->getNumRecords() != LibraryFile::maxRecords)
            state.SkipWithError ("the library did not reach its largest size");

        opening = juce::jmax (opening, open.longest);
        import = juce::jmax (import, importing.longest);
        add = juce::jmax (add, adding.longest);
        openingCpu = juce::jmax (openingCpu, open.longestCpu);
        importCpu = juce::jmax (importCpu, importing.longestCpu);
        addCpu = juce::jmax (addCpu, adding.longestCpu);

        Turns all;
        all.longest = juce::jmax (open.longest, importing.longest, adding.longest);
        all.longestCpu = juce::jmax (open.longestCpu, importing.longestCpu, adding.longestCpu);
        figures.iterationDone (state, all, start, page);
    }

    figures.print (state);
    state.counters["open_ms"] = opening;
    state.counters["import_ms"] = import;
    state.counters["add_ms"] = add;
    state.counters["open_cpu_ms"] = openingCpu;
    state.counters["import_cpu_ms"] = importCpu;
    state.counters["add_cpu_ms"] = addCpu;
    state.counters["add_moved"] = addMoved;
}

// Another instance of the plug-in in a process of its own (this program, started with
// writerArgument): it reads the library and renames one program of it every second, for as many
// seconds as it is told, through the library's own file code.
constexpr const char* writerArgument = "--rename-every-second";

int renameEverySecond (const juce::File& file, int seconds)
{
    const juce::ScopedJuceInitialiser_GUI juceInit;

    struct Instance : SharedLibraryFile::Listener
    {
        explicit Instance (const juce::File& f) : shared (f, *this) {}

        void libraryFileReport (SharedLibraryFile::Report& report) override
        {
            read = read || report.answersRead;

            if (shared.isCurrent (report))
                store.takeRecords (std::move (report.library));
        }

        KivFile store;
        SharedLibraryFile shared;
        bool read = false;
    } instance (file);

    instance.shared.read();

    while (! instance.read)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    for (int n = 0; n < seconds; ++n)
    {
        const auto until = nowMs() + 1000.0;

        while (nowMs() < until)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        const int index = n % juce::jmax (1, instance.store.getNumRecords());
        instance.store.changeRecord (index, "Written " + juce::String (n), n % 26);
        instance.shared.write (instance.store.edits);
    }

    return 0;
}

// Counts the libraries that the page takes (each a rebuild of its rows and counts).
struct Rebuilds : KivFileListener
{
    void listChanged (int code, int value) override { count += code == 202 && value == 100 ? 1 : 0; }
    void listDoubleClicked (int, int) override {}
    int count = 0;
};

// A page on screen, opened on a default library of 83,000 records with its last program
// selected, follows the file for followSeconds while another process renames a program in it
// every second: every turn of the message loop is timed once the page has opened (each iteration
// cold: a new file, a new page, whose first library from the other process is in the figures).
// Reported: the longest turn of all ("worst_ms", and "worst_cpu_ms" the most processor time of a
// turn), the 99th percentile of the turns ("p99_ms"; a turn with nothing to do counts as the
// loop's pause of 1 ms), and the libraries the page took from the file on average ("taken").
constexpr int followedSize = 83000;
constexpr int followSeconds = 10;

void Following (benchmark::State& state)
{
    haveTheFontsScanned();
    const auto file = LibClass::getDefaultLibraryFile();
    const auto image = LibraryFile::makeImage (manyRecords (followedSize));
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    std::vector<double> turns;
    double worst = 0.0, worstCpu = 0.0;
    int taken = 0;

    for (auto _ : state)
    {
        replaceFileAtomically (file, image);

        juce::ChildProcess writer;

        if (! writer.start (juce::StringArray { self.getFullPathName(), writerArgument, file.getFullPathName(), juce::String (followSeconds) }, 0))
        {
            state.SkipWithError ("the writing process did not start");
            break;
        }

        juce::Component window;
        window.setSize (1000, 600);
        auto page = std::make_unique<LibClass> (processor);
        window.addAndMakeVisible (*page);
        page->setBounds (0, 50, 1000, 528);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);

        // Opened: the library read, shown and its last program selected.
        page->loadDefaultLibrary();

        while (! Turns::pageIdle (*page) || page->isReadingDefaultLibrary())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        page->libraryList->selectRow (page->libraryList->numRows - 1);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

        Rebuilds rebuilds;
        page->libraryList->addListener (&rebuilds);

        Turns timed;
        const auto end = nowMs() + followSeconds * 1000.0;

        while (nowMs() < end)
        {
            Turns one;
            one.turn ([] { juce::MessageManager::getInstance()->runDispatchLoopUntil (0); });
            turns.push_back (one.longest);
            timed.longest = juce::jmax (timed.longest, one.longest);
            timed.longestCpu = juce::jmax (timed.longestCpu, one.longestCpu);
        }

        if (! page->isShowing())
            state.SkipWithError ("the page was not on screen: run it on a display");

        worst = juce::jmax (worst, timed.longest);
        worstCpu = juce::jmax (worstCpu, timed.longestCpu);
        taken += rebuilds.count;
        state.SetIterationTime (timed.longest / 1000.0);

        // The writer stops by itself, its last write done (killed, it could leave its lock).
        if (! writer.waitForProcessToFinish (5000))
            writer.kill();

        page.reset();
        juce::SharedResourcePointer<SettingsFileJobs>()->waitUntilIdle();
    }

    std::sort (turns.begin(), turns.end());
    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["p99_ms"] = turns.empty() ? 0.0 : turns[(size_t) ((double) (turns.size() - 1) * 0.99)];
    state.counters["taken"] = (double) taken / (double) state.iterations();
    state.counters["cores"] = coresToRunOn();
}

// The parts of a change that walk the whole library on the message thread, at the largest library:
// 0 looking a program up (ADD CURRENT looks twice; a program not there is the longest look; only
// the records of its category are compared), 1 the rows and category counts rebuilt (every change;
// from the categories kept beside the records), 2 one record deleted from the front of the
// block, 6 a library handed back from the file taken with the last program selected (the rows
// and counts rebuilt from the categories that come with it, the program found again where it
// was), 7 a record appended to the library but one, as it is held once taken from the file (into
// the room it came with); and what the message thread no longer does: 3 a copy of the whole block,
// 4 the file image made of it, 5 a library block freed (the one that a library handed back
// replaces is freed on the settings files' thread).
void Parts (benchmark::State& state)
{
    const auto records = manyRecords (LibraryFile::maxRecords);
    const auto allButOne = manyRecords (LibraryFile::maxRecords - 1);
    KivFile store;
    store.takeRecords (records);
    const auto absent = newProgram();
    const auto part = state.range (0);

    for (auto _ : state)
    {
        switch (part)
        {
            case 6:
            {
                state.PauseTiming();
                store.selectRow (store.numRows - 1);
                auto handedBack = RecordBlock::withRoom (records);
                auto categories = LibraryFile::categoriesOf (records);
                state.ResumeTiming();
                auto replaced = store.takeRecords (std::move (handedBack), std::move (categories));
                state.PauseTiming();
                replaced.reset();
                state.ResumeTiming();
                break;
            }
            case 7:
                state.PauseTiming();
                store.takeRecords (RecordBlock::withRoom (allButOne), LibraryFile::categoriesOf (allButOne));
                state.ResumeTiming();
                store.records.append (absent.getData(), absent.getSize());
                break;
            case 0: benchmark::DoNotOptimize (store.containsProgram (absent)); break;
            case 1: store.rebuildFilter (0); break;
            case 2:
                state.PauseTiming();
                store.records = records;
                state.ResumeTiming();
                store.records.removeSection (0, (size_t) RecordLayout::recordSize);
                break;
            case 3: { juce::MemoryBlock copy (records); benchmark::DoNotOptimize (copy.getData()); break; }
            case 5:
            {
                state.PauseTiming();
                auto* copy = new juce::MemoryBlock (records);
                state.ResumeTiming();
                delete copy;
                break;
            }
            default: { const auto image = LibraryFile::makeImage (records); benchmark::DoNotOptimize (image.getData()); break; }
        }
    }
}

// The process's first prompt box loads the typefaces it draws with (some 25 ms here, the same for
// every library): that is done once before the figures.
void OpenTheFirstBox (benchmark::State& state)
{
    haveTheFontsScanned();
    for (auto _ : state)
    {
        LibClass page (processor);
        page.showTextPrompt ("Program name:", "Name", 0, "CANCEL", "OK", LibClass::addCurrentRequest);
    }
}

void sizes (benchmark::internal::Benchmark* b)
{
    b->Arg (1000)->Arg (40000)->Arg (LibraryFile::maxRecords)->Iterations (5)->UseManualTime()->Unit (benchmark::kMillisecond);
}
} // namespace

BENCHMARK (OpenTheFirstBox)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (FirstChanges)->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (Open)->Apply (sizes);
BENCHMARK (Add)->Apply (sizes);
BENCHMARK (Rename)->Apply (sizes);
BENCHMARK (Import)->Apply (sizes);
BENCHMARK (ImportFile)->ArgsProduct ({ { 0, 1 }, { 0, 42000 } })->Iterations (5)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (Following)->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (Parts)->DenseRange (0, 5)->Unit (benchmark::kMillisecond);
// Each of these starts from a library made outside the figure: a set number of times.
BENCHMARK (Parts)->DenseRange (6, 7)->Iterations (30)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    if (argc == 4 && juce::String (argv[1]) == writerArgument)
        return renameEverySecond (juce::File (argv[2]), juce::String (argv[3]).getIntValue());

    benchmark::AddCustomContext ("cores", std::to_string (coresToRunOn()));
    return BenchMain::run (argc, argv, processor);
}
