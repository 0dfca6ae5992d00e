#pragma once

#include <juce_graphics/juce_graphics.h>

// The artwork images that the device state shares with the editor for as long as it exists: a
// 1440 x 78 strip and the four piano-key images (white key and white key pressed 25 x 152, black
// key and black key pressed 16 x 100). A plain class: it is made and destroyed with the device
// state, on whatever thread the host uses for that.
class KivResor
{
public:
    KivResor();

    static constexpr int stripWidth = 1440, stripHeight = 78;
    static constexpr int whiteKeyWidth = 25, whiteKeyHeight = 152;
    static constexpr int blackKeyWidth = 16, blackKeyHeight = 100;

    juce::Image strip;
    juce::Image whiteKey, whiteKeyPressed;
    juce::Image blackKey, blackKeyPressed;
};
