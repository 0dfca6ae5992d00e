#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text editor whose right-click menu (cut, copy, paste...) belongs to it the way the editor's
// other menus belong to their components: the window that closes dismisses it
// (ParDes::closeMenusOf).
class TextField : public juce::TextEditor
{
public:
    void mouseDown (const juce::MouseEvent& e) override;
};
