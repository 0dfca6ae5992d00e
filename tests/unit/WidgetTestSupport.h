#pragma once

// Helpers for driving editor widgets as a person would: the widget sits in a real window on the
// (virtual) display and the mouse goes through the window's peer, so that JUCE's own mouse
// handling (hit testing, dragging, buttons, wheel) delivers the events.
#include "TestSupport.h"
#include "XEventQueue.h"
#include "core/processor/XelmarAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace WidgetTest
{
// A plain window content that hosts one or more widgets at their own bounds.
class Window : public juce::Component
{
public:
    explicit Window (int w = 600, int h = 400)
    {
        setSize (w, h);
        setOpaque (true);
        // Away from the virtual display's pointer, so that no real pointer event interferes.
        setTopLeftPosition (40, 40);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);

        // The window has the input focus, as a plug-in window that the user works in has; pop-up
        // menus close at once when no window of the process has it.
        setWantsKeyboardFocus (true);
        getPeer()->grabFocus();
        grabKeyboardFocus();
    }

    ~Window() override
    {
        removeFromDesktop();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    juce::ComponentPeer& peer() { return *getPeer(); }
};

// The mouse, as the platform layer reports it to a window on the desktop.
class Mouse
{
public:
    explicit Mouse (juce::Component& w) : window (w) {}

    // A test that ends with a button held lets it go, so that the next test starts clean.
    ~Mouse()
    {
        if (buttons != 0)
            release (window, -10, -10);
    }

    // As a person's press, it comes after everything the display told the windows before it.
    void press (juce::Component& c, int x, int y, bool right = false)
    {
        XEventQueue::takeIn();
        buttons = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        send (c, x, y);
    }

    void drag (juce::Component& c, int x, int y) { send (c, x, y); }

    void release (juce::Component& c, int x, int y)
    {
        buttons = 0;
        send (c, x, y);
    }

    void click (juce::Component& c, int x, int y, bool right = false)
    {
        press (c, x, y, right);
        release (c, x, y);
        // Far enough apart in time that two clicks are never taken for a double click.
        time += 1000;
    }

    void wheel (juce::Component& c, int x, int y, float deltaY)
    {
        juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
        window.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at (c, x, y), time += 20, details);
    }

private:
    juce::Component& window;
    int buttons = 0;

    // One clock for every mouse of the test program, so that event times never go backwards.
    static inline juce::int64 time = juce::Time::currentTimeMillis();

    juce::Point<float> at (juce::Component& c, int x, int y)
    {
        return window.getLocalPoint (&c, juce::Point<int> (x, y)).toFloat();
    }

    void send (juce::Component& c, int x, int y)
    {
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at (c, x, y),
                                        juce::ModifierKeys (buttons), juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation, time += 20);
    }
};

// Records the action code of a broadcaster each time its change message arrives.
template <typename Widget>
class ActionRecorder : public juce::ChangeListener
{
public:
    explicit ActionRecorder (Widget& w) : widget (w) { widget.addChangeListener (this); }
    ~ActionRecorder() override { widget.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (widget.actionCode); }

    // Delivers pending change messages, then returns and forgets the codes seen so far.
    std::vector<int> take()
    {
        TestSupport::runMessageLoopFor (30);
        auto out = codes;
        codes.clear();
        return out;
    }

    std::vector<int> codes;

private:
    Widget& widget;
};

// Calls a function each time a broadcaster's change message arrives.
class ChangeCallback : public juce::ChangeListener
{
public:
    ChangeCallback (juce::ChangeBroadcaster& b, std::function<void()> f) : broadcaster (b), callback (std::move (f))
    {
        broadcaster.addChangeListener (this);
    }

    ~ChangeCallback() override { broadcaster.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { callback(); }

private:
    juce::ChangeBroadcaster& broadcaster;
    std::function<void()> callback;
};

// The top-level menu window that a pop-up menu has put on the desktop, if any.
inline juce::Component* findMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
            return c;

    return nullptr;
}

// A question box (JUCE's AlertWindow) on the desktop, if any.
inline juce::AlertWindow* findAlertWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* box = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            return box;

    return nullptr;
}
} // namespace WidgetTest
