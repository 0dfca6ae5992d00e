// The computer-keyboard note player: keys typed into a real window reach the strip through JUCE's
// own key handling, and the synthesizer model says which notes it was sent and which still sound.
#include "KeyboardTestSupport.h"

#include "editor/keyboard/KeyPlayClass.h"

#include <gmock/gmock.h>

using namespace KeyboardTest;

namespace
{
// One listener callback as RecordingListener saw it: the callback's kind and the coordinates it
// carried. operator== lets EXPECT_EQ compare whole lists of calls.
struct MouseCall
{
    std::string what;
    int x, y;
    bool operator== (const MouseCall& o) const { return what == o.what && x == o.x && y == o.y; }
};

// Keeps its own calls in `calls` and also appends its name to the shared `order` vector, so a test
// with several listeners can check the order in which the strip called them.
struct RecordingListener : KeyPlayListener
{
    RecordingListener (std::string n, std::vector<std::string>& o) : name (std::move (n)), order (o) {}

    void keyPlayMouseDown (int x, int y) override { record ("down", x, y); }
    void keyPlayMouseUp (int x, int y) override { record ("up", x, y); }
    void keyPlayMouseDrag (int x, int y) override { record ("drag", x, y); }

    void record (const char* what, int x, int y)
    {
        calls.push_back ({ what, x, y });
        order.push_back (name);
    }

    std::string name;
    // Borrowed from the test, which must keep the vector alive for as long as the listener records
    // into it.
    std::vector<std::string>& order;
    std::vector<MouseCall> calls;
};

class KeyPlayTest : public KeyboardLinkTest
{
protected:
    juce::Component panel;
    std::unique_ptr<KeyPlayClass> strip;

    void SetUp() override
    {
        KeyboardLinkTest::SetUp();
        // The strip's parent. With the strip at (400, 4) inside it, a point (x, y) on the strip is
        // (400 + x, 4 + y) in the panel's coordinates, and those are what the mouse test expects
        // the listeners to receive.
        panel.setBounds (100, 50, 700, 100);
        window->addAndMakeVisible (panel);
        makeStrip (100);
    }

    void TearDown() override
    {
        // The strip was built on *state, so it goes before the base class drops the state. Its
        // destructor ends any held notes while the model can still hear them.
        strip.reset();
        KeyboardLinkTest::TearDown();
    }

    // Replaces any earlier strip with a new one in the given mode, placed in the panel and holding
    // the keyboard focus, since the note keys reach only the focused strip.
    void makeStrip (int mode)
    {
        strip = std::make_unique<KeyPlayClass> (*state, mode);
        strip->setBounds (400, 4, 200, 12);
        panel.addAndMakeVisible (*strip);
        strip->grabKeyboardFocus();
        ASSERT_TRUE (strip->hasKeyboardFocus (false));
    }

    // Keeps only the key-command events among those the state hands out and returns each one's
    // second field: the command number that KeysTheStripDoesNotUseReachTheWindow compares.
    std::vector<unsigned> keyCommands()
    {
        std::vector<unsigned> codes;
        for (auto e : state->takeEvents())
            if (DeviceEvents::type (e) == keyCommandEvent)
                codes.push_back (DeviceEvents::second (e));
        return codes;
    }
};
} // namespace

TEST_F (KeyPlayTest, EachNoteKeyPlaysItsSemitoneOnceHoweverOftenItRepeats)
{
    // The twelve keys in semitone order from C. Letter k plays 36 + k at the starting octave, so Z
    // is 36 and M is 47.
    const char* letters = "zsxdcvgbhnjm";

    for (int k = 0; k < 12; ++k)
    {
        const auto key = (unsigned long) letters[k];
        keys->press (key);
        // Two repeats come without a release between them. heard(1) waits past the first message,
        // so a second note-on from a repeat would show up as an extra message.
        keys->repeat (key);
        keys->repeat (key);
        keys->sync();
        EXPECT_EQ (heard (1), (std::vector<Message> { noteOn (1, 36 + k, 100) })) << letters[k];
        EXPECT_EQ (sounding(), (std::vector<SynthModel::Note> { { 36 + k, 100 } })) << letters[k];

        keys->release (key);
        keys->sync();
        EXPECT_EQ (heard (1), (std::vector<Message> { noteOff (1, 36 + k) })) << letters[k];
        EXPECT_TRUE (sounding().empty()) << letters[k];
    }

    // The strip used every note key. Only sync's own F12 reached the window, and sync removes it.
    EXPECT_TRUE (window->keysReceived.empty());
}

