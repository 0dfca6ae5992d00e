#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/KivLookAndFeel.h"

// A push button of the category selector. A release inside the button (its edges included)
// sends a change message, delivered asynchronously; a release outside only ends the press.
class KiBut : public juce::Component,
              public juce::ChangeBroadcaster
{
public:
    KiBut (const juce::String& text, int buttonId);

    // Bounds (x, y, buttonWidth, buttonHeight).
    void placeAt (int x, int y);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    juce::String text;
    int buttonId;
    int buttonWidth = 100, buttonHeight = 18;
    juce::uint32 textColour = 0xff000000;
    juce::uint32 pressedTextColour = 0xffffffff;
    int skinHeight = 18;
    float fontHeight = 12.0f;
    bool pressed = false, hover = false;
    juce::Image skin;

    // The face: a 100 x 18 picture of which the upper 9 rows are drawn.
    static juce::Image loadSkin();

private:
    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KiBut)
};
