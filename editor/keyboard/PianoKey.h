#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// One key of the on-screen keyboard. It plays key index + 12 x the device state's keyboard octave
// at the device state's keyboard velocity, or, when that velocity is 5 or less, at a velocity
// from where the key was struck (deeper is louder). A pressed key remembers the note it started
// and ends that note, even if the octave changed meanwhile; a key destroyed while pressed ends it
// too. The key does not take the mouse itself: the pad's overlay plays it.
class PianoKey : public juce::Component,
                 private juce::Timer
{
public:
    PianoKey (MidiCntrState& state, int keyIndex, int keyType);
    ~PianoKey() override;

    static constexpr int white = 0, black = 1;

    // y: pixels from the key's top, where it was struck.
    void noteOn (int y);
    void noteOff();

    bool isPressed() const noexcept { return pressed; }

    void setScale (float s) { scale = s; }

    const int keyType;
    const int keyIndex;

    // The x from which the overlay's hit test gives this key, in the upper part of the keyboard.
    float hitStart = 0.0f;

    // The velocity of the sounding note, 0 while the key is up.
    int velocity = 0;

    void paint (juce::Graphics&) override;

private:
    MidiCntrState& state;
    bool pressed = false, drawnPressed = false;
    int soundingNote = -1;
    float scale = 1.0f;

    int velocityAt (int y) const;
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKey)
};
