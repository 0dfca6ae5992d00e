#include "editor/dialogs/MsgCont.h"

MsgCont::MsgCont (const juce::String& text, int w, int h)
{
    boxX = (w - boxWidth) / 2;
    boxY = (h - boxHeight) / 2;

    label = std::make_unique<juce::Label> (juce::String(), text);
    label->setFont (juce::Font ("Arial", 18.0f, juce::Font::plain));
    label->setJustificationType (juce::Justification::centred);
    label->setBorderSize ({});
    label->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    label->setBounds (boxX, boxY + 10, boxWidth, 24);
    addAndMakeVisible (*label);

    okButton = std::make_unique<KivBut> ("OK", 999, 140);
    addAndMakeVisible (*okButton);
    okButton->setBoundsAndStyle (boxX + 368, boxY + 64, 60, 24, true);

    setBounds (0, 0, w, h);
}

MsgCont::~MsgCont() = default;

void MsgCont::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x55000000));
    g.setColour (juce::Colour (0x56000000));
    g.fillRoundedRectangle ((float) boxX + 10.0f, (float) boxY + 10.0f, (float) boxWidth, (float) boxHeight, 10.0f);
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle ((float) boxX, (float) boxY, (float) boxWidth, (float) boxHeight, 10.0f);
    g.setColour (juce::Colour (0xff777777));
    g.drawRoundedRectangle ((float) boxX, (float) boxY, (float) boxWidth, (float) boxHeight, 10.0f, 2.0f);
}
