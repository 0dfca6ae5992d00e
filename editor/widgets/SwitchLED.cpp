/*
 * Paints a two-state LED from one strip image next to a caption, and toggles the LED on clicks
 * over it.
 */
#include "editor/widgets/SwitchLED.h"

#include <ArtworkData.h>

SwitchLED::SwitchLED (const juce::String& c, float height)
    : caption (c),
      fontHeight (height),
      ledImage (juce::ImageCache::getFromMemory (ArtworkData::led_png, ArtworkData::led_pngSize))
{
    setBounds (54, 21, 100, 15);
}

void SwitchLED::paint (juce::Graphics& g)
{
    // The off LED in columns 0..13, the lit one from column 15.
    g.drawImage (ledImage, 0, 5, 14, 9, isOn ? 15 : 0, 0, 14, 9);
    g.setColour (juce::Colour (textColour));
    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.drawText (caption, 20, 0, 140, 18, juce::Justification::centredLeft, true);
}

void SwitchLED::mouseDown (const juce::MouseEvent& e)
{
    // Only presses left of x 20, over the LED and its gap, toggle it; clicks on the caption do
    // nothing.
    if (e.x >= 20)
        return;

    isOn = ! isOn;
    sendChangeMessage();
    repaint();
}
