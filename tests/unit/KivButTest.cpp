// Buttons, labels and LED switches driven by the mouse.
#include "WidgetTestSupport.h"

#include "editor/widgets/KivBut.h"
#include "editor/widgets/KivLabel.h"
#include "editor/widgets/SwitchLED.h"

namespace
{
// Records each click as "name:buttonId" in a log shared by several listeners, so one log shows the
// order in which the listeners were called. With deleteSource set, it deletes the reporting button
// from inside its own callback.
struct ClickLog : public kivbutChangeListener
{
    ClickLog (std::vector<juce::String>& l, juce::String n) : log (l), name (std::move (n)) {}

    void kivbutClicked (KivBut* source) override
    {
        log.push_back (name + ":" + juce::String (source->buttonId));

        if (deleteSource)
            delete source;
    }

    std::vector<juce::String>& log;
    juce::String name;
    bool deleteSource = false;
};

// Counts change callbacks. The tests run the message loop after each click before reading the
// count.
struct ChangeCount : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

TEST (KivBut, ListenersAreCalledLastAddedFirstAndOncePerPress)
{
    WidgetTest::Window window;
    WidgetTest::Mouse mouse (window);
    std::vector<juce::String> log;
    ClickLog a (log, "A"), b (log, "B");

    KivBut button ("SEQUENCER", 98, 5);
    window.addAndMakeVisible (button);
    button.setBoundsAndStyle (10, 10, 96, 24, true);
    button.addListener (&a);
    button.addListener (&b);
    // A is added a second time. The log below shows A only once and B first, so a repeated add is
    // ignored and the listeners run newest first.
    button.addListener (&a);

    mouse.click (button, 20, 10);
    EXPECT_EQ (log, (std::vector<juce::String> { "B:98", "A:98" }));
}

TEST (KivBut, WhenEachStyleReports)
{
    struct Case
    {
        int style;
        bool releaseOutside;
        bool pressReports, releaseReports;
    };

    // Style 5 reports on the press, wherever the release happens; the styles with an inner JUCE
    // button report on a click that is released over it, and never on a release outside.
    const Case cases[] = {
        { 5, false, true, false },
        { 5, true, true, false },
        { 130, false, false, true },
        { 130, true, false, false },
        { 135, false, false, true },
        { 140, false, false, true },
        { 140, true, false, false },
    };

    // Each case builds its own window, mouse, log and button, so nothing carries over from the
    // case before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("style " + juce::String (c.style) + (c.releaseOutside ? " released outside" : ""));
        WidgetTest::Window window;
        WidgetTest::Mouse mouse (window);
        std::vector<juce::String> log;
        ClickLog listener (log, "L");

        KivBut button ("BANK A", 7, c.style);
        window.addAndMakeVisible (button);
        button.setBoundsAndStyle (50, 50, 70, 18, true);
        button.addListener (&listener);

        mouse.press (button, 30, 9);
        EXPECT_EQ (log.size(), c.pressReports ? 1u : 0u);
        // Only style 5 keeps isPressed set while the mouse is held down. The styles with an inner
        // button leave it false.
        EXPECT_EQ (button.isPressed, c.style == 5);

        if (c.releaseOutside)
        {
            // Ends at (300, 200) relative to the 70 by 18 button, well outside it, so a release
            // there must not count as a click.
            mouse.drag (button, 300, 200);
            mouse.release (button, 300, 200);
        }
        else
        {
            mouse.release (button, 30, 9);
        }

        // After the release there is at most one report, whichever of the press or the release
        // gave it.
        EXPECT_EQ (log.size(), (c.pressReports || c.releaseReports) ? 1u : 0u);
        EXPECT_FALSE (button.isPressed);
    }
}

TEST (KivBut, AListenerMayDeleteTheButtonFromItsCallback)
{
    // Style 5 reports during the press and style 140 during the release, so both paths must
    // survive the button being deleted inside the callback.
    for (const int style : { 5, 140 })
    {
        WidgetTest::Window window;
        WidgetTest::Mouse mouse (window);
        std::vector<juce::String> log;
        ClickLog closer (log, "close");
        closer.deleteSource = true;

        // Made on the heap because the listener's callback deletes it.
        auto* button = new KivBut ("OK", 999, style);
        window.addAndMakeVisible (button);
        button->setBoundsAndStyle (50, 50, 60, 24, true);
        button->addListener (&closer);

        // These are window coordinates: (60, 60) lands at (10, 10) inside the button placed at
        // (50, 50).
        mouse.press (window, 60, 60);
        mouse.release (window, 60, 60);
        TestSupport::runMessageLoopFor (20);

        EXPECT_EQ (log, (std::vector<juce::String> { "close:999" }));
        // No children left shows that deleting the button also took it out of the window.
        EXPECT_EQ (window.getNumChildComponents(), 0);
    }
}

