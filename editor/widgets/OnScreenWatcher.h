#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Calls back each time a component comes on screen: it and every component above it visible, the
// top one on the desktop (a window of its own, or one inside a host's window) and not minimised.
// A host may build a plug-in's editor and delete it unseen (to learn whether there is one, or its
// size): what the user must see waits for this.
class OnScreenWatcher : private juce::ComponentMovementWatcher
{
public:
    OnScreenWatcher (juce::Component& component, std::function<void()> cameOnScreen);

private:
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    juce::Component& watched;
    const std::function<void()> callback;

    JUCE_DECLARE_NON_COPYABLE (OnScreenWatcher)
};
