// The program page's drawing and updating costs in the editor window, at scale 1.0 and 1.5 (the
// Arg is the scale in percent): a full repaint of the page, the first drawing of the page of a new
// editor, one parameter-changed event to the repaint of its control, and a whole program arriving
// (every control of the editor updated, then the page drawn).
// Run: build/tests/bench/EditorPageBench
#include "BenchMain.h"

#include "editor/main/MainComp.h"
#include "editor/page/EditorPanel.h"
#include "editor/shell/XelmarAudioProcessorEditor.h"

namespace
{
XelmarAudioProcessor* processor = nullptr;

float scaleOf (const benchmark::State& state)
{
    return (float) state.range (0) / 100.0f;
}

// The processor's editor as a host opens it, at scale s of the design size, its about box closed.
class Editor
{
public:
    explicit Editor (float s = 1.0f)
        : editor (dynamic_cast<XelmarAudioProcessorEditor*> (processor->createEditorIfNeeded()))
    {
        editor->setSize ((int) (1216.0f * s), (int) (712.0f * s));
        main().showAboutPanel (false, 0);
    }

    ~Editor() { processor->editorBeingDeleted (editor.get()); }

    MainComp& main() { return editor->getMainComp(); }
    EditorPanel& page() { return *main().editorPage; }

    juce::Image makeImage() { return { juce::Image::RGB, page().getWidth(), page().getHeight(), true }; }

private:
    std::unique_ptr<XelmarAudioProcessorEditor> editor;
};

// Draws the page as its window's peer would for the given area: through the page's cached
// image, of which only the invalid parts are drawn again.
void paintArea (EditorPanel& page, juce::Image& image, juce::Rectangle<int> area)
{
    juce::Graphics g (image);
    g.reduceClipRegion (area);
    page.paintEntireComponent (g, true);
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
    Editor editor (scaleOf (state));
    auto& page = editor.page();
    auto image = editor.makeImage();

    for (auto _ : state)
    {
        page.repaint();
        paintArea (page, image, page.getLocalBounds());
        benchmark::ClobberMemory();
    }
}

// The first drawing of the page of an editor just opened: nothing drawn or scaled yet is kept
// from an earlier page.
void FirstPaint (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto editor = std::make_unique<Editor> (scaleOf (state));
        auto image = editor->makeImage();
        state.ResumeTiming();

        paintArea (editor->page(), image, editor->page().getLocalBounds());
        benchmark::ClobberMemory();

        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}

// A parameter-changed event taken from the device state's queue by the editor, routed to its
// knob, and the knob's area drawn.
void EventToRepaint (benchmark::State& state)
{
    Editor editor (scaleOf (state));
    auto& page = editor.page();
    auto image = editor.makeImage();
    paintArea (page, image, page.getLocalBounds());
    const auto area = page.controls[16]->getBoundsInParent();
    int value = 0;

    for (auto _ : state)
    {
        value = (value + 1) % 128;
        processor->deviceState.postEvent (parameterChangedEvent, 0, 16, (unsigned) value);
        editor.main().handleAsyncUpdate();
        paintArea (page, image, area);
        benchmark::ClobberMemory();
    }
}

// A new program in the edit buffer: every control of the editor's pages, the envelope editors
// and the strip take their new values. Arg 0: the update alone; 1: the update and the page drawn.
void ProgramUpdate (benchmark::State& state)
{
    Editor editor;
    auto& page = editor.page();
    auto image = editor.makeImage();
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

        editor.main().refreshFromProgram();

        if (draw)
            paintArea (page, image, page.getLocalBounds());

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
