#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <tuple>

// Artwork drawn at a size other than its own, resampled once per size and kept. Resampling an
// image on every paint is most of what the editor's pages cost to draw at scales other than 1;
// a kept copy is blended like any unscaled image. One cache is shared by every widget that holds
// a juce::SharedResourcePointer<ScaledImageCache>.
//
// A kept copy is drawn only where the context maps it pixel for pixel (a plain integer offset,
// as the editor window has at a display scale of 1); there it gives exactly the pixels of the
// scaled drawing. Under any other transform the image is drawn scaled, as before.
class ScaledImageCache
{
public:
    ScaledImageCache() = default;

    // Draws the area (sx, sy, sw, sh) of the image into (dx, dy, dw, dh), as Graphics::drawImage
    // with the same arguments does.
    void drawImage (juce::Graphics& g, const juce::Image& image, int dx, int dy, int dw, int dh,
                    int sx, int sy, int sw, int sh);

    // The area of the image resampled to w x h pixels, made on first use.
    juce::Image getScaled (const juce::Image& image, juce::Rectangle<int> area, int w, int h);

    int getNumImagesKept() const;

    // Sizes that are no longer drawn pile up as the scale changes: an image that would take the
    // kept pixels past this many bytes starts the cache afresh. The editor's pages keep a few
    // megabytes at the usual scales.
    static constexpr size_t maxBytesKept = 32u << 20;

private:
    using Key = std::tuple<const void*, int, int, int, int, int, int>;

    struct Entry
    {
        juce::Image source;   // keeps the source's pixels, and so its key, alive
        juce::Image scaled;
    };

    juce::CriticalSection lock;
    std::map<Key, Entry> images;
    size_t bytesKept = 0;

    JUCE_DECLARE_NON_COPYABLE (ScaledImageCache)
};
