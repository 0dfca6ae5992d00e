// The parameter control driven by the mouse: what reaches the processor and the host, and what
// the control shows once the value comes back.
#include "WidgetTestSupport.h"

#include "editor/widgets/KivCont.h"
#include "core/texts/ParDes.h"

#include <ArtworkData.h>

using TestSupport::HostCall;
using TestSupport::RecordingHost;

namespace
{
// Stands in for the editor's event routing: every parameter-changed event of the device state
// goes back to the control that shows that record index, with its text.
void deliverValuesBack (XelmarAudioProcessor& processor, KivCont& control)
{
    for (auto e : processor.deviceState.takeEvents())
        if (DeviceEvents::type (e) == parameterChangedEvent && (int) DeviceEvents::first (e) == control.getRecordIndex())
            control.setValueText ((int) DeviceEvents::second (e),
                                  ParDes::getValueText (control.getDisplayKind(), (int) DeviceEvents::second (e)));
}

struct Report
{
    int index, value;
    bool endsGesture;
};

class KivContTest : public ::testing::Test
{
protected:
    XelmarAudioProcessor processor;
    RecordingHost host;
    WidgetTest::Window window;
    WidgetTest::Mouse mouse { window };
    KivCont control { &processor };

    void SetUp() override
    {
        processor.addListener (&host);
        window.addAndMakeVisible (control);
    }

    void TearDown() override
    {
        processor.removeListener (&host);
    }

    void setUpControl (int parameter, int min, int max, int type, int kind, int shown)
    {
        control.setup (parameter, "Test", 0, 16, type == KivCont::dropDown ? 110 : 65, type == KivCont::knob ? 64 : 32,
                       min, max, type, kind);

        if (shown >= 0)
            control.setValueText (shown, ParDes::getValueText (kind, shown));

        processor.deviceState.takeEvents();
        host.take();
    }

    // The host calls that a series of reports should have produced, in order.
    std::vector<HostCall> expectedHostCalls (const std::vector<Report>& reports)
    {
        std::vector<HostCall> calls;
        bool open = false;

        for (const auto& r : reports)
        {
            if (! open)
                calls.push_back ({ HostCall::gestureBegin, r.index, 0.0f });

            calls.push_back ({ HostCall::valueChanged, r.index, (float) r.value / (float) processor.getParameterScale (r.index) });
            open = ! r.endsGesture;

            if (r.endsGesture)
                calls.push_back ({ HostCall::gestureEnd, r.index, 0.0f });
        }

        return calls;
    }
};

enum class Gesture { click, rightClick, dragBy, wheelUp, wheelDown };

struct ReportCase
{
    const char* name;
    int parameter, min, max, type, kind, shown, layerOffset;
    Gesture gesture;
    int dx, dy;
    std::vector<Report> reports;
};

const ReportCase reportCases[] = {
    { "toggle off reports on", 4, 0, 1, KivCont::toggleLabelBelow, 333, 0, 0, Gesture::click, 0, 0, { { 4, 1, false } } },
    { "toggle on reports off", 10, 0, 1, KivCont::toggleLabelRight, 333, 1, 0, Gesture::click, 0, 0, { { 10, 0, false } } },
    { "toggle showing nothing yet reports off", 99, 0, 1, KivCont::toggleLabelRight, 333, -1, 0, Gesture::click, 0, 0, { { 99, 0, false } } },
    { "parameter 101 follows layer B", 101, 0, 1, KivCont::toggleLabelRight, 333, 0, 200, Gesture::click, 0, 0, { { 301, 1, false } } },
    { "parameter 102 ignores layer B", 102, 0, 1, KivCont::toggleLabelRight, 333, 0, 200, Gesture::click, 0, 0, { { 102, 1, false } } },
    { "parameter 118 ignores layer B", 118, 0, 127, KivCont::knob, 777, 60, 200, Gesture::wheelUp, 0, 0, { { 118, 61, false } } },
    { "layer B knob", 15, 0, 164, KivCont::knob, 222, 100, 200, Gesture::wheelDown, 0, 0, { { 215, 99, false } } },
    { "knob 127 follows every pixel, diagonal adds up", 16, 0, 127, KivCont::knob, 222, 50, 0, Gesture::dragBy, 10, -10,
      { { 16, 60, true }, { 16, 70, true } } },
    { "knob moved left and down lowers", 16, 0, 127, KivCont::knob, 222, 50, 0, Gesture::dragBy, -3, 4, { { 16, 47, true }, { 16, 43, true } } },
    { "knob with maximum 5 needs 15 pixels per step", 12, 0, 5, KivCont::knob, 222, 2, 0, Gesture::dragBy, 14, -15, { { 12, 3, true } } },
    { "knob stops at its maximum", 3, 0, 127, KivCont::knob, 222, 120, 0, Gesture::dragBy, 30, 0, { { 3, 127, true } } },
    { "wheel at the maximum sends nothing", 3, 0, 127, KivCont::knob, 222, 127, 0, Gesture::wheelUp, 0, 0, {} },
    { "wheel at the minimum of an offset range sends nothing", 91, 30, 250, KivCont::knob, 444, 30, 0, Gesture::wheelDown, 0, 0, {} },
    { "right click on a toggle does nothing", 4, 0, 1, KivCont::toggleLabelBelow, 333, 0, 0, Gesture::rightClick, 0, 0, {} },
};
} // namespace

