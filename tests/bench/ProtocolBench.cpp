// Costs of the device link: the receive path per program dump and per NRPN, a 256-program bank
// receive through virtual ports against a synthesizer model that answers at once (the plug-in's
// own overhead; over a DIN cable the same transfer takes at least 36.5 s), and the time from an
// NRPN arriving to the host's listener seeing the parameter change.
#include "core/ports/PortFile.h"
#include "core/settings/SettingsFolder.h"
#include "tools/synthmodel/SynthModel.h"
#include "tools/virtualmidi/VirtualMidiDevices.h"
#include "core/processor/XelmarAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace
{
using Clock = std::chrono::steady_clock;

// Every device state here sees only virtual devices (none, or the model's).
struct Devices
{
    // The virtual devices stay alive for as long as they are installed, since they are held here
    // and only uninstalled in the destructor.
    std::shared_ptr<VirtualMidiDevices> devices = std::make_shared<VirtualMidiDevices>();
    // Installs the virtual set on construction and nullptr on destruction; each benchmark declares
    // its Devices first, so it is destroyed last, after the device states made with it.
    Devices() { MidiDevices::install (devices); }
    ~Devices() { MidiDevices::install (nullptr); }
};

void writePortFile (const SynthModel& model)
{
    // Written before the device state is constructed, since the check on its ports just after
    // construction expects the model's ports to be open.
    replaceFileAtomically (getSettingsFolder().getChildFile (PortFile::fileName), PortFile::compose (model.outName, model.inName, "NONE"));
}

void receiveProgramDump (benchmark::State& st)
{
    Devices d;
    MidiCntrState state;
    const auto dump = SynthModel::makeProgramDump (1, 5, SynthModel::makeFactoryRecord (1, 5));
    const juce::MidiMessage message (dump.data(), (int) dump.size());
    int n = 0;

    for (auto _ : st)
    {
        // The state is fed directly, with no source device, so only the receive path is timed.
        state.handleIncomingMidiMessage (nullptr, message);

        // Taking the events every 1024 dumps keeps what the state holds between takes bounded by
        // that count rather than by the iteration count.
        if (++n % 1024 == 0)
            state.takeEvents();
    }

    st.SetItemsProcessed (st.iterations());
    st.SetBytesProcessed (st.iterations() * (int64_t) dump.size());
}

void receiveNrpn (benchmark::State& st)
{
    Devices d;
    MidiCntrState state;
    // The standard four-controller NRPN on channel 1: 99 and 98 select parameter 0*128+15 = 15,
    // and 6 and 38 carry the value 0*128+64 = 64.
    const juce::MidiMessage parts[] = { juce::MidiMessage (0xB0, 99, 0), juce::MidiMessage (0xB0, 98, 15),
                                        juce::MidiMessage (0xB0, 6, 0), juce::MidiMessage (0xB0, 38, 64) };
    int n = 0;

    for (auto _ : st)
    {
        for (const auto& m : parts)
            state.handleIncomingMidiMessage (nullptr, m);

        if (++n % 1024 == 0)
            state.takeParameterChanges();
    }

    // One item is one whole NRPN of four messages.
    st.SetItemsProcessed (st.iterations());
}

void bankReceiveThroughVirtualPorts (benchmark::State& st)
{
    Devices d;
    SynthModel model (*d.devices);
    writePortFile (model);
    MidiCntrState state;

    if (! state.ports->inputOpen || ! state.ports->outputOpen)
    {
        st.SkipWithError ("the model's ports did not open");
        return;
    }

    for (auto _ : st)
    {
        // Clears events left from the previous iteration, so a stale finished event cannot end
        // this wait early.
        state.takeEvents();
        state.startBankReceive (7, 0);

        for (bool done = false; ! done;)
        {
            for (auto e : state.takeEvents())
                done = done || DeviceEvents::type (e) == bankReceiveFinishedEvent;

            // Polls every 50 microseconds rather than spinning, leaving the other threads the
            // processor.
            if (! done)
                std::this_thread::sleep_for (std::chrono::microseconds (50));
        }

        // Both flags are cleared by hand before the next iteration starts another receive.
        state.transferActive = false;
        state.bankReceiving = false;
    }

    // Each receive is one whole bank of 256 programs.
    st.SetItemsProcessed (st.iterations() * 256);
}

struct ParameterWatcher : juce::AudioProcessorListener
{
    // The starting values of -1 match no parameter index and no value from 0 to 1, so the first
    // wait cannot pass before a change arrives.
    std::atomic<int> index { -1 };
    std::atomic<float> value { -1.0f };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float v) override { index = i; value = v; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

void nrpnToHostLatency (benchmark::State& st)
{
    Devices d;
    SynthModel model (*d.devices);
    writePortFile (model);
    XelmarAudioProcessor p;
    ParameterWatcher watcher;
    p.addListener (&watcher);
    auto* mm = juce::MessageManager::getInstance();
    int v = 0;

    for (auto _ : st)
    {
        // v steps 1, 2 … 127, 0 and differs from the previous value, so a notice left over from
        // the last iteration cannot satisfy the wait; for example, v = 64 expects 64/127 ≈ 0.504.
        v = (v + 1) % 128;
        const float expected = (float) v / 127.0f;
        const auto start = Clock::now();
        model.turnKnob (13, v);   // range 0..127

        // The dispatch loop is run with a zero timeout so that queued messages are delivered on
        // this thread until parameter 13 shows exactly the expected value.
        while (! (watcher.index == 13 && watcher.value == expected))
            mm->runDispatchLoopUntil (0);

        st.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
    }

    // Removed before p is destroyed, because the watcher is declared after p and therefore
    // outlives it.
    p.removeListener (&watcher);
}
} // namespace

BENCHMARK (receiveProgramDump);
BENCHMARK (receiveNrpn);
// Real time is used because the receive happens on other threads while this thread sleeps; ten
// iterations keep the run short.
BENCHMARK (bankReceiveThroughVirtualPorts)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (10);
BENCHMARK (nrpnToHostLatency)->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (200);

int main (int argc, char** argv)
{
    // The settings folder goes to a temporary HOME, never the user's.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("cantrelle-bench-home", "", false);
    // HOME is changed before JUCE is initialised, so any settings folder found afterwards lies
    // inside this temporary directory.
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    {
        // The inner scope ends JUCE before the temporary HOME is deleted.
        juce::ScopedJuceInitialiser_GUI juceInit;
        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    home.deleteRecursively();
    return 0;
}