TEST_F (KeyPlayTest, ChannelAndStatusTextOfAPlayedNote)
{
    // Both the state and the model are set to channel 16. noteOn (16, ...) builds the status byte
    // 0x8F + 16 = 0x9F.
    state->midiChannel = 16;
    model->setChannel (16);

    // With shift held the letter comes as upper case: it plays the same note.
    keys->press (XK_Shift_L);
    keys->press (XK_z);
    keys->sync();
    EXPECT_EQ (heard (1), (std::vector<Message> { noteOn (16, 36, 100) }));
    // Note 36 is named C3 here.
    EXPECT_EQ (strip->getStatusText(), "Play Chn: 16 Key: C3 Vel: 100");

    keys->release (XK_z);
    keys->release (XK_Shift_L);
    keys->sync();
    EXPECT_EQ (heard (1), (std::vector<Message> { noteOff (16, 36) }));
    EXPECT_TRUE (sounding().empty());
}

TEST_F (KeyPlayTest, HeldNoteEndsOnReleaseEvenAfterTheOctaveChanged)
{
    keys->press (XK_z);
    keys->type (XK_o);      // octave down while Z is held
    keys->repeat (XK_z);    // the held key repeats at the new octave: still no new note
    keys->sync();
    EXPECT_EQ (heard (1), (std::vector<Message> { noteOn (1, 36, 100) }));
    EXPECT_EQ (strip->getOctaveBase(), 24);

    keys->release (XK_z);
    keys->sync();
    // The note-off carries 36, the note Z started, not 24, the note Z maps to now.
    EXPECT_EQ (heard (1), (std::vector<Message> { noteOff (1, 36) }));
    EXPECT_TRUE (sounding().empty());

    // The next press plays at the new octave.
    keys->type (XK_z);
    keys->sync();
    EXPECT_EQ (heard (2), (std::vector<Message> { noteOn (1, 24, 100), noteOff (1, 24) }));
}

TEST_F (KeyPlayTest, HeldNotesEndWhenTheStripLosesTheFocusOrIsDestroyed)
{
    juce::TextEditor other;
    other.setBounds (10, 200, 100, 20);
    window->addAndMakeVisible (other);

    keys->press (XK_z);
    keys->press (XK_m);
    keys->sync();
    EXPECT_EQ (heard (2), (std::vector<Message> { noteOn (1, 36, 100), noteOn (1, 47, 100) }));

    other.grabKeyboardFocus();
    // The two note-offs come as the focus leaves, with no key released, and in no fixed order.
    EXPECT_THAT (heard (2), ::testing::UnorderedElementsAre (noteOff (1, 36), noteOff (1, 47)));
    EXPECT_TRUE (sounding().empty());

    // Releasing the keys now sends nothing more.
    keys->release (XK_z);
    keys->release (XK_m);
    keys->sync();
    EXPECT_TRUE (heard (0).empty());

    strip->grabKeyboardFocus();
    keys->press (XK_x);
    keys->sync();
    EXPECT_EQ (heard (1), (std::vector<Message> { noteOn (1, 38, 100) }));

    // Destroying the strip ends the note it still holds.
    strip.reset();
    EXPECT_EQ (heard (1), (std::vector<Message> { noteOff (1, 38) }));
    EXPECT_TRUE (sounding().empty());
}

