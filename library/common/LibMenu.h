#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Shows a pop-up menu of the librarian with the look of the parameter pop-ups, attached to
// `anchor`, and calls onChosen with the chosen item id, or 0 when the menu was dismissed. The
// menu is asynchronous (a nested message loop is fragile inside a host); when the anchor is
// deleted before the answer, onChosen is not called.
void showLibMenu (const juce::PopupMenu& menu, juce::Component& anchor, std::function<void (int)> onChosen);
