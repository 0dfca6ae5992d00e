/*
 * Draws a 269 x 18 keyboard picture scaled by `scale`, then darkens the keys outside the chosen
 * zone with one translucent path. shadedKeys builds that path from splitNote and zone in the
 * picture's own pixels, and paint stretches it to the drawn size. A mouse release inside the
 * bounds sets actionCode to 0 and broadcasts a change message.
 */
#include "editor/widgets/ZoneKeyClass.h"

#include "editor/widgets/MiniKeyboard.h"

#include <ArtworkData.h>

ZoneKeyClass::ZoneKeyClass()
    : keyStrip (juce::ImageCache::getFromMemory (ArtworkData::mini_keyboard_png, ArtworkData::mini_keyboard_pngSize))
{
}

juce::Path ZoneKeyClass::shadedKeys (int split, int shadedZone)
{
    // Zone 0 shades notes at or above the split, and zone 1 shades notes below it; any other zone
    // shades nothing. With split 60 and zone 0, note 60 is shaded and note 59 is not.
    const auto shaded = [split, shadedZone] (int note)
    {
        return (shadedZone == 0 && note >= split) || (shadedZone == 1 && note < split);
    };

    const auto area = [] (int note)
    {
        const auto span = MiniKeyboard::keySpan (note);
        const int h = MiniKeyboard::isBlack (note) ? MiniKeyboard::blackKeyHeight : MiniKeyboard::height;
        return juce::Rectangle<int> (span.left, 0, span.right - span.left, h);
    };

    // The shaded white keys, less the tops that unshaded black keys cover, plus the shaded black keys.
    juce::RectangleList<int> keys;

    for (int note = 0; note < 128; ++note)
        if (! MiniKeyboard::isBlack (note) && shaded (note))
            keys.add (area (note));

    // This must run after the white keys are added, or there is nothing for it to cut from. It
    // removes the tops of shaded white keys that lie under an unshaded black key.
    for (int note = 0; note < 128; ++note)
        if (MiniKeyboard::isBlack (note) && ! shaded (note))
            keys.subtract (area (note));

    for (int note = 0; note < 128; ++note)
        if (MiniKeyboard::isBlack (note) && shaded (note))
            keys.add (area (note));

    return keys.toPath();
}

void ZoneKeyClass::paint (juce::Graphics& g)
{
    const float s = scale;
    // The casts truncate: at scale 1.5, w is 403 (from 403.5) and h is 27.
    const int w = (int) (269.0f * s), h = (int) (18.0f * s);
    g.drawImage (keyStrip, 0, 0, w, h, 0, 0, 269, 18);

    // One path, so that neighbouring keys meet without a seam at fractional scales.
    g.setColour (juce::Colour (0x66000000));
    // The transform maps picture pixels onto the truncated size, so the shade lines up with the
    // drawn image.
    g.fillPath (shadedKeys (splitNote, zone), juce::AffineTransform::scale ((float) w / 269.0f, (float) h / 18.0f));
}

void ZoneKeyClass::mouseUp (const juce::MouseEvent& e)
{
    // Edges count as inside.
    if (e.x >= 0 && e.x <= getWidth() && e.y >= 0 && e.y <= getHeight())
    {
        actionCode = 0;
        sendChangeMessage();
    }
}
