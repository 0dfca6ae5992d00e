#pragma once

#include <juce_graphics/juce_graphics.h>

// One picture of the compiled-in artwork. Filmstrips hold frameCount frames of frameWidth x
// frameHeight side by side, frame n starting at x = n * framePitch; single pictures have one frame
// that covers the whole image.
struct ArtworkEntry
{
    const char* file;
    int width, height;
    int frameWidth, frameHeight, framePitch, frameCount;

    // Draws frame `frame` with its top-left corner at (0, 0), clipped to the frame.
    void (*paintFrame) (juce::Graphics& g, const ArtworkEntry& entry, int frame);
};

extern const ArtworkEntry artworkTable[];
extern const int artworkTableSize;
