// The plug-in instance and its editor window: what creating one costs (time, with its files read,
// and memory), how long the editor takes to its first paint, how long a transmit of both banks
// takes against what a 31,250-baud MIDI cable allows and how long it holds the message thread at
// most, and how long the message thread stalls at most while 256 programs arrive with the editor
// open.
// Run: build/tests/bench/MainWindowBench
#include "BenchMain.h"

#include "core/ports/PortFile.h"
#include "editor/main/MainComp.h"
#include "editor/shell/XelmarAudioProcessorEditor.h"
#include "editor/widgets/ProgBar.h"
#include "tools/synthmodel/SynthModel.h"
#include "tools/virtualmidi/VirtualMidiDevices.h"

#include <fstream>

namespace
{
XelmarAudioProcessor* unusedProcessor = nullptr;

// The synthesizer model on virtual ports, named in the port file, so that every processor made
// afterwards talks to it.
struct Link
{
    std::shared_ptr<VirtualMidiDevices> devices = std::make_shared<VirtualMidiDevices>();
    std::unique_ptr<SynthModel> model;

    Link()
    {
        MidiDevices::install (devices);
        model = std::make_unique<SynthModel> (*devices);
        const auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("ZadoDattings").getChildFile (PortFile::fileName);
        file.getParentDirectory().createDirectory();
        const auto bytes = PortFile::compose (model->outName, model->inName, "NONE");
        file.replaceWithData (bytes.getData(), bytes.getSize());
    }

    ~Link()
    {
        model.reset();
        MidiDevices::install (nullptr);
    }
};

double residentMegabytes()
{
    std::ifstream statm ("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return (double) resident * (double) juce::SystemStats::getPageSize() / (1024.0 * 1024.0);
}

void runUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
}

// A new instance with its settings and bank-copy files read (they exist after the first one).
void InstanceCreation (benchmark::State& state)
{
    { XelmarAudioProcessor first; }

    for (auto _ : state)
    {
        auto p = std::make_unique<XelmarAudioProcessor>();
        benchmark::DoNotOptimize (p.get());
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
}

// Resident memory one more instance costs, from ten instances alive at once.
void InstanceMemory (benchmark::State& state)
{
    constexpr int count = 10;

    for (auto _ : state)
    {
        const double before = residentMegabytes();
        std::vector<std::unique_ptr<XelmarAudioProcessor>> instances;

        for (int i = 0; i < count; ++i)
            instances.push_back (std::make_unique<XelmarAudioProcessor>());

        state.counters["MB_per_instance"] = (residentMegabytes() - before) / count;
    }
}

// From the host's request for the editor to its first whole paint at the default size.
void EditorOpenToFirstPaint (benchmark::State& state)
{
    XelmarAudioProcessor processor;
    { std::unique_ptr<juce::AudioProcessorEditor> first (processor.createEditorIfNeeded()); processor.editorBeingDeleted (first.get()); }

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        juce::Image image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true);
        {
            juce::Graphics g (image);
            editor->paintEntireComponent (g, true);
        }
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));

        state.PauseTiming();
        processor.editorBeingDeleted (editor.get());
        editor.reset();
        state.ResumeTiming();
    }
}

// The longest gap between two turns of a 1 ms timer on the message thread: how long the message
// thread was held at most while it ran (on a loaded machine the scheduler's pauses count too). With
// `work`, each turn also runs it and keeps the longest time it took.
struct GapMeter : juce::Timer
{
    double last = 0.0, longest = 0.0, longestWork = 0.0;
    std::function<void()> work;

    void timerCallback() override
    {
        const double now = juce::Time::getMillisecondCounterHiRes();

        if (last > 0.0)
            longest = std::max (longest, now - last);

        last = now;

        if (work != nullptr)
        {
            work();
            longestWork = std::max (longestWork, juce::Time::getMillisecondCounterHiRes() - now);
        }
    }
};

