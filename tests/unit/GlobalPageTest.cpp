// The global settings page of the real editor, opened with the MIDI button and the set-up panel's
// GLOBALS and driven by the mouse: what reaches the synthesizer model, what is stored, and what
// the page shows when the synthesizer's globals arrive.
#include "EditorWindowFixture.h"

#include "editor/globals/Global_Container.h"

using C = SynthModel::Controller;

namespace
{
// The four controllers of global parameter `index` set to `value`, on channel 1.
std::vector<C> nrpnOf (int index, int value)
{
    // The four controllers 99, 98, 6 and 38 are the MIDI NRPN number high and low bytes, then data
    // entry high and low, each holding seven bits. For example, a parameter number of 300 gives 2
    // and 44, and a value of 13 gives 0 and 13.
    const int number = GlbCont::firstNrpn + index;
    return { { 1, 99, number >> 7 }, { 1, 98, number & 0x7F }, { 1, 6, value >> 7 }, { 1, 38, value & 0x7F } };
}

// Each instance pushes its own id with the command code into a vector shared by all of them, so
// one vector shows the order in which several listeners were called. The second argument of the
// command is ignored.
struct RecordingGlobalListener final : Global_Listener
{
    explicit RecordingGlobalListener (std::vector<std::pair<int, int>>& c, int i) : calls (c), id (i) {}
    void globalCommand (int code, int) override { calls.push_back ({ id, code }); }
    std::vector<std::pair<int, int>>& calls;
    int id;
};
} // namespace

class GlobalPageTest : public EditorWindowTest
{
protected:
    // Owned by the set-up panel's globalsPage. It is read again whenever the panel may have made a
    // new page.
    Global_Container* page = nullptr;

    void SetUp() override
    {
        EditorWindowTest::SetUp();
        // Counted before the panel opens, so the wait below can ask for exactly two more answers:
        // the panel's request and the page's.
        const int answers = model->getNumAnswers();
        auto* panel = openSetupPanel();
        ASSERT_NE (panel, nullptr);
        instance->click (*panel->globalsButton);
        page = panel->globalsPage.get();
        ASSERT_NE (page, nullptr);

        // The page shows what the synthesizer holds: both requests (the panel's and the page's)
        // are answered and the answers are in before a test stores bytes of its own.
        ASSERT_TRUE (waitFor ([&]
        {
            // Every request must be answered, nothing must still be queued to the synthesizer, and
            // the globals must have arrived. Otherwise a late dump could overwrite bytes that a
            // test stores.
            return model->getNumAnswers() >= answers + 2 && model->out->getNumPending() == 0 && state().globalsReceived;
        }));
        EditorInstance::settle (30);
        // Drops the controllers heard while opening, so that each test sees only what its own
        // actions send.
        model->takeControllers();
    }


    // No bounds check. The index must be below GlbCont::numControls.
    GlbCont& control (int index) { return *page->controls[index]; }

    // Sets a stored byte as a global dump would, without sending anything.
    void storeAsFromDump (int index, int value)
    {
        // Taken under the same lock as the dump handling, so the page never reads a half-written
        // byte. The cast keeps only the low eight bits of the value.
        const juce::ScopedLock sl (state().dataLock);
        state().globalData[(size_t) index] = (juce::uint8) value;
    }
};

TEST_F (GlobalPageTest, EveryControlsEditReachesTheSynthesizerAsItsNrpn)
{
    for (int i = 0; i < GlbCont::numControls; ++i)
    {
        auto& c = control (i);
        const int before = c.getStoredValue();
        // Steps up unless the control is already at its maximum, so every edit changes the value.
        // This needs each maximum to be above 0.
        const int after = before < c.maximum ? before + 1 : before - 1;

        // The wheel direction matches the step: up to raise, down to lower.
        mouse().wheel (c, 5, 5, after > before ? 1.0f : -1.0f);

        // Exactly four controllers must be heard, in NRPN order, carrying the new value.
        EXPECT_EQ (controllersHeard (4), nrpnOf (i, after)) << GlbCont::parameterName (i);
        EXPECT_EQ (c.getStoredValue(), after) << i;
        // Checks that the synthesizer model itself now holds the value, not only the page.
        EXPECT_EQ (model->getGlobal (i), after) << i;
    }
}

