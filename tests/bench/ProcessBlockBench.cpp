// The audio callback's cost: processBlock on 512-sample stereo blocks with 0, 16 and 256 queued
// host messages, next to a plain pass-through processBlock, and the heap allocations made on the
// audio thread (counted by a replacement of the global allocator).
#include "core/processor/XelmarAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>

namespace
{
thread_local bool countingThisThread = false;
std::atomic<long> allocationsOnAudioThread { 0 };
} // namespace

// GCC takes the free() inside these replacement operators for a mismatch with new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new (std::size_t size)
{
    if (countingThisThread)
        ++allocationsOnAudioThread;

    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size) { return operator new (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
#pragma GCC diagnostic pop

namespace
{
constexpr int blockSize = 512;

class PassThrough : public juce::AudioProcessor
{
public:
    PassThrough()
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)) {}

    const juce::String getName() const override { return "pass-through"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    // JUCE's plain pass-through: audio and MIDI stay as they are, extra outputs are cleared.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
            buffer.clear (ch, 0, buffer.getNumSamples());
    }
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// Times processBlock alone (the queue is filled outside the timed part) and counts allocations
// made inside it.
template <typename Processor>
void run (benchmark::State& state, Processor& concrete, int queued)
{
    // Called through the base class, as a plug-in wrapper does.
    juce::AudioProcessor* volatile base = &concrete;
    auto& processor = concrete;
    juce::AudioBuffer<float> audio (2, blockSize);
    audio.clear();
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    long allocations = 0;
    long blocks = 0;

    for (auto _ : state)
    {
        if constexpr (std::is_same_v<Processor, XelmarAudioProcessor>)
            for (int i = 0; i < queued; ++i)
                processor.deviceState.queueHostMidiAt (juce::MidiMessage::controllerEvent (1, 1, i % 128), (juce::uint32) (1000 + i));

        // With nothing queued a block costs tens of nanoseconds: time a run of them, so that the
        // clock's own cost does not swamp the figure.
        const int calls = queued == 0 ? 64 : 1;
        midi.clear();
        const auto before = allocationsOnAudioThread.load();
        countingThisThread = true;
        const auto start = std::chrono::steady_clock::now();

        for (int c = 0; c < calls; ++c)
        {
            base->processBlock (audio, midi);
            benchmark::DoNotOptimize (audio.getWritePointer (0));
            benchmark::ClobberMemory();
        }

        const auto end = std::chrono::steady_clock::now();
        countingThisThread = false;
        allocations += allocationsOnAudioThread.load() - before;
        blocks += calls;
        state.SetIterationTime (std::chrono::duration<double> (end - start).count() / calls);
    }

    state.counters["allocs/block"] = (double) allocations / (double) juce::jmax (1L, blocks);
}

void passThrough (benchmark::State& state)
{
    PassThrough p;
    run (state, p, 0);
}

void cantrelle (benchmark::State& state)
{
    XelmarAudioProcessor p;
    p.prepareToPlay (44100.0, blockSize);
    run (state, p, (int) state.range (0));
}

BENCHMARK (passThrough)->UseManualTime()->Name ("processBlock/pass-through");
BENCHMARK (cantrelle)->UseManualTime()->Arg (0)->Arg (16)->Arg (256)->Name ("processBlock/cantrelle");

// Prints the runs as usual and keeps their times for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> nsPerBlock;

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& r : runs)
            nsPerBlock[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    benchmark::Initialize (&argc, argv);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    const auto base = reporter.nsPerBlock["processBlock/pass-through/manual_time"];
    const auto q0 = reporter.nsPerBlock["processBlock/cantrelle/0/manual_time"];
    const auto q16 = reporter.nsPerBlock["processBlock/cantrelle/16/manual_time"];
    const auto q256 = reporter.nsPerBlock["processBlock/cantrelle/256/manual_time"];

    if (base > 0)
    {
        std::printf ("\nprocessBlock, 512-sample stereo blocks, relative to a plain pass-through:\n");
        std::printf ("  empty queue:     %.2fx\n", q0 / base);
        std::printf ("  16 messages:     %.2fx  (%.1f ns per message)\n", q16 / base, (q16 - q0) / 16.0);
        std::printf ("  256 messages:    %.2fx  (%.1f ns per message)\n", q256 / base, (q256 - q0) / 256.0);
    }

    benchmark::Shutdown();
    return 0;
}