// "Transmit All Banks" through an output whose send takes each block's time on a 31,250-baud line
// before it returns (as JUCE's Windows output does for SysEx), into a model that stores what
// arrives at the cable's rate: the longest hold of the message thread against one frame (the
// longest turn of the transmit's timer, and the longest gap between two turns of the message
// loop), the total time against 256 dumps at the wire's rate, and what the model lost and holds
// afterwards.
void TransmitBothBanks (benchmark::State& state)
{
    Link link;
    XelmarAudioProcessor processor;
    std::unique_ptr<XelmarAudioProcessorEditor> editor (dynamic_cast<XelmarAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    auto& main = editor->getMainComp();
    main.showAboutPanel (false, 0);
    link.model->setWireLimit (true);
    link.model->in->setSendTakesWireTime (true);

    for (auto _ : state)
    {
        // The meter turns the transmit's timer itself, so that it can time each turn.
        GapMeter meter;
        meter.work = [&main] { main.timerCallback(); };
        const double start = juce::Time::getMillisecondCounterHiRes();
        main.midiBankMenuChosen (300);
        main.stopTimer();
        meter.startTimer (1);
        runUntil ([&] { return main.progressBar == nullptr; }, 90000);
        meter.stopTimer();

        // The last dump is still on the line when the bar closes.
        const auto last = main.transmitTicket;
        runUntil ([&] { return processor.deviceState.ports->getSendReport (last).finished; }, 5000);
        const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        const double wire = 256 * TransmitPacer::wireTimeMs (446) / 1000.0;

        int intact = 0;
        for (int b = 0; b < 2; ++b)
        {
            for (int p = 0; p < 128; ++p)
            {
                const juce::ScopedLock sl (processor.deviceState.dataLock);
                const auto record = processor.deviceState.bankCopies[b]->getProgramData (p);
                const auto heard = link.model->getProgram (b, p);
                intact += std::memcmp (record.getData(), heard.data(), 384) == 0 ? 1 : 0;
            }
        }

        state.counters["longest_turn_ms"] = meter.longestWork;
        state.counters["longest_gap_ms"] = meter.longest;
        state.counters["frame_ms"] = 1000.0 / 60.0;
        state.counters["total_s"] = seconds;
        state.counters["wire_limit_s"] = wire;
        state.counters["ratio"] = seconds / wire;
        state.counters["bytes_lost"] = link.model->getBytesLost();
        state.counters["programs_intact"] = intact;
    }

    processor.editorBeingDeleted (editor.get());
}

// "Receive All Banks" with the editor open: the longest gap between two turns of a 1 ms timer on
// the message thread while the 256 programs arrive.
void ReceiveWithEditorOpen (benchmark::State& state)
{
    Link link;
    XelmarAudioProcessor processor;
    std::unique_ptr<XelmarAudioProcessorEditor> editor (dynamic_cast<XelmarAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    auto& main = editor->getMainComp();
    main.showAboutPanel (false, 0);

    for (auto _ : state)
    {
        GapMeter meter;
        meter.startTimer (1);
        const double start = juce::Time::getMillisecondCounterHiRes();
        main.midiBankMenuChosen (200);
        runUntil ([&] { return main.progressBar == nullptr; }, 60000);
        meter.stopTimer();

        state.counters["total_ms"] = juce::Time::getMillisecondCounterHiRes() - start;
        state.counters["longest_stall_ms"] = meter.longest;
        state.counters["frame_ms"] = 1000.0 / 60.0;
    }

    processor.editorBeingDeleted (editor.get());
}
} // namespace

BENCHMARK (InstanceCreation)->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (InstanceMemory)->Iterations (1);
BENCHMARK (EditorOpenToFirstPaint)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (TransmitBothBanks)->Unit (benchmark::kSecond)->Iterations (1);
BENCHMARK (ReceiveWithEditorOpen)->Unit (benchmark::kMillisecond)->Iterations (3);

int main (int argc, char** argv)
{
    return BenchMain::run (argc, argv, unusedProcessor);
}
