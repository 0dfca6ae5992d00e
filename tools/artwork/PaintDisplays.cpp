// The program display, the program list, the envelope screen and the small glass pieces.
#include "Painters.h"

using namespace juce;
using namespace ArtworkStyle;

namespace
{
// The display window inside the 325 x 80 display, where the program texts are written.
const Rectangle<float> lcdWindow (80.0f, 13.0f, 190.0f, 50.0f);

void dotMatrix (Graphics& g, Rectangle<float> area, Colour colour, int pitch)
{
    g.setColour (colour);

    for (float y = area.getY() + 1.0f; y < area.getBottom() - 1.0f; y += (float) pitch)
        g.drawHorizontalLine ((int) y, area.getX() + 2.0f, area.getRight() - 2.0f);

    for (float x = area.getX() + 1.0f; x < area.getRight() - 1.0f; x += (float) pitch)
        g.drawVerticalLine ((int) x, area.getY() + 2.0f, area.getBottom() - 2.0f);
}

void grooves (Graphics& g, Rectangle<float> r, int count, float gap)
{
    const float mid = r.getCentreY();

    for (int i = 0; i < count; ++i)
    {
        const float y = mid + ((float) i - (float) (count - 1) * 0.5f) * gap;
        g.setColour (Colours::black.withAlpha (0.55f));
        g.drawHorizontalLine ((int) y, r.getX() + 3.0f, r.getRight() - 3.0f);
        g.setColour (Colours::white.withAlpha (0.35f));
        g.drawHorizontalLine ((int) y + 1, r.getX() + 3.0f, r.getRight() - 3.0f);
    }
}
} // namespace

