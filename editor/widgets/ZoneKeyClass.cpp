#include "editor/widgets/ZoneKeyClass.h"

#include <ArtworkData.h>

ZoneKeyClass::ZoneKeyClass()
    : keyStrip (juce::ImageCache::getFromMemory (ArtworkData::mini_keyboard_png, ArtworkData::mini_keyboard_pngSize))
{
}

int ZoneKeyClass::splitOffset (int note)
{
    static constexpr int offsets[12] = { 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26 };
    note = juce::jmax (0, note);
    return offsets[note % 12] + 25 * (note / 12);
}

void ZoneKeyClass::paint (juce::Graphics& g)
{
    const float s = scale;
    const int h = (int) (18.0f * s);
    g.drawImage (keyStrip, 0, 0, (int) (269.0f * s), h, 0, 0, 269, 18);

    const int x = (int) ((float) splitOffset (splitNote) * s);
    g.setColour (juce::Colour (0x66000000));

    if (zone == 0)
        g.fillRect (x, 0, getWidth() - x, h);
    else if (zone == 1)
        g.fillRect (0, 0, x, h);
}

void ZoneKeyClass::mouseUp (const juce::MouseEvent& e)
{
    if (e.x >= 0 && e.x <= getWidth() && e.y >= 0 && e.y <= getHeight())
    {
        actionCode = 0;
        sendChangeMessage();
    }
}
