/*
 * Draws a body and an end-cap picture with a centred caption, and reports clicks, entry and exit
 * to its listeners through LibListenerList. A click is reported on mouse down, not on release.
 */
#include "library/common/LibBut.h"

#include <ArtworkData.h>

LibBut::LibBut (const juce::String& caption, int buttonId, float height)
    : text (caption),
      id (buttonId),
      fontHeight (height),
      body (juce::ImageCache::getFromMemory (ArtworkData::libbutton_body_png, ArtworkData::libbutton_body_pngSize)),
      endCap (juce::ImageCache::getFromMemory (ArtworkData::libbutton_cap_png, ArtworkData::libbutton_cap_pngSize))
{
    // This 60 x 40 size holds only until placeAt sets 100 x 34.
    setSize (60, 40);
}

void LibBut::placeAt (int x, int y)
{
    setBounds (x, y, width, height);
    repaint();
}

void LibBut::addListener (LibButListener* listener)
{
    listeners.add (listener);
}

void LibBut::clickOnBehalfOfUser()
{
    // A listener may delete this button; LibListenerList then stops calling, and nothing here
    // touches members after the call.
    listeners.call (*this, [this] (LibButListener& l) { l.libButClicked (this, id); });
}

void LibBut::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void LibBut::mouseEnter (const juce::MouseEvent&)
{
    listeners.call (*this, [this] (LibButListener& l) { l.libButEntered (this, id); });
}

void LibBut::mouseExit (const juce::MouseEvent&)
{
    listeners.call (*this, [this] (LibButListener& l) { l.libButExited (this, id); });
}

void LibBut::mouseDown (const juce::MouseEvent&)
{
    clickOnBehalfOfUser();
}

void LibBut::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // Centres the 24-high pictures: h 34 gives y0 5.
    const int y0 = (h - 24) / 2;

    // The pictures are drawn at half their size, so that they stay sharp on a doubled display.
    g.setOpacity (1.0f);
    // The body is always 100 wide, whatever the width, and the 5-wide end cap is pinned to the
    // right edge.
    g.drawImage (body, 0, y0, 100, 24, 0, 0, body.getWidth(), body.getHeight());
    g.drawImage (endCap, w - 5, y0, 5, 24, 0, 0, endCap.getWidth(), endCap.getHeight());

    if (text.isNotEmpty())
    {
        g.setColour (juce::Colour (0xfff7f7f7));
        g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
        g.drawText (text, 0, 0, w, h, juce::Justification::centred, true);
    }
}
