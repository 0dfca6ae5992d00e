/*
 * Reaches the X11 screen through one shared Xlib connection that each function opens lazily
 * through display(). It lists the root's viewable children as windows, reads pixels from the root
 * window, and fakes pointer and key events with XTest. When there is no display, each function
 * returns an empty result or 0, or does nothing.
 */
#include "DesktopInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace
{
// A connection of its own: the host's and the plug-in's JUCE each have theirs.
Display* display()
{
    // Opened on first use and never closed. It stays null when no display can be opened.
    static Display* d = XOpenDisplay (nullptr);
    return d;
}

// Copies nitems raw bytes with no encoding conversion. A window with no name, or a failed query,
// gives an empty string.
std::string titleOf (Display* d, Window w)
{
    XTextProperty property {};
    std::string title;

    if (XGetWMName (d, w, &property) != 0 && property.value != nullptr)
        title.assign (reinterpret_cast<const char*> (property.value), property.nitems);

    if (property.value != nullptr)
        XFree (property.value);

    return title;
}
} // namespace

std::vector<DesktopInput::TopWindow> DesktopInput::shownWindows()
{
    std::vector<TopWindow> windows;
    auto* d = display();

    if (d == nullptr)
        return windows;

    // Without a window manager (a bare Xvfb) every top-level window is a child of the root.
    Window root = DefaultRootWindow (d), rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    // XQueryTree lists the children bottom to top, which gives shownWindows its order.
    if (XQueryTree (d, root, &rootReturn, &parent, &children, &count) == 0)
        return windows;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes a {};

        // x and y are relative to the parent, which is the root here, so they are screen
        // positions. Unmapped and unviewable windows are skipped.
        if (XGetWindowAttributes (d, children[i], &a) != 0 && a.map_state == IsViewable)
            windows.push_back ({ titleOf (d, children[i]), a.x, a.y, a.width, a.height });
    }

    if (children != nullptr)
        XFree (children);

    return windows;
}

unsigned int DesktopInput::pixelAt (int x, int y)
{
    auto* d = display();

    if (d == nullptr)
        return 0;

    unsigned int colour = 0;

    // A failed read, like a missing display, gives 0, the same value as black.
    if (auto* image = XGetImage (d, DefaultRootWindow (d), x, y, 1, 1, AllPlanes, ZPixmap))
    {
        // Only the low 24 bits are kept, so any bits above the colour are dropped.
        colour = (unsigned int) XGetPixel (image, 0, 0) & 0xffffffu;
        XDestroyImage (image);
    }

    return colour;
}

std::vector<unsigned int> DesktopInput::pixelsIn (int x, int y, int width, int height)
{
    std::vector<unsigned int> colours;
    auto* d = display();

    if (d == nullptr || width <= 0 || height <= 0)
        return colours;

    // XGetImage fails for a rectangle outside the screen, and that leaves the result empty.
    if (auto* image = XGetImage (d, DefaultRootWindow (d), x, y, (unsigned int) width, (unsigned int) height, AllPlanes, ZPixmap))
    {
        colours.reserve ((size_t) (width * height));

        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                colours.push_back ((unsigned int) XGetPixel (image, column, row) & 0xffffffu);

        XDestroyImage (image);
    }

    return colours;
}

void DesktopInput::click (int x, int y)
{
    auto* d = display();

    if (d == nullptr)
        return;

    // The pointer is moved first so that the press lands at x, y. A screen of -1 means the current
    // screen.
    XTestFakeMotionEvent (d, -1, x, y, CurrentTime);

    // A press gives the top-level window under the pointer the input focus, as a window manager
    // does (a bare Xvfb has none).
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;

    // child is the root's child under the pointer, so a top-level window. It is 0 when only the
    // root is there, and focus is then left alone.
    if (XQueryPointer (d, DefaultRootWindow (d), &root, &child, &rootX, &rootY, &winX, &winY, &mask) != 0 && child != 0)
        XSetInputFocus (d, child, RevertToParent, CurrentTime);

    // Button 1 is pressed and released with no delay between them.
    XTestFakeButtonEvent (d, 1, True, CurrentTime);
    XTestFakeButtonEvent (d, 1, False, CurrentTime);
    // Sends the queued requests without waiting for the server to handle them.
    XFlush (d);
}

void DesktopInput::pressKey (unsigned long keysym)
{
    auto* d = display();

    if (d == nullptr)
        return;

    // A keysym with no key in the current map gives keycode 0.
    const auto code = XKeysymToKeycode (d, (KeySym) keysym);
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, CurrentTime);
    XFlush (d);
}
