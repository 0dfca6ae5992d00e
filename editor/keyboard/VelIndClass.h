#pragma once

#include "editor/widgets/KivLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The velocity of the on-screen keyboard: a bar, the number on a plate and the caption "Note
// Velocity". Dragging on the bar sets the velocity (higher up, louder); it is kept in the device
// state, where the keys read it. From 5 downwards the keys take their velocity from where they
// are struck instead.
class VelIndClass : public juce::Component
{
public:
    explicit VelIndClass (MidiCntrState& state);

    // Limits v to 0..127; a new value goes to the device state and is shown.
    void setVelocity (int v);
    int getValue() const noexcept { return value; }

    void setScale (float s);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    MidiCntrState& state;
    bool dragging = false;
    float scale = 1.0f;
    int value = -1;
    juce::Image valuePlate;
    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelIndClass)
};
