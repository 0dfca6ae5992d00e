/*
 * Draws one text in the font, colour and justification set by setLabel, either over nothing, over
 * a filled box (frameStyle 1) or over a filled box with a one-pixel outline (frameStyle 2), and
 * broadcasts a change message when pressed. setLabel does not repaint; setText does.
 */
#include "editor/widgets/KivLabel.h"

KivLabel::KivLabel() = default;

void KivLabel::setLabel (const juce::String& newText, const juce::String& newFontName, float newFontHeight,
                         int newTextColour, int newFontStyle, int newJustification)
{
    text = newText;
    fontName = newFontName;
    fontHeight = newFontHeight;
    textColour = (juce::uint32) newTextColour;
    fontStyle = newFontStyle;
    justification = newJustification;
}

void KivLabel::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void KivLabel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();

    if (frameStyle == 1 || frameStyle == 2)
    {
        g.setColour (juce::Colour (fillColour));
        g.fillRect (bounds);
    }

    if (frameStyle == 2)
    {
        g.setColour (juce::Colour (outlineColour));
        g.drawRect (bounds, 1);
    }

    g.setColour (juce::Colour (textColour));
    g.setFont (juce::Font (fontName, fontHeight, fontStyle));
    g.drawText (text, bounds, juce::Justification (justification), false);
}

void KivLabel::mouseDown (const juce::MouseEvent& e)
{
    // A press on column or row 0 does not count.
    if (e.x > 0 && e.x < getWidth() && e.y > 0 && e.y < getHeight())
        sendChangeMessage();
}
