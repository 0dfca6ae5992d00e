// The program editor page end to end: its layout against the parameter table, every kind of
// control edited with the mouse reaching the synthesizer model and the host, knobs turned on the
// model showing on the page, layers, right-click section codes and the split-point note menu.
#include "EditorPageFixture.h"

using TestSupport::HostCall;

TEST_F (EditorPageTest, RowsAgreeWithTheParameterTableAndLieInTheirSections)
{
    const auto& state = processor->deviceState;

    for (int row = 0; row < editorControlCount; ++row)
    {
        const auto& r = editorControlTable[(size_t) row];
        SCOPED_TRACE ("row " + juce::String (row));
        EXPECT_EQ (editorRowOfParameter (r.parameter), row);
        EXPECT_EQ (r.minimum, state.paramMin[(size_t) r.parameter]);
        EXPECT_EQ (r.maximum, state.paramMax[(size_t) r.parameter]);

        // The split point alone shows its note with the octave.
        EXPECT_EQ (r.displayKind, row == splitRow ? 778 : (int) state.paramDisplayKind[(size_t) r.parameter]);

        // A control of a section lies inside that section's frame, and a right click at its
        // centre would find that section; the others lie in no frame (77..80 above the page).
        const auto bounds = control (row).getBounds();
        const int section = control (row).sectionIndex;
        EXPECT_EQ (page().findSection (bounds.getCentreX(), bounds.getCentreY()), section);

        if (section >= 0)
        {
            EXPECT_TRUE (page().getSectionBounds (section).contains (bounds.toFloat()));
        }
        else if (row >= 77 && row <= 80)
        {
            EXPECT_LT (bounds.getBottom(), 0);
        }
    }
}

namespace
{
enum class Edit { dragKnob, click, wheelUp, chooseFromMenu, dragAttackHandle, reportDirectly };

struct EditCase
{
    const char* name;
    int layer, row;
    Edit edit;
    int amount;          // pixels to the right (knob, envelope), the menu item, or the value
    int index, value;    // what the synthesizer and the host receive
};

// Values start at EditorPageTest::fixtureValue (row, layer).
const EditCase editCases[] = {
    { "knob dragged right",                      0,  16, Edit::dragKnob,         10,  16,  26 },
    { "knob on layer B",                         1,  15, Edit::dragKnob,          5, 215,  21 },
    { "knob with six values needs 15 pixels",    0,  12, Edit::dragKnob,         30,  12,   2 },
    { "toggle with its label on the right",      0,  10, Edit::click,             0,  10,   1 },
    { "toggle with its label below",             0,  19, Edit::click,             0,  19,   0 },
    { "wheel on the tempo knob",                 0,  91, Edit::wheelUp,           0,  91, 122 },
    { "drop-down",                               0,  92, Edit::chooseFromMenu,    5,  92,   5 },
    { "split point on layer B stays index 118",  1, 102, Edit::wheelUp,           0, 118,  61 },
    { "amplifier envelope's attack handle",      0,  33, Edit::dragAttackHandle,  6,  33,  37 },
    { "sequencer destination above the page",    0,  78, Edit::reportDirectly,    9,  78,   9 },
};
} // namespace

TEST_F (EditorPageTest, EveryKindOfControlReachesTheSynthesizerAndTheHostInsideGestures)
{
    for (const auto& c : editCases)
    {
        SCOPED_TRACE (c.name);
        main().selectLayer (c.layer);
        host.take();
        auto& target = control (c.row);
        const int before = target.getShownValue();

        switch (c.edit)
        {
            case Edit::dragKnob:
                mouse().press (target, 30, 20);
                mouse().drag (target, 30 + c.amount / 2, 20);
                mouse().drag (target, 30 + c.amount, 20);
                mouse().release (target, 30 + c.amount, 20);
                break;

            case Edit::click:
                mouse().click (target, 18, 8);
                break;

            case Edit::wheelUp:
                mouse().wheel (target, 20, 20, 0.5f);
                break;

            case Edit::chooseFromMenu:
                mouse().click (target, 20, 8);
                chooseFromMenu ({ c.amount + 1 });
                break;

            case Edit::dragAttackHandle:
            {
                auto& envelope = *page().envelopes[1];
                const auto handle = envelope.getCorner (1).roundToInt();
                mouse().press (envelope, handle.x, handle.y);
                mouse().drag (envelope, handle.x + c.amount, handle.y);
                mouse().release (envelope, handle.x + c.amount, handle.y);
                break;
            }

            case Edit::reportDirectly:
                target.setValue (c.amount, true);
                break;
        }

        EXPECT_TRUE (modelHears (c.index, c.value));
        expectGesturesEndingOn (c.index, c.value);
        EXPECT_EQ (processor->deviceState.getEditBufferByte (c.index), c.value);

        // The page shows the value once it has come back as an event, not before.
        EXPECT_NE (before, c.value);
        EXPECT_TRUE (controlShows (target, c.value));
        EXPECT_EQ (target.getValueText(), ParDes::getValueText (target.getDisplayKind(), c.value));
    }

    // Only the parameters edited reached the synthesizer: the envelope drag sent its attack alone.
    EXPECT_EQ (nrpnNumbersHeard(), (std::set<int> { 10, 12, 16, 19, 33, 78, 91, 92, 118, 215 }));
}

