// The keyboard panel played with the mouse in a real window, in an editor-sized area standing in
// for the main component: what the synthesizer model hears is the result.
#include "KeyboardTestSupport.h"

#include "editor/keyboard/KeyBrd.h"

#include <gmock/gmock.h>

using namespace KeyboardTest;

namespace
{
// Stands in for the main component: the editor's area, the panel laid out at the editor's scale
// and kept in front after every snap.
class EditorArea : public juce::Component,
                   private juce::ChangeListener
{
public:
    EditorArea (MidiCntrState& state, float s) : panel (state)
    {
        setSize ((int) (1216.0f * s), (int) (712.0f * s));
        addAndMakeVisible (panel);
        panel.setScale (s);
        panel.addChangeListener (this);
    }

    ~EditorArea() override { panel.removeChangeListener (this); }

    KeyBrd panel;
    int snaps = 0;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        ++snaps;
        panel.setAlwaysOnTop (false);
        panel.setAlwaysOnTop (true);
    }
};

Message pitchBend (int channel, int value14) { return { (juce::uint8) (0xDF + channel), (juce::uint8) (value14 & 0x7F), (juce::uint8) (value14 >> 7) }; }

class KeyBrdTest : public KeyboardLinkTest
{
protected:
    std::unique_ptr<EditorArea> area;

    void TearDown() override
    {
        area.reset();
        KeyboardLinkTest::TearDown();
    }

    KeyBrd& makePanel (float scale = 1.0f)
    {
        area.reset();
        area = std::make_unique<EditorArea> (*state, scale);
        window->addAndMakeVisible (*area);
        return area->panel;
    }

    KeyOverlay& overlay() { return area->panel.pianoPad->getOverlay(); }

    // The middle of key i, at height y in the key.
    juce::Point<int> keyPoint (int i, int y) { return { area->panel.pianoPad->getKey (i).getBounds().getCentreX(), y }; }

    void pressKey (int i, int y)   { const auto p = keyPoint (i, y); mouse->press (overlay(), p.x, p.y); }
    // Each drag event lands a pixel beside the last one: JUCE sends no drag for a mouse that
    // did not move.
    void dragToKey (int i, int y)
    {
        const auto p = keyPoint (i, y);
        nudge = -nudge;
        mouse->drag (overlay(), p.x + nudge, p.y);
    }

    int nudge = -1;
    void releaseKey (int i, int y) { const auto p = keyPoint (i, y); mouse->release (overlay(), p.x, p.y); }

    // Drags the panel by its handle (or by the player strip) so that its top goes to `top`, and
    // lets go; returns where it ends up.
    int dragPanelTo (int top, bool byStrip = false)
    {
        auto& panel = area->panel;
        const juce::Point<int> grip = byStrip ? juce::Point<int> (450, 8) : juce::Point<int> (20, 10);
        const int start = panel.getY();
        mouse->press (*area, grip.x, start + grip.y);
        mouse->drag (*area, grip.x, (start + top) / 2 + grip.y);
        mouse->drag (*area, grip.x, top + grip.y);
        mouse->release (*area, grip.x, top + grip.y);
        return panel.getY();
    }
};
} // namespace

