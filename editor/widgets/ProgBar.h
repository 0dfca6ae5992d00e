#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/KivBut.h"

// The progress overlay of a bank transfer: a 400 x 40 box with a bar, a text and a CANCEL
// button (id 682) over the darkened area it covers.
class ProgBar : public juce::Component
{
public:
    // width, height: the size of the area that the overlay covers. The box is centred in the
    // overlay's bounds, also after they change.
    ProgBar (int width, int height);
    ~ProgBar() override;

    // value clamped to 0..127; the bar fills 3 pixels per step.
    void setProgress (int value, const juce::String& text);

    int getValue() const noexcept { return value; }
    juce::String getText() const { return label->getText(); }
    juce::Rectangle<int> getFillBounds() const { return fillButton->getBounds(); }
    juce::Rectangle<int> getTrackBounds() const { return trackButton->getBounds(); }

    void paint (juce::Graphics&) override;
    void resized() override;

    // Escape presses CANCEL; Return does nothing (a transfer stops only when asked to).
    bool keyPressed (const juce::KeyPress&) override;

private:
    int value = 0, minimum = 0, maximum = 127;
    juce::String text;

public:
    std::unique_ptr<KivBut> cancelButton;

private:
    std::unique_ptr<juce::Label> label;
    std::unique_ptr<juce::TextButton> trackButton, fillButton;
    int boxX = 0, boxHeight = 40, boxY = 0, boxWidth = 400;

    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgBar)
};
