// Native code: compiled on its own (not in a batch of the unity build), since the platform's
// headers define names that clash with the rest of the code.
#if defined(__linux__) || defined(__FreeBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/XWindowQueries.h"

#if JUCE_LINUX || JUCE_BSD

 #include <X11/Xlib-xcb.h>

 #include <cstdlib>
 #include <memory>

namespace
{
xcb_connection_t* connection()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    return display != nullptr ? XGetXCBConnection (display) : nullptr;
}

struct FreeWithFree
{
    void operator() (void* p) const noexcept { std::free (p); }
};

// The answer to a request sent with its reply checked: null when the request failed, and the
// error that came in its place is dropped.
template <typename Reply, typename Cookie>
std::unique_ptr<Reply, FreeWithFree> answer (xcb_connection_t* c, Cookie cookie,
                                             Reply* (*reply) (xcb_connection_t*, Cookie, xcb_generic_error_t**))
{
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<Reply, FreeWithFree> result (reply (c, cookie, &error));
    std::free (error);
    return result;
}
} // namespace

XWindowQueries::MapState XWindowQueries::mapState (unsigned long window)
{
    auto* c = connection();

    if (c == nullptr || window == 0)
        return MapState::gone;

    const auto attributes = answer (c, xcb_get_window_attributes (c, (xcb_window_t) window), xcb_get_window_attributes_reply);

    if (attributes == nullptr)
        return MapState::gone;

    switch (attributes->map_state)
    {
        case XCB_MAP_STATE_VIEWABLE:   return MapState::viewable;
        case XCB_MAP_STATE_UNVIEWABLE: return MapState::unviewable;
        default:                       return MapState::unmapped;
    }
}

XWindowQueries::Parent XWindowQueries::parentOf (unsigned long window)
{
    auto* c = connection();

    if (c == nullptr || window == 0)
        return {};

    const auto tree = answer (c, xcb_query_tree (c, (xcb_window_t) window), xcb_query_tree_reply);

    if (tree == nullptr)
        return {};

    return { tree->parent, tree->root };
}

bool XWindowQueries::hasProperty (unsigned long window, unsigned long property)
{
    auto* c = connection();

    if (c == nullptr || window == 0)
        return false;

    // Nothing of the value is read: its type tells whether the window carries it.
    const auto value = answer (c, xcb_get_property (c, 0, (xcb_window_t) window, (xcb_atom_t) property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
                               xcb_get_property_reply);

    return value != nullptr && value->type != XCB_ATOM_NONE;
}

#endif
