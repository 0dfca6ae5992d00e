/*
 * Implements the shared drawing helpers: a font factory, a hash-based noise function, a
 * brushed-metal texture and the plate, recess and screw shapes. hashNoise is the one source of
 * pseudo-random detail. brushedMetal calls it with seed, seed + 1 and seed + 2 for row tone,
 * streaks and grain, so equal inputs always give an identical picture. The shape helpers paint
 * layered fills straight onto the caller's Graphics and leave its colour or fill changed.
 */
#include "Painters.h"

namespace ArtworkStyle
{
juce::Font sans (float height, bool bold)
{
    return juce::Font ("Liberation Sans", height, bold ? juce::Font::bold : juce::Font::plain);
}

// Mixes the coordinates by multiplying and xor-shifting, keeps the low 24 bits and divides by
// 2^24. The result is at most (2^24 − 1) / 2^24, below 1, and every value is exact in a float.
float hashNoise (int x, int y, int seed)
{
    // Unsigned, so that it wraps by definition: the same bits as the two's-complement sum.
    auto h = (juce::uint32) x * 374761393u + (juce::uint32) y * 668265263u + (juce::uint32) seed * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (float) (h & 0xffffff) / (float) 0x1000000;
}

void brushedMetal (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour base, float streak, int period, int seed)
{
    juce::Image img (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    juce::Image::BitmapData data (img, juce::Image::BitmapData::writeOnly);
    const float r = base.getFloatRed(), gr = base.getFloatGreen(), b = base.getFloatBlue();

    for (int y = 0; y < area.getHeight(); ++y)
    {
        // Each row has its own tone; along the row, noise smoothed over a window that wraps at
        // the period makes the streaks, so that the picture tiles without a seam.
        const float row = (hashNoise (0, y, seed) - 0.5f) * streak * 0.5f;

        for (int x = 0; x < area.getWidth(); ++x)
        {
            float sum = 0.0f;

            // A 25-sample box filter along the row. The double modulo keeps negative positions in
            // range: with x = 0, k = −3 and period 300, −3 % 300 is −3, and adding 300 gives 297.
            for (int k = -12; k <= 12; ++k)
                sum += hashNoise (((x + k) % period + period) % period, y, seed + 1);

            // Averaging 25 samples pulls the mean close to 0.5, so the deviation is scaled by
            // twice the streak to stay visible.
            const float streaks = (sum / 25.0f - 0.5f) * streak * 2.0f;
            const float grain = (hashNoise (x % period, y, seed + 2) - 0.5f) * streak * 0.25f;
            // The brightness factor is held to 0.5–1.5, and each channel is capped at 1 below.
            const float m = juce::jlimit (0.5f, 1.5f, 1.0f + row + streaks + grain);
            data.setPixelColour (x, y, juce::Colour::fromFloatRGBA (juce::jmin (1.0f, r * m), juce::jmin (1.0f, gr * m), juce::jmin (1.0f, b * m), 1.0f));
        }
    }

    // Images are drawn at the opacity of the current colour: this one is solid.
    g.setOpacity (1.0f);
    g.drawImageAt (img, area.getX(), area.getY());
}

// The order matters: a faint light copy one unit lower shows as the bottom lip, then the dark rim
// and the inset fill go over it. The top shadow fades out within 6 units, or half the height if
// that is less.
void recess (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour fill)
{
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.fillRoundedRectangle (r.translated (0.0f, 1.0f), corner);
    g.setColour (juce::Colours::black.withAlpha (0.85f));
    g.fillRoundedRectangle (r, corner);
    g.setColour (fill);
    g.fillRoundedRectangle (r.reduced (1.0f), juce::jmax (0.0f, corner - 1.0f));
    juce::ColourGradient shade (juce::Colours::black.withAlpha (0.45f), 0.0f, r.getY() + 1.0f,
                                juce::Colours::transparentBlack, 0.0f, r.getY() + juce::jmin (6.0f, r.getHeight() * 0.5f), false);
    g.setGradientFill (shade);
    g.fillRoundedRectangle (r.reduced (1.0f), juce::jmax (0.0f, corner - 1.0f));
}

// A shadow one unit lower, a vertical gradient face, a highlight along the top kept clear of the
// corners, then a dark outline half a unit in.
void plate (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour top, juce::Colour bottom)
{
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRoundedRectangle (r.translated (0.0f, 1.0f), corner);
    juce::ColourGradient face (top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false);
    g.setGradientFill (face);
    g.fillRoundedRectangle (r, corner);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.drawHorizontalLine ((int) r.getY(), r.getX() + corner, r.getRight() - corner);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawRoundedRectangle (r.reduced (0.5f), corner, 1.0f);
}

// The radial gradient's centre sits up and left of the centre, lighting the head from there. The
// slot is a short line tilted across it.
void screw (juce::Graphics& g, juce::Point<float> c, float radius)
{
    juce::ColourGradient head (juce::Colour (0xff9a9ea3), c.x - radius * 0.5f, c.y - radius * 0.5f,
                               juce::Colour (0xff3b3e42), c.x + radius, c.y + radius, true);
    g.setGradientFill (head);
    g.fillEllipse (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawEllipse (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f, 0.8f);
    g.drawLine (c.x - radius * 0.6f, c.y + radius * 0.35f, c.x + radius * 0.6f, c.y - radius * 0.35f, 1.0f);
}
} // namespace ArtworkStyle
