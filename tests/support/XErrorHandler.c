/* Xlib's default error handler exits the process on the first X error; JUCE 7 triggers harmless
   BadAtom errors on a bare Xvfb. Installed by the test programs before JUCE opens the display. */
#include <X11/Xlib.h>

static int ignoreXError (Display* display, XErrorEvent* event)
{
    (void) display;
    (void) event;
    return 0;
}

void installNonFatalXErrorHandler (void)
{
    XSetErrorHandler (ignoreXError);
}
