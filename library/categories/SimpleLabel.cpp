/*
 * Fills its background and, when text is set, draws it in Arial with the height, style and
 * justification given at construction.
 */
#include "library/categories/SimpleLabel.h"

SimpleLabel::SimpleLabel (float height, juce::uint32 background, int style, int justificationFlags)
    : backgroundColour (background),
      fontHeight (height),
      fontStyle (style),
      justification (justificationFlags)
{
    setSize (100, 20);
}

void SimpleLabel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));

    if (text.isEmpty())
        return;

    // The text box is 20 pixels high whatever the label's height.
    g.setColour (juce::Colour (textColour));
    g.setFont (juce::Font ("Arial", fontHeight, fontStyle));
    // The final true lets JUCE shorten text that is too wide with an ellipsis.
    g.drawText (text, 0, 0, getWidth(), 20, juce::Justification (justification), true);
}
