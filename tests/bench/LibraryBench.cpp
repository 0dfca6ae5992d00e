// Costs of large library imports on the message thread: staging N distinct records (each taken
// once), as an import from a library file of N records does before it asks anything.
#include "library/lists/LibraryRecords.h"
#include "core/program/ProgramRecord.h"

#include <benchmark/benchmark.h>

namespace
{
// N records that differ only in their last sound bytes, the hardest case for a comparison that
// starts at the category and the name.
juce::MemoryBlock distinctRecords (int n)
{
    juce::MemoryBlock data ((size_t) n * RecordLayout::recordSize, true);
    auto* bytes = static_cast<juce::uint8*> (data.getData());

    for (int i = 0; i < n; ++i)
    {
        auto* r = bytes + (size_t) i * RecordLayout::recordSize;
        writeProgramName (r + RecordLayout::nameOffset, "Same Name");
        r[380] = (juce::uint8) (i & 0x7f);
        r[381] = (juce::uint8) ((i >> 7) & 0x7f);
        r[382] = (juce::uint8) ((i >> 14) & 0x7f);
    }

    return data;
}

void stageDistinctRecords (benchmark::State& st)
{
    const auto data = distinctRecords ((int) st.range (0));

    for (auto _ : st)
    {
        auto staged = LibraryFile::distinctRecords (data, 0);
        benchmark::DoNotOptimize (staged.getData());
    }

    st.SetItemsProcessed (st.iterations() * st.range (0));
}
} // namespace

BENCHMARK (stageDistinctRecords)->Arg (20000)->Arg (40000)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
