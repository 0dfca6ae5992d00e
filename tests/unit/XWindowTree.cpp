/*
 * Answers questions about the X window tree and makes a host-side window with bare Xlib. Each free
 * function opens its own display connection, asks once and closes it, so none touches JUCE's
 * connection. HostWindow keeps one connection for its lifetime and syncs after each request.
 * ErrorsReachingTheHandler puts a process-wide handler in place that tallies errors into a
 * file-level list, and it puts the earlier handler back when it goes.
 */
#include "XWindowTree.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

unsigned long XWindowTree::parentOf (unsigned long window)
{
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return 0;

    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;

    // A failed query, as for a vanished window, leaves parent at 0 instead of whatever Xlib wrote.
    if (XQueryTree (display, (::Window) window, &root, &parent, &children, &count) == 0)
        parent = 0;

    // Xlib allocates the child list even though it goes unused, so it must be freed here.
    if (children != nullptr)
        XFree (children);

    XCloseDisplay (display);
    return (unsigned long) parent;
}

unsigned long XWindowTree::transientFor (unsigned long window)
{
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return 0;

    ::Window owner = 0;

    // Without a WM_TRANSIENT_FOR hint the call returns 0, and owner is forced to 0.
    if (XGetTransientForHint (display, (::Window) window, &owner) == 0)
        owner = 0;

    XCloseDisplay (display);
    return (unsigned long) owner;
}

bool XWindowTree::isViewable (unsigned long window)
{
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    XWindowAttributes attributes {};
    // IsViewable requires the window and all its ancestors to be mapped; a failed attribute query
    // counts as not viewable.
    const bool viewable = XGetWindowAttributes (display, (::Window) window, &attributes) != 0 && attributes.map_state == IsViewable;
    XCloseDisplay (display);
    return viewable;
}

unsigned long XWindowTree::topLevelAt (int x, int y)
{
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return 0;

    const ::Window root = DefaultRootWindow (display);
    ::Window child = 0;
    int childX = 0, childY = 0;

    // Translating from root to root leaves in child the topmost mapped child of root that contains
    // the point, or 0 (None) when there is none.
    if (XTranslateCoordinates (display, root, root, x, y, &childX, &childY, &child) == 0)
        child = 0;

    XCloseDisplay (display);
    return (unsigned long) child;
}

XWindowTree::HostWindow::HostWindow (int width, int height)
{
    auto* d = XOpenDisplay (nullptr);

    if (d == nullptr)
        return;

    display = d;
    window = (unsigned long) XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, (unsigned int) width, (unsigned int) height,
                                                  0, 0, 0);
    // Syncing ensures the server has created the window before id() is handed out.
    XSync (d, False);
}

XWindowTree::HostWindow::~HostWindow()
{
    if (display == nullptr)
        return;

    // destroy() needs the connection still open, and it does nothing if the window is already
    // gone.
    destroy();
    XCloseDisplay (static_cast<Display*> (display));
}

void XWindowTree::HostWindow::destroy()
{
    if (display == nullptr || window == 0)
        return;

    XDestroyWindow (static_cast<Display*> (display), (::Window) window);
    XSync (static_cast<Display*> (display), False);
    // Zeroing makes a second destroy() or the destructor a no-op.
    window = 0;
}

void XWindowTree::HostWindow::map()
{
    if (display == nullptr)
        return;

    XMapWindow (static_cast<Display*> (display), (::Window) window);
    XSync (static_cast<Display*> (display), False);
}

void XWindowTree::HostWindow::unmap()
{
    if (display == nullptr)
        return;

    XUnmapWindow (static_cast<Display*> (display), (::Window) window);
    XSync (static_cast<Display*> (display), False);
}

namespace
{
XErrorHandler handlerBefore = nullptr;

// Each kind of error once, in the order first seen, with how many came.
std::vector<std::pair<std::string, int>> errorsSeen;

int noteError (Display* display, XErrorEvent* error)
{
    char text[80] = {};
    XGetErrorText (display, error->error_code, text, sizeof (text));
    // Keeps the error name up to the first space, e.g. "BadWindow" out of "BadWindow (invalid
    // Window parameter)".
    const std::string name (text, std::strcspn (text, " "));

    char line[160] = {};
    std::snprintf (line, sizeof (line), "%s in request %d on 0x%lx", name.c_str(), (int) error->request_code,
                   (unsigned long) error->resourceid);

    for (auto& seen : errorsSeen)
        if (seen.first == line)
            return ++seen.second, 0;

    errorsSeen.emplace_back (line, 1);
    return 0;
}
} // namespace

XWindowTree::ErrorsReachingTheHandler::ErrorsReachingTheHandler()
{
    errorsSeen.clear();
    // errorsSeen is shared, so each new object starts its count afresh.
    handlerBefore = XSetErrorHandler (noteError);
}

XWindowTree::ErrorsReachingTheHandler::~ErrorsReachingTheHandler()
{
    XSetErrorHandler (handlerBefore);
}

std::string XWindowTree::ErrorsReachingTheHandler::seen() const
{
    std::string all;

    for (const auto& [line, count] : errorsSeen)
        all += (all.empty() ? "" : "; ") + line + (count > 1 ? " (" + std::to_string (count) + " times)" : "");

    return all;
}
