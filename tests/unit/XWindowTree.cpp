#include "XWindowTree.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

unsigned long XWindowTree::parentOf (unsigned long window)
{
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return 0;

    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, (::Window) window, &root, &parent, &children, &count) == 0)
        parent = 0;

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
    XSync (d, False);
}

XWindowTree::HostWindow::~HostWindow()
{
    if (display == nullptr)
        return;

    XDestroyWindow (static_cast<Display*> (display), (::Window) window);
    XCloseDisplay (static_cast<Display*> (display));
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
