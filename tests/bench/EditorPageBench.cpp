// The program page's drawing and updating costs, at scale 1.0 and 1.5 (the Arg is the scale in
// percent): a full repaint of the page, the first drawing of a new page, one parameter-changed
// event to the repaint of its control, and a whole program arriving (104 controls updated, then
// drawn).
// Run: build/tests/bench/EditorPageBench
#include "PageHost.h"

#include "BenchMain.h"

namespace
{
XelmarAudioProcessor* processor = nullptr;

float scaleOf (const benchmark::State& state)
{
    return (float) state.range (0) / 100.0f;
}

// Draws the host's window content as its peer would for the given area: the page through its
// cached image, of which only the invalid parts are drawn again.
void paintArea (PageHost& host, juce::Image& image, juce::Rectangle<int> area)
{
    juce::Graphics g (image);
    g.reduceClipRegion (area);
    host.paintEntireComponent (g, true);
}

juce::MemoryBlock programWithValue (int value)
{
    juce::MemoryBlock record (400, true);

    for (size_t i = 0; i < 400; ++i)
        record[i] = (char) ((value + (int) i) % 100);

    return record;
}

// Every pixel of the page drawn again, children included.
void FullRepaint (benchmark::State& state)
{
    PageHost host (*processor, scaleOf (state));
    juce::Image image (juce::Image::RGB, host.getWidth(), host.getHeight(), true);

    for (auto _ : state)
    {
        host.page.repaint();
        paintArea (host, image, host.getLocalBounds());
        benchmark::ClobberMemory();
    }
}

// The first drawing of a page just made, as when the host opens the editor: nothing drawn or
// scaled yet is kept from an earlier page.
void FirstPaint (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto host = std::make_unique<PageHost> (*processor, scaleOf (state));
        juce::Image image (juce::Image::RGB, host->getWidth(), host->getHeight(), true);
        state.ResumeTiming();

        paintArea (*host, image, host->getLocalBounds());
        benchmark::ClobberMemory();

        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
}

// A parameter-changed event taken from the device state's queue, routed to its knob, and the
// knob's area drawn.
void EventToRepaint (benchmark::State& state)
{
    PageHost host (*processor, scaleOf (state));
    juce::Image image (juce::Image::RGB, host.getWidth(), host.getHeight(), true);
    paintArea (host, image, host.getLocalBounds());
    const auto area = host.page.controls[16]->getBoundsInParent();
    int value = 0;

    for (auto _ : state)
    {
        value = (value + 1) % 128;
        processor->deviceState.postEvent (parameterChangedEvent, 0, 16, (unsigned) value);
        host.handleEvents();
        paintArea (host, image, area);
        benchmark::ClobberMemory();
    }
}

// A new program in the edit buffer: every control, envelope editor and the strip take their new
// values. Arg 0: the update alone; 1: the update and the page drawn.
void ProgramUpdate (benchmark::State& state)
{
    PageHost host (*processor);
    juce::Image image (juce::Image::RGB, host.getWidth(), host.getHeight(), true);
    const juce::MemoryBlock programs[] = { programWithValue (0), programWithValue (1) };
    const bool draw = state.range (0) != 0;
    int which = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        which = 1 - which;
        processor->deviceState.storeProgramData (false, 0, 0, programs[which]);
        processor->deviceState.takeEvents();
        state.ResumeTiming();

        host.refreshFromProgram();

        if (draw)
            paintArea (host, image, host.getLocalBounds());

        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (FullRepaint)->Arg (100)->Arg (150)->Unit (benchmark::kMillisecond);
BENCHMARK (FirstPaint)->Arg (100)->Arg (150)->Unit (benchmark::kMillisecond);
BENCHMARK (EventToRepaint)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK (ProgramUpdate)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return BenchMain::run (argc, argv, processor);
}
