/*
 * Shows and sets the on-screen keyboard's velocity. setVelocity clamps a value, stores it in the
 * device state's keyboardVelocity and repaints only the bar and the number. A drag that began on
 * the bar drives setVelocity, and paint draws from the held value.
 */
#include "editor/keyboard/VelIndClass.h"

#include "core/device/MidiCntrState.h"

#include <ArtworkData.h>

VelIndClass::VelIndClass (MidiCntrState& s)
    : state (s),
      valuePlate (juce::ImageCache::getFromMemory (ArtworkData::value_plate_png, ArtworkData::value_plate_pngSize))
{
    setScale (1.0f);
}

void VelIndClass::setScale (float s)
{
    scale = s;
    setBounds ((int) (35.0f * s), (int) (38.0f * s), (int) (70.0f * s), (int) (120.0f * s));
}

void VelIndClass::setVelocity (int v)
{
    v = juce::jlimit (0, 127, v);

    // value starts at -1, so the first call always stores and repaints.
    if (v == value)
        return;

    value = v;
    state.keyboardVelocity = v;
    repaint (0, (int) (16.0f * scale), (int) (60.0f * scale), (int) (102.0f * scale));
}

void VelIndClass::mouseDown (const juce::MouseEvent& e)
{
    dragging = (float) e.x < 40.0f * scale;
}

void VelIndClass::mouseDrag (const juce::MouseEvent& e)
{
    // The position is in unscaled pixels from the component's top: y = 27 gives 100, and y below 0
    // or above 127 clamps to 127 or 0.
    if (dragging)
        setVelocity (127 - e.y);
}

void VelIndClass::paint (juce::Graphics& g)
{
    const float s = scale;
    const float barHeight = 103.0f * s;

    g.setColour (juce::Colours::black);
    g.drawImage (valuePlate, { 26.0f * s, 16.0f * s, 27.0f * s, 13.0f * s });

    g.setColour (juce::Colour (0x66374C53));
    g.fillRoundedRectangle (0.0f, 16.0f * s, 15.0f * s, barHeight, 3.0f * s);

    g.setColour (juce::Colour (0xFF101010));
    // Darkens the bar from its top by the unused share. At scale 1 a value of 100 covers 27 x 103
    // / 127, about 22 px; the starting -1 covers it all.
    g.fillRoundedRectangle (0.0f, 16.0f * s, 15.0f * s, (float) (127 - juce::jmax (0, value)) * barHeight / 127.0f, 3.0f * s);

    g.setColour (juce::Colour (0xFF4D5051));
    g.drawRoundedRectangle (0.0f, 16.0f * s, 15.0f * s, barHeight, 3.0f * s, 1.6f * s);

    g.setColour (juce::Colour (0xFF76BDD2));
    g.setFont (juce::Font ("Arial", 11.0f * s, juce::Font::plain));
    g.drawText (juce::String (value), juce::Rectangle<float> (26.0f * s, 16.0f * s, 25.0f * s, 13.0f * s), juce::Justification::centred, true);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 10.0f * s, juce::Font::plain));
    g.drawText ("Note Velocity", juce::Rectangle<float> (0.0f, 0.0f, 80.0f * s, 13.0f * s), juce::Justification::centredLeft, true);
}
