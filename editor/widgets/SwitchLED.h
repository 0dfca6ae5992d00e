#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/KivLookAndFeel.h"

// A small LED switch with a caption: a click on the LED toggles it and sends a change message;
// the owner reads isOn.
class SwitchLED : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    SwitchLED (const juce::String& caption, float fontHeight);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    const juce::String& getCaption() const noexcept { return caption; }

private:
    juce::String caption;
    juce::uint32 textColour = 0xfffefefe;
    float fontHeight;
    juce::Image ledImage;

public:
    bool isOn = false;

private:
    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchLED)
};