namespace Painters
{
void lcdBackground (Graphics& g, const ArtworkEntry& e, int)
{
    brushedMetal (g, { 0, 0, e.width, e.height }, Colour (0xff202226), 0.28f, e.width, 11);

    // Bezel around the window.
    const auto bezel = lcdWindow.expanded (6.0f, 5.0f);
    g.setColour (Colours::black.withAlpha (0.5f));
    g.fillRoundedRectangle (bezel.translated (0.0f, 1.5f), 6.0f);
    ColourGradient rim (Colour (0xff0c0d0e), 0.0f, bezel.getY(), Colour (0xff3a3d41), 0.0f, bezel.getBottom(), false);
    g.setGradientFill (rim);
    g.fillRoundedRectangle (bezel, 6.0f);

    // Backlit glass: deep teal, brightest in the middle, with a faint dot matrix.
    ColourGradient glass (Colour (0xff0f4c57), lcdWindow.getCentreX(), lcdWindow.getCentreY() - 4.0f,
                          Colour (0xff031519), lcdWindow.getX(), lcdWindow.getY(), true);
    g.setGradientFill (glass);
    g.fillRoundedRectangle (lcdWindow, 3.0f);
    dotMatrix (g, lcdWindow, lcdGlow.withAlpha (0.06f), 2);
    g.setColour (lcdGlow.withAlpha (0.35f));
    g.drawRoundedRectangle (lcdWindow.reduced (0.5f), 3.0f, 1.0f);

    // Hardware around the window. The block left of it stays plain: the program page puts its
    // layer letter and layer button there.
    g.setColour (ledRed.withAlpha (0.3f));
    g.fillEllipse (287.0f, 33.0f, 12.0f, 12.0f);
    g.setColour (ledRed);
    g.fillEllipse (290.0f, 36.0f, 6.0f, 6.0f);
    g.setColour (Colours::white.withAlpha (0.7f));
    g.fillEllipse (291.5f, 37.0f, 2.0f, 1.5f);

    screw (g, { 8.0f, 8.0f }, 3.0f);
    screw (g, { (float) e.width - 8.0f, 8.0f }, 3.0f);
    screw (g, { 8.0f, (float) e.height - 8.0f }, 3.0f);
    screw (g, { (float) e.width - 8.0f, (float) e.height - 8.0f }, 3.0f);

    g.setColour (Colours::white.withAlpha (0.12f));
    g.drawHorizontalLine (0, 0.0f, (float) e.width);
    g.setColour (Colours::black.withAlpha (0.8f));
    g.drawRect (0, 0, e.width, e.height, 1);
}

// Glass over the display (stretched to 325 x 80 and drawn at 70 %): a soft glare over the upper
// part of the window and a shade along its edges; transparent elsewhere.
void lcdOverlay (Graphics& g, const ArtworkEntry& e, int)
{
    const float sx = (float) e.width / 325.0f, sy = (float) e.height / 80.0f;
    const Rectangle<float> w (lcdWindow.getX() * sx, lcdWindow.getY() * sy, lcdWindow.getWidth() * sx, lcdWindow.getHeight() * sy);

    Path glare;
    glare.startNewSubPath (w.getX() + 2.0f, w.getY() + 1.5f);
    glare.lineTo (w.getRight() - 2.0f, w.getY() + 1.5f);
    glare.lineTo (w.getRight() - 2.0f, w.getY() + w.getHeight() * 0.22f);
    glare.quadraticTo (w.getCentreX(), w.getY() + w.getHeight() * 0.5f, w.getX() + 2.0f, w.getY() + w.getHeight() * 0.36f);
    glare.closeSubPath();
    ColourGradient shine (Colours::white.withAlpha (0.32f), 0.0f, w.getY(), Colours::white.withAlpha (0.02f), 0.0f, w.getY() + w.getHeight() * 0.45f, false);
    g.setGradientFill (shine);
    g.fillPath (glare);

    ColourGradient edge (Colours::black.withAlpha (0.0f), w.getCentreX(), w.getCentreY(), Colours::black.withAlpha (0.45f), w.getX(), w.getY(), true);
    g.setGradientFill (edge);
    g.fillRoundedRectangle (w, 2.0f);
}

// Glass of the program list (drawn at 25 % under and over the rows): a light band at the top,
// a shade towards the bottom and at the sides.
void listBackground (Graphics& g, const ArtworkEntry& e, int)
{
    const float w = (float) e.width, h = (float) e.height;
    ColourGradient top (Colour (0xff9fd8ff).withAlpha (0.55f), 0.0f, 0.0f, Colour (0xff9fd8ff).withAlpha (0.0f), 0.0f, h * 0.3f, false);
    g.setGradientFill (top);
    g.fillRect (0.0f, 0.0f, w, h * 0.3f);

    ColourGradient bottom (Colours::black.withAlpha (0.0f), 0.0f, h * 0.55f, Colours::black.withAlpha (0.6f), 0.0f, h, false);
    g.setGradientFill (bottom);
    g.fillRect (0.0f, h * 0.55f, w, h * 0.45f);

    ColourGradient left (Colours::black.withAlpha (0.45f), 0.0f, 0.0f, Colours::black.withAlpha (0.0f), 18.0f, 0.0f, false);
    g.setGradientFill (left);
    g.fillRect (0.0f, 0.0f, 18.0f, h);
    ColourGradient right (Colours::black.withAlpha (0.0f), w - 18.0f, 0.0f, Colours::black.withAlpha (0.45f), w, 0.0f, false);
    g.setGradientFill (right);
    g.fillRect (w - 18.0f, 0.0f, 18.0f, h);
}

void listThumb (Graphics& g, const ArtworkEntry& e, int)
{
    const auto r = Rectangle<float> (0.0f, 0.0f, (float) e.width, (float) e.height).reduced (1.0f, 0.5f);
    plate (g, r, 3.0f, Colour (0xffaeb4ba), Colour (0xff4d5359));
    grooves (g, r, 3, 4.0f);
}

// Envelope screen: a dark recessed graticule; the curve spans x 12..194 and y 11..65 of it.
void envGrid (Graphics& g, const ArtworkEntry& e, int)
{
    const auto r = Rectangle<float> (0.0f, 0.0f, (float) e.width, (float) e.height);
    recess (g, r.reduced (0.5f), 5.0f, Colour (0xff0c1012));

    g.setColour (Colour (0x1c8fe3ff));

    for (int i = 0; i <= 4; ++i)
        g.drawHorizontalLine (11 + (int) std::lround (13.5 * i), 4.0f, r.getRight() - 4.0f);

    for (int x = 12; x < e.width - 4; x += 16)
        g.drawVerticalLine (x, 4.0f, r.getBottom() - 4.0f);

    g.setColour (Colour (0x408fe3ff));
    g.drawHorizontalLine (65, 4.0f, r.getRight() - 4.0f);
}

// Drawn at 20 % over the curve: the graticule again, bright, and a glare along the top.
void envGridOverlay (Graphics& g, const ArtworkEntry& e, int)
{
    g.setColour (Colours::white.withAlpha (0.55f));

    for (int i = 0; i <= 4; ++i)
        g.drawHorizontalLine (6 + (int) std::lround (13.5 * i), 0.0f, (float) e.width);

    for (int x = 8; x < e.width; x += 16)
        g.drawVerticalLine (x, 0.0f, (float) e.height);

    ColourGradient shine (Colours::white, 0.0f, 0.0f, Colours::white.withAlpha (0.0f), 0.0f, (float) e.height * 0.4f, false);
    g.setGradientFill (shine);
    g.fillRoundedRectangle (1.0f, 1.0f, (float) e.width - 2.0f, (float) e.height * 0.4f, 4.0f);
}

void valuePlate (Graphics& g, const ArtworkEntry& e, int)
{
    recess (g, Rectangle<float> (0.0f, 0.0f, (float) e.width, (float) e.height).reduced (0.5f), 2.5f, Colour (0xff08161b));
    g.setColour (lcdGlow.withAlpha (0.08f));
    g.fillRoundedRectangle (2.0f, 2.0f, (float) e.width - 4.0f, (float) e.height * 0.4f, 1.5f);
}

// Caption buttons of the library window: minimise, full screen and close, 17 x 15 each.
void captionStrip (Graphics& g, const ArtworkEntry&, int frame)
{
    const Rectangle<float> r (0.5f, 0.5f, 16.0f, 14.0f);
    plate (g, r, 3.0f, Colour (0xff3a3e43), Colour (0xff1d1f22));
    g.setColour (frame == 2 ? Colour (0xffff8a7a) : Colour (0xffdadde0));

    if (frame == 0)
        g.fillRect (5.0f, 9.5f, 7.0f, 1.6f);
    else if (frame == 1)
        g.drawRect (Rectangle<float> (5.0f, 4.0f, 7.0f, 6.5f), 1.3f);
    else
    {
        g.drawLine (5.5f, 4.5f, 11.5f, 10.5f, 1.6f);
        g.drawLine (11.5f, 4.5f, 5.5f, 10.5f, 1.6f);
    }
}

void closeBox (Graphics& g, const ArtworkEntry& e, int)
{
    const auto r = Rectangle<float> (0.0f, 0.0f, (float) e.width, (float) e.height).reduced (1.5f);
    ColourGradient face (Colour (0xff4a4f55), 0.0f, r.getY(), Colour (0xff1a1c1f), 0.0f, r.getBottom(), false);
    g.setGradientFill (face);
    g.fillEllipse (r);
    g.setColour (Colour (0xff457089));
    g.drawEllipse (r, 2.0f);
    g.setColour (Colour (0xfff0f0f0));
    const float a = (float) e.width * 0.33f, b = (float) e.width * 0.67f;
    g.drawLine (a, a, b, b, 3.0f);
    g.drawLine (b, a, a, b, 3.0f);
}
} // namespace Painters
