#include "editor/dialogs/MsgCont.h"

#include "editor/widgets/BoxKeys.h"

MsgCont::MsgCont (const juce::String& text, int w, int h)
{
    label = std::make_unique<juce::Label> (juce::String(), text);
    label->setFont (juce::Font ("Arial", 18.0f, juce::Font::plain));
    label->setJustificationType (juce::Justification::centred);
    label->setBorderSize ({});
    label->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    addAndMakeVisible (*label);

    okButton = std::make_unique<KivBut> ("OK", 999, 140);
    addAndMakeVisible (*okButton);

    setBounds (0, 0, w, h);
    setWantsKeyboardFocus (true);
}

void MsgCont::resized()
{
    // Centred in the area covered, whatever its size now, and never wider than it: the narrowest
    // editor is a little narrower than the box.
    boxWidth = juce::jmin (fullBoxWidth, getWidth());
    boxX = (getWidth() - boxWidth) / 2;
    boxY = (getHeight() - boxHeight) / 2;

    // Room for two lines of the font, so that a notice with a long name is said whole: a text too
    // long for one line is narrowed a little to fit it, then wrapped. Clear of the rounded border.
    label->setBounds (boxX + textMargin, boxY + 6, boxWidth - 2 * textMargin, 48);
    okButton->setBoundsAndStyle (boxX + boxWidth - 92, boxY + 64, 60, 24, true);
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

bool MsgCont::keyPressed (const juce::KeyPress& key)
{
    const auto pressOk = [this] { okButton->press(); };
    return BoxKeys::keyPressed (key, pressOk, pressOk);
}
