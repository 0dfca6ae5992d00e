#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/KivLookAndFeel.h"
#include "library/common/LibListenerList.h"
#include "library/common/LibListeners.h"

// The librarian's button: a picture of a button with a caption, a numeric id and a hint text.
// A press (any mouse button) reports libButClicked; the mouse entering and leaving it report
// libButEntered and libButExited, to every listener, the last added first.
class LibBut : public juce::Component
{
public:
    LibBut (const juce::String& text, int id, float fontHeight);

    // Bounds (x, y, 100, 34), the size every owner gives its buttons.
    void placeAt (int x, int y);

    // Appends the listener unless it is already there.
    void addListener (LibButListener* listener);

    // Presses the button on the user's behalf: libButClicked on every listener.
    void clickOnBehalfOfUser();

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }
    int getId() const noexcept { return id; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    static constexpr int width = 100, height = 34;

    juce::String hintText;

private:
    LibListenerList<LibButListener> listeners;
    juce::String text;
    int id;
    float fontHeight;
    juce::Image body, endCap;

    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibBut)
};
