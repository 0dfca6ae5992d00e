#include "DesktopInput.h"

#if defined(_WIN32)

#include <windows.h>

namespace
{
BOOL CALLBACK addWindow (HWND window, LPARAM list)
{
    if (! IsWindowVisible (window))
        return TRUE;

    wchar_t title[256] = {};
    GetWindowTextW (window, title, 255);
    char utf8[1024] = {};
    WideCharToMultiByte (CP_UTF8, 0, title, -1, utf8, (int) sizeof (utf8) - 1, nullptr, nullptr);

    RECT r {};
    GetWindowRect (window, &r);
    reinterpret_cast<std::vector<DesktopInput::TopWindow>*> (list)->push_back ({ utf8, (int) r.left, (int) r.top,
                                                                                (int) (r.right - r.left), (int) (r.bottom - r.top) });
    return TRUE;
}

void send (DWORD flags, int x, int y)
{
    // Absolute positions run from 0 to 65535 across the primary screen.
    const int w = GetSystemMetrics (SM_CXSCREEN), h = GetSystemMetrics (SM_CYSCREEN);
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dx = (LONG) ((x * 65535 + w / 2) / (w - 1));
    input.mi.dy = (LONG) ((y * 65535 + h / 2) / (h - 1));
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    SendInput (1, &input, sizeof (INPUT));
}
} // namespace

std::vector<DesktopInput::TopWindow> DesktopInput::shownWindows()
{
    std::vector<TopWindow> windows;
    EnumWindows (addWindow, reinterpret_cast<LPARAM> (&windows));

    // EnumWindows goes from the top of the stacking order down.
    return { windows.rbegin(), windows.rend() };
}

unsigned int DesktopInput::pixelAt (int x, int y)
{
    auto* screen = GetDC (nullptr);
    const auto c = GetPixel (screen, x, y);
    ReleaseDC (nullptr, screen);
    return ((unsigned int) GetRValue (c) << 16) | ((unsigned int) GetGValue (c) << 8) | GetBValue (c);
}

void DesktopInput::click (int x, int y, bool right)
{
    send (MOUSEEVENTF_MOVE, x, y);
    send (right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, x, y);
    send (right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, x, y);
}

#else

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace
{
// A connection of its own: the host's and the plug-in's JUCE each have theirs.
Display* display()
{
    static Display* d = XOpenDisplay (nullptr);
    return d;
}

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

    if (XQueryTree (d, root, &rootReturn, &parent, &children, &count) == 0)
        return windows;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes a {};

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

    if (auto* image = XGetImage (d, DefaultRootWindow (d), x, y, 1, 1, AllPlanes, ZPixmap))
    {
        colour = (unsigned int) XGetPixel (image, 0, 0) & 0xffffffu;
        XDestroyImage (image);
    }

    return colour;
}

void DesktopInput::click (int x, int y, bool right)
{
    auto* d = display();

    if (d == nullptr)
        return;

    const unsigned int button = right ? 3 : 1;
    XTestFakeMotionEvent (d, -1, x, y, CurrentTime);

    // A press gives the top-level window under the pointer the input focus, as a window manager
    // does (a bare Xvfb has none).
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;

    if (XQueryPointer (d, DefaultRootWindow (d), &root, &child, &rootX, &rootY, &winX, &winY, &mask) != 0 && child != 0)
        XSetInputFocus (d, child, RevertToParent, CurrentTime);

    XTestFakeButtonEvent (d, button, True, CurrentTime);
    XTestFakeButtonEvent (d, button, False, CurrentTime);
    XFlush (d);
}

#endif