TEST_F (KivContTest, UserGesturesReachTheProcessorAndShowOnlyWhenTheValueComesBack)
{
    for (const auto& c : reportCases)
    {
        SCOPED_TRACE (c.name);
        processor.deviceState.layerOffset = c.layerOffset;
        setUpControl (c.parameter, c.min, c.max, c.type, c.kind, c.shown);
        const int shownBefore = control.getShownValue();
        const auto textBefore = control.getValueText();

        const auto& expected = c.reports;

        switch (c.gesture)
        {
            case Gesture::click:      mouse.click (control, 10, 10); break;
            case Gesture::rightClick: mouse.click (control, 10, 10, true); break;
            case Gesture::wheelUp:    mouse.wheel (control, 10, 10, 0.5f); break;
            case Gesture::wheelDown:  mouse.wheel (control, 10, 10, -0.5f); break;
            case Gesture::dragBy:
                mouse.press (control, 20, 20);
                mouse.drag (control, 20 + c.dx, 20);
                mouse.drag (control, 20 + c.dx, 20 + c.dy);
                mouse.release (control, 20 + c.dx, 20 + c.dy);
                break;
        }

        // The host saw exactly these changes and gestures, in this order.
        EXPECT_EQ (host.take(), expectedHostCalls (expected));

        // The edit buffer holds the last value, and the control still shows the old one.
        if (! expected.empty())
        {
            EXPECT_EQ (processor.deviceState.getEditBufferByte (expected.back().index), expected.back().value);
        }

        EXPECT_EQ (control.getShownValue(), shownBefore);
        EXPECT_EQ (control.getValueText(), textBefore);

        deliverValuesBack (processor, control);

        if (! expected.empty())
        {
            EXPECT_EQ (control.getShownValue(), expected.back().value);
            EXPECT_EQ (control.getValueText(), ParDes::getValueText (c.kind, expected.back().value));
        }

        // Gestures that stayed open end 200 ms later.
        if (! expected.empty() && ! expected.back().endsGesture)
        {
            const int index = expected.back().index;
            ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return ! host.take().empty(); }, 1000));
            EXPECT_EQ (processor.pendingGestureEnds.size(), 0);
            EXPECT_EQ (processor.gestureFlags[(size_t) index], 0);
        }

        processor.deviceState.takeEvents();
    }

    processor.deviceState.layerOffset = 0;
}

