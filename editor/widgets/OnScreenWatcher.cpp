#include "editor/widgets/OnScreenWatcher.h"

#include "editor/widgets/ViewableWindow.h"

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
    const bool showing = watched.isShowing();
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