TEST_F (GlobalPageTest, KnobDragsStepByFifteenPixelsForSmallRangesAndTwoOtherwise)
{
    struct Drag
    {
        int index, start, dx, dy, expected;
    };

    // The net movement is dx minus dy, so right and up both count as raising. For example, 45
    // right and 15 up is 60 pixels, four steps of 15, taking 12 to 16. From 23, 60 pixels would
    // reach 27, which the range holds at 24. For "Fine", -20 pixels from 2 would go to -8, which
    // is held at 0.
    const Drag drags[] = {
        { 0, 12, 15, 0, 13 },    // "Coarse": 15 pixels right raise it by one
        { 0, 12, 0, 15, 11 },    // 15 pixels down lower it by one
        { 0, 12, 14, 0, 12 },    // 14 pixels do nothing
        { 0, 12, 45, -15, 16 },  // right and up both raise
        { 0, 23, 60, 0, 24 },    // held at the top of the range
        { 1, 50, 0, -10, 55 },   // "Fine": 10 pixels up raise it by five
        { 1, 50, 1, 0, 50 },
        { 1, 2, -20, 0, 0 },     // held at the bottom
    };

    for (const auto& d : drags)
    {
        auto& c = control (d.index);
        // Each drag starts from a known byte, whatever the drag before it left behind.
        storeAsFromDump (d.index, d.start);

        mouse().press (c, 30, 20);
        mouse().drag (c, 30 + d.dx, 20 + d.dy);
        mouse().release (c, 30 + d.dx, 20 + d.dy);

        const auto where = juce::String (d.index) + " from " + juce::String (d.start) + " by " + juce::String (d.dx) + "," + juce::String (d.dy);
        EXPECT_EQ (c.getStoredValue(), d.expected) << where;
        // A drag that ends where it started must send nothing. Any other drag must send the NRPN
        // of the new value exactly once.
        EXPECT_EQ (controllersHeard (d.expected == d.start ? 0 : 4), d.expected == d.start ? std::vector<C>() : nrpnOf (d.index, d.expected)) << where;
    }
}

TEST_F (GlobalPageTest, PressesAndWheelStepsClampToTheRangeAndSendOnlyChanges)
{
    enum Action { press, wheelUp, wheelDown };

    struct Case
    {
        const char* what;
        int index, start;
        Action action;
        int expected;
    };

    // The Pedal Destination byte of 7 lies past its maximum of 5. The wheel step is clamped into
    // 0..5 after it is taken, so both 8 and 6 land on 5. Because 5 differs from the stored 7, the
    // NRPN is sent in both cases.
    const Case cases[] = {
        { "switch pressed at 0", 5, 0, press, 1 },
        { "switch pressed at 1", 5, 1, press, 0 },
        { "switch stepped up at 1", 5, 1, wheelUp, 1 },
        { "switch stepped down at 1", 5, 1, wheelDown, 0 },
        { "choice from a dump past its texts, stepped down", 12, 7, wheelDown, 5 },
        { "choice from a dump past its texts, stepped up", 12, 7, wheelUp, 5 },
        { "choice at the bottom stepped down", 6, 0, wheelDown, 0 },
        { "knob at the top stepped up", 0, 24, wheelUp, 24 },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        auto& c = control (k.index);
        storeAsFromDump (k.index, k.start);

        // On a switch a click toggles the value. Every other case uses one wheel step.
        if (k.action == press)
            mouse().click (c, 10, 10);
        else
            mouse().wheel (c, 10, 10, k.action == wheelUp ? 1.0f : -1.0f);

        EXPECT_EQ (c.getStoredValue(), k.expected);
        EXPECT_EQ (controllersHeard (k.expected == k.start ? 0 : 4),
                   k.expected == k.start ? std::vector<C>() : nrpnOf (k.index, k.expected));
    }
}

