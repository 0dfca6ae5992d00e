// Native code: compiled on its own (not in a batch of the unity build), since the platform's
// headers define names that clash with the rest of the code.
#if defined(__linux__) || defined(__FreeBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/ViewableWindow.h"

#if JUCE_LINUX || JUCE_BSD

 #include "editor/widgets/XWindowQueries.h"

bool ViewableWindow::isViewable (void* nativeWindow)
{
    // Asked in a way that raises no X error: a window that no longer exists (its host's went
    // first, and took it along) is not shown.
    return XWindowQueries::mapState ((unsigned long) (juce::pointer_sized_uint) nativeWindow) == XWindowQueries::MapState::viewable;
}

#elif JUCE_WINDOWS

 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>

bool ViewableWindow::isViewable (void* nativeWindow)
{
    // Shown only while it and every window around it (a host's) are: a host that hides its
    // window without closing the editor hides the editor's with it. A window that has gone is
    // not shown either.
    return nativeWindow != nullptr && IsWindowVisible ((HWND) nativeWindow) != FALSE;
}

#else

bool ViewableWindow::isViewable (void* nativeWindow)
{
    return nativeWindow != nullptr;
}

#endif
