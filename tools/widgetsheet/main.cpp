// Renders every editor widget, and a sheet of all of them at scale 1.0 and 0.5, to PNG files:
// cantrelle_widgetsheet <output folder>. Also writes a sheet of the raw artwork. Runs with its own
// temporary HOME, so that the device state it creates never touches the user's settings.
#include "WidgetSheet.h"

#include <ArtworkData.h>

#include <cstdio>
#include <cstdlib>

// Declared with C linkage and installed before the JUCE GUI initialiser runs, so it is in place
// for the whole rendering run.
extern "C" void installNonFatalXErrorHandler (void);

namespace
{
// The whole PNG is encoded in memory first and only then written over the file, so a failed
// encoding leaves the file untouched; false means either step failed.
bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out) && file.replaceWithData (out.getData(), out.getDataSize());
}

// Every picture of the artwork on a neutral grey, each with its name, in rows.
juce::Image artworkSheet()
{
    const int width = 1600, margin = 12;
    std::vector<std::pair<juce::String, juce::Image>> images;

    // The three ArtworkData arrays are read by the same index: the resource name finds the bytes,
    // and the original filename becomes the label.
    for (int i = 0; i < ArtworkData::namedResourceListSize; ++i)
    {
        int size = 0;
        const auto* data = ArtworkData::getNamedResource (ArtworkData::namedResourceList[i], size);
        images.emplace_back (ArtworkData::originalFilenames[i], juce::ImageCache::getFromMemory (data, size));
    }

    // Lay out first to know the height.
    int x = margin, y = margin, rowHeight = 0;
    std::vector<juce::Point<int>> positions;

    for (auto& [name, image] : images)
    {
        // Width is clamped to the inner width (1600 - 2 * 12 = 1576), so even the first picture in
        // a row fits and no row starts empty; 16 is added for the label line.
        const int w = juce::jmin (image.getWidth(), width - 2 * margin), h = image.getHeight() + 16;

        // Example: with x at 1000 and w at 700, 1700 exceeds 1588, so the picture starts the next
        // row.
        if (x + w > width - margin)
        {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }

        positions.push_back ({ x, y });
        x += w + margin;
        rowHeight = juce::jmax (rowHeight, h);
    }

    // The height comes from the last row's top plus its tallest item; true clears the image before
    // it is filled.
    juce::Image sheet (juce::Image::RGB, width, y + rowHeight + margin, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff3a3c40));
    g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));

    for (size_t i = 0; i < images.size(); ++i)
    {
        const auto& [name, image] = images[i];
        const auto p = positions[i];
        g.setColour (juce::Colours::white);
        // The label's baseline sits 11 pixels below the item's top, and the picture 16 below it,
        // matching the 16 added to h in the layout pass.
        g.drawSingleLineText (name + " " + juce::String (image.getWidth()) + "x" + juce::String (image.getHeight()), p.x, p.y + 11);
        g.drawImageAt (image, p.x, p.y + 16);
    }

    return sheet;
}
} // namespace

int main (int argc, char** argv)
{
    // Exit codes: 2 for a wrong argument count, 1 when any picture failed, 0 otherwise.
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    // A fresh, unused temporary folder; HOME is set before JUCE starts and the processor is
    // created, so any state they write lands there.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("cantrelle-widgetsheet-home", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    installNonFatalXErrorHandler();

    int failures = 0;

    {
        // This scope ends the processor, the sheets and JUCE before the temporary HOME is deleted
        // below.
        juce::ScopedJuceInitialiser_GUI juceInit;
        folder.createDirectory();

        // One processor serves both scales.
        XelmarAudioProcessor processor;

        for (const float scale : { 1.0f, 0.5f })
        {
            WidgetSheet sheet (processor, scale);
            const auto suffix = scale == 1.0f ? juce::String ("_1.0") : juce::String ("_0.5");

            if (! writePng (sheet.createComponentSnapshot (sheet.getLocalBounds()), folder.getChildFile ("sheet" + suffix + ".png")))
                ++failures;

            for (const auto& [name, widget] : sheet.namedWidgets())
            {
                // Each crop adds 4 pixels around the widget and is clipped to the sheet; a widget
                // lying wholly outside gives an empty area, counted as a failure.
                const auto area = widget->getBoundsInParent().expanded (4).getIntersection (sheet.getLocalBounds());

                if (area.isEmpty() || ! writePng (sheet.createComponentSnapshot (area), folder.getChildFile (name + suffix + ".png")))
                    ++failures;
            }
        }

        if (! writePng (artworkSheet(), folder.getChildFile ("artwork.png")))
            ++failures;
    }

    home.deleteRecursively();

    if (failures > 0)
        std::fprintf (stderr, "%d pictures could not be written\n", failures);

    return failures == 0 ? 0 : 1;
}