TEST_F (KeyPlayTest, OctaveStaysWithinTheMidiRange)
{
    // O from 36: 24, 12, 0, then it stays at 0.
    for (const auto* expected : { "Octave 0", "Octave -1", "Octave -2", "Octave -2" })
    {
        keys->type (XK_o);
        keys->sync();
        EXPECT_EQ (strip->getStatusText(), expected);
    }

    // Base 0 shows "Octave -2". The shown number is base / 12 - 2, so 24 shows "Octave 0".
    EXPECT_EQ (strip->getOctaveBase(), 0);

    // Twelve steps of 12 from 0 would reach 144, but the base stops at 120, shown as 120 / 12 - 2
    // = 8.
    for (int i = 0; i < 12; ++i)
        keys->type (XK_p);

    keys->sync();
    EXPECT_EQ (strip->getOctaveBase(), 120);
    EXPECT_EQ (strip->getStatusText(), "Octave 8");

    // At 120 the keys Z to B play 120..127; H to M would be 128..131 and play nothing.
    for (auto key : { XK_z, XK_s, XK_x, XK_d, XK_c, XK_v, XK_g, XK_b, XK_h, XK_n, XK_j, XK_m })
        keys->press (key);

    keys->sync();
    std::vector<Message> expected;
    for (int note = 120; note < 128; ++note)
        expected.push_back (noteOn (1, note, 100));

    // heard(8) also waits the settle time, so a message for note 128 or above would make the list
    // longer.
    EXPECT_EQ (heard (8), expected);
    EXPECT_TRUE (window->keysReceived.empty()) << "note keys out of range are still the strip's";
}

TEST_F (KeyPlayTest, VelocityStepsByFiveBetweenItsLimits)
{
    // From 100, twenty steps of 5 down reach 0 exactly, and the velocity stays there.
    for (int i = 0; i < 20; ++i)
        keys->type (XK_u);

    keys->sync();
    EXPECT_EQ (strip->getVelocity(), 0);
    EXPECT_EQ (strip->getStatusText(), "Note Velocity: 0");

    // Thirty steps of 5 up from 0 would be 150. It stops at 125, after twenty-five steps.
    for (int i = 0; i < 30; ++i)
        keys->type (XK_i);

    keys->sync();
    EXPECT_EQ (strip->getVelocity(), 125);
    EXPECT_EQ (strip->getStatusText(), "Note Velocity: 125");

    keys->type (XK_u);
    keys->type (XK_c);
    keys->sync();
    // U takes 125 down to 120, and C, the fifth key, plays 36 + 4 = 40 at that velocity.
    EXPECT_EQ (heard (2), (std::vector<Message> { noteOn (1, 40, 120), noteOff (1, 40) }));
}

TEST_F (KeyPlayTest, SpaceBarTurnsEveryNoteOffAndTheStatusClears)
{
    keys->press (XK_z);
    keys->type (XK_space);
    keys->sync();

    // One note-on for Z, then a note-off for every note from 0 to 127 in rising order: 129
    // messages in all.
    auto messages = heard (129);
    ASSERT_EQ (messages.size(), 129u);
    EXPECT_EQ (messages[0], noteOn (1, 36, 100));

    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (messages[(size_t) n + 1], noteOff (1, n));

    EXPECT_TRUE (sounding().empty());
    EXPECT_EQ (strip->getStatusText(), "All Notes OFF");

    // Z is still held: it neither repeats its note nor ends it a second time.
    keys->repeat (XK_z);
    keys->release (XK_z);
    keys->sync();
    EXPECT_TRUE (heard (0).empty());

    // The "All Notes OFF" text clears by itself within the 5 s allowed.
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return strip->getStatusText().isEmpty(); }, 5000));
}

TEST_F (KeyPlayTest, StatusTextStaysItsFullTimeAfterTheLastChange)
{
    // The velocity keys show their text; a second change 300 ms later keeps it for the full
    // time after that change, then it clears.
    strip->handleKeyCommand ('i');
    // 300 ms is well within the status time, so the first text still shows.
    TestSupport::runMessageLoopFor (300);
    ASSERT_EQ (strip->getStatusText(), "Note Velocity: 105");

    const auto lastChange = juce::Time::getMillisecondCounterHiRes();
    strip->handleKeyCommand ('u');
    EXPECT_EQ (strip->getStatusText(), "Note Velocity: 100");

    const auto clearedAt = TestSupport::timeFirstSeen ([&] { return strip->getStatusText().isEmpty(); }, 5000);
    ASSERT_GT (clearedAt, 0.0);
    // Clearing no earlier than the full status time after the second change shows that the change
    // restarted the timeout rather than keeping the one from the first.
    EXPECT_GE (clearedAt, lastChange + KeyPlayClass::statusTimeMs);
}