TEST_F (KeyBrdTest, PanelSnapsToRestOrShownAndStaysWithinTheEditor)
{
    struct Case
    {
        float scale;
        int dragTo, landsAt;
    };

    // At 1.0: rest 692, shown 540, half the panel 86. At 0.8: rest 553, shown 432, half 68.
    const Case cases[] = {
        { 1.0f, 800, 692 },   // never below rest
        { 1.0f, 607, 692 },   // less than half in view
        { 1.0f, 606, 540 },
        { 1.0f, 455, 540 },
        { 1.0f, 454, 454 },   // higher than the shown position: stays
        { 1.0f, 100, 100 },
        { 1.0f, -50, 23 },    // never over the top bar
        { 0.8f, 486, 553 },
        { 0.8f, 485, 432 },
        { 0.8f, 365, 432 },
        { 0.8f, 364, 364 },
        { 0.8f, 0, 23 },
    };

    for (const auto& c : cases)
    {
        auto& panel = makePanel (c.scale);
        EXPECT_EQ (panel.getY(), (int) (692.0f * c.scale));

        for (const bool byStrip : { false, true })
        {
            panel.setScale (c.scale);
            const int snapsBefore = area->snaps;
            EXPECT_EQ (dragPanelTo (c.dragTo, byStrip), c.landsAt) << "scale " << c.scale << " to " << c.dragTo << (byStrip ? " by the strip" : "");
            TestSupport::runMessageLoopFor (10);
            EXPECT_EQ (area->snaps, snapsBefore + 1);
        }
    }

    // Pressing the panel below its handle does not drag it.
    auto& panel = makePanel();
    panel.setTopLeftPosition (0, 540);
    mouse->press (*area, 20, 540 + 60);
    mouse->drag (*area, 20, 300);
    mouse->release (*area, 20, 300);
    EXPECT_EQ (panel.getY(), 540);

    // A new layout puts the panel back to rest.
    panel.setScale (1.0f);
    EXPECT_EQ (panel.getY(), 692);
}

TEST_F (KeyBrdTest, EachKeyPlaysOneNoteOnAndOneNoteOff)
{
    state->midiChannel = 5;
    model->setChannel (5);
    auto& panel = makePanel();
    panel.setTopLeftPosition (0, 540);

    struct Case
    {
        int key, octave, y, note;
    };

    const Case cases[] = {
        { 0, 2, 130, 24 },    // the lowest C, white: pressed below the black keys
        { 1, 2, 50, 25 },     // C#, black
        { 13, 0, 50, 13 },
        { 64, 5, 130, 124 },  // the top E
        { 55, 6, 130, 127 },  // the highest note there is
    };

    for (const auto& c : cases)
    {
        state->keyboardOctave = c.octave;
        pressKey (c.key, c.y);
        EXPECT_EQ (heard (1), (std::vector<Message> { noteOn (5, c.note, 100) })) << c.key;
        EXPECT_TRUE (panel.pianoPad->getKey (c.key).isPressed());

        releaseKey (c.key, c.y);
        EXPECT_EQ (heard (1), (std::vector<Message> { noteOff (5, c.note) })) << c.key;
        EXPECT_TRUE (sounding().empty());
    }

    // At octave 6 the keys from 56 up would be notes 128..136: they play nothing.
    state->keyboardOctave = 6;
    for (const int key : { 57, 59, 60, 64 })
    {
        pressKey (key, 130);
        releaseKey (key, 130);
    }

    EXPECT_TRUE (heard (0).empty());
}

TEST_F (KeyBrdTest, LowVelocityComesFromWhereTheKeyIsStruck)
{
    struct Case
    {
        float scale;
        int key;
        int y;           // pixels from the key's top
        int velocity;
    };

    const Case cases[] = {
        { 1.0f, 0, 40, 5 },      // white key above 52: the softest
        { 1.0f, 0, 52, 5 },
        { 1.0f, 0, 150, 124 },   // (150 - 52) x 1.27
        { 1.0f, 1, 2, 5 },       // black key at its top
        { 1.0f, 1, 60, 76 },
        { 1.0f, 1, 99, 125 },
        // At a smaller scale the same depths give the same velocities: the whole range stays on
        // the key.
        { 0.8f, 0, 119, 122 },   // 148.75 design units, the key's lowest pixel
        { 0.8f, 1, 79, 125 },    // 98.75 design units
    };

    state->keyboardVelocity = 5;

    for (const auto& c : cases)
    {
        auto& panel = makePanel (c.scale);
        panel.setTopLeftPosition (0, (int) (540.0f * c.scale));
        pressKey (c.key, c.y);
        releaseKey (c.key, c.y);
        EXPECT_EQ (heard (2), (std::vector<Message> { noteOn (1, 24 + c.key, c.velocity), noteOff (1, 24 + c.key) }))
            << "scale " << c.scale << " key " << c.key << " y " << c.y;
    }

    // Gliding onto a key below its front edge plays nothing.
    auto& panel = makePanel();
    panel.setTopLeftPosition (0, 540);
    pressKey (0, 130);
    dragToKey (2, 160);
    dragToKey (2, 160);
    dragToKey (2, 160);
    releaseKey (2, 160);
    EXPECT_EQ (heard (2), (std::vector<Message> { noteOn (1, 24, 99), noteOff (1, 24) }));
}

