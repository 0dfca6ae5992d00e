#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/KivLookAndFeel.h"

// A text label with an optional frame (0 none, 1 filled, 2 filled and outlined) that sends a
// change message when clicked inside.
class KivLabel : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    KivLabel();

    // Stores the text and its look; does not repaint.
    void setLabel (const juce::String& text, const juce::String& fontName, float fontHeight,
                   int textColour, int fontStyle, int justification);

    // Replaces the text and repaints.
    void setText (const juce::String& text);
    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    int frameStyle = 0;

private:
    float fontHeight = 12.0f;
    juce::uint32 textColour = 0xffffffff;
    juce::String fontName { "Arial" };
    juce::String text;
    int justification = juce::Justification::centred;
    int fontStyle = juce::Font::plain;

public:
    juce::uint32 fillColour = 0xff000000;
    juce::uint32 outlineColour = 0xffffffff;

private:
    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KivLabel)
};
