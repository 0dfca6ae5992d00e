// Renders everything a musician sees to PNG files: cantrelle_pictures <output folder> [set name].
// Every picture set of this folder runs (or those whose name contains the second argument), then
// a sheet of the raw artwork. Runs with its own temporary HOME, so that the device state it
// creates never touches the user's settings, and with a MIDI input and output of its own that the
// editor opens as a connected one would (nothing answers on them).
#include "Pictures.h"

#include "core/ports/PortFile.h"
#include "core/settings/SettingsFolder.h"
#include "tools/virtualmidi/VirtualMidiDevices.h"

#include <ArtworkData.h>

#include <cstdio>
#include <cstdlib>

extern "C" void installNonFatalXErrorHandler (void);

namespace
{
// Every picture of the artwork on a neutral grey, each with its name, in rows.
juce::Image artworkSheet()
{
    const int width = 1600, margin = 12;
    std::vector<std::pair<juce::String, juce::Image>> images;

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
        const int w = juce::jmin (image.getWidth(), width - 2 * margin), h = image.getHeight() + 16;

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

    juce::Image sheet (juce::Image::RGB, width, y + rowHeight + margin, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff3a3c40));
    g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));

    for (size_t i = 0; i < images.size(); ++i)
    {
        const auto& [name, image] = images[i];
        const auto p = positions[i];
        g.setColour (juce::Colours::white);
        g.drawSingleLineText (name + " " + juce::String (image.getWidth()) + "x" + juce::String (image.getHeight()), p.x, p.y + 11);
        g.drawImageAt (image, p.x, p.y + 16);
    }

    return sheet;
}

struct NoAnswer final : VirtualMidiDevices::Receiver
{
    void receiveMidi (const juce::uint8*, int) override {}
};
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::fprintf (stderr, "usage: %s <output folder> [set name]\n", argv[0]);
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto filter = argc == 3 ? juce::String::fromUTF8 (argv[2]) : juce::String();
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("cantrelle-pictures-home", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    installNonFatalXErrorHandler();

    int failures = 0;
    NoAnswer noAnswer;

    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        folder.createDirectory();

        auto devices = std::make_shared<VirtualMidiDevices>();
        devices->addInput ("Prophet 08");
        devices->addOutput ("Prophet 08", noAnswer);
        MidiDevices::install (devices);
        const auto ports = PortFile::compose ("Prophet 08", "Prophet 08", PortFile::noPort);
        replaceFileAtomically (getSettingsFolder().getChildFile (PortFile::fileName), ports);

        XelmarAudioProcessor processor;
        PictureContext pictures (processor, folder);
        PictureSet::renderAll (pictures, filter);

        if (filter.isEmpty())
            pictures.write (artworkSheet(), "artwork");

        failures = pictures.failures;
    }

    MidiDevices::install (nullptr);

    home.deleteRecursively();

    if (failures > 0)
        std::fprintf (stderr, "%d pictures could not be written\n", failures);

    return failures == 0 ? 0 : 1;
}
