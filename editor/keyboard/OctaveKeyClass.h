#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The octave selector above the on-screen keyboard: a miniature keyboard on which the 65 keys
// that the on-screen keyboard plays are lit and the rest darkened. Clicking or dragging on it
// moves that window by whole octaves; the octave goes to the device state, where the keys read it.
class OctaveKeyClass : public juce::Component
{
public:
    explicit OctaveKeyClass (MidiCntrState& state);

    // The note that a position on the miniature (design units) falls on.
    static int pixelToNote (float position);

    // Rounds n down to a whole octave within 0..72.
    void setOctaveStart (int n);
    int getOctaveStart() const noexcept { return octaveStart; }

    // t: the selector's own scale; width: its design width.
    void setScale (float t, int width);

    static constexpr int windowSpan = 65;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    MidiCntrState& state;
    float scale = 1.0f;
    int octaveStart = 24;
    juce::Image miniature;

    void selectAt (int x);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctaveKeyClass)
};
