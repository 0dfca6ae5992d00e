// A bounded randomized driver for libFuzzer-style targets:
//   <target> [--runs N] [--seed S] [--seeds DIR]
// Runs the target with every file of DIR, then N inputs: random bytes of sizes from 0 up to
// several megabytes, and mutations of the seed files (bit flips, truncation, duplication, splices,
// stray 0xF0/0xF7 bytes). Deterministic for a given --seed.
#include "FuzzHome.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Declared with C linkage so that the entry libFuzzer calls is the one called here: once for each
// seed file, then once for each generated input, with its return value ignored.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Each byte is r.nextInt (256), so 0 to 255; a size of 0 gives an empty vector, which the target
// is still handed.
Bytes randomBytes (juce::Random& r, std::size_t size)
{
    Bytes b (size);
    for (auto& x : b)
        x = (std::uint8_t) r.nextInt (256);
    return b;
}

// Each of the six cases is equally likely. Case 4 gives 3 MiB plus up to 1023 bytes once in 50
// draws and under 1000 bytes otherwise, so a multi-megabyte input comes about once in 300 calls.
std::size_t randomSize (juce::Random& r)
{
    switch (r.nextInt (6))
    {
        case 0: return (std::size_t) r.nextInt (16);
        case 1: return (std::size_t) r.nextInt (600);
        case 2: return (std::size_t) r.nextInt (4096);
        case 3: return (std::size_t) r.nextInt (120000);
        case 4: return r.nextInt (50) == 0 ? (std::size_t) (3 * 1024 * 1024 + r.nextInt (1024)) : (std::size_t) r.nextInt (1000);
        default: return (std::size_t) r.nextInt (64);
    }
}

// Works on a copy, so the seed list itself never changes between runs.
Bytes mutate (juce::Random& r, const Bytes& seed, const std::vector<Bytes>& seeds)
{
    Bytes b = seed;

    // n starts at 1 to 4, and --n >= 0 runs the body exactly that many times.
    for (int n = 1 + r.nextInt (4); --n >= 0;)
    {
        switch (r.nextInt (7))
        {
            // The empty checks are needed because juce::Random::nextInt wants a positive bound.
            case 0: if (! b.empty()) b[(std::size_t) r.nextInt ((int) b.size())] ^= (std::uint8_t) (1 << r.nextInt (8)); break;
            // The new size is drawn from 0 to size - 1, so a truncation always removes at least
            // one byte.
            case 1: if (! b.empty()) b.resize ((std::size_t) r.nextInt ((int) b.size())); break;
            // Appends the unmutated seed rather than b, so two duplications of a 10-byte seed give
            // 30 bytes and not 40.
            case 2: b.insert (b.end(), seed.begin(), seed.end()); break;
            case 3: if (! b.empty()) b[(std::size_t) r.nextInt ((int) b.size())] = r.nextBool() ? 0xF0 : 0xF7; break;
            // The spliced seed may be the same one. It goes in before a position from 0 to size -
            // 1, so never after the last byte unless b is empty.
            case 4: if (! seeds.empty()) { const auto& o = seeds[(std::size_t) r.nextInt ((int) seeds.size())]; b.insert (b.begin() + (b.empty() ? 0 : r.nextInt ((int) b.size())), o.begin(), o.end()); } break;
            case 5: if (! b.empty()) b.erase (b.begin() + r.nextInt ((int) b.size())); break;
            default: { auto extra = randomBytes (r, (std::size_t) r.nextInt (32)); b.insert (b.end(), extra.begin(), extra.end()); } break;
        }
    }

    return b;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;

    int runs = 1000;
    juce::int64 seed = 20261214;
    juce::File seedDir;

    // Arguments are read in pairs. A trailing lone argument and unknown keys are ignored, and a
    // non-numeric --runs gives 0 runs.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String key (argv[i]), value (argv[i + 1]);
        if (key == "--runs") runs = value.getIntValue();
        else if (key == "--seed") seed = value.getLargeIntValue();
        else if (key == "--seeds") seedDir = juce::File (value);
    }

    // Called after JUCE is up and before the target first runs, so the target's static objects are
    // made under the temporary HOME.
    useTemporaryHome();

    std::vector<Bytes> seeds;

    // A missing or non-directory path leaves seeds empty, and every generated input is then random
    // bytes.
    if (seedDir.isDirectory())
    {
        for (const auto& f : seedDir.findChildFiles (juce::File::findFiles, false))
        {
            juce::MemoryBlock mb;
            f.loadFileAsData (mb);
            seeds.emplace_back (static_cast<const std::uint8_t*> (mb.getData()), static_cast<const std::uint8_t*> (mb.getData()) + mb.getSize());
        }
    }

    for (const auto& s : seeds)
        LLVMFuzzerTestOneInput (s.data(), s.size());

    // Generation only ever draws from this one Random, so the same --seed and the same seed files
    // give the same inputs.
    juce::Random r (seed);
    std::size_t totalBytes = 0;

    for (int i = 0; i < runs; ++i)
    {
        // With seeds present, about half the inputs are mutations of a randomly chosen seed.
        const Bytes input = (! seeds.empty() && r.nextBool())
                                ? mutate (r, seeds[(std::size_t) r.nextInt ((int) seeds.size())], seeds)
                                : randomBytes (r, randomSize (r));
        totalBytes += input.size();
        LLVMFuzzerTestOneInput (input.data(), input.size());
    }

    // Reached only when no call to the target ended the process.
    std::printf ("%d seed inputs and %d generated inputs (%zu bytes) ran without a fault\n", (int) seeds.size(), runs, totalBytes);
    return 0;
}
