// The section overlay over the program page: opened by a right click on a section, showing that
// section's controls enlarged with the page's values, kept in step with the page both ways, and
// closed by a press outside its frame.
#include "EditorPageFixture.h"

using TestSupport::HostCall;

namespace
{
// A point on the page's background inside section s (beside the frame's left edge, where no
// control lies), in page pixels at scale 1.
juce::Point<int> insideSection (int s)
{
    const auto& row = editorSectionTable[(size_t) s];
    return { row.x + 2, row.y + row.height / 2 };
}
} // namespace

class FlashPanelTest : public EditorPageTest
{
protected:
    void openByRightClick (int section)
    {
        const auto at = insideSection (section);
        mouse().click (page(), at.x, at.y, true);
        ASSERT_TRUE (waitFor ([&] { return overlay().isVisible(); }));
        ASSERT_EQ (overlay().currentSection, section);
    }

    KivCont& copy (int row) { return *overlay().controls[row]; }
};

TEST_F (FlashPanelTest, OpensOnTheSectionWithThePagesValuesAndClosesOnAPressOutside)
{
    struct Case
    {
        int section, layer;
    };

    std::vector<Case> cases;
    for (int s = 0; s < editorSectionCount; ++s)
        cases.push_back ({ s, 0 });
    cases.push_back ({ splitSection, 1 });

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("section " + juce::String (c.section) + " layer " + juce::String (c.layer));
        main().selectLayer (c.layer);
        openByRightClick (c.section);

        // The enlarged frame: 5 larger each way (the split section a further 200 x 30), times 1.2,
        // centred in the width, 100 pixels down.
        const auto& row = editorSectionTable[(size_t) c.section];
        const float w = (float) (row.width + 5 + (c.section == splitSection ? 200 : 0)) * 1.2f;
        const float h = (float) (row.height + 5 + (c.section == splitSection ? 30 : 0)) * 1.2f;
        const auto frame = overlay().getFrameBounds();
        EXPECT_EQ (frame.getX(), (float) (int) (((float) EditorPanel::designWidth - w) * 0.5f));
        EXPECT_EQ (frame.getY(), 100.0f);
        EXPECT_FLOAT_EQ (frame.getWidth(), w);
        EXPECT_FLOAT_EQ (frame.getHeight(), h);

        for (int r = 0; r < editorControlCount; ++r)
        {
            const bool inSection = copy (r).sectionIndex == c.section;
            EXPECT_EQ (copy (r).isVisible(), inSection) << "row " << r;

            if (! inSection)
                continue;

            EXPECT_TRUE (frame.contains (copy (r).getBounds().toFloat())) << "row " << r;
            EXPECT_EQ (copy (r).getShownValue(), control (r).getShownValue()) << "row " << r;
            EXPECT_EQ (copy (r).getWidth(), (int) (1.2f * control (r).getDesignBounds().getWidth() * (r == 100 ? 53.0f / 60.0f : 1.0f)));
        }

        for (int e = 0; e < envelopeCount; ++e)
        {
            auto& envelope = *overlay().envelopes[(size_t) e];
            EXPECT_EQ (envelope.isVisible(), envelopeSection[(size_t) e] == c.section);

            if (envelope.isVisible())
            {
                EXPECT_TRUE (frame.contains (envelope.getBounds().toFloat()));
                EXPECT_EQ (envelope.attack, page().envelopes[(size_t) e]->attack);
                EXPECT_EQ (envelope.sustain, page().envelopes[(size_t) e]->sustain);
            }
        }

        auto& strip = *overlay().keyZone;
        EXPECT_EQ (strip.isVisible(), c.section == splitSection);

        if (strip.isVisible())
        {
            EXPECT_EQ (strip.zone, c.layer);
            EXPECT_EQ (strip.splitNote, splitByte);
            EXPECT_EQ (strip.getWidth(), (int) (269 * 2.04f));
            EXPECT_TRUE (frame.contains (strip.getBounds().toFloat()));
        }

        mouse().click (overlay(), 5, 5);
        ASSERT_TRUE (waitFor ([&] { return ! overlay().isVisible(); }));
    }
}

TEST_F (FlashPanelTest, PressesOnTheFrameEdgeOrOnItsEnvelopeKeepItOpen)
{
    WidgetTest::ActionRecorder<EditorPanel> pageCodes (page());
    openByRightClick (2);
    pageCodes.take();
    const auto frame = overlay().getFrameBounds();
    const int left = (int) frame.getX(), top = (int) frame.getY();
    const int right = (int) frame.getRight(), bottom = (int) frame.getBottom();

    struct Press
    {
        const char* name;
        juce::Component* on;
        int x, y;
        bool right, closes;
    };

    auto& envelope = *overlay().envelopes[1];
    const Press presses[] = {
        { "right click on its envelope editor", &envelope, 20, 20, true, false },
        { "on the left edge", &overlay(), left, top + 40, false, false },
        { "on the top left corner", &overlay(), left, top, true, false },
        { "on the bottom right corner", &overlay(), right, bottom, false, false },
        { "one pixel below", &overlay(), left + 40, bottom + 1, false, true },
        { "one pixel left, right button", &overlay(), left - 1, top + 40, true, true },
    };

    for (const auto& p : presses)
    {
        SCOPED_TRACE (p.name);

        if (! overlay().isVisible())
            openByRightClick (2);

        pageCodes.take();
        mouse().click (*p.on, p.x, p.y, p.right);
        TestSupport::runMessageLoopFor (30);
        EXPECT_EQ (overlay().isVisible(), ! p.closes);
        EXPECT_TRUE (pageCodes.take().empty());
    }

    EXPECT_TRUE (host.take().empty());
}

