// Native code: compiled on its own (not in a batch of the unity build), since the platform's
// headers define names that clash with the rest of the code.
#if defined(__linux__) || defined(__FreeBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/ViewableWindow.h"

#if JUCE_LINUX || JUCE_BSD

bool ViewableWindow::isViewable (void* nativeWindow)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto window = (::Window) (juce::pointer_sized_uint) nativeWindow;

    if (display == nullptr || window == 0)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes {};

    // A window that no longer exists (its host's went first) fails, and is not shown.
    return juce::X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes) != 0
        && attributes.map_state == IsViewable;
}

#else

bool ViewableWindow::isViewable (void* nativeWindow)
{
    return nativeWindow != nullptr;
}

#endif
