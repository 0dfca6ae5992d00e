#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/KivLookAndFeel.h"

// A plain line of text on a filled background. The owner sets `text` and repaints.
class SimpleLabel : public juce::Component
{
public:
    // fontStyle: juce::Font style flags (0 plain, 1 bold); justification: juce::Justification
    // flags (1 left, 36 centred).
    SimpleLabel (float fontHeight, juce::uint32 backgroundColour, int fontStyle, int justification);

    void paint (juce::Graphics&) override;

    juce::String text;
    juce::uint32 backgroundColour;
    juce::uint32 textColour = 0xffffffff;
    float fontHeight;
    int fontStyle;
    int justification;

private:
    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleLabel)
};
