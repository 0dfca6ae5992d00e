#pragma once

// The keyboard panel and the note-player strip played as a musician plays them: the widgets sit
// in a real window, the mouse goes through the window's peer and the computer keyboard through
// X key events, and what the synthesizer model hears over the virtual ports is the result.
#include "DeviceLinkFixture.h"
#include "WidgetTestSupport.h"
#include "XKeyEvents.h"

#include "core/device/MidiCntrState.h"

#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace KeyboardTest
{
using Message = std::vector<juce::uint8>;

inline Message noteOn (int channel, int note, int velocity) { return { (juce::uint8) (0x8F + channel), (juce::uint8) note, (juce::uint8) velocity }; }
inline Message noteOff (int channel, int note) { return { (juce::uint8) (0x7F + channel), (juce::uint8) note, 0 }; }

// A window that records the keys that reached it: the keys that the widgets inside passed on, as
// a host's window would receive them.
class KeyWindow : public WidgetTest::Window
{
public:
    using WidgetTest::Window::Window;

    bool keyPressed (const juce::KeyPress& key) override
    {
        keysReceived.push_back (key.getKeyCode());
        return true;
    }

    std::vector<int> keysReceived;
};

// Records the keys that reach a window of the product unused by the components inside it, as
// KeyWindow does for a window of the test's own.
class KeyRecorder : public juce::KeyListener
{
public:
    explicit KeyRecorder (juce::Component& w) : window (w) { window.addKeyListener (this); }
    ~KeyRecorder() override { window.removeKeyListener (this); }

    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        keysReceived.push_back (key.getKeyCode());
        return true;
    }

    std::vector<int> keysReceived;

private:
    juce::Component& window;
};

// The computer keyboard of the display, typing into a window: `received` gets the keys that reach
// the window unused.
class Keyboard
{
public:
    explicit Keyboard (KeyWindow& w) : Keyboard (w, w.keysReceived) {}
    Keyboard (juce::Component& w, std::vector<int>& received) : window (w), keysReceived (received) {}

    // Keys still held when a test ends are let go.
    ~Keyboard()
    {
        if (held.empty())
            return;

        for (auto k : held)
            send (k, false);
        sync();
    }

    void press (unsigned long keysym)
    {
        send (keysym, true);
        held.push_back (keysym);
    }

    // A key held long enough to repeat: one more press without a release between, as Windows
    // and X servers with detectable auto-repeat send it.
    void repeat (unsigned long keysym) { send (keysym, true); }

    void release (unsigned long keysym)
    {
        send (keysym, false);
        std::erase (held, keysym);
    }

    void type (unsigned long keysym)
    {
        press (keysym);
        release (keysym);
    }

    // Waits until every key event sent so far has been handled: X delivers events in order, and a
    // key that nothing in the window uses reaches the window itself. Keys sent before that the
    // window received too may come in the same batch of events or earlier ones: the wait is for
    // the F12 itself, which leaves, and those stay.
    void sync()
    {
        const auto seen = keysReceived.size();
        time += 10;
        sendXKeyEvent (windowId(), XK_F12, 1, time, 0);
        time += 10;
        sendXKeyEvent (windowId(), XK_F12, 0, time, 0);

        const auto marker = [&] { return std::find (keysReceived.begin() + (long) seen, keysReceived.end(), (int) juce::KeyPress::F12Key); };
        ASSERT_TRUE (waitUntil ([&] { return marker() != keysReceived.end(); }));
        keysReceived.erase (marker());
    }

