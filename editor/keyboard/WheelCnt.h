#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// A performance wheel of the keyboard panel, 0..127, drawn from a filmstrip of 35 frames. The
// pitch wheel rests at 64, sends the pitch bend value times 128 and springs back when the mouse
// lets go; the modulation wheel sends controller 1 and stays where it is left. Dragging moves the
// value one step per pixel, upwards increasing; the mouse wheel steps by one.
//
// Wheel moves go to the synthesizer's port and to the host: in the VST 2 plug-in as MIDI, in the
// VST3 plug-in as its pitch-bend and modulation-wheel parameters. Message thread only.
class WheelCnt : public juce::Component
{
public:
    // designBounds: position and size in design units, multiplied by the scale.
    WheelCnt (MidiCntrState& state, bool isPitchWheel, juce::Rectangle<float> designBounds);

    // Limits v to 0..127; nothing happens when it equals the value. With send the new position
    // goes to the synthesizer (and the host queue, see above).
    void setValue (int v, bool send);
    int getValue() const noexcept { return (int) value; }

    void setScale (float s);

    const bool isPitchWheel;

    static constexpr int numFrames = 35, framePitch = 54, frameWidth = 55, frameHeight = 200;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    MidiCntrState& state;
    const juce::Rectangle<float> design;
    const bool toHostParameters;
    float scale = 1.0f;
    float value = 0.0f;
    int frame = 0;
    int dragStartY = 0, dragStartValue = 0;
    juce::Image filmstrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelCnt)
};
