/*
 * Paints a category button from its skin, shades it on hover and on press, and centres its text.
 * Mouse events track the hover and press state; a release after a press repaints the button and,
 * when the release lands inside it, sends a change message.
 */
#include "library/categories/KiBut.h"

#include <ArtworkData.h>

KiBut::KiBut (const juce::String& caption, int id) : text (caption), buttonId (id)
{
}

juce::Image KiBut::loadSkin()
{
    return juce::ImageCache::getFromMemory (ArtworkData::selector_skin_png, ArtworkData::selector_skin_pngSize);
}

void KiBut::placeAt (int x, int y)
{
    setBounds (x, y, buttonWidth, buttonHeight);
}

void KiBut::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void KiBut::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void KiBut::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void KiBut::mouseUp (const juce::MouseEvent& e)
{
    // A release with no earlier press on this button is ignored.
    if (! pressed)
        return;

    pressed = false;

    if (e.x >= 0 && e.x <= getWidth() && e.y >= 0 && e.y <= getHeight())
    {
        repaint();
        sendChangeMessage();
    }
    else
    {
        repaint();
    }
}

void KiBut::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // Centres the skin vertically: h 18 with skinHeight 18 gives y0 0, and h 14 gives -2.
    const int y0 = (int) ((float) (h - skinHeight) * 0.5f);

    g.setColour (juce::Colours::black);

    if (skin.isValid())
    {
        // Narrow buttons stretch the first w columns of the skin's upper 9 rows. Wider ones
        // stretch columns 2..11 across the full width, then draw the 2-pixel left cap over it.
        if (w < 100)
        {
            g.drawImage (skin, 0, y0, w, h, 0, 0, w, 9);
        }
        else
        {
            g.drawImage (skin, 0, y0, w, h, 2, 0, 10, 9);
            g.drawImage (skin, 0, y0, 2, h, 0, 0, 2, 9);
        }

        // The right cap comes from skin columns 98..99 and is drawn at every width.
        g.drawImage (skin, w - 2, y0, 2, h, 98, 0, 2, 9);
    }

    if (hover)
    {
        g.setColour (juce::Colour (0x11000000));
        g.fillAll();
    }

    // When the button is both hovered and pressed, the two shades stack.
    if (pressed)
    {
        g.setColour (juce::Colour (0x22000000));
        g.fillAll();
    }

    g.setColour (juce::Colour (pressed ? pressedTextColour : textColour));
    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.drawText (text, 0, 0, w, h, juce::Justification::centred, false);
}
