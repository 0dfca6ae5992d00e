#pragma once

#include <juce_graphics/juce_graphics.h>

// What every painted part of the editor takes its pictures and texts from: the compiled-in
// artwork (decoded once, then kept by JUCE's image cache) and the one typeface, Arial.
namespace Drawing
{
inline juce::Image artwork (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

inline juce::Font arial (float height, int style = juce::Font::plain)
{
    return juce::Font ("Arial", height, style);
}
} // namespace Drawing