TEST_F (GlobalPageTest, ChoiceMenuListsEveryValueWithATextAndSetsTheChosenOne)
{
    auto& channel = control (2);
    // Channel 3 is stored so that the dismissed menu below has a value it could wrongly change.
    storeAsFromDump (2, 3);

    // A dismissed menu changes nothing.
    mouse().click (channel, 20, 8);
    // The menu opens through the message loop, so the test waits for its window before sending
    // keys.
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([] { return WidgetTest::findMenuWindow() != nullptr; }));
    WidgetTest::findMenuWindow()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    TestSupport::runMessageLoopFor (50);
    EXPECT_EQ (channel.getStoredValue(), 3);
    EXPECT_TRUE (model->takeControllers().empty());

    // "ALL CHANNELS" and the sixteen channels: the seventeenth item is channel 16; one more step
    // goes round to the first item.
    for (const auto& [steps, expected] : { std::pair { 17, 16 }, std::pair { 18, 0 } })
    {
        mouse().click (channel, 20, 8);
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([] { return WidgetTest::findMenuWindow() != nullptr; }));
        auto* menu = WidgetTest::findMenuWindow();

        // The first down key highlights the first item. Seventeen presses therefore reach the
        // seventeenth item, which is value 16.
        for (int i = 0; i < steps; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // The chosen item is applied through the message loop, so the test waits for the stored
        // value to change.
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return channel.getStoredValue() == expected; })) << steps;
        EXPECT_EQ (controllersHeard (4), nrpnOf (2, expected));
    }
}

