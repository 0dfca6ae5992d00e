// The keyboard panel: keys, the miniature keyboard, the wheels and the panel's handle.
#include "Painters.h"

#include "editor/widgets/MiniKeyboard.h"

using namespace juce;
using namespace ArtworkStyle;

namespace
{
// A key that is down is sunk (shorter lip, deeper shadow under the panel edge) and lit in the
// editor's value cyan, so that a played key reads at a glance at every scale.
void paintWhiteKey (Graphics& g, const ArtworkEntry& e, bool down)
{
    const float w = (float) e.width, h = (float) e.height;
    const float lip = down ? 3.0f : 7.0f;

    ColourGradient body (down ? Colour (0xff8fc3d3) : Colour (0xffe9e6de), 0.0f, 0.0f,
                         down ? Colour (0xffc2e4ee) : Colour (0xfffbfaf6), 0.0f, h - lip, false);
    g.setGradientFill (body);
    g.fillRect (0.0f, 0.0f, w, h);

    // Shadow of the panel edge along the top, deeper when the key is down.
    ColourGradient top (Colours::black.withAlpha (down ? 0.5f : 0.28f), 0.0f, 0.0f, Colours::black.withAlpha (0.0f), 0.0f, down ? 24.0f : 10.0f, false);
    g.setGradientFill (top);
    g.fillRect (0.0f, 0.0f, w, 24.0f);

    // Front lip.
    g.setColour (down ? Colour (0xff79a9b8) : Colour (0xffd8d4ca));
    g.fillRoundedRectangle (1.0f, h - lip - 1.0f, w - 2.0f, lip, 2.0f);
    g.setColour (Colours::white.withAlpha (down ? 0.45f : 0.8f));
    g.drawHorizontalLine ((int) (h - lip - 1.0f), 2.0f, w - 2.0f);

    g.setColour (Colour (0xff55524c));
    g.drawVerticalLine (0, 0.0f, h);
    g.drawHorizontalLine (e.height - 1, 0.0f, w);
    g.setColour (Colours::black.withAlpha (down ? 0.3f : 0.15f));
    g.drawVerticalLine (e.width - 1, 0.0f, h);
}

void paintBlackKey (Graphics& g, const ArtworkEntry& e, bool down)
{
    const float w = (float) e.width, h = (float) e.height;
    const float lip = down ? 5.0f : 11.0f;

    g.setColour (Colour (0xff050506));
    g.fillRect (0.0f, 0.0f, w, h);

    // Top face between the bevelled sides, and the front lip.
    ColourGradient face (down ? Colour (0xff15414f) : Colour (0xff1a1b1d), 0.0f, 0.0f,
                         down ? Colour (0xff2a7f96) : Colour (0xff2b2d31), 0.0f, h - lip, false);
    g.setGradientFill (face);
    g.fillRect (2.0f, 0.0f, w - 4.0f, h - lip - 1.0f);
    ColourGradient front (down ? Colour (0xff4aa9c2) : Colour (0xff4a4d52), 0.0f, h - lip,
                          down ? Colour (0xff10262e) : Colour (0xff141517), 0.0f, h, false);
    g.setGradientFill (front);
    g.fillRoundedRectangle (1.0f, h - lip - 1.0f, w - 2.0f, lip, 1.5f);

    if (! down)
    {
        g.setColour (Colours::white.withAlpha (0.16f));
        g.fillRect (3.5f, 4.0f, 1.5f, h - lip - 12.0f);
    }
}
} // namespace

