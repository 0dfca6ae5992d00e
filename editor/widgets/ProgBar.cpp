#include "editor/widgets/ProgBar.h"

ProgBar::ProgBar (int w, int h)
{
    boxX = (w - boxWidth) / 2;
    boxY = (h - boxHeight) / 2;

    trackButton = std::make_unique<juce::TextButton>();
    trackButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff767681));
    trackButton->setBounds (boxX, boxY, 384, 24);
    addAndMakeVisible (*trackButton);

    fillButton = std::make_unique<juce::TextButton>();
    fillButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff37a6c8));
    fillButton->setConnectedEdges (juce::Button::ConnectedOnRight);
    fillButton->setBounds (boxX, boxY, 0, 24);
    addAndMakeVisible (*fillButton);

    label = std::make_unique<juce::Label> (juce::String(), "-");
    label->setFont (juce::Font ("Arial", 18.0f, juce::Font::bold));
    label->setJustificationType (juce::Justification::centred);
    label->setBorderSize ({});
    label->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    label->setBounds (boxX, boxY + 40, 88, 24);
    addAndMakeVisible (*label);

    cancelButton = std::make_unique<KivBut> ("CANCEL", 682, 140);
    addAndMakeVisible (*cancelButton);
    cancelButton->setBoundsAndStyle (boxX + 319, boxY + 40, 60, 24, true);

    setBounds (0, 0, w, h);
}

ProgBar::~ProgBar() = default;

void ProgBar::setProgress (int newValue, const juce::String& newText)
{
    value = juce::jlimit (minimum, maximum, newValue);
    text = newText;
    label->setText (newText, juce::dontSendNotification);
    fillButton->setBounds (fillButton->getX(), fillButton->getY(), 3 * value, 24);
}

void ProgBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x88000000));
    g.setColour (juce::Colour (0xff050606));
    g.fillRoundedRectangle (trackButton->getBounds().toFloat(), 10.0f);
    g.fillRoundedRectangle (label->getBounds().toFloat(), 5.0f);
}
