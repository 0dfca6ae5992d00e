#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A strip of keys that shades the keys outside the selected layer's zone: zone 0 (layer A) shades
// the split note and every key above it, zone 1 (layer B) every key below the split note. The shade
// follows the outline of the drawn keys (MiniKeyboard.h). A release of any mouse button over the
// strip reports actionCode 0 with a change message.
class ZoneKeyClass : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    ZoneKeyClass();

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

    int splitNote = 0;
    int zone = 0;
    float scale = 1.0f;
    int actionCode = 0;

private:
    juce::Image keyStrip;

    // The area the strip darkens, in the picture's own pixels (269 x 18).
    static juce::Path shadedKeys (int splitNote, int zone);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneKeyClass)
};
