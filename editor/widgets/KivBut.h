#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/KivLookAndFeel.h"

class KivBut;

// Told when a KivBut is pressed; tells the buttons apart by KivBut::buttonId.
class kivbutChangeListener
{
public:
    virtual ~kivbutChangeListener() = default;
    virtual void kivbutClicked (KivBut* source) = 0;
};

// The editor's button: a caption, a numeric id and a style.
//   5    drawn by the button itself; reports on the press (any mouse button)
//   130  an inner JUCE TextButton (light) with the caption drawn over it; reports on its click
//   135  as 130
//   140  an inner JUCE TextButton (dark); reports on its click, and on a press of the strip of
//        the button that the inner button leaves uncovered
class KivBut : public juce::Component,
               public juce::Button::Listener
{
public:
    KivBut (const juce::String& text, int buttonId, int style);
    ~KivBut() override;

    // Applies the style (colours, font, inner button) and, when applyBounds is set, the bounds.
    // A button that already has its inner button only moves and resizes it.
    void setBoundsAndStyle (int x, int y, int w, int h, bool applyBounds);

    // Appends the listener unless it is already there. Listeners outlive their buttons.
    void addListener (kivbutChangeListener* listener);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void buttonClicked (juce::Button*) override;

    // Tells the listeners as a click does, for a key that answers with this button. A listener
    // may delete the button.
    void press() { notifyListeners(); }

private:
    juce::Array<kivbutChangeListener*> listeners;
    juce::CriticalSection listenerLock;

public:
    juce::String text;
    int buttonId;
    juce::uint32 topLeftEdgeColour = 0xff000000, bottomRightEdgeColour = 0xff000000;
    juce::uint32 faceColour = 0xff202d31, pressedFaceColour = 0xff040405;
    juce::uint32 textColour = 0xffffffff, pressedTextColour = 0xffffffff;
    int style;
    float fontHeight = 13.0f;
    std::unique_ptr<juce::TextButton> innerButton;
    bool isPressed = false;

private:
    // Calls every listener, the last added first. The button may be deleted by a listener; the
    // loop then stops touching it.
    void notifyListeners();

    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KivBut)
};
