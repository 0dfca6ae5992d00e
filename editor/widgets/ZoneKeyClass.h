#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A strip of keys that shades the part of the keyboard outside the selected layer's zone: zone 0
// (layer A) shades the keys above the split note, zone 1 (layer B) those below it. A release of
// any mouse button over the strip reports actionCode 0 with a change message.
class ZoneKeyClass : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    ZoneKeyClass();

    // The split position of a note in design units: 25 per octave, by semitone from C
    // 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26.
    static int splitOffset (int note);

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

    int splitNote = 0;
    int zone = 0;
    float scale = 1.0f;
    int actionCode = 0;

private:
    juce::Image keyStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneKeyClass)
};