    // Runs the message loop until `done` holds (at most about 5 s) and returns whether it did: the
    // wait for what the keys sent so far bring about where no marker key can follow them (the box
    // that a key closes hands the keys to another window). JUCE reads its X connection only when
    // data comes in: a round trip of its own (a timer asking where the mouse is) takes in the events
    // that had arrived by then, and they wait in Xlib's queue until more data comes; so whenever a
    // while passes without `done`, an event that JUCE ignores is sent to make it read them.
    bool waitUntil (const std::function<bool()>& done)
    {
        for (int tries = 0; ! done() && tries < 200; ++tries)
            if (! TestSupport::runMessageLoopUntil (done, 25))
                sendXWakeEvent (windowId());

        return done();
    }

private:
    juce::Component& window;
    std::vector<int>& keysReceived;
    std::vector<unsigned long> held;
    unsigned long time = 1000;
    bool shifted = false;

    unsigned long windowId() { return (unsigned long) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle(); }

    static int modifierFlag (unsigned long keysym)
    {
        switch (keysym)
        {
            case XK_Shift_L:   return juce::ModifierKeys::shiftModifier;
            case XK_Control_L: return juce::ModifierKeys::ctrlModifier;
            case XK_Alt_L:     return juce::ModifierKeys::altModifier;
            default:           return 0;
        }
    }

    void send (unsigned long keysym, bool down)
    {
        if (keysym == XK_Shift_L)
            shifted = down;

        time += 10;

        if (const int flag = modifierFlag (keysym); flag != 0)
        {
            // The server handles the modifier as input of the keyboard, after requests that came
            // later (a key sent to the window), so the next key waits until JUCE has seen it.
            ASSERT_EQ (holdXModifier (keysym, down ? 1 : 0), 1);
            const auto seen = [&] { return juce::ModifierKeys::currentModifiers.testFlags (flag) == down; };

            for (int tries = 0; ! seen() && tries < 200; ++tries)
                if (! TestSupport::runMessageLoopUntil (seen, 25))
                    sendXWakeEvent (windowId());

            ASSERT_TRUE (seen()) << "modifier " << keysym << (down ? " pressed" : " released");
            return;
        }

        ASSERT_EQ (sendXKeyEvent (windowId(), keysym, down ? 1 : 0, time, shifted ? 1 : 0), 1);
    }
};

// The device link with a window to play in.
class KeyboardLinkTest : public DeviceLinkTest
{
protected:
    std::unique_ptr<MidiCntrState> state;
    std::unique_ptr<KeyWindow> window;
    std::unique_ptr<WidgetTest::Mouse> mouse;
    std::unique_ptr<Keyboard> keys;

    void SetUp() override
    {
        DeviceLinkTest::SetUp();
        state = std::make_unique<MidiCntrState>();
        ASSERT_TRUE (state->ports != nullptr && state->ports->outputOpen);
        window = std::make_unique<KeyWindow> (1216, 720);

        // The display gives a window the input focus only once it is mapped: until the window
        // really has it, the keys would go elsewhere.
        ASSERT_TRUE (waitFor ([&]
        {
            window->peer().grabFocus();
            TestSupport::runMessageLoopFor (10);
            return window->peer().isFocused();
        }));
        mouse = std::make_unique<WidgetTest::Mouse> (*window);
        keys = std::make_unique<Keyboard> (*window);

        // The window's focus events may still wait in the queue; once handled they would move the
        // focus to the window after a test gave it to a widget.
        keys->sync();
    }

    void TearDown() override
    {
        keys.reset();
        mouse.reset();
        window.reset();
        state.reset();
        DeviceLinkTest::TearDown();
    }

    // The note and other short messages the model hears: waits for `count` of them, then a little
    // longer, since anything more is a fault too.
    std::vector<Message> heard (size_t count, int settleMs = 40)
    {
        std::vector<Message> messages;
        waitFor ([&]
        {
            for (auto& m : model->takeShortMessages())
                messages.push_back (m);
            return messages.size() >= count;
        });

        TestSupport::runMessageLoopFor (settleMs);
        for (auto& m : model->takeShortMessages())
            messages.push_back (m);

        return messages;
    }

    std::vector<SynthModel::Note> sounding() const { return model->getSoundingNotes(); }
};
} // namespace KeyboardTest
