#pragma once

#include <string>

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

    // Destroys the window now, and with it every window inside it (an editor's among them), as
    // a host may do before it closes the editor.
    void destroy();

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

private:
    void* display = nullptr;
    unsigned long window = 0;
};

// The X errors that reach the process's error handler (a host's, in a plug-in) while an object
// lives: it puts a handler of its own in place of the one there, and that one back when it goes.
// Errors of requests that wait for no answer reach it once their connection is read next.
class ErrorsReachingTheHandler
{
public:
    ErrorsReachingTheHandler();
    ~ErrorsReachingTheHandler();

    // The errors so far, each kind once ("BadWindow in request 20 on 0x400019 (3 times)"), joined
    // by "; "; empty when none.
    std::string seen() const;

    ErrorsReachingTheHandler (const ErrorsReachingTheHandler&) = delete;
    ErrorsReachingTheHandler& operator= (const ErrorsReachingTheHandler&) = delete;
};
} // namespace XWindowTree