TEST_F (KeyBrdTest, GlissandoReleasesOnOneDragEventAndPlaysOnTheNext)
{
    auto& panel = makePanel();
    panel.setTopLeftPosition (0, 540);

    // Keys 0, 2, 4: C, D, E of the lowest octave, at octave 2 notes 24, 26, 28.
    pressKey (0, 130);
    dragToKey (0, 130);   // C becomes the drag key and keeps sounding
    EXPECT_EQ (heard (1), (std::vector<Message> { noteOn (1, 24, 100) }));

    dragToKey (2, 130);   // releases C, plays nothing
    EXPECT_EQ (heard (1), (std::vector<Message> { noteOff (1, 24) }));
    EXPECT_TRUE (sounding().empty());

    dragToKey (2, 130);   // plays D
    dragToKey (4, 130);   // releases D
    dragToKey (4, 130);   // plays E
    EXPECT_EQ (heard (3), (std::vector<Message> { noteOn (1, 26, 100), noteOff (1, 26), noteOn (1, 28, 100) }));

    releaseKey (4, 130);
    EXPECT_EQ (heard (1), (std::vector<Message> { noteOff (1, 28) }));
    EXPECT_TRUE (sounding().empty());

    // A key still held when the panel goes (the editor closes) is released.
    pressKey (7, 130);
    EXPECT_EQ (heard (1), (std::vector<Message> { noteOn (1, 31, 100) }));
    area.reset();
    EXPECT_EQ (heard (1), (std::vector<Message> { noteOff (1, 31) }));
    EXPECT_TRUE (sounding().empty());
}

TEST_F (KeyBrdTest, OctaveSelectorMovesTheKeysByWholeOctaves)
{
    // A new panel starts at octave 2 whatever octave is stored, and does not change the stored one.
    state->keyboardOctave = 4;
    auto& panel = makePanel();
    panel.setTopLeftPosition (0, 540);
    auto& selector = *panel.octaveSelector;
    EXPECT_EQ (selector.getOctaveStart(), 24) << "a new panel does not read the stored octave";
    EXPECT_EQ (state->keyboardOctave.load(), 4);

    struct Case
    {
        int x, octave;
    };

    // At scale 1 the selector's own scale is 0.7 and it is 188 pixels wide.
    const Case cases[] = { { 40, 1 }, { 60, 2 }, { 100, 5 }, { 187, 6 }, { 0, 0 } };

    for (const auto& c : cases)
    {
        mouse->click (selector, c.x, 5);
        EXPECT_EQ (state->keyboardOctave.load(), c.octave) << c.x;
        EXPECT_EQ (selector.getOctaveStart(), 12 * c.octave) << c.x;
    }

    // Dragging along it moves it too; the keys then play in the selected octave.
    mouse->press (selector, 20, 5);
    mouse->drag (selector, 100, 5);
    mouse->release (selector, 100, 5);
    EXPECT_EQ (state->keyboardOctave.load(), 5);

    pressKey (4, 130);
    releaseKey (4, 130);
    EXPECT_EQ (heard (2), (std::vector<Message> { noteOn (1, 64, 100), noteOff (1, 64) }));

    selector.setOctaveStart (90);
    EXPECT_EQ (selector.getOctaveStart(), 72);
}

