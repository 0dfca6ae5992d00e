#pragma once

// Where a native window sits in the X window tree (kept apart from JUCE: Xlib's macros clash with
// its names). Each call asks the X server on a connection of its own.
namespace XWindowTree
{
// The parent of an X window (the root window for a top-level one); 0 when it cannot be asked, as
// for a window that no longer exists.
unsigned long parentOf (unsigned long window);

// The window that an X window is marked transient for (its WM_TRANSIENT_FOR); 0 when none.
unsigned long transientFor (unsigned long window);

// Whether an X window is shown: it and every window around it mapped.
bool isViewable (unsigned long window);

// The top-level window that shows at a point of the screen, as the X server stacks its windows
// (the one found there first from the top); 0 when none.
unsigned long topLevelAt (int x, int y);

// A host's window that JUCE knows nothing of, as a plug-in's editor is placed in: a top-level
// window made unmapped, on a connection of its own that lives as long as the object. Each call
// returns once the X server has done it.
class HostWindow
{
public:
    HostWindow (int width, int height);
    ~HostWindow();

    unsigned long id() const noexcept { return window; }
    void map();
    void unmap();

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

private:
    void* display = nullptr;
    unsigned long window = 0;
};
} // namespace XWindowTree
