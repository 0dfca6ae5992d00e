// The sequencer view of the editor window driven with the mouse, against the synthesizer model:
// what the synthesizer hears (NRPN), what the host is told, and what the tracks and controls show
// once the values come back through the editor's main component.
#include "EditorWindowFixture.h"

#include "editor/page/EditorPanel.h"
#include "editor/sequencer/SeqPanel.h"

using TestSupport::HostCall;

namespace
{
// One parameter value as the synthesizer or the host received it.
struct Sent
{
    int index, value;
    bool operator== (const Sent& o) const { return index == o.index && value == o.value; }
};

void PrintTo (const Sent& s, std::ostream* os) { *os << "(" << s.index << ", " << s.value << ")"; }

// At scale 1 on the page a track is 522 x 155 with steps 32 pixels wide; a drag at y sets
// 148 - y (23 gives 125, 148 gives 0).
constexpr int stepWidth = 32;
constexpr int mid (int step) { return stepWidth * step + stepWidth / 2; }
constexpr int yFor (int value) { return 148 - value; }
constexpr int toggleRowY = 7;

struct Point
{
    int x, y;
};

class SeqPanelTest : public EditorWindowTest
{
protected:
    TestSupport::RecordingHost host;

    void SetUp() override
    {
        EditorWindowTest::SetUp();
        processor().addListener (&host);
    }

    void TearDown() override
    {
        processor().removeListener (&host);
        EditorWindowTest::TearDown();
    }

    XelmarAudioProcessor& processor() { return *instance->processor; }
    SeqPanel& page() { return *main().sequencerPage; }
    SeqClass& track (int t) { return page().getTrack (t); }

    // The program page's control of parameter number n.
    KivCont& programPageControl (int n) { return *main().editorPage->controls[n]; }

    // A new editor on the edit buffer as it is now, at scale s of the design size, on layer A (0)
    // or B (1) and switched to its sequencer view with its buttons; nothing heard or reported
    // yet. Each case has an editor of its own, so that nothing of one case reaches the next.
    SeqPanel& openPage (float scale = 1.0f, int layer = 0)
    {
        instance->close();
        instance->open();
        instance->setScale (scale);

        // The buttons act as they are pressed.
        if (layer == 1)
            mouse().click (*main().editorPage->layerButton, 5, 5);

        mouse().click (*main().editorPage->sequencerButton, 5, 5);
        EXPECT_EQ (main().viewMode, MainComp::sequencerView);
        forgetTraffic();
        return page();
    }

    // Steps of the edit buffer (record indexes of the layer given), shown on a new page.
    void loadSteps (int track, std::initializer_list<int> values, int layerOffset = 0)
    {
        int s = 0;
        for (int v : values)
            state().setEditBufferByte (layerOffset + 120 + 16 * track + s++, v);
    }

    // Waits until every edit of the tracks has reached the processor and every event that the
    // processor posted for it has reached the editor.
    void settle()
    {
        EXPECT_TRUE (waitFor ([this]
        {
            for (int t = 0; t < SeqPanel::numTracks; ++t)
                if (! track (t).pendingChanges.codes.isEmpty())
                    return false;

            return ! main().isUpdatePending();
        }));
    }

    void forgetTraffic()
    {
        settle();
        takeNrpns();
        host.take();
    }

    // The NRPN values the model has heard since the last call, decoded as the synthesizer does:
    // a data entry LSB completes a value for the parameter the last 99/98 pair selected.
    std::vector<Sent> takeNrpns()
    {
        std::vector<Sent> out;

        for (const auto& c : model->takeControllers())
        {
            switch (c.number)
            {
                case 99: nrpnMsb = c.value; break;
                case 98: nrpnLsb = c.value; break;
                case 6: dataMsb = c.value; break;
                case 38: out.push_back ({ nrpnMsb * 128 + nrpnLsb, dataMsb * 128 + c.value }); break;
                default: break;
            }
        }

        return out;
    }