TEST_F (KeyBrdTest, VelocityIndicatorSetsTheKeyVelocity)
{
    auto& panel = makePanel();
    panel.setTopLeftPosition (0, 540);
    auto& indicator = *panel.velocityIndicator;
    EXPECT_EQ (indicator.getValue(), 100);

    // A press right of the bar drags nothing; a click alone changes nothing.
    mouse->press (indicator, 50, 60);
    mouse->drag (indicator, 50, 100);
    mouse->release (indicator, 50, 100);
    mouse->click (indicator, 5, 60);
    EXPECT_EQ (state->keyboardVelocity.load(), 100);

    mouse->press (indicator, 5, 60);
    mouse->drag (indicator, 5, 27);
    mouse->release (indicator, 5, 27);
    EXPECT_EQ (state->keyboardVelocity.load(), 100);

    mouse->press (indicator, 5, 60);
    mouse->drag (indicator, 5, 47);
    mouse->release (indicator, 5, 47);
    EXPECT_EQ (indicator.getValue(), 80);
    EXPECT_EQ (state->keyboardVelocity.load(), 80);

    pressKey (0, 130);
    releaseKey (0, 130);
    EXPECT_EQ (heard (2), (std::vector<Message> { noteOn (1, 24, 80), noteOff (1, 24) }));

    // Below the bar down to 0: from there the keys take the strike position.
    mouse->press (indicator, 5, 60);
    mouse->drag (indicator, 5, 200);
    mouse->release (indicator, 5, 200);
    EXPECT_EQ (indicator.getValue(), 0);

    pressKey (1, 60);
    releaseKey (1, 60);
    EXPECT_EQ (heard (2), (std::vector<Message> { noteOn (1, 25, 76), noteOff (1, 25) }));

    // A new panel shows the velocity the device state keeps.
    EXPECT_EQ (makePanel().velocityIndicator->getValue(), 0);
}

TEST_F (KeyBrdTest, PitchWheelSpringsBackAndModulationWheelStays)
{
    auto& panel = makePanel();
    panel.setTopLeftPosition (0, 540);
    auto& pitch = *panel.pitchWheel;
    auto& mod = *panel.modWheel;
    EXPECT_EQ (pitch.getValue(), 64);
    EXPECT_EQ (mod.getValue(), 0);

    // One step per pixel upwards; far past the top the value stays at 127.
    mouse->press (pitch, 15, 60);
    mouse->drag (pitch, 15, 50);
    mouse->drag (pitch, 15, -40);
    mouse->drag (pitch, 15, -100);
    EXPECT_EQ (heard (2), (std::vector<Message> { pitchBend (1, 74 * 128), pitchBend (1, 16256) }));

    mouse->release (pitch, 15, -100);
    EXPECT_EQ (heard (1), (std::vector<Message> { pitchBend (1, 8192) }));
    EXPECT_EQ (pitch.getValue(), 64);

    // Setting a wheel to where it is sends nothing.
    pitch.setValue (64, true);
    EXPECT_TRUE (heard (0).empty());

    mouse->press (mod, 15, 60);
    mouse->drag (mod, 15, 30);
    mouse->release (mod, 15, 30);
    mouse->wheel (mod, 15, 60, 0.5f);
    mouse->wheel (mod, 15, 60, 0.5f);
    mouse->wheel (mod, 15, 60, -0.5f);

    using C = SynthModel::Controller;
    EXPECT_EQ (controllersHeard (4), (std::vector<C> { { 1, 1, 30 }, { 1, 1, 31 }, { 1, 1, 32 }, { 1, 1, 31 } }));
    EXPECT_EQ (mod.getValue(), 31);

    // The mouse wheel does not spring the pitch wheel back.
    mouse->wheel (pitch, 15, 60, -0.5f);
    EXPECT_EQ (heard (1), (std::vector<Message> { pitchBend (1, 63 * 128) }));
    EXPECT_EQ (pitch.getValue(), 63);

    // Positions the synthesizer reports are shown and not sent back.
    mod.setValue (90, false);
    EXPECT_TRUE (controllersHeard (0).empty());
    EXPECT_EQ (mod.getValue(), 90);
}