namespace
{
struct KnobCase
{
    const char* name;
    int layer, nrpn, value;
    int row;   // the page row that must show it, -1 when none may change
};

const KnobCase knobCases[] = {
    { "layer A knob",                       0,  16, 99,  16 },
    { "filter envelope decay",              0,  24, 90,  24 },
    { "layer B knob while B is shown",      1, 215, 77,  15 },
    { "layer B knob while A is shown",      0, 215, 78,  -1 },
    { "layer A knob while B is shown",      1,  16, 55,  -1 },
    { "split point, layer A",               0, 102, 48, splitRow },
    { "split point, layer B",               1, 102, 36, splitRow },
    { "stacking",                           0, 103,  1, stackRow },
    { "sequencer destination never seen",   0,  80, 12,  80 },
};
} // namespace

TEST_F (EditorPageTest, KnobsTurnedOnTheSynthesizerMoveThePage)
{
    for (const auto& c : knobCases)
    {
        SCOPED_TRACE (c.name);
        main().selectLayer (c.layer);

        std::vector<int> shownBefore;
        for (auto* k : page().controls)
            shownBefore.push_back (k->getShownValue());

        model->turnKnob (c.nrpn, c.value);
        ASSERT_TRUE (waitFor ([&] { return processor->deviceState.getEditBufferByte (c.nrpn == 102 ? 118 : c.nrpn == 103 ? 119 : c.nrpn) == c.value; }));
        TestSupport::runMessageLoopFor (30);

        for (int row = 0; row < editorControlCount; ++row)
            EXPECT_EQ (control (row).getShownValue(), row == c.row ? c.value : shownBefore[(size_t) row]) << "row " << row;

        if (c.row == 24)
        {
            EXPECT_EQ (page().envelopes[0]->decay, (float) c.value);
        }

        if (c.row == splitRow)
        {
            EXPECT_EQ (page().keyZone->splitNote, c.value);
        }
    }

    // Nothing went back to the synthesizer.
    TestSupport::runMessageLoopFor (50);
    EXPECT_TRUE (model->takeControllers().empty());
}

TEST_F (EditorPageTest, LayerButtonSwitchesEveryControlToTheOtherLayer)
{
    struct Expected
    {
        int layer, offset, buttonId;
        const char *buttonText, *letter;
    };

    for (const auto& e : { Expected { 1, 200, EditorPanel::layerAButtonId, "Layer A", "B" },
                           Expected { 0, 0, EditorPanel::layerBButtonId, "Layer B", "A" } })
    {
        SCOPED_TRACE (e.letter);
        mouse().click (*page().layerButton, 10, 10);

        EXPECT_EQ (processor->deviceState.layerOffset.load(), e.offset);
        EXPECT_EQ (page().layerButton->buttonId, e.buttonId);
        EXPECT_EQ (page().layerButton->text, e.buttonText);
        EXPECT_EQ (page().layerLetter->getText(), e.letter);
        EXPECT_EQ (page().keyZone->zone, e.layer);

        for (int row = 0; row <= 101; ++row)
            EXPECT_EQ (control (row).getShownValue(), fixtureValue (row, e.layer)) << "row " << row;

        EXPECT_EQ (control (splitRow).getShownValue(), splitByte);
        EXPECT_EQ (control (stackRow).getShownValue(), stackByte);
        EXPECT_EQ (page().envelopes[2]->attack, (float) fixtureValue (61, e.layer));
    }
}

