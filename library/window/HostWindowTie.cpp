// Native code: compiled on its own (not in a batch of the unity build), since the platform's
// headers define names that clash with the rest of the code.
#if defined(__linux__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#endif

#include "library/window/HostWindowTie.h"

#if JUCE_LINUX

 #include "editor/widgets/XWindowQueries.h"

namespace
{
using juce::X11Symbols;

::Display* getDisplay()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}
} // namespace

void* HostWindowTie::findHostWindow (void* editorWindow)
{
    auto* display = getDisplay();
    auto window = (::Window) (juce::pointer_sized_uint) editorWindow;

    if (display == nullptr || window == 0)
        return nullptr;

    ::Atom wmState = None;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        wmState = X11Symbols::getInstance()->xInternAtom (display, "WM_STATE", True);
    }

    // Up from the editor's window: the first window that a window manager manages (it carries
    // WM_STATE) is the host's top-level window; without a window manager, the last one below the
    // root. The host's windows may go at any moment (and the editor's with them): they are asked
    // in a way that raises no X error, and a window that has gone ends the search.
    for (;;)
    {
        if (wmState != None && XWindowQueries::hasProperty (window, wmState))
            return (void*) (juce::pointer_sized_uint) window;

        const auto up = XWindowQueries::parentOf (window);

        if (up.parent == 0)
            return nullptr;

        if (up.parent == up.root)
            return (void*) (juce::pointer_sized_uint) window;

        window = up.parent;
    }
}

bool HostWindowTie::tie (void* window, void* hostWindow)
{
    auto* display = getDisplay();
    const auto w = (::Window) (juce::pointer_sized_uint) window;
    const auto host = (::Window) (juce::pointer_sized_uint) hostWindow;

    if (display == nullptr || w == 0)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock lock;

    if (host == 0)
        X11Symbols::getInstance()->xDeleteProperty (display, w, XA_WM_TRANSIENT_FOR);
    else
        X11Symbols::getInstance()->xChangeProperty (display, w, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                                                    reinterpret_cast<const unsigned char*> (&host), 1);

    X11Symbols::getInstance()->xFlush (display);
    return true;
}

void* HostWindowTie::getTiedWindow (void* window)
{
    auto* display = getDisplay();
    const auto w = (::Window) (juce::pointer_sized_uint) window;

    if (display == nullptr || w == 0)
        return nullptr;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    ::Window host = 0;

    if (X11Symbols::getInstance()->xGetWindowProperty (display, w, XA_WM_TRANSIENT_FOR, 0, 1, False, XA_WINDOW,
                                                       &type, &format, &count, &remaining, &data) == Success
        && type == XA_WINDOW && format == 32 && count == 1 && data != nullptr)
        host = *reinterpret_cast<const ::Window*> (data);

    if (data != nullptr)
        X11Symbols::getInstance()->xFree (data);

    return (void*) (juce::pointer_sized_uint) host;
}

#elif JUCE_WINDOWS

void* HostWindowTie::findHostWindow (void* editorWindow)
{
    if (editorWindow == nullptr)
        return nullptr;

    const auto root = GetAncestor ((HWND) editorWindow, GA_ROOT);

    // A host that shows plug-ins inside a window of another process: owning a window of that
    // process would join the input of the two processes, so the window stays untied there.
    DWORD process = 0;

    if (root == nullptr || GetWindowThreadProcessId (root, &process) == 0 || process != GetCurrentProcessId())
        return nullptr;

    return (void*) root;
}

bool HostWindowTie::tie (void* window, void* hostWindow)
{
    if (window == nullptr)
        return false;

    // For a top-level window this sets its owner, which Windows keeps it in front of.
    SetLastError (0);
    return SetWindowLongPtr ((HWND) window, GWLP_HWNDPARENT, (LONG_PTR) hostWindow) != 0 || GetLastError() == 0;
}

void* HostWindowTie::getTiedWindow (void* window)
{
    return window != nullptr ? (void*) GetWindow ((HWND) window, GW_OWNER) : nullptr;
}

#else

void* HostWindowTie::findHostWindow (void*) { return nullptr; }
bool HostWindowTie::tie (void*, void*) { return false; }
void* HostWindowTie::getTiedWindow (void*) { return nullptr; }

#endif
