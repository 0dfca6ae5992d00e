#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The keyboard of a box that covers an area and stops what lies under it while it is open (the
// editor's message, about and progress boxes, the librarian's prompts). The box has the keyboard
// focus from the moment it opens; Return gives its default answer, Escape its way out, and no key
// reaches a control under it.
namespace BoxKeys
{
// For the box's keyPressed: Return runs onReturn, Escape onEscape (either may be empty: the key
// then does nothing), and Tab and Shift-Tab do nothing, so that the focus does not move on to a
// control under the box. Returns whether the key was one of these; any other key goes on to the
// components around the box, as the host's keys do. An answer may delete the box.
bool keyPressed (const juce::KeyPress& key, const std::function<void()>& onReturn, const std::function<void()>& onEscape);

// The box takes the keyboard focus, once it is showing: itself when it wants it, else its first
// control that does (an entry line). Its window gives it back to the box when it gets the focus
// again from another window.
void takeFocus (juce::Component& box);

// For the component that holds `box`, whenever the focus came into it or left it
// (focusOfChildComponentChanged): the focus that went to `covered` or a component in it, other
// than the box, goes back to the box. A box that is not showing is left alone, and so is focus
// outside `covered`.
void keepFocusIn (juce::Component& box, juce::Component& covered);
} // namespace BoxKeys