    // Waits until the model has heard as many values as expected (or a while when nothing is
    // expected), then a little longer, since anything more is a fault too; returns them all.
    std::vector<Sent> nrpnsAfter (const std::vector<Sent>& expected)
    {
        std::vector<Sent> heard;
        waitFor ([&]
        {
            for (const auto& n : takeNrpns())
                heard.push_back (n);
            return heard.size() >= expected.size();
        }, expected.empty() ? 80 : 5000);

        TestSupport::runMessageLoopFor (30);
        for (const auto& n : takeNrpns())
            heard.push_back (n);

        return heard;
    }

    // The values the host was told, in order.
    std::vector<Sent> hostValues()
    {
        std::vector<Sent> out;

        for (const auto& c : host.take())
            if (c.kind == HostCall::valueChanged)
                out.push_back ({ c.index, juce::roundToInt (c.value * (float) processor().getParameterScale (c.index)) });

        return out;
    }

    void drag (juce::Component& c, const std::vector<Point>& path)
    {
        mouse().press (c, path.front().x, path.front().y);

        for (size_t i = 1; i < path.size(); ++i)
            mouse().drag (c, path[i].x, path[i].y);

        mouse().release (c, path.back().x, path.back().y);
    }

    int nrpnMsb = 0, nrpnLsb = 0, dataMsb = 0;
};
} // namespace