TEST_F (GlobalPageTest, EveryControlHasTheNameRangeTextsAndPlaceOfItsRow)
{
    // The test-local names map onto the GlbCont constants, so the rows below compare as ints with
    // each control's kind.
    enum Kind { choice = GlbCont::choice, switchKind = GlbCont::switchKind, knob = GlbCont::knob };

    // The numbers from `first` on, one for each value from 0.
    const auto numbers = [] (int first, int count)
    {
        std::vector<juce::String> texts;
        for (int v = 0; v < count; ++v)
            texts.push_back (juce::String (first + v));
        return texts;
    };

    std::vector<juce::String> channels { "ALL CHANNELS" };
    for (int c = 1; c <= 16; ++c)
        channels.push_back ("CHANNEL " + juce::String (c));

    struct Row
    {
        const char* name;
        Kind kind;
        int maximum;
        juce::Rectangle<int> bounds;
        int labelOffset;
        std::vector<juce::String> texts;   // of the values 0 to maximum + 1
    };

    // Shared by both curve rows. Value 4 is one past the last curve, so it shows as its own
    // number.
    const std::vector<juce::String> curves { "Curve 1", "Curve 2", "Curve 3", "Curve 4", "4" };

    // Value maximum + 1 is the first value past each range. A list shows it as its number, a knob
    // or switch continues its count, and MIDI Channel shows an empty text at 17.
    const Row rows[GlbCont::numControls] = {
        { "Coarse", knob, 24, { 44, 50, 64, 65 }, 0, numbers (-12, 26) },
        { "Fine", knob, 100, { 114, 50, 64, 65 }, 0, numbers (-50, 102) },
        { "MIDI Channel:", choice, 16, { 340, 50, 100, 30 }, 120, [&] { auto t = channels; t.push_back (""); return t; }() },
        { "Poly Chain", choice, 3, { 140, 264, 100, 30 }, 120, { "OFF", "Out 4", "Out 8", "IN", "4" } },
        { "MIDI Clock Mode", choice, 3, { 580, 50, 100, 30 }, 120, { "Internal", "Intr with send", "External", "Ext with send", "4" } },
        { "Local Control", switchKind, 1, { 610, 78, 40, 30 }, 150, numbers (0, 3) },
        { "MIDI Param Send", choice, 2, { 140, 128, 100, 30 }, 120, { "NRPN", "CC", "OFF", "3" } },
        { "MIDI Param Recv.", choice, 3, { 140, 162, 100, 30 }, 120, { "All", "NRPN only", "CC only", "OFF", "4" } },
        { "MIDI Program Enable", switchKind, 1, { 410, 162, 40, 24 }, 150, numbers (0, 3) },
        { "Pressure Enable", switchKind, 1, { 410, 196, 40, 24 }, 150, numbers (0, 3) },
        { "MIDI Controller Enable", switchKind, 1, { 410, 128, 40, 30 }, 150, numbers (0, 3) },
        { "MIDI SysEx Enable", switchKind, 1, { 170, 196, 40, 30 }, 150, numbers (0, 3) },
        { "Pedal Destination", choice, 5, { 620, 196, 100, 30 }, 120,
          { "Foot Control", "Breath Control", "Expression", "Volume", "Filter Freq.", "Filter Freq. / 2", "6" } },
        { "Dumper Polarity", choice, 3, { 620, 230, 100, 30 }, 120, { "Norm +", "Norm -", "Arp +", "Arp -", "4" } },
        { "Velocity Curve", choice, 3, { 380, 264, 100, 30 }, 120, curves },
        { "Pressure Curve", choice, 3, { 380, 298, 100, 30 }, 120, curves },
        { "Audio Output", choice, 1, { 340, 78, 100, 30 }, 120, { "Stereo", "Mono", "2" } },
        { "LCD Param Change ", switchKind, 1, { 650, 264, 40, 24 }, 150, numbers (0, 3) },
        { "Controller Reset", choice, 1, { 140, 298, 100, 30 }, 120, { "Normal", "Program Change", "2" } },
        { "Balance Tweak", choice, 14, { 380, 230, 100, 30 }, 120, numbers (0, 16) },
        { "Pot Mode", choice, 2, { 620, 128, 100, 30 }, 120, { "Relative", "Pass Thru", "Jump", "3" } },
        { "Encoder Mode", choice, 1, { 620, 162, 100, 30 }, 120, { "Detented", "Non-detented", "2" } },
        { "LCD Contrast", choice, 24, { 620, 298, 100, 30 }, 120, numbers (0, 26) },
        { "Multi Mode", switchKind, 1, { 170, 230, 40, 24 }, 150, numbers (0, 3) },
    };

    for (int i = 0; i < GlbCont::numControls; ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.name);
        auto& c = control (i);

        EXPECT_EQ (GlbCont::parameterName (i), row.name);
        EXPECT_EQ (c.kind, (int) row.kind);
        EXPECT_EQ (c.getBounds(), row.bounds);
        EXPECT_EQ (GlbCont::labelOffset (i), row.labelOffset);
        // Fatal, because the loop below indexes row.texts up to maximum + 1.
        ASSERT_EQ (row.texts.size(), (size_t) row.maximum + 2);

        for (int v = 0; v <= row.maximum + 1; ++v)
            EXPECT_EQ (GlbCont::valueText (i, v), row.texts[(size_t) v]) << v;

        // The range as the control keeps it: a step up from the top and a step down from the
        // bottom change nothing.
        storeAsFromDump (i, row.maximum);
        // A wheel step up from the maximum must leave the value in place, which proves the
        // control's own upper limit.
        mouse().wheel (c, 5, 5, 1.0f);
        EXPECT_EQ (c.getStoredValue(), row.maximum);
        storeAsFromDump (i, 0);
        mouse().wheel (c, 5, 5, -1.0f);
        EXPECT_EQ (c.getStoredValue(), 0);
    }

    // None of the range checks in the loop may reach the synthesizer: storing a byte sends
    // nothing, and the clamped steps change nothing.
    EXPECT_TRUE (controllersHeard (0).empty());
}

TEST (GlobalPageTexts, ValueTextsFollowEachParametersRule)
{
    struct Text
    {
        int index, value;
        const char* text;
    };

    // Index 24, one past the last row of the table above, and index -1 both fall back to the plain
    // number of the value.
    const Text texts[] = {
        { 0, 0, "-12" }, { 0, 24, "12" },               // "Coarse" around its middle
        { 1, 100, "50" },                               // "Fine"
        { 2, 0, "ALL CHANNELS" }, { 2, 16, "CHANNEL 16" }, { 2, 17, "" },
        { 12, 5, "Filter Freq. / 2" }, { 12, 7, "7" },  // past the list: the number
        { 19, 14, "14" },
        { 24, 3, "3" }, { -1, 9, "9" },                 // no such parameter
    };

    for (const auto& t : texts)
        EXPECT_EQ (GlbCont::valueText (t.index, t.value), t.text) << t.index << " " << t.value;

    // The trailing space is part of the name and must be kept.
    EXPECT_EQ (GlbCont::parameterName (17), "LCD Param Change ");
    EXPECT_EQ (GlbCont::parameterName (24), "");
}