TEST_F (FlashPanelTest, EditsInTheOverlayAndOnTheSynthesizerReachBoth)
{
    openByRightClick (1);

    // While open, a value arriving at a copy is drawn at once.
    EXPECT_TRUE (copy (16).immediateRepaint);
    EXPECT_TRUE (overlay().envelopes[0]->immediateRepaint);

    // A knob dragged in the overlay: synthesizer, host, page and overlay.
    mouse().press (copy (16), 30, 20);
    mouse().drag (copy (16), 37, 20);
    mouse().release (copy (16), 37, 20);
    EXPECT_TRUE (modelHears (16, fixtureValue (16, 0) + 7));
    expectGesturesEndingOn (16, fixtureValue (16, 0) + 7);
    EXPECT_TRUE (controlShows (control (16), fixtureValue (16, 0) + 7));
    EXPECT_EQ (copy (16).getShownValue(), fixtureValue (16, 0) + 7);

    // The filter envelope's decay handle dragged in the overlay moves the page's decay and
    // sustain knobs and the page's envelope editor.
    auto& envelope = *overlay().envelopes[0];
    const auto handle = (envelope.getCorner (2) * envelope.scale).roundToInt();
    mouse().press (envelope, handle.x + 2, handle.y);
    mouse().drag (envelope, handle.x + 2 + 6, handle.y - 6);
    mouse().release (envelope, handle.x + 2 + 6, handle.y - 6);
    const int decay = fixtureValue (24, 0) + 4, sustain = fixtureValue (25, 0) + 4;
    EXPECT_TRUE (modelHears (24, decay));
    EXPECT_TRUE (modelHears (25, sustain));
    EXPECT_TRUE (controlShows (control (24), decay));
    EXPECT_TRUE (controlShows (control (25), sustain));
    EXPECT_EQ (page().envelopes[0]->decay, (float) decay);
    EXPECT_EQ (copy (24).getShownValue(), decay);

    // A knob turned on the synthesizer reaches the overlay's copy as well as the page.
    model->turnKnob (17, 100);
    EXPECT_TRUE (controlShows (copy (17), 100));
    EXPECT_EQ (control (17).getShownValue(), 100);

    // A value of another section does not reach the overlay.
    model->turnKnob (30, 101);
    EXPECT_TRUE (controlShows (control (30), 101));
    EXPECT_NE (copy (30).getShownValue(), 101);

    // Closed: the overlay's copies hold back their repaints, the page's draw at once.
    mouse().click (overlay(), 5, 5);
    ASSERT_TRUE (waitFor ([&] { return ! overlay().isVisible(); }));
    EXPECT_FALSE (copy (16).immediateRepaint);
    EXPECT_FALSE (overlay().envelopes[0]->immediateRepaint);

    for (auto* c : page().controls)
        EXPECT_TRUE (c->immediateRepaint && ! c->repaintPending);
}

TEST_F (FlashPanelTest, SplitSectionFollowsAProgramDumpAndItsNoteMenuLeavesTheGestureToTheTimer)
{
    openByRightClick (splitSection);

    // The synthesizer sends a program with another split point and stacking.
    SynthModel::Record record {};
    const auto fixture = fixtureRecord();
    std::copy_n (static_cast<const juce::uint8*> (fixture.getData()), record.size(), record.begin());
    record[118] = 40;
    record[119] = 1;
    model->sendRaw (SynthModel::makeEditBufferDump (record));
    EXPECT_TRUE (controlShows (copy (splitRow), 40));
    EXPECT_EQ (copy (stackRow).getShownValue(), 1);
    EXPECT_EQ (overlay().keyZone->splitNote, 40);
    EXPECT_EQ (control (splitRow).getShownValue(), 40);
    EXPECT_EQ (page().keyZone->splitNote, 40);

    // A note above 120 chosen in the overlay's strip sets the split to 120; the host's gesture
    // stays open until the processor's timer ends it.
    host.take();
    mouse().click (*overlay().keyZone, 200, 15);
    chooseFromMenu ({ 128 });
    ASSERT_TRUE (waitFor ([&] { return processor->deviceState.getEditBufferByte (118) == 120; }));
    EXPECT_EQ (host.take(), (std::vector<HostCall> { { HostCall::gestureBegin, 118, 0.0f },
                                                     { HostCall::valueChanged, 118, 120.0f / 127.0f } }));
    EXPECT_EQ (hostCallsUntilGestureEnds (118), (std::vector<HostCall> { { HostCall::gestureEnd, 118, 0.0f } }));
    EXPECT_TRUE (modelHears (118, 120));
    EXPECT_TRUE (controlShows (copy (splitRow), 120));
    EXPECT_EQ (control (splitRow).getShownValue(), 120);
}