TEST_F (EditorPageTest, RightClicksReportTheSectionOrEnvelopeUnderThePointer)
{
    WidgetTest::ActionRecorder<EditorPanel> codes (page());

    struct Click
    {
        const char* name;
        float scale;
        juce::Point<float> at;   // design units on the page
        juce::Component* on;     // a child to click on instead, at its centre
        bool right;
        std::vector<int> codes;
    };

    std::vector<Click> clicks;

    for (const float scale : { 1.0f, 0.75f })
    {
        // Beside the left edge of every frame, where no control lies.
        for (int s = 0; s < editorSectionCount; ++s)
        {
            const auto& row = editorSectionTable[(size_t) s];
            clicks.push_back ({ "inside a section", scale, { (float) row.x + 2.0f, (float) row.y + (float) row.height / 2.0f },
                                nullptr, true, { 100 + s } });
        }

        for (int e = 0; e < envelopeCount; ++e)
            clicks.push_back ({ "on an envelope editor", scale, {}, page().envelopes[(size_t) e].get(), true, { 101 + e } });
    }

    clicks.push_back ({ "on the left edge of a frame", 1.0f, { 43.0f, 100.0f }, nullptr, true, {} });
    clicks.push_back ({ "on the top edge of a frame", 1.0f, { 300.0f, 177.0f }, nullptr, true, {} });
    clicks.push_back ({ "between sections", 1.0f, { 20.0f, 400.0f }, nullptr, true, {} });
    clicks.push_back ({ "left button in a section", 1.0f, { 45.0f, 400.0f }, nullptr, false, {} });
    clicks.push_back ({ "on a control", 1.0f, {}, &control (16), true, {} });

    for (const auto& c : clicks)
    {
        SCOPED_TRACE (juce::String (c.name) + " at scale " + juce::String (c.scale));
        setScale (c.scale);

        if (c.on != nullptr)
            mouse().click (*c.on, c.on->getWidth() / 2, c.on->getHeight() / 2, c.right);
        else
            mouse().click (page(), (int) (c.at.x * c.scale), (int) (c.at.y * c.scale), c.right);

        EXPECT_EQ (codes.take(), c.codes);

        // The main component's answer: the overlay opens on the section reported.
        EXPECT_EQ (overlay().isVisible(), ! c.codes.empty());

        if (! c.codes.empty())
        {
            const int expectedSection = c.codes.back() == 101 ? 1 : c.codes.back() == 102 ? 2 : c.codes.back() == 103 ? 3 : c.codes.back() - 100;
            EXPECT_EQ (overlay().currentSection, expectedSection);
            closeOverlay();
        }
    }

    EXPECT_TRUE (host.take().empty());
}

TEST_F (EditorPageTest, SplitPointNoteMenuOfTheStrip)
{
    // A dismissed menu changes nothing.
    mouse().click (*page().keyZone, 100, 9);
    ASSERT_TRUE (dismissMenu());
    TestSupport::runMessageLoopFor (50);
    EXPECT_TRUE (host.take().empty());
    EXPECT_EQ (processor->deviceState.getEditBufferByte (118), splitByte);

    struct Choice
    {
        int note, split;
    };

    for (const auto& c : { Choice { 72, 72 }, Choice { 125, 120 } })
    {
        SCOPED_TRACE (c.note);
        mouse().click (*page().keyZone, 100, 9);
        chooseFromMenu ({ c.note + 1 });

        // The gesture ends with the choice, not by the timer.
        ASSERT_TRUE (waitFor ([&] { return processor->deviceState.getEditBufferByte (118) == c.split; }));
        EXPECT_EQ (host.take(), (std::vector<HostCall> { { HostCall::gestureBegin, 118, 0.0f },
                                                         { HostCall::valueChanged, 118, (float) c.split / 127.0f },
                                                         { HostCall::gestureEnd, 118, 0.0f } }));
        EXPECT_TRUE (modelHears (118, c.split));
        EXPECT_TRUE (controlShows (control (splitRow), c.split));
        EXPECT_EQ (page().keyZone->splitNote, c.split);
        EXPECT_EQ (control (splitRow).getValueText(), getNoteName (c.split));
    }
}

TEST_F (EditorPageTest, RescaledPageDrawsAsAPageBuiltAtThatScale)
{
    // The page keeps what it draws behind its controls for its size: after a new scale nothing of
    // the old one may show. Every pixel is compared with the page of an editor opened at that size.
    const auto snapshot = [this]
    {
        return page().createComponentSnapshot (page().getLocalBounds());
    };

    snapshot();

    for (const float scale : { 0.8f, 1.5f })
    {
        SCOPED_TRACE (scale);
        setScale (scale);
        const auto rescaled = snapshot();

        // The editor opens again at the size it was closed with.
        instance->close();
        instance->open();
        const auto expected = snapshot();
        ASSERT_EQ (rescaled.getBounds(), expected.getBounds());
        int differing = 0;

        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                differing += rescaled.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0);
    }
}
