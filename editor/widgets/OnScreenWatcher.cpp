#include "editor/widgets/OnScreenWatcher.h"

#include "editor/widgets/ViewableWindow.h"

namespace
{
// Whether JUCE shows the component, as Component::isShowing says: it and every component above it
// visible, the top one on the desktop and not minimised. On X, isShowing asks the X server through
// Xlib whether the top one's window is minimised: once a host has destroyed its window, and the
// editor's with it, each look is an X error that Xlib hands to the host's error handler (Xlib's
// default one ends the process). There the minimised window is left to ViewableWindow, which asks
// without raising errors: a minimised window is not viewable.
bool isShownByJuce (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;

    auto* peer = component.getPeer();

   #if JUCE_LINUX || JUCE_BSD
    return peer != nullptr;
   #else
    return peer != nullptr && ! peer->isMinimised();
   #endif
}
} // namespace

OnScreenWatcher::OnScreenWatcher (juce::Component& component, std::function<void()> cameOnScreen,
                                  std::function<void()> wentOffScreen)
    : juce::ComponentMovementWatcher (&component), watched (component), callback (std::move (cameOnScreen)),
      offCallback (std::move (wentOffScreen))
{
}

OnScreenWatcher::~OnScreenWatcher()
{
    stopTimer();
}

void OnScreenWatcher::componentPeerChanged()
{
    update();
}

void OnScreenWatcher::componentVisibilityChanged()
{
    // Told of every change between shown and not shown, of the component or of any above it.
    update();
}

void OnScreenWatcher::timerCallback()
{
    update();
}

void OnScreenWatcher::update()
{
    const bool showing = isShownByJuce (watched);
    auto* peer = showing ? watched.getPeer() : nullptr;
    const bool nowOnScreen = peer != nullptr && ViewableWindow::isViewable (peer->getNativeHandle());

    // While JUCE shows the component, a host may map or unmap its windows around the editor's
    // without JUCE being told: they are asked again at intervals, and only then.
    if (! showing)
        stopTimer();
    else if (! isTimerRunning())
        startTimer (pollMs);

    const bool came = nowOnScreen && ! onScreen, went = onScreen && ! nowOnScreen;
    onScreen = nowOnScreen;

    if (came)
        callback();
    else if (went && offCallback != nullptr)
        offCallback();
}
