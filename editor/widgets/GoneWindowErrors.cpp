// Native code: compiled on its own (not in a batch of the unity build), since the platform's
// headers define names that clash with the rest of the code.
#if defined(__linux__) || defined(__FreeBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/GoneWindowErrors.h"

#if JUCE_LINUX || JUCE_BSD

 #include <X11/Xlib-xcb.h>
 // Xlib's interface for the errors of one connection (XESetWireToError), which extensions use.
 #include <X11/Xlibint.h>
 #undef min
 #undef max

namespace
{
using WireToError = Bool (*) (Display*, XErrorEvent*, xError*);

// The connection the errors are kept on: the ids it makes its windows with (every id it makes
// lies in one range, which the X server gave it), and what Xlib did with these errors before.
struct OwnConnection
{
    Display* display = nullptr;
    XID base = 0, mask = 0;
    WireToError before[2] = {};
};

OwnConnection own;
constexpr int codes[2] = { BadWindow, BadDrawable };

Bool passOnUnlessOwnWindowIsGone (Display* display, XErrorEvent* error, xError* wire)
{
    if (display == own.display && (wire->resourceID & ~own.mask) == own.base)
        return False;

    const auto before = own.before[wire->errorCode == BadWindow ? 0 : 1];
    return before != nullptr ? before (display, error, wire) : True;
}
} // namespace

void GoneWindowErrors::keepOnOwnConnection()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return;

    const auto* setup = xcb_get_setup (XGetXCBConnection (display));

    if (setup == nullptr)
        return;

    own.display = display;
    own.base = setup->resource_id_base;
    own.mask = setup->resource_id_mask;

    for (int i = 0; i < 2; ++i)
        if (const auto before = XESetWireToError (display, codes[i], passOnUnlessOwnWindowIsGone); before != passOnUnlessOwnWindowIsGone)
            own.before[i] = before;
}

#else

void GoneWindowErrors::keepOnOwnConnection() {}

#endif
