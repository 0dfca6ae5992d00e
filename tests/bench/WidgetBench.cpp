// Paint times of the editor's widgets and the cost of showing one new value, at scale 1.0 and
// 1.5 (the Arg is the scale in percent). Run: build/tests/bench/WidgetBench
#include "editor/widgets/KivCont.h"
#include "editor/widgets/KivGrid.h"
#include "editor/widgets/LCD_Comp.h"
#include "core/texts/ParDes.h"
#include "core/processor/XelmarAudioProcessor.h"

#include "BenchMain.h"

namespace
{
// Handed to BenchMain::run; controls are built with it, and PaintGrid dereferences it, so it must
// be non-null when the benchmarks run.
XelmarAudioProcessor* processor = nullptr;

float scaleOf (const benchmark::State& state)
{
    // For example, Arg 150 gives scale 1.5.
    return (float) state.range (0) / 100.0f;
}

// Paints the component (and its children) into an image of its size, as its window would.
void paintInto (juce::Component& c, juce::Image& image)
{
    juce::Graphics g (image);
    // The true argument ignores the component's alpha level, so the paint is drawn at full
    // opacity.
    c.paintEntireComponent (g, true);
}

void benchmarkPaint (benchmark::State& state, juce::Component& c)
{
    // The image is made once, outside the timed loop, so allocating it is not timed; jmax keeps
    // both sides at least 1 pixel for a component with no size.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);

    for (auto _ : state)
    {
        paintInto (c, image);
        // Stops the compiler from dropping the paint as unused work.
        benchmark::ClobberMemory();
    }
}

std::unique_ptr<KivCont> makeControl (int type, float scale)
{
    auto c = std::make_unique<KivCont> (processor);

    if (type == KivCont::knob)
        c->setup (20, "Env Amount", 180, 214, 65, 64, 0, 254, KivCont::knob, 555);
    else
        c->setup (67, "Mod Dest", 624, 251, 110, 32, 0, 43, KivCont::dropDown, 40);

    c->fillBackground = true;
    c->setOpaque (true);
    // The scale is set before the value text, as in every control built here.
    c->setScale (scale);
    // Each control starts showing value 20 as text for its own display kind.
    c->setValueText (20, ParDes::getValueText (c->getDisplayKind(), 20));
    return c;
}

void PaintKnob (benchmark::State& state)
{
    auto c = makeControl (KivCont::knob, scaleOf (state));
    benchmarkPaint (state, *c);
}

void PaintDropDown (benchmark::State& state)
{
    auto c = makeControl (KivCont::dropDown, scaleOf (state));
    benchmarkPaint (state, *c);
}

void PaintDisplay (benchmark::State& state)
{
    const float s = scaleOf (state);
    LCD_Comp display;
    display.scale = s;
    // At scale 1.5 the bounds are (int) 487.5 = 487 by 120 pixels.
    display.setBounds (0, 0, (int) (325 * s), (int) (80 * s));
    display.setProgram (0, 41, 24, "Warm Analog Pad", ParDes::getCategoryName (24));
    benchmarkPaint (state, display);
}

void PaintGrid (benchmark::State& state)
{
    const float s = scaleOf (state);
    KivGrid grid (&processor->deviceState);
    // At scale 1.5 the columns become 75, 210, 150 and 0 pixels wide.
    grid.setColumns ({ (int) (50 * s), (int) (140 * s), (int) (100 * s), 0 });
    grid.rowCount = 128;
    grid.rowHeight = (int) (26 * s);
    grid.fontHeight = (int) (15 * s);
    grid.columnCount = 2;
    grid.setDefaultColours();
    grid.scrollBarWidth = (int) (32 * s);
    grid.setBounds (0, 0, (int) (350 * s), (int) (338 * s));
    grid.setFilter (0, 0);
    grid.selectedRow = 3;
    benchmarkPaint (state, grid);
}

// One new value: set it (frame and text) and repaint that one control.
void ValueUpdate (benchmark::State& state)
{
    auto c = makeControl (KivCont::knob, scaleOf (state));
    // Unlike benchmarkPaint, this uses the control's size as it is, which setup has already given
    // it.
    juce::Image image (juce::Image::ARGB, c->getWidth(), c->getHeight(), true);
    int value = 0;

    for (auto _ : state)
    {
        // The value cycles through 0 to 254 and then wraps to 0.
        value = (value + 1) % 255;
        // 555 is the same display kind that makeControl passes to setup for a knob.
        c->setValueText (value, ParDes::getValueText (555, value));
        paintInto (*c, image);
        benchmark::ClobberMemory();
    }
}

// A whole program arriving: 104 controls of the page each get a new value and repaint.
void ProgramOf104Updates (benchmark::State& state)
{
    const float s = scaleOf (state);
    std::vector<std::unique_ptr<KivCont>> controls;

    // Every fourth control is a drop-down: 26 drop-downs and 78 knobs.
    for (int i = 0; i < 104; ++i)
        controls.push_back (makeControl (i % 4 == 3 ? KivCont::dropDown : KivCont::knob, s));

    // One image is shared by all 104 controls; the extra pixel on each side covers the scaled
    // sizes being rounded down, giving 166 by 97 pixels at scale 1.5.
    juce::Image image (juce::Image::ARGB, (int) (110 * s) + 1, (int) (64 * s) + 1, true);
    int value = 0;

    for (auto _ : state)
    {
        // Values 0 to 39 are used for every control, knobs and drop-downs alike.
        value = (value + 1) % 40;

        for (auto& c : controls)
        {
            c->setValueText (value, ParDes::getValueText (c->getDisplayKind(), value));
            paintInto (*c, image);
        }

        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (PaintKnob)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintDropDown)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintDisplay)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintGrid)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK (ValueUpdate)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
// Milliseconds here, since one iteration paints 104 controls.
BENCHMARK (ProgramOf104Updates)->Arg (100)->Arg (150)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return BenchMain::run (argc, argv, processor);
}