namespace Painters
{
void whiteKey (Graphics& g, const ArtworkEntry& e, int) { paintWhiteKey (g, e, false); }
void whiteKeyDown (Graphics& g, const ArtworkEntry& e, int) { paintWhiteKey (g, e, true); }
void blackKey (Graphics& g, const ArtworkEntry& e, int) { paintBlackKey (g, e, false); }
void blackKeyDown (Graphics& g, const ArtworkEntry& e, int) { paintBlackKey (g, e, true); }

// The miniature keyboard of the key-zone strip and the octave selector, from the key spans that
// the strip shades (every edge on a whole pixel, black keys solid).
void miniKeyboard (Graphics& g, const ArtworkEntry& e, int)
{
    g.setColour (Colour (0xffece9e1));
    g.fillRect (0, 0, e.width, e.height);

    g.setColour (Colour (0xff6b6962));

    for (int note = 0; note < 128; ++note)
        if (! MiniKeyboard::isBlack (note))
            g.fillRect (MiniKeyboard::keySpan (note).left, 0, 1, e.height);

    g.fillRect (MiniKeyboard::keysWidth, 0, e.width - MiniKeyboard::keysWidth, e.height);

    g.setColour (Colour (0xff151517));

    for (int note = 0; note < 128; ++note)
    {
        if (MiniKeyboard::isBlack (note))
        {
            const auto span = MiniKeyboard::keySpan (note);
            g.fillRect (span.left, 0, span.right - span.left, MiniKeyboard::blackKeyHeight);
        }
    }

    g.setColour (Colours::black.withAlpha (0.35f));
    g.drawHorizontalLine (0, 0.0f, (float) e.width);
    g.drawHorizontalLine (e.height - 1, 0.0f, (float) e.width);
}

// The panel's top handle, stretched over the whole width: horizontal structure only.
void keyboardHandle (Graphics& g, const ArtworkEntry& e, int)
{
    const float w = (float) e.width, h = (float) e.height;
    ColourGradient fill (Colour (0xff3b3e42), 0.0f, 0.0f, Colour (0xff17181a), 0.0f, h, false);
    g.setGradientFill (fill);
    g.fillRect (0.0f, 0.0f, w, h);
    g.setColour (Colours::white.withAlpha (0.25f));
    g.drawHorizontalLine (0, 0.0f, w);

    for (int y = 7; y <= 13; y += 3)
    {
        g.setColour (Colours::black.withAlpha (0.55f));
        g.drawHorizontalLine (y, 0.0f, w);
        g.setColour (Colours::white.withAlpha (0.12f));
        g.drawHorizontalLine (y + 1, 0.0f, w);
    }

    g.setColour (Colours::black);
    g.drawHorizontalLine (e.height - 1, 0.0f, w);
}

// The panel draws this picture into 43 x 116 units with its wheel (31 x 112) one unit from the
// left and two from the top, so plate and recess are laid out around the wheel: the recess just
// under it, the plate one unit wider on either side and two above and below. Right of the plate
// the picture stays clear and the panel shows.
void wheelWell (Graphics& g, const ArtworkEntry& e, int)
{
    const float ux = (float) e.width / 43.0f, uy = (float) e.height / 116.0f;
    const Rectangle<float> wheel (1.0f * ux, 2.0f * uy, 31.0f * ux, 112.0f * uy);
    plate (g, wheel.expanded (ux, 2.0f * uy).withY (0.0f).withHeight ((float) e.height - 1.0f), 6.0f,
           Colour (0xff3a3e43), Colour (0xff1c1d20));
    recess (g, wheel.expanded (0.5f * ux, 0.5f * uy), 4.0f, Colour (0xff050506));
}

// The wheel seen from the front, frame 0 at the bottom of its travel, frame 34 at the top: ribs
// roll with the frame and a white marker shows the position. Frames overlap by one column,
// which the wheel leaves dark.
void wheelStrip (Graphics& g, const ArtworkEntry& e, int frame)
{
    const float w = (float) e.frameWidth, h = (float) e.frameHeight;
    const float cy = h * 0.5f, radius = h * 0.47f;
    const Rectangle<float> body (6.0f, 4.0f, w - 12.0f, h - 8.0f);

    g.setColour (Colour (0xff050506));
    g.fillRect (0.0f, 0.0f, w, h);

    // Cylinder shading: lit in the middle, falling off towards the top and bottom.
    ColourGradient shade (Colour (0xff0b0b0c), 0.0f, body.getY(), Colour (0xff0b0b0c), 0.0f, body.getBottom(), false);
    shade.addColour (0.5, Colour (0xff3b3d41));
    shade.addColour (0.3, Colour (0xff26282b));
    shade.addColour (0.7, Colour (0xff26282b));
    g.setGradientFill (shade);
    g.fillRoundedRectangle (body, 4.0f);

    // Ribs every 7 degrees of the wheel, rolling 1.75 degrees per frame.
    const float roll = 1.75f * (float) frame;

    for (float phi = -84.0f; phi <= 84.0f; phi += 7.0f)
    {
        const float a = degreesToRadians (phi + std::fmod (roll, 7.0f));

        if (std::abs (a) >= degreesToRadians (86.0f))
            continue;

        const float y = cy - radius * std::sin (a);
        const float depth = std::cos (a);
        g.setColour (Colours::black.withAlpha (0.55f * depth));
        g.fillRect (body.getX() + 1.0f, y - 0.5f, body.getWidth() - 2.0f, jmax (0.6f, 1.4f * depth));
        g.setColour (Colours::white.withAlpha (0.12f * depth));
        g.fillRect (body.getX() + 1.0f, y + 1.0f, body.getWidth() - 2.0f, 0.8f);
    }

    // Position marker: -60 degrees at frame 0, +60 at frame 34.
    const float m = degreesToRadians (-60.0f + 120.0f * (float) frame / 34.0f);
    const float my = cy - radius * std::sin (m);
    const float thickness = jmax (1.5f, 5.0f * std::cos (m));
    g.setColour (Colour (0xfff2f2ee));
    g.fillRect (body.getX() + 2.0f, my - thickness * 0.5f, body.getWidth() - 4.0f, thickness);

    // Side rims.
    g.setColour (Colour (0xff4a4d52));
    g.fillRect (body.getX() - 2.0f, body.getY() + 6.0f, 2.0f, body.getHeight() - 12.0f);
    g.fillRect (body.getRight(), body.getY() + 6.0f, 2.0f, body.getHeight() - 12.0f);
}
} // namespace Painters