TEST_F (KivContTest, KnobFramesFollowTheValue)
{
    struct { int min, max, value, frame; } cases[] = {
        { 0, 127, 0, 0 }, { 0, 127, 127, 54 }, { 0, 127, 64, 27 }, { 0, 127, 1, 0 }, { 0, 127, 2, 1 },
        { 30, 250, 30, 0 }, { 30, 250, 250, 54 }, { 0, 254, 127, 27 }, { 0, 5, 5, 54 }, { 0, 5, 1, 11 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.min) + ".." + juce::String (c.max) + " at " + juce::String (c.value));
        setUpControl (16, c.min, c.max, KivCont::knob, 222, c.value);
        EXPECT_EQ (control.getKnobFrame(), c.frame);
    }

    // A value past either end (a dump byte read as it comes) shows that end's frame, never one
    // past the strip's last: 130 on 0..127 works out at frame 55.5.
    struct { int min, max, value, frame; } pastTheEnds[] = {
        { 0, 127, 130, 54 }, { 0, 127, 255, 54 }, { 0, 5, 6, 54 }, { 30, 250, 29, 0 }, { 0, 127, -128, 0 },
    };

    for (const auto& c : pastTheEnds)
        EXPECT_EQ (KivCont::knobFrameFor (c.value, c.min, c.max - c.min), c.frame) << c.value << " on " << c.min << ".." << c.max;
}

TEST_F (KivContTest, ExternalValuesAreFilteredAndHeldWhileHidden)
{
    setUpControl (16, 0, 127, KivCont::knob, 222, -1);

    // After set-up the first value always shows, even 0.
    control.setValueText (0, "zero");
    EXPECT_EQ (control.getShownValue(), 0);
    EXPECT_EQ (control.getValueText(), "zero");

    // The same value again changes nothing, not even the text.
    control.setValueText (0, "other");
    EXPECT_EQ (control.getValueText(), "zero");

    // Out-of-range values are clamped; with the switch off only a pending repaint is marked.
    control.immediateRepaint = false;
    control.setValueText (500, "max");
    EXPECT_EQ (control.getShownValue(), 127);
    EXPECT_EQ (control.getKnobFrame(), 54);
    EXPECT_TRUE (control.repaintPending);

    // Nothing of this reached the processor or the host.
    EXPECT_TRUE (host.take().empty());
    EXPECT_TRUE (processor.deviceState.takeEvents().isEmpty());
}

TEST_F (KivContTest, DropDownPicksFromTheValueMenu)
{
    // Clock divide: values 0..12 are items 1..13 of the menu.
    setUpControl (92, 0, 12, KivCont::dropDown, 92, 1);

    // Pressing below the box opens nothing.
    mouse.click (control, 20, 20);
    TestSupport::runMessageLoopFor (50);
    EXPECT_EQ (WidgetTest::findMenuWindow(), nullptr);

    // A dismissed menu changes nothing.
    mouse.click (control, 20, 8);
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([] { return WidgetTest::findMenuWindow() != nullptr; }));
    WidgetTest::findMenuWindow()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    TestSupport::runMessageLoopFor (50);
    EXPECT_TRUE (host.take().empty());

    // The fourth item is value 3, reported with its gesture ended at once.
    mouse.click (control, 20, 8);
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([] { return WidgetTest::findMenuWindow() != nullptr; }));
    auto* menu = WidgetTest::findMenuWindow();

    for (int i = 0; i < 4; ++i)
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return processor.deviceState.getEditBufferByte (92) == 3; }));
    EXPECT_EQ (host.take(), expectedHostCalls ({ { 92, 3, true } }));
    EXPECT_EQ (control.getShownValue(), 1);

    deliverValuesBack (processor, control);
    EXPECT_EQ (control.getValueText(), "8th N 1/2S");
}

TEST_F (KivContTest, ScaleMovesAndSizesFromTheDesignBounds)
{
    control.setup (0, "Osc 1 Freq", 50, 51, 65, 64, 0, 120, KivCont::knob, 778);
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (50, 35, 65, 64));

    control.setScale (1.5f);
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (75, 52, 97, 96));

    control.setPosition (100, 116);
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (150, 150, 97, 96));
}

