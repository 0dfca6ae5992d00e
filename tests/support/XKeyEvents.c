/*
 * Sends synthetic keyboard and client-message events to X windows through one display connection,
 * opened on first use and kept for the process. sendXKeyEvent and sendXWakeEvent post events
 * straight to a window with XSendEvent, while holdXModifier goes through XTEST so the server
 * itself treats the key as held. Each call flushes, so the event leaves at once.
 */
#include "XKeyEvents.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

static Display* openDisplay (void)
{
    /* Never closed; a failed open leaves it NULL, so the next call tries again. */
    static Display* display = NULL;

    if (display == NULL)
        display = XOpenDisplay (NULL);

    return display;
}

int sendXKeyEvent (unsigned long window, unsigned long keysym, int press, unsigned long time, int shifted)
{
    Display* display = openDisplay();

    if (display == NULL)
        return 0;

    XKeyEvent e;
    e.type = press ? KeyPress : KeyRelease;
    e.serial = 0;
    e.send_event = True;
    e.display = display;
    e.window = (Window) window;
    e.root = DefaultRootWindow (display);
    e.subwindow = None;
    e.time = (Time) time;
    e.x = e.y = e.x_root = e.y_root = 1;
    e.state = shifted ? ShiftMask : 0;
    /* A keysym with no key on this keyboard maps to keycode 0. */
    e.keycode = XKeysymToKeycode (display, (KeySym) keysym);
    e.same_screen = True;

    /* With propagate True, an event the window does not select travels up to an ancestor that
       does. */
    XSendEvent (display, (Window) window, True, press ? KeyPressMask : KeyReleaseMask, (XEvent*) &e);
    XFlush (display);
    return 1;
}

void sendXWakeEvent (unsigned long window)
{
    Display* display = openDisplay();

    if (display == NULL)
        return;

    XClientMessageEvent e;
    e.type = ClientMessage;
    e.serial = 0;
    e.send_event = True;
    e.display = display;
    e.window = (Window) window;
    e.message_type = None;
    e.format = 32;
    e.data.l[0] = e.data.l[1] = e.data.l[2] = e.data.l[3] = e.data.l[4] = 0;

    /* An empty mask delivers the event to the client that created the window, JUCE's own
       connection. */
    XSendEvent (display, (Window) window, False, NoEventMask, (XEvent*) &e);
    XFlush (display);
}

int holdXModifier (unsigned long keysym, int press)
{
    Display* display = openDisplay();
    int eventBase, errorBase, major, minor;

    if (display == NULL || ! XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
        return 0;

    /* CurrentTime lets the server stamp the fake event itself. */
    XTestFakeKeyEvent (display, XKeysymToKeycode (display, (KeySym) keysym), press ? True : False, CurrentTime);
    XFlush (display);
    return 1;
}
