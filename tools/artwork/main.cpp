// Draws the compiled-in artwork and writes it as PNG files: cantrelle_artworkgen <output folder>
#include "ArtworkTable.h"

#include <cstdio>

namespace
{
// Builds one transparent ARGB image at the entry's full size and paints frame i into the strip
// that starts at x = i * framePitch, so with a pitch of 40, frame 2 starts at x = 80.
juce::Image render (const ArtworkEntry& e)
{
    juce::Image image (juce::Image::ARGB, e.width, e.height, true);

    for (int frame = 0; frame < e.frameCount; ++frame)
    {
        const int x = frame * e.framePitch;
        // Every frame but the last is clipped to the smaller of framePitch and frameWidth, so a
        // frame wider than its pitch cannot paint into the next slot. The last frame gets its
        // whole frameWidth.
        const int clipWidth = frame == e.frameCount - 1 ? e.frameWidth : juce::jmin (e.framePitch, e.frameWidth);

        // A new Graphics for each frame keeps one frame's clip and origin from carrying over to
        // the next.
        juce::Graphics g (image);
        g.reduceClipRegion (x, 0, clipWidth, e.frameHeight);
        g.setOrigin (x, 0);
        e.paintFrame (g, e, frame);
    }

    return image;
}

// The last frame must start inside the image and may run past the right edge by at most one pixel.
// For example, width 100, pitch 25 and four frames give lastStart 75, so frameWidth may be up to
// 26.
bool layoutIsConsistent (const ArtworkEntry& e)
{
    const int lastStart = (e.frameCount - 1) * e.framePitch;
    return e.frameCount >= 1 && e.frameHeight <= e.height && lastStart < e.width
           && lastStart + e.frameWidth <= e.width + 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));

    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    juce::PNGImageFormat png;

    for (int i = 0; i < artworkTableSize; ++i)
    {
        const auto& e = artworkTable[i];

        if (! layoutIsConsistent (e))
        {
            std::fprintf (stderr, "%s: frame layout does not fit the image\n", e.file);
            return 1;
        }

        const auto image = render (e);
        juce::MemoryOutputStream out;

        if (! png.writeImageToStream (image, out))
        {
            std::fprintf (stderr, "%s: PNG encoding failed\n", e.file);
            return 1;
        }

        const auto file = folder.getChildFile (e.file);

        // Unchanged pictures keep their time stamp, so that nothing downstream rebuilds.
        if (file.existsAsFile() && file.getSize() == (juce::int64) out.getDataSize())
        {
            juce::MemoryBlock old;

            if (file.loadFileAsData (old) && old == out.getMemoryBlock())
                continue;
        }

        if (! file.replaceWithData (out.getData(), out.getDataSize()))
        {
            std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
    }

    return 0;
}
