#include "editor/widgets/OnScreenWatcher.h"

OnScreenWatcher::OnScreenWatcher (juce::Component& component, std::function<void()> cameOnScreen)
    : juce::ComponentMovementWatcher (&component), watched (component), callback (std::move (cameOnScreen))
{
}

void OnScreenWatcher::componentVisibilityChanged()
{
    // Told of every change between shown and not shown, of the component or of any above it.
    if (watched.isShowing())
        callback();
}
