#pragma once

// Questions to the X server about windows that may be gone by the time they are asked: a host's
// windows around the editor's, and the editor's own, which the X server destroys together with
// the host's window that holds it. Asked through Xlib, a question about a window that is gone
// fails with an X error, which Xlib hands to the process's error handler: the host's, and Xlib's
// default one ends the process. These are asked on JUCE's connection to the X server (so after
// whatever JUCE sent before them) as XCB requests whose errors come back as their answers: a
// window that is gone is an answer like any other, and no error reaches a handler.
//
// X11 only; message thread only. Windows are X window ids.
namespace XWindowQueries
{
enum class MapState
{
    gone,         // the window does not exist (or there is no display)
    unmapped,
    unviewable,   // mapped, but a window around it is not
    viewable
};

MapState mapState (unsigned long window);

// The parent of a window (the root window for a top-level one) and the root window of its
// screen; both 0 when the window is gone.
struct Parent
{
    unsigned long parent = 0, root = 0;
};

Parent parentOf (unsigned long window);

// Whether the window carries the property (an atom); false when the window is gone.
bool hasProperty (unsigned long window, unsigned long property);
} // namespace XWindowQueries
