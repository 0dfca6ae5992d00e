#include "editor/widgets/ScaledImageCache.h"

juce::Image ScaledImageCache::getScaled (const juce::Image& image, juce::Rectangle<int> area, int w, int h)
{
    const Key key { image.getPixelData(), area.getX(), area.getY(), area.getWidth(), area.getHeight(), w, h };
    const juce::ScopedLock sl (lock);

    if (const auto found = images.find (key); found != images.end())
        return found->second.scaled;

    const auto bytes = (size_t) w * (size_t) h * 4u;

    if (bytesKept + bytes > maxBytesKept)
    {
        images.clear();
        bytesKept = 0;
    }

    // Resampled into a clear image exactly as the scaled drawing resamples onto a page: the
    // blend onto transparent pixels keeps every resampled pixel as it is.
    juce::Image scaled (juce::Image::ARGB, w, h, true);

    {
        juce::Graphics g (scaled);
        g.drawImage (image, 0, 0, w, h, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }

    images.emplace (key, Entry { image, scaled });
    bytesKept += bytes;
    return scaled;
}

void ScaledImageCache::drawImage (juce::Graphics& g, const juce::Image& image, int dx, int dy, int dw, int dh,
                                  int sx, int sy, int sw, int sh)
{
    const bool sameSize = dw == sw && dh == sh;

    // A context that scales (a window on a high-density display) resamples the image itself.
    const bool pixelForPixel = g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;

    if (sameSize || dw <= 0 || dh <= 0 || ! image.isValid() || ! pixelForPixel)
    {
        g.drawImage (image, dx, dy, dw, dh, sx, sy, sw, sh);
        return;
    }

    if (! g.getInternalContext().clipRegionIntersects ({ dx, dy, dw, dh }))
        return;

    g.drawImageAt (getScaled (image, { sx, sy, sw, sh }, dw, dh), dx, dy);
}

int ScaledImageCache::getNumImagesKept() const
{
    const juce::ScopedLock sl (lock);
    return (int) images.size();
}