TEST_F (KeyPlayTest, KeysTheStripDoesNotUseReachTheWindow)
{
    struct Case
    {
        int mode;
        unsigned long keysym;
        int passedCode;            // 0: the strip keeps the key
        int keyCommand;            // posted key command, 0 for none
    };

    // Grouped by mode so the loop builds a new strip only when the mode changes. In mode 100,
    // digit d posts 726 + d (0 gives 726, 9 gives 735), and F7, F8 and F9 post 624, 625 and 623.
    // The arrows are kept without a command, while A, E, Q, Return and F5 go on to the window.
    // Mode 101 posts digits too, while mode 7 passes the digit on and still posts for F7.
    const Case cases[] = {
        { 100, XK_a, 'a', 0 },
        { 100, XK_e, 'e', 0 },
        { 100, XK_q, 'q', 0 },
        { 100, XK_Return, juce::KeyPress::returnKey, 0 },
        { 100, XK_Left, 0, 0 },
        { 100, XK_Down, 0, 0 },
        { 100, XK_F7, 0, 624 },
        { 100, XK_F8, 0, 625 },
        { 100, XK_F9, 0, 623 },
        { 100, XK_F5, juce::KeyPress::F5Key, 0 },
        { 100, XK_0, 0, 726 },
        { 100, XK_9, 0, 735 },
        { 101, XK_5, 0, 731 },
        { 7, XK_5, '5', 0 },
        { 7, XK_F7, 0, 624 },
    };

    for (const auto& c : cases)
    {
        // `mode` is read straight from the strip, so the default strip from SetUp serves the
        // mode-100 cases.
        if (strip->mode != c.mode)
            makeStrip (c.mode);

        keys->type (c.keysym);
        keys->sync();

        const auto expectedPassed = c.passedCode != 0 ? std::vector<int> { c.passedCode } : std::vector<int> {};
        const auto expectedCommands = c.keyCommand != 0 ? std::vector<unsigned> { (unsigned) c.keyCommand } : std::vector<unsigned> {};
        EXPECT_EQ (window->keysReceived, expectedPassed) << "mode " << c.mode << " keysym " << c.keysym;
        EXPECT_EQ (keyCommands(), expectedCommands) << "mode " << c.mode << " keysym " << c.keysym;
        // Cleared after each case so every case is checked only against the keys it sent.
        window->keysReceived.clear();
    }

    // None of these keys, kept or passed on, sent a MIDI message.
    EXPECT_TRUE (heard (0).empty());
}

TEST_F (KeyPlayTest, ShortcutsWithControlOrAltGoToTheHost)
{
    // S alone is a note key. With Control or Alt held, the window gets 's' and no note plays.
    for (auto modifier : { XK_Control_L, XK_Alt_L })
    {
        keys->press (modifier);
        keys->type (XK_s);
        keys->release (modifier);
        keys->sync();
        EXPECT_EQ (window->keysReceived, std::vector<int> { 's' }) << modifier;
        window->keysReceived.clear();
    }

    EXPECT_TRUE (heard (0).empty());
}

TEST_F (KeyPlayTest, MouseGoesToTheListenersInParentCoordinatesAndGivesTheFocus)
{
    std::vector<std::string> order;
    RecordingListener first ("first", order), second ("second", order);
    strip->addListener (&first);
    strip->addListener (&second);
    // Adding the same listener twice registers it once, so each event reaches first a single time.
    strip->addListener (&first);   // once only

    juce::TextEditor other;
    other.setBounds (10, 200, 100, 20);
    window->addAndMakeVisible (other);
    // The focus is taken away so the test can show that pressing the mouse on the strip gives it
    // back.
    other.grabKeyboardFocus();
    ASSERT_FALSE (strip->hasKeyboardFocus (false));

    mouse->press (*strip, 10, 5);
    mouse->drag (*strip, 30, -20);
    mouse->release (*strip, 30, -20);

    // Strip point (10, 5) is (410, 9) in the panel, and (30, -20) is (430, -16).
    const std::vector<MouseCall> expected { { "down", 410, 9 }, { "drag", 430, -16 }, { "up", 430, -16 } };
    EXPECT_EQ (first.calls, expected);
    EXPECT_EQ (second.calls, expected);
    // For each event, second is called before first.
    EXPECT_EQ (order, (std::vector<std::string> { "second", "first", "second", "first", "second", "first" }));

    EXPECT_TRUE (strip->hasKeyboardFocus (false));
    keys->type (XK_z);
    keys->sync();
    EXPECT_EQ (heard (2), (std::vector<Message> { noteOn (1, 36, 100), noteOff (1, 36) }));
}
