#pragma once

#include <juce_graphics/juce_graphics.h>

// The look that the bank panel and the write dialog share: the area they cover darkened by a
// translucent veil, and their rounded panel (corner 10), dark with a light 2-pixel outline.
inline void paintDialogFrame (juce::Graphics& g, juce::Colour veil, juce::Rectangle<float> panel)
{
    g.fillAll (veil);
    g.setColour (juce::Colour (0xff141414));
    g.fillRoundedRectangle (panel, 10.0f);
    g.setColour (juce::Colour (0xffe4e4e4));
    g.drawRoundedRectangle (panel, 10.0f, 2.0f);
}