TEST (KivBut, InnerButtonIsMadeOnceAndFollowsTheLayout)
{
    KivBut button ("WRITE", 999, 140);
    button.setBoundsAndStyle (0, 0, 70, 18, true);
    // Kept so the second layout can be checked to reuse this same inner button rather than make a
    // new one.
    auto* inner = button.innerButton.get();
    ASSERT_NE (inner, nullptr);
    // For style 140 the inner button starts 5 pixels above and is 3 taller: height 18 gives 21,
    // and height 30 below gives 33.
    EXPECT_EQ (inner->getBounds(), juce::Rectangle<int> (0, -5, 70, 21));

    button.setBoundsAndStyle (10, 20, 100, 30, true);
    EXPECT_EQ (button.innerButton.get(), inner);
    EXPECT_EQ (inner->getBounds(), juce::Rectangle<int> (0, -5, 100, 33));
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (10, 20, 100, 30));

    KivBut light ("BANK B", 1, 130);
    light.setBoundsAndStyle (0, 0, 70, 18, true);
    // Style 130 sets its inner button 3 pixels higher and 6 taller: height 18 gives 24.
    EXPECT_EQ (light.innerButton->getBounds(), juce::Rectangle<int> (0, -3, 70, 24));
    EXPECT_EQ (light.textColour, 0xff000000u);

    KivBut plain ("SEQUENCER", 98, 5);
    plain.setBoundsAndStyle (0, 0, 96, 24, true);
    EXPECT_EQ (plain.innerButton, nullptr);
}

TEST (KivLabel, ClickStrictlyInsideReports)
{
    WidgetTest::Window window;
    WidgetTest::Mouse mouse (window);
    ChangeCount changes;
    KivLabel label;
    label.setBounds (20, 20, 53, 34);
    window.addAndMakeVisible (label);
    label.addChangeListener (&changes);

    // The label is 53 by 34. A click with x or y at 0 does not report, while (52, 33), the last
    // pixel inside, does.
    struct { int x, y, reports; } cases[] = { { 10, 10, 1 }, { 0, 10, 0 }, { 10, 0, 0 }, { 52, 33, 1 } };

    for (const auto& c : cases)
    {
        // Reset for each case so that every case counts only its own click.
        changes.count = 0;
        mouse.click (label, c.x, c.y);
        TestSupport::runMessageLoopFor (20);
        EXPECT_EQ (changes.count, c.reports) << c.x << "," << c.y;
    }

    label.removeChangeListener (&changes);
}

TEST (SwitchLED, OnlyTheLedToggles)
{
    WidgetTest::Window window;
    WidgetTest::Mouse mouse (window);
    ChangeCount changes;
    SwitchLED led ("Use loaded data", 12.0f);
    // The constructor sets these bounds itself, before the LED is added to any window.
    EXPECT_EQ (led.getBounds(), juce::Rectangle<int> (54, 21, 100, 15));
    window.addAndMakeVisible (led);
    led.addChangeListener (&changes);

    // Counts add up across steps. Clicks at x 0 to 19 toggle the LED, while those at 20 and 60, on
    // the caption, change nothing.
    struct { int x; bool on; int reports; } steps[] = { { 5, true, 1 }, { 19, false, 2 }, { 20, false, 2 }, { 60, false, 2 }, { 0, true, 3 } };

    for (const auto& s : steps)
    {
        mouse.click (led, s.x, 7);
        TestSupport::runMessageLoopFor (20);
        EXPECT_EQ (led.isOn, s.on) << "x " << s.x;
        EXPECT_EQ (changes.count, s.reports) << "x " << s.x;
    }

    led.removeChangeListener (&changes);
}

TEST (KivBut, PlainStylesAreBevelledPlatesWithTheCaptionOnTheFace)
{
    // Styles 130 and 140: a face lit from above inside a dark rim, with the caption centred on
    // the face that shows (style 140's ends two pixels above the button's bottom).
    struct Case
    {
        int style;
        // The height of the visible face: style 130's fills all 18 rows and style 140's ends two
        // rows short.
        int faceHeight;
    };

    for (const auto& c : { Case { 130, 18 }, Case { 140, 16 } })
    {
        SCOPED_TRACE ("style " + juce::String (c.style));
        WidgetTest::Window window;
        KivBut button ("MMMM", 1, c.style);
        window.addAndMakeVisible (button);
        button.setBoundsAndStyle (10, 10, 70, 18, true);
        // The snapshot is taken in the button's own coordinates, so pixel (0, 0) is its top-left
        // corner.
        const auto shot = button.createComponentSnapshot (button.getLocalBounds());
        const auto brightness = [&shot] (int x, int y) { return shot.getPixelAt (x, y).getBrightness(); };

        // Lit from above, darker below, with a rim darker than the face around it (at the left
        // edge, away from the caption).
        EXPECT_GT (brightness (4, 2), brightness (4, c.faceHeight - 3) + 0.08f);
        // Column 0 is the rim and must be more than 0.2 darker than the face at column 4.
        EXPECT_LT (brightness (0, c.faceHeight / 2), brightness (4, c.faceHeight / 2) - 0.2f);
        // The face's bottom row is the rim and must be darker than the face two rows above it.
        EXPECT_LT (brightness (4, c.faceHeight - 1), brightness (4, c.faceHeight - 3) - 0.1f);

        // The caption's rows (where it differs from the plain face) sit in the middle of the face.
        int top = -1, bottom = -1;

        // Columns 20 to 49, where the caption is drawn, are compared with column 8 of the same
        // row, which shows only the face. A difference above 0.3 marks a caption pixel.
        for (int y = 0; y < 18; ++y)
        {
            for (int x = 20; x < 50; ++x)
            {
                if (std::abs (brightness (x, y) - brightness (8, y)) > 0.3f)
                {
                    // top keeps the first caption row found and bottom the last.
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }
        }

        ASSERT_GE (top, 0);
        // The centre of the caption rows must lie within a pixel of the face's middle: for a
        // 16-row face, a centre near 8.
        EXPECT_NEAR ((top + bottom + 1) / 2.0, c.faceHeight / 2.0, 1.0);
    }
}
