#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Calls back each time a component comes on screen: it and every component above it visible, the
// top one on the desktop (a window of its own, or one inside a host's window) and not minimised,
// and its window shown by the platform; and, when asked to, each time it goes off screen again. A host may build a plug-in's editor and delete it unseen
// (to learn whether there is one, or its size), or place it in a window of its own that it never
// shows or hides at once: what the user must see waits for this.
//
// JUCE sees its own components only: a host's window around the editor's, mapped or unmapped, is
// never told. While the component shows in JUCE's terms, its window is asked again at intervals
// (pollMs), so that it comes on screen when the host shows that window, however late.
class OnScreenWatcher : private juce::ComponentMovementWatcher,
                        private juce::Timer
{
public:
    OnScreenWatcher (juce::Component& component, std::function<void()> cameOnScreen,
                     std::function<void()> wentOffScreen = nullptr);
    ~OnScreenWatcher() override;

    // Whether the component was on screen when last looked at (a change of its own or of a
    // component above it, or the last interval).
    bool isOnScreen() const noexcept { return onScreen; }

    static constexpr int pollMs = 200;

private:
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override;
    void componentVisibilityChanged() override;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void timerCallback() override;

    void update();

    juce::Component& watched;
    const std::function<void()> callback, offCallback;
    bool onScreen = false;

    JUCE_DECLARE_NON_COPYABLE (OnScreenWatcher)
};