TEST_F (KivContTest, PaintsTheFrameOfTheShownValue)
{
    // The control's picture area must equal the artwork frame of the value it shows, drawn where
    // the control draws it (the text below it is left out of the comparison). Scaled artwork is
    // resampled once and kept; JUCE's resampler rounds a channel one step differently depending
    // on the clip it draws into, so one step is allowed (a wrong frame differs by far more).
    const auto strip = juce::ImageCache::getFromMemory (ArtworkData::knob_strip_png, ArtworkData::knob_strip_pngSize);
    const auto toggle = juce::ImageCache::getFromMemory (ArtworkData::toggle_png, ArtworkData::toggle_pngSize);

    // The frame that each knob value must show, worked out by hand from the frame rule
    // (f = (290 - (range - value) * 290 / range) / 5.35, nearest): 254 at 200 gives 42.68, frame 43.
    struct Case
    {
        int type, max, value;
        float scale;
        int frame;
    };

    const Case cases[] = {
        { KivCont::knob, 127, 0, 1.0f, 0 }, { KivCont::knob, 127, 64, 1.0f, 27 }, { KivCont::knob, 127, 127, 1.5f, 54 },
        { KivCont::knob, 254, 200, 0.5f, 43 }, { KivCont::knob, 127, 64, 0.8f, 27 },
        { KivCont::toggleLabelRight, 1, 0, 1.0f, 0 }, { KivCont::toggleLabelRight, 1, 1, 1.5f, 0 },
        { KivCont::toggleLabelRight, 1, 1, 0.8f, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + juce::String (c.type) + " value " + juce::String (c.value) + " scale " + juce::String (c.scale));
        setUpControl (16, 0, c.max, c.type, c.type == KivCont::knob ? 222 : 333, c.value);
        control.fillBackground = true;
        control.setScale (c.scale);
        const auto shot = control.createComponentSnapshot (control.getLocalBounds());

        juce::Image expected (juce::Image::ARGB, shot.getWidth(), shot.getHeight(), true);
        juce::Rectangle<int> area;

        {
            juce::Graphics g (expected);
            g.fillAll (juce::Colour (control.backgroundColour));

            if (c.type == KivCont::knob)
            {
                area = { (int) ((65 / 2 - 15) * c.scale), 0, (int) (50 * c.scale), (int) (30 * c.scale) };
                g.drawImage (strip, area.getX(), 0, (int) (50 * c.scale), (int) (50 * c.scale),
                             58 * c.frame, 0, 56, 56);
            }
            else
            {
                area = { 0, 0, (int) (37 * c.scale), (int) (20 * c.scale) };
                g.drawImage (toggle, 0, 0, area.getWidth(), area.getHeight(), c.value == 0 ? 0 : 36, 0, 37, 20);

                if (c.value == 1)
                {
                    g.setColour (juce::Colour (0x33814141));
                    g.fillEllipse (0.0f, 0.0f, 37.0f * c.scale, 20.0f * c.scale);
                }

                // The label starts at x 36.
                area.setWidth ((int) (35 * c.scale));
            }
        }

        area = area.getIntersection (shot.getBounds());
        int differing = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto got = shot.getPixelAt (x, y), want = expected.getPixelAt (x, y);
                const auto apart = [] (juce::uint8 u, juce::uint8 v) { return std::abs ((int) u - (int) v) > 1; };
                differing += apart (got.getRed(), want.getRed()) || apart (got.getGreen(), want.getGreen())
                             || apart (got.getBlue(), want.getBlue()) || apart (got.getAlpha(), want.getAlpha()) ? 1 : 0;
            }

        EXPECT_EQ (differing, 0);
    }
}

TEST_F (KivContTest, LongDropDownValueStaysLeftOfTheArrow)
{
    // The arrow (the right 14 units of the 110-unit box) looks the same whatever the value; the
    // value text is still shown.
    for (const float scale : { 1.0f, 0.8f })
    {
        SCOPED_TRACE (scale);
        setUpControl (11, 0, 3, KivCont::dropDown, 11, -1);
        control.setScale (scale);
        const int arrowLeft = (int) ((110 - 14) * scale);
        const juce::Rectangle<int> arrow (arrowLeft, 0, control.getWidth() - arrowLeft, (int) (18 * scale));

        const auto shot = [this]
        {
            return control.createComponentSnapshot (control.getLocalBounds());
        };

        control.setValueText (0, {});
        const auto empty = shot();
        control.setValueText (1, "Fixed Rate Auto");
        const auto shown = shot();

        int inArrow = 0, inWindow = 0;

        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                if (shown.getPixelAt (x, y) != empty.getPixelAt (x, y))
                    ++(arrow.contains (x, y) ? inArrow : inWindow);

        EXPECT_EQ (inArrow, 0);
        EXPECT_GT (inWindow, 50);
    }
}