//==============================================================================
TEST_F (SeqPanelTest, DragsChangeTheStepsOfTheirDrawModeWithinTheBarRange)
{
    struct Case
    {
        const char* name;
        int drawMode;
        bool quantize;
        int track, layerOffset;
        std::vector<Point> path;    // press, drags, release at the last point
        std::vector<Sent> sent;
    };

    const Case cases[] = {
        { "sliders: only the pressed step changes, wherever the mouse goes", SeqClass::sliders, false, 0, 0,
          { { mid (2), 100 }, { mid (5), yFor (60) }, { mid (9), yFor (70) } }, { { 122, 60 }, { 122, 70 } } },
        { "above the bar area gives 125, below it 0, never 126 or 127", SeqClass::sliders, false, 0, 0,
          { { mid (0), 100 }, { mid (0), 10 }, { mid (0), 2 }, { mid (0), 153 } }, { { 120, 125 }, { 120, 0 } } },
        { "pen: every step crossed takes the value under the mouse", SeqClass::pen, false, 0, 0,
          { { mid (1), 100 }, { mid (1), yFor (60) }, { mid (2), yFor (60) }, { mid (3), yFor (50) }, { mid (4), yFor (40) } },
          { { 121, 60 }, { 122, 60 }, { 123, 50 }, { 124, 40 } } },
        { "pen: a drag on a step boundary or past the last step edits nothing", SeqClass::pen, false, 0, 0,
          { { mid (1), 100 }, { 2 * stepWidth, yFor (60) }, { 16 * stepWidth + 4, yFor (60) } }, {} },
        { "identical drag values are sent once", SeqClass::sliders, false, 0, 0,
          { { mid (3), 100 }, { mid (3) - 5, yFor (60) }, { mid (3) + 5, yFor (60) }, { mid (8), yFor (60) }, { mid (3), yFor (61) } },
          { { 123, 60 }, { 123, 61 } } },
        { "quantize sends odd values one lower", SeqClass::sliders, true, 0, 0,
          { { mid (4), 100 }, { mid (4), yFor (61) }, { mid (4), yFor (58) } }, { { 124, 60 }, { 124, 58 } } },
        { "the third track reports its own record indexes", SeqClass::pen, false, 2, 0,
          { { mid (15), 100 }, { mid (15), yFor (7) } }, { { 167, 7 } } },
        { "layer B: record indexes from 320", SeqClass::sliders, false, 0, 200,
          { { mid (2), 100 }, { mid (2), yFor (60) } }, { { 322, 60 } } },
        { "layer B, last track", SeqClass::sliders, false, 3, 200,
          { { mid (15), 100 }, { mid (15), yFor (99) } }, { { 383, 99 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        loadSteps (c.track, { 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30 }, c.layerOffset);
        openPage (1.0f, c.layerOffset / 200);

        for (int t = 0; t < SeqPanel::numTracks; ++t)
        {
            track (t).drawMode = c.drawMode;
            track (t).quantize = c.quantize;
        }

        const auto shownBefore = track (c.track).shownValues;
        drag (track (c.track), c.path);

        // Nothing shows before the values come back from the processor.
        EXPECT_EQ (track (c.track).shownValues, shownBefore);

        settle();
        EXPECT_EQ (nrpnsAfter (c.sent), c.sent);
        EXPECT_EQ (hostValues(), c.sent);

        // The bars follow the values that came back; every other step keeps its value.
        auto expectedShown = shownBefore;
        for (const auto& s : c.sent)
            expectedShown[(size_t) ((s.index - c.layerOffset - 120) % 16)] = s.value;

        EXPECT_EQ (track (c.track).shownValues, expectedShown);

        for (const auto& s : c.sent)
            EXPECT_EQ (state().getEditBufferByte (s.index), expectedShown[(size_t) ((s.index - c.layerOffset - 120) % 16)]);
    }
}

TEST_F (SeqPanelTest, ToggleRowAndWheelKeepToTheTracksRange)
{
    enum Gesture { toggle, wheelUp, wheelDown };

    struct Case
    {
        const char* name;
        Gesture gesture;
        int track;
        bool quantize;
        int start;
        std::vector<int> sentByEachGesture;   // -1: the gesture sends nothing
    };

    const Case cases[] = {
        { "toggle row on the first track: 126, 127, then the saved value", toggle, 0, false, 40, { 126, 127, 40, 126 } },
        // The other tracks have no "OFF": their highest value is 126.
        { "toggle row on other tracks: 126, then the saved value", toggle, 1, false, 40, { 126, 40 } },
        { "toggle row on the last track from 0", toggle, 3, false, 0, { 126, 0 } },
        { "toggle row with quantize keeps a step at 126 there", toggle, 0, true, 126, { 126 } },
        { "toggle row on a step loaded at 127 goes back to its saved value", toggle, 0, false, 127, { 0 } },
        { "wheel on the first track up through 126 and 127, then no further", wheelUp, 0, false, 125, { 126, 127, -1 } },
        { "wheel on other tracks ends at 126", wheelUp, 2, false, 125, { 126, -1 } },
        { "wheel with quantize steps by 2 and stops at 126", wheelUp, 0, true, 122, { 124, 126, -1 } },
        { "wheel down to 0 and no further", wheelDown, 1, false, 1, { 0, -1 } },
    };

    constexpr int step = 5;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int index = 120 + 16 * c.track + step;
        state().setEditBufferByte (index, c.start);
        openPage();
        auto& t = track (c.track);
        t.quantize = c.quantize;

        for (const int expected : c.sentByEachGesture)
        {
            const int before = t.shownValues[step];

            if (c.gesture == toggle)
                mouse().click (t, mid (step), toggleRowY);
            else
                mouse().wheel (t, mid (step), 80, c.gesture == wheelUp ? 1.0f : -1.0f);

            // The wheel moves the bar at once; the toggle row waits for the value to come back.
            EXPECT_EQ (t.shownValues[step], c.gesture == toggle || expected < 0 ? before : expected);

            settle();
            const auto sent = expected < 0 ? std::vector<Sent>() : std::vector<Sent> { { index, expected } };
            EXPECT_EQ (nrpnsAfter (sent), sent);
            EXPECT_EQ (hostValues(), sent);
            EXPECT_EQ (t.shownValues[step], expected < 0 ? before : expected);
        }
    }
}

TEST_F (SeqPanelTest, PressesOnAStepBoundaryOrOutsideTheStepsChangeNothing)
{
    loadSteps (0, { 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40 });
    openPage();

    for (const int x : { 0, stepWidth, 5 * stepWidth, 16 * stepWidth, 16 * stepWidth + 5 })
    {
        SCOPED_TRACE (x);
        mouse().click (track (0), x, toggleRowY);
        drag (track (0), { { x, 100 }, { x, yFor (90) }, { mid (3), yFor (80) } });
        mouse().wheel (track (0), x, 80, 1.0f);
        settle();
        EXPECT_EQ (nrpnsAfter ({}), std::vector<Sent>());
        EXPECT_TRUE (hostValues().empty());
    }
}

TEST_F (SeqPanelTest, ADragStartsFromWhatTheStepShows)
{
    loadSteps (0, { 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30 });
    openPage();

    // A drag ends on 60; the wheel then takes the step to 61.
    drag (track (0), { { mid (6), 100 }, { mid (6), yFor (60) } });
    settle();
    mouse().wheel (track (0), mid (6), 80, 1.0f);
    settle();
    EXPECT_EQ (nrpnsAfter ({ { 126, 61 } }), (std::vector<Sent> { { 126, 60 }, { 126, 61 } }));
    host.take();

    // A new drag to 60 sends it, though the last drag also ended there.
    drag (track (0), { { mid (6), 100 }, { mid (6), yFor (60) } });
    settle();
    EXPECT_EQ (nrpnsAfter ({ { 126, 60 } }), (std::vector<Sent> { { 126, 60 } }));
    EXPECT_EQ (track (0).shownValues[6], 60);
}

TEST_F (SeqPanelTest, DestinationsOneToThreeShowNoteNames)
{
    auto& page = openPage();

    struct Case
    {
        int parameter, value;
        bool names;
    };

    // The user picks each track's destination on the page's own control; the value comes back
    // through the routing to the program page's control and to the page.
    const Case cases[] = { { 77, 1, true }, { 77, 0, false }, { 78, 2, true }, { 79, 3, true }, { 80, 4, false }, { 80, 3, true }, { 78, 43, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.parameter) + " = " + juce::String (c.value));
        page.getControlFor (c.parameter)->setValue (c.value, true);
        settle();
        EXPECT_EQ (track (c.parameter - 77).showNoteNames, c.names);
        EXPECT_EQ (track (c.parameter - 77).labelText (125), c.names ? "D+5" : "125");
        EXPECT_EQ (page.getControlFor (c.parameter)->getShownValue(), c.value);
        EXPECT_EQ (programPageControl (c.parameter).getShownValue(), c.value);
        EXPECT_EQ (nrpnsAfter ({ { c.parameter, c.value } }), (std::vector<Sent> { { c.parameter, c.value } }));
    }

    const struct { int value; const char* name; } names[] = {
        { 0, "C0" }, { 1, "C+0" }, { 3, "C#+0" }, { 23, "B+0" }, { 24, "C1" }, { 25, "C+1" }, { 60, "F#2" }, { 125, "D+5" }, { 126, "" },
    };

    for (const auto& n : names)
        EXPECT_EQ (SeqClass::noteName (n.value), n.name) << n.value;
}

TEST_F (SeqPanelTest, ProgramsFillTheTracksAndControlsOfTheLayerShown)
{
    // A program whose step bytes include values above 127 (as a stored file may hold), and the
    // second and fourth tracks' destinations past the controls' range: the slews.
    auto record = SynthModel::makeFactoryRecord (0, 5);
    record[77] = 2;
    record[78] = 44;
    record[91] = 140;
    record[135] = 200;
    record[277] = 9;
    record[280] = 44;
    record[300] = 7;

    for (const int layerOffset : { 0, 200 })
    {
        SCOPED_TRACE (layerOffset);
        auto& page = openPage (1.0f, layerOffset / 200);

        std::array<std::array<int, 16>, SeqPanel::numTracks> steps {};
        for (int t = 0; t < SeqPanel::numTracks; ++t)
            for (int s = 0; s < 16; ++s)
                steps[(size_t) t][(size_t) s] = juce::jmin (127, (int) record[(size_t) (layerOffset + 120 + 16 * t + s)]);

        // The dump replaces the edit buffer; the program-replaced event refreshes the page.
        model->sendRaw (SynthModel::makeEditBufferDump (record));
        ASSERT_TRUE (waitFor ([&]
        {
            for (int t = 0; t < SeqPanel::numTracks; ++t)
                if (track (t).shownValues != steps[(size_t) t])
                    return false;
            return true;
        }));

        // A value past a control's range sits at its end, with the text of the value itself.
        for (const int n : { 77, 78, 79, 80, 91, 92, 94, 101 })
        {
            const auto* control = page.getControlFor (n);
            const int value = (int) record[(size_t) (layerOffset + n)];
            EXPECT_EQ (control->getShownValue(), juce::jlimit (control->getMinimum(), control->getMaximum(), value)) << n;
            EXPECT_EQ (control->getValueText(), ParDes::getValueText (control->getDisplayKind(), value)) << n;
        }

        EXPECT_EQ (page.getControlFor (layerOffset == 0 ? 78 : 80)->getValueText(),
                   layerOffset == 0 ? "Sequencer 1 Slew" : "Sequencer 3 Slew");

        EXPECT_EQ (track (0).showNoteNames, layerOffset == 0);
    }
}

TEST_F (SeqPanelTest, TrackEditEnlargesOneTrackAndOkReturnsToThePage)
{
    for (const float scale : { 1.0f, 0.5f })
    {
        SCOPED_TRACE (scale);
        state().setEditBufferByte (155, 30);
        auto& page = openPage (scale);
        WidgetTest::ActionRecorder<SeqPanel> actions (page);
        const auto scaled = [scale] (int x, int y, int w, int h)
        {
            return juce::Rectangle<int> ((int) ((float) x * scale), (int) ((float) y * scale), (int) ((float) w * scale), (int) ((float) h * scale));
        };

        const auto pageBounds = [&]
        {
            std::vector<juce::Rectangle<int>> b;
            for (int t = 0; t < SeqPanel::numTracks; ++t)
                b.push_back (track (t).getBounds());
            for (int n : { 77, 78, 79, 80, 91, 92, 94, 101 })
                b.push_back (page.getControlFor (n)->getBounds());
            return b;
        };

        const auto onPage = pageBounds();
        const auto reducedProgramPage = main().editorPage->getBounds();
        EXPECT_EQ (track (2).getBounds(), scaled (158, 334, 522, 155));
        EXPECT_TRUE (page.getProgramButton().isVisible());
        EXPECT_FALSE (page.getOkButton().isVisible());
        EXPECT_EQ (page.getEditButton (2).getBounds(), scaled (75, 421, 60, 18));

        // Edit of the third track: the page asks its owner, which enlarges the track and hides
        // the reduced program page.
        mouse().click (page.getEditButton (2), 5, 5);
        ASSERT_TRUE (waitFor ([&] { return page.editMode; }));
        EXPECT_EQ (actions.codes, std::vector<int> { SeqPanel::trackEditRequested });
        EXPECT_FALSE (main().editorPage->isVisible());
        EXPECT_EQ (track (2).getBounds(), scaled (118, 108, 976, 522));
        EXPECT_EQ (track (2).viewMode, SeqClass::enlarged);
        EXPECT_EQ (track (0).getBounds(), scaled (250, 28, 136, 60));
        EXPECT_EQ (track (3).getBounds(), scaled (679, 28, 136, 60));
        EXPECT_EQ (track (3).viewMode, SeqClass::thumbnail);
        EXPECT_FALSE (page.getProgramButton().isVisible());
        EXPECT_FALSE (page.getEditButton (0).isVisible());
        EXPECT_TRUE (page.getOkButton().isVisible());
        EXPECT_EQ (page.getOkButton().getBounds(), scaled (1025, 58, 60, 24));
        EXPECT_EQ (page.getDrawModeButton().getBounds(), scaled (1025, 24, 60, 24));
        EXPECT_EQ (page.getControlFor (79)->getBounds().getPosition(), scaled (121, 54, 0, 0).getPosition());
        EXPECT_LT (page.getControlFor (77)->getRight(), 0);
        EXPECT_EQ (page.getControlFor (101)->getLabel(), "");

        // A drag in the enlarged track reads its own scales: 60 at y 295 of 522 (at scale 1).
        drag (track (2), { { (int) (213 * scale), (int) (300 * scale) }, { (int) (213 * scale), (int) (295 * scale) } });
        settle();
        EXPECT_EQ (hostValues(), (std::vector<Sent> { { 155, 60 } }));

        // A thumbnail click enlarges that track instead.
        mouse().click (track (0), 10, 10);
        ASSERT_TRUE (waitFor ([&] { return page.getEditedTrack() == 0; }));
        EXPECT_EQ (track (0).getBounds(), scaled (118, 108, 976, 522));
        EXPECT_EQ (track (2).getBounds(), scaled (536, 28, 136, 60));
        EXPECT_EQ (page.getControlFor (77)->getBounds().getPosition(), scaled (121, 54, 0, 0).getPosition());
        EXPECT_LT (page.getControlFor (79)->getRight(), 0);

        // OK: back to the page layout, and the owner is told: the reduced program page is back.
        actions.codes.clear();
        mouse().click (page.getOkButton(), 5, 5);
        ASSERT_TRUE (waitFor ([&] { return main().editorPage->isVisible(); }));
        EXPECT_EQ (actions.codes, std::vector<int> { SeqPanel::trackEditClosed });
        EXPECT_EQ (main().editorPage->getBounds(), reducedProgramPage);
        EXPECT_TRUE (main().editorPage->isAlwaysOnTop());
        EXPECT_FALSE (page.editMode);
        EXPECT_EQ (pageBounds(), onPage);
        EXPECT_EQ (track (0).viewMode, SeqClass::onPage);
        EXPECT_TRUE (page.getProgramButton().isVisible());
        EXPECT_TRUE (page.getEditButton (3).isVisible());
        EXPECT_FALSE (page.getOkButton().isVisible());
        EXPECT_EQ (page.getControlFor (101)->getLabel(), "Sequencer");
    }
}

TEST_F (SeqPanelTest, DrawModeMenuSetsEveryTrack)
{
    auto& page = openPage();

    // Opens the options menu and picks its item number `item`, or dismisses it (0).
    const auto choose = [&] (int item)
    {
        mouse().click (page.getDrawModeButton(), 5, 5);

        if (item > 0)
            chooseFromMenu ({ item });
        else
            EXPECT_TRUE (dismissMenu());
    };

    const auto allTracks = [&] (auto member)
    {
        std::vector<int> v;
        for (int t = 0; t < SeqPanel::numTracks; ++t)
            v.push_back ((int) (track (t).*member));
        return v;
    };

    choose (2);   // Pen
    EXPECT_EQ (allTracks (&SeqClass::drawMode), std::vector<int> (4, SeqClass::pen));

    choose (3);   // Quantize
    EXPECT_EQ (allTracks (&SeqClass::quantize), std::vector<int> (4, 1));

    choose (0);   // dismissed
    EXPECT_EQ (allTracks (&SeqClass::drawMode), std::vector<int> (4, SeqClass::pen));
    EXPECT_EQ (allTracks (&SeqClass::quantize), std::vector<int> (4, 1));

    choose (1);   // Sliders
    choose (3);   // Quantize off
    EXPECT_EQ (allTracks (&SeqClass::drawMode), std::vector<int> (4, SeqClass::sliders));
    EXPECT_EQ (allTracks (&SeqClass::quantize), std::vector<int> (4, 0));

    const auto menu = page.makeOptionsMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    std::vector<std::pair<juce::String, bool>> shown;
    while (items.next())
        if (! items.getItem().isSeparator)
            shown.emplace_back (items.getItem().text, items.getItem().isTicked);

    EXPECT_EQ (shown, (std::vector<std::pair<juce::String, bool>> { { "Sliders", true }, { "Pen", false }, { "Quantize", false } }));
}