TEST_F (GlobalPageTest, KnobOfAByteOutsideItsRangeShowsAFrameOfTheStrip)
{
    // "Coarse" (0..24) as a dump may hold it: past the top, and past 127 (taken as signed).
    const std::pair<int, int> framesByByte[] = { { 0, 0 }, { 12, 27 }, { 24, 54 }, { 30, 54 }, { 200, 0 } };
    auto& coarse = control (0);

    for (const auto& [byte, frame] : framesByByte)
    {
        storeAsFromDump (0, byte);
        // The snapshot forces a paint, and the paint is what sets knobFrame.
        coarse.createComponentSnapshot (coarse.getLocalBounds());
        EXPECT_EQ (coarse.knobFrame, frame) << byte;
    }
}

TEST_F (GlobalPageTest, ShowsTheGlobalsOfADumpThatArrivesWhileItIsOpen)
{
    auto& coarse = control (0);
    auto& channel = control (2);
    // 12 and 0 are the model's starting globals for Coarse and MIDI Channel, painted once SetUp's
    // dump is in.
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return coarse.paintedValue == 12 && channel.paintedValue == 0; }));

    // Changed on the instrument's own panel; the page learns of it from the next dump only.
    model->setGlobal (0, 20);
    model->setGlobal (2, 5);
    // Only this request brings the new values in. setGlobal alone tells the page nothing.
    state().requestGlobals();

    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return coarse.paintedValue == 20 && channel.paintedValue == 5; }));
}

TEST_F (GlobalPageTest, CloseBoxAsksEveryListenerLastAddedFirstAndThePanelClosesThePage)
{
    std::vector<std::pair<int, int>> calls;
    RecordingGlobalListener first (calls, 1), second (calls, 2), gone (calls, 3);

    struct Press
    {
        int fromRight, y;
        bool closes;
    };

    // The close box spans 11 to 26 pixels from the right edge and rows 9 to 24, both ends
    // included. Each pair of presses lies just outside and just inside one edge.
    const Press presses[] = {
        { 27, 15, false }, { 10, 15, false }, { 20, 8, false }, { 20, 25, false },
        { 26, 15, true }, { 11, 15, true }, { 20, 9, true }, { 20, 24, true },
    };

    for (const auto& p : presses)
    {
        const auto where = juce::String (p.fromRight) + "," + juce::String (p.y);
        auto& panel = *main().midiSetup;

        // A page closed by the press before opens again with GLOBALS.
        if (panel.globalsPage == nullptr)
        {
            instance->click (*panel.globalsButton);
            ASSERT_NE (panel.globalsPage, nullptr) << where;
        }

        // A reopened page is a different object, so the pointer must be read again on every pass.
        page = panel.globalsPage.get();
        page->addListener (&first);
        page->addListener (&second);
        // A second add of the same listener must not make it called twice.
        page->addListener (&first);   // once only
        page->addListener (&gone);
        // An added and then removed listener must receive nothing.
        page->removeListener (&gone);

        mouse().click (*page, page->getWidth() - p.fromRight, p.y);
        // A closing press calls the listeners in reverse order of adding, each with code 2222. A
        // press that misses calls no one.
        const auto expected = p.closes ? std::vector<std::pair<int, int>> { { 2, 2222 }, { 1, 2222 } }
                                       : std::vector<std::pair<int, int>>();
        EXPECT_EQ (calls, expected) << where;
        calls.clear();

        if (p.closes)
        {
            // The panel drops the page through the message loop, so the test waits for the page to
            // go before checking the panel's open flag.
            EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return panel.globalsPage == nullptr; })) << where;
            EXPECT_FALSE (panel.globalsPageOpen) << where;
        }
    }
}
