// Kept scaled artwork: one resampling per image area and size, the right size for each request,
// the unscaled and the high-density paths drawn as JUCE draws them, and a bound on what is kept.
#include "editor/widgets/ScaledImageCache.h"

#include <ArtworkData.h>

#include <gtest/gtest.h>

namespace
{
juce::Image knobStrip()
{
    return juce::ImageCache::getFromMemory (ArtworkData::knob_strip_png, ArtworkData::knob_strip_pngSize);
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace

TEST (ScaledImageCache, KeepsOneResamplingPerAreaAndSize)
{
    ScaledImageCache cache;
    const auto strip = knobStrip();

    const auto frame3 = cache.getScaled (strip, { 3 * 58, 0, 56, 56 }, 75, 75);
    EXPECT_EQ (frame3.getBounds(), juce::Rectangle<int> (0, 0, 75, 75));
    EXPECT_EQ (cache.getScaled (strip, { 3 * 58, 0, 56, 56 }, 75, 75).getPixelData(), frame3.getPixelData())
        << "asked again, the kept image is given";

    // Another frame, or the same frame at another size, is an image of its own.
    const auto frame4 = cache.getScaled (strip, { 4 * 58, 0, 56, 56 }, 75, 75);
    const auto frame3Small = cache.getScaled (strip, { 3 * 58, 0, 56, 56 }, 40, 40);
    EXPECT_FALSE (samePixels (frame3, frame4));
    EXPECT_EQ (frame3Small.getBounds(), juce::Rectangle<int> (0, 0, 40, 40));
    EXPECT_EQ (cache.getNumImagesKept(), 3);
}

TEST (ScaledImageCache, DrawsUnscaledAndHighDensityAsJuceDoes)
{
    // Where nothing is resampled, or where the context scales (a high-density display), the
    // image is drawn straight, pixel for pixel as Graphics::drawImage draws it, and nothing is kept.
    ScaledImageCache cache;
    const auto strip = knobStrip();

    struct Case
    {
        const char* name;
        float contextScale;
        int dw, dh;
    };

    const Case cases[] = {
        { "unscaled", 1.0f, 56, 56 },
        { "scaled, on a display of scale 2", 2.0f, 75, 75 },
        { "scaled, on a display of scale 1.25", 1.25f, 40, 40 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Image direct (juce::Image::ARGB, 200, 200, true), cached (juce::Image::ARGB, 200, 200, true);

        {
            juce::Graphics g (direct);
            g.addTransform (juce::AffineTransform::scale (c.contextScale));
            g.drawImage (strip, 7, 5, c.dw, c.dh, 58 * 10, 0, 56, 56);
        }

        {
            juce::Graphics g (cached);
            g.addTransform (juce::AffineTransform::scale (c.contextScale));
            cache.drawImage (g, strip, 7, 5, c.dw, c.dh, 58 * 10, 0, 56, 56);
        }

        EXPECT_TRUE (samePixels (direct, cached));
        EXPECT_EQ (cache.getNumImagesKept(), 0);
    }
}

TEST (ScaledImageCache, StartsAfreshPastItsBound)
{
    // Images of 4 MiB each: eight fill the bound, the ninth starts afresh.
    ScaledImageCache cache;
    const juce::Image source (juce::Image::ARGB, 4, 4, true);
    constexpr int side = 1024;
    constexpr int fitting = (int) (ScaledImageCache::maxBytesKept / ((size_t) side * side * 4u));

    for (int i = 0; i < fitting; ++i)
        cache.getScaled (source, source.getBounds(), side + i, side - i);

    EXPECT_EQ (cache.getNumImagesKept(), fitting);

    cache.getScaled (source, source.getBounds(), side + fitting, side - fitting - 1);
    EXPECT_EQ (cache.getNumImagesKept(), 1) << "the image past the bound is the only one kept";
}