// The VST 2 plug-in hands wheel moves to the host as MIDI; the VST3 plug-in as its parameters
// 641 (pitch bend, position times 128) and 386 (modulation wheel), through the parameter-change
// queue. The synthesizer hears them the same either way.
TEST_F (KeyBrdTest, WheelsReachTheHostAsMidiOrAsParameters)
{
    using Changes = std::vector<std::pair<int, int>>;

    struct Case
    {
        bool midiControlParameters;
        std::vector<Message> hostMidi;
        Changes parameterChanges;
    };

    const Case cases[] = {
        { false, { pitchBend (1, 16256), pitchBend (1, 8192), { 0xB0, 1, 1 } }, {} },
        { true, {}, { { 641, 16256 }, { 641, 8192 }, { 386, 1 } } },
    };

    for (const auto& c : cases)
    {
        area.reset();
        state.reset();
        state = std::make_unique<MidiCntrState> (c.midiControlParameters);
        ASSERT_TRUE (state->ports->outputOpen);
        auto& panel = makePanel();
        panel.setTopLeftPosition (0, 540);

        mouse->press (*panel.pitchWheel, 15, 60);
        mouse->drag (*panel.pitchWheel, 15, -100);
        mouse->release (*panel.pitchWheel, 15, -100);
        mouse->wheel (*panel.modWheel, 15, 60, 0.5f);

        EXPECT_EQ (heard (2), (std::vector<Message> { pitchBend (1, 16256), pitchBend (1, 8192) })) << c.midiControlParameters;
        EXPECT_EQ (controllersHeard (1), (std::vector<SynthModel::Controller> { { 1, 1, 1 } })) << c.midiControlParameters;

        juce::MidiBuffer toHost;
        state->renderHostMidi (toHost, 512);
        std::vector<Message> messages;
        for (const auto m : toHost)
            messages.emplace_back (m.data, m.data + m.numBytes);
        EXPECT_EQ (messages, c.hostMidi) << c.midiControlParameters;

        Changes changes;
        for (auto p : state->takeParameterChanges())
            changes.emplace_back (ParameterChanges::index (p), ParameterChanges::value (p));
        EXPECT_EQ (changes, c.parameterChanges) << c.midiControlParameters;
    }
}

TEST_F (KeyBrdTest, ClickingThePanelGivesThePlayerStripTheFocus)
{
    juce::TextEditor page;
    page.setBounds (10, 40, 200, 24);
    area = std::make_unique<EditorArea> (*state, 1.0f);
    area->addAndMakeVisible (page);
    window->addAndMakeVisible (*area);
    auto& panel = area->panel;
    panel.setTopLeftPosition (0, 540);

    // A key clicked on the on-screen keyboard leaves the computer keyboard ready to play.
    page.grabKeyboardFocus();
    pressKey (7, 130);
    releaseKey (7, 130);
    EXPECT_EQ (heard (2).size(), 2u);
    EXPECT_TRUE (panel.keyPlayer->hasKeyboardFocus (false));

    keys->press (XK_x);
    keys->sync();
    EXPECT_EQ (heard (1), (std::vector<Message> { noteOn (1, 38, 100) }));
    EXPECT_EQ (panel.keyPlayer->getStatusText(), "Play Chn: 1 Key: D3 Vel: 100");

    // Clicking a page takes the focus away and ends the held note; typing then goes to the page.
    mouse->click (page, 20, 10);
    EXPECT_FALSE (panel.keyPlayer->hasKeyboardFocus (false));
    EXPECT_EQ (heard (1), (std::vector<Message> { noteOff (1, 38) }));
    keys->release (XK_x);
    keys->type (XK_c);
    keys->sync();
    EXPECT_TRUE (heard (0).empty());
    EXPECT_EQ (page.getText(), "c");

    // The strip itself, pressed and let go without moving, takes the focus back and leaves the
    // panel where it was.
    mouse->click (*panel.keyPlayer, 20, 5);
    EXPECT_TRUE (panel.keyPlayer->hasKeyboardFocus (false));
    EXPECT_EQ (panel.getY(), 540);
    keys->type (XK_c);
    keys->sync();
    EXPECT_EQ (heard (2), (std::vector<Message> { noteOn (1, 40, 100), noteOff (1, 40) }));
}
