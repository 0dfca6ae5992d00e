/*
 * Lays out a progress box centred in a darkened overlay: two text buttons serve as track and fill,
 * a label shows the text, and a KivBut cancels. resized computes the box origin and places every
 * child; setProgress reuses that origin to size the fill.
 */
#include "editor/widgets/ProgBar.h"

#include "editor/widgets/BoxKeys.h"

ProgBar::ProgBar (int w, int h)
{
    trackButton = std::make_unique<juce::TextButton>();
    trackButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff767681));
    addAndMakeVisible (*trackButton);

    fillButton = std::make_unique<juce::TextButton>();
    fillButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff37a6c8));
    // The fill's right end is drawn square, as the leading edge of a growing bar.
    fillButton->setConnectedEdges (juce::Button::ConnectedOnRight);
    addAndMakeVisible (*fillButton);

    label = std::make_unique<juce::Label> (juce::String(), "-");
    label->setFont (juce::Font ("Arial", 18.0f, juce::Font::bold));
    label->setJustificationType (juce::Justification::centred);
    label->setBorderSize ({});
    label->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    addAndMakeVisible (*label);

    cancelButton = std::make_unique<KivBut> ("CANCEL", 682, 140);
    addAndMakeVisible (*cancelButton);

    // With a non-zero size this calls resized, which places the children; focus is wanted so that
    // Escape reaches keyPressed.
    setBounds (0, 0, w, h);
    setWantsKeyboardFocus (true);
}

ProgBar::~ProgBar() = default;

void ProgBar::setProgress (int newValue, const juce::String& newText)
{
    value = juce::jlimit (minimum, maximum, newValue);
    text = newText;
    label->setText (newText, juce::dontSendNotification);
    // At the clamp limit 127 the fill is 381 pixels wide, inside the 384-pixel track.
    fillButton->setBounds (boxX, boxY, 3 * value, 24);
}

void ProgBar::resized()
{
    // The box stays centred in the area covered, whatever its size now.
    boxX = (getWidth() - boxWidth) / 2;
    boxY = (getHeight() - boxHeight) / 2;

    trackButton->setBounds (boxX, boxY, 384, 24);
    fillButton->setBounds (boxX, boxY, 3 * value, 24);
    label->setBounds (boxX, boxY + 40, 88, 24);
    cancelButton->setBoundsAndStyle (boxX + 319, boxY + 40, 60, 24, true);
}

void ProgBar::paint (juce::Graphics& g)
{
    // Translucent black dims whatever the overlay covers; the dark rounded rectangles sit behind
    // the track and the label.
    g.fillAll (juce::Colour (0x88000000));
    g.setColour (juce::Colour (0xff050606));
    g.fillRoundedRectangle (trackButton->getBounds().toFloat(), 10.0f);
    g.fillRoundedRectangle (label->getBounds().toFloat(), 5.0f);
}

bool ProgBar::keyPressed (const juce::KeyPress& key)
{
    return BoxKeys::keyPressed (key, nullptr, [this] { cancelButton->press(); });
}
