#pragma once

// Receives the mouse presses, drags and releases of a note-player strip, so that the strip can
// serve as the drag handle of the panel or window that holds it. Each callback gets the point in
// the coordinates of the strip's parent: the strip's position plus the mouse position in it.
class KeyPlayListener
{
public:
    virtual ~KeyPlayListener() = default;

    virtual void keyPlayMouseDown (int x, int y) = 0;
    virtual void keyPlayMouseUp (int x, int y) = 0;
    virtual void keyPlayMouseDrag (int x, int y) = 0;
};
