// The parameter controls: knob filmstrip, drop-down box, toggle and LED.
#include "Painters.h"

using namespace juce;
using namespace ArtworkStyle;

namespace
{
Point<float> onCircle (Point<float> c, float radius, float angle)
{
    return { c.x + radius * std::sin (angle), c.y - radius * std::cos (angle) };
}
} // namespace

namespace Painters
{
// The knob sits in the upper left of its 56 x 56 frame: the controls draw the frame at
// (w / 2 - 15, 0) scaled to 50 x 50, which puts this centre over the middle of the control and
// leaves the room below it for the value and the label. Frame n turns the pointer 5.35 degrees
// per frame over a 290 degree sweep, and a lit arc follows the pointer.
void knobStrip (Graphics& g, const ArtworkEntry&, int frame)
{
    const Point<float> c (16.8f, 17.0f);
    const float start = degreesToRadians (-145.0f);
    const float angle = degreesToRadians (-145.0f + 5.35f * (float) frame);
    const float ringRadius = 14.4f;

    // Groove of the value ring, its unlit track light enough to show the knob's range on the dark
    // section background, and the lit part up to the pointer.
    Path track;
    track.addCentredArc (c.x, c.y, ringRadius, ringRadius, 0.0f, start, degreesToRadians (145.0f), true);
    g.setColour (Colour (0xff08090a));
    g.strokePath (track, PathStrokeType (3.2f, PathStrokeType::curved, PathStrokeType::rounded));
    g.setColour (Colour (0xff6b727a));
    g.strokePath (track, PathStrokeType (1.6f, PathStrokeType::curved, PathStrokeType::rounded));

    if (frame > 0)
    {
        Path lit;
        lit.addCentredArc (c.x, c.y, ringRadius, ringRadius, 0.0f, start, angle, true);
        g.setColour (valueCyan.withAlpha (0.28f));
        g.strokePath (lit, PathStrokeType (3.4f, PathStrokeType::curved, PathStrokeType::rounded));
        g.setColour (valueCyan);
        g.strokePath (lit, PathStrokeType (1.7f, PathStrokeType::curved, PathStrokeType::rounded));
    }

    // Shadow, knurled skirt and cap.
    g.setColour (Colours::black.withAlpha (0.55f));
    g.fillEllipse (c.x - 11.8f, c.y - 10.6f, 23.6f, 23.6f);

    ColourGradient skirt (Colour (0xff44474c), c.x - 6.0f, c.y - 9.0f, Colour (0xff0e0f10), c.x + 6.0f, c.y + 10.0f, false);
    g.setGradientFill (skirt);
    g.fillEllipse (c.x - 11.4f, c.y - 11.4f, 22.8f, 22.8f);

    g.setColour (Colours::black.withAlpha (0.45f));

    for (int i = 0; i < 36; ++i)
    {
        const float a = angle + MathConstants<float>::twoPi * (float) i / 36.0f;
        g.drawLine (Line<float> (onCircle (c, 9.6f, a), onCircle (c, 11.2f, a)), 0.7f);
    }

    g.setColour (Colours::black);
    g.drawEllipse (c.x - 11.4f, c.y - 11.4f, 22.8f, 22.8f, 0.9f);

    ColourGradient cap (Colour (0xff62666c), c.x - 4.0f, c.y - 7.0f, Colour (0xff1b1d20), c.x + 4.0f, c.y + 8.0f, false);
    g.setGradientFill (cap);
    g.fillEllipse (c.x - 8.4f, c.y - 8.4f, 16.8f, 16.8f);
    g.setColour (Colours::white.withAlpha (0.16f));
    g.drawEllipse (c.x - 8.0f, c.y - 8.0f, 16.0f, 16.0f, 0.7f);

    // Pointer from near the centre across the skirt.
    g.setColour (Colours::black.withAlpha (0.5f));
    g.drawLine (Line<float> (onCircle (c, 3.0f, angle), onCircle (c, 11.0f, angle)), 3.4f);
    g.setColour (Colour (0xfff6f6f2));
    Path pointer;
    pointer.startNewSubPath (onCircle (c, 3.2f, angle));
    pointer.lineTo (onCircle (c, 10.8f, angle));
    g.strokePath (pointer, PathStrokeType (2.2f, PathStrokeType::curved, PathStrokeType::rounded));
}

// The drop-down's value window: a dark, slightly teal recess that the cyan value text sits in.
void comboBox (Graphics& g, const ArtworkEntry& e, int)
{
    const auto r = Rectangle<float> (0.0f, 0.0f, (float) e.width, (float) e.height);
    ColourGradient fill (Colour (0xff0a1a1e), 0.0f, 0.0f, Colour (0xff061013), 0.0f, r.getBottom(), false);
    g.setGradientFill (fill);
    g.fillRect (r);

    g.setColour (Colours::black.withAlpha (0.5f));
    g.drawHorizontalLine (0, 0.0f, r.getRight());
    g.drawHorizontalLine (1, 0.0f, r.getRight());

    g.setColour (Colour (0x0c7fe8ff));

    for (int y = 3; y < e.height - 1; y += 2)
        g.drawHorizontalLine (y, 0.0f, r.getRight());
}

void comboArrow (Graphics& g, const ArtworkEntry& e, int)
{
    ColourGradient fill (Colour (0xff24292c), 0.0f, 0.0f, Colour (0xff111416), 0.0f, (float) e.height, false);
    g.setGradientFill (fill);
    g.fillRect (1, 1, e.width - 1, e.height - 2);
    g.setColour (Colours::black);
    g.drawVerticalLine (0, 0.0f, (float) e.height);
    g.setColour (Colours::white.withAlpha (0.12f));
    g.drawVerticalLine (1, 1.0f, (float) e.height - 1.0f);

    Path arrow;
    arrow.addTriangle (3.5f, 7.0f, 10.5f, 7.0f, 7.0f, 11.5f);
    g.setColour (Colour (0xff8fd9e4));
    g.fillPath (arrow);
}

// A bevelled rim: light along the top, dark along the bottom. Only the first 100 columns are
// stretched over the control, so the rim closes at column 99.
void comboFrame (Graphics& g, const ArtworkEntry&, int)
{
    const Rectangle<float> r (0.5f, 0.5f, 99.0f, 16.0f);
    g.setColour (Colours::black.withAlpha (0.9f));
    g.drawRoundedRectangle (r, 2.5f, 1.0f);
    g.setColour (Colours::white.withAlpha (0.22f));
    g.drawHorizontalLine (0, 2.0f, 98.0f);
    g.setColour (Colours::white.withAlpha (0.10f));
    g.drawHorizontalLine (16, 2.0f, 98.0f);
}

// Slide switch: frame 0 off (lever left, dark slot), frame 1 on (lever right, lit slot). The
// frames share column 36, which stays empty.
void toggle (Graphics& g, const ArtworkEntry&, int frame)
{
    const bool on = frame == 1;
    const Rectangle<float> slot (2.0f, 4.0f, 32.0f, 12.0f);
    recess (g, slot, 6.0f, on ? Colour (0xff5a1410) : Colour (0xff101214));

    if (on)
    {
        ColourGradient glow (ledRed.withAlpha (0.85f), 11.0f, 10.0f, ledRed.withAlpha (0.0f), 24.0f, 10.0f, true);
        g.setGradientFill (glow);
        g.fillRoundedRectangle (slot.reduced (1.5f), 5.0f);
    }

    const float cx = on ? 26.0f : 10.0f;
    g.setColour (Colours::black.withAlpha (0.6f));
    g.fillEllipse (cx - 7.0f, 3.6f, 14.0f, 14.0f);
    ColourGradient lever (Colour (0xffd9dcdf), cx - 3.0f, 4.0f, Colour (0xff5c6065), cx + 3.0f, 16.0f, false);
    g.setGradientFill (lever);
    g.fillEllipse (cx - 6.5f, 3.0f, 13.0f, 13.0f);
    g.setColour (Colours::black.withAlpha (0.8f));
    g.drawEllipse (cx - 6.5f, 3.0f, 13.0f, 13.0f, 0.8f);
    g.setColour (Colours::black.withAlpha (0.25f));
    g.fillEllipse (cx - 2.5f, 7.0f, 5.0f, 5.0f);
}

// A round LED in a black bezel, off (frame 0) and lit (frame 1, cut to 13 columns by the image).
void led (Graphics& g, const ArtworkEntry&, int frame)
{
    const Point<float> c (6.5f, 4.5f);
    g.setColour (Colours::black);
    g.fillEllipse (c.x - 4.4f, c.y - 4.4f, 8.8f, 8.8f);

    if (frame == 1)
    {
        ColourGradient lit (Colour (0xffffb09a), c.x - 0.5f, c.y - 0.5f, ledRed, c.x + 3.0f, c.y + 3.0f, true);
        g.setGradientFill (lit);
    }
    else
    {
        ColourGradient dark (Colour (0xff6a2a22), c.x - 1.0f, c.y - 1.5f, Colour (0xff2a0c09), c.x + 3.5f, c.y + 3.5f, true);
        g.setGradientFill (dark);
    }

    g.fillEllipse (c.x - 3.5f, c.y - 3.5f, 7.0f, 7.0f);
    g.setColour (Colours::white.withAlpha (frame == 1 ? 0.7f : 0.25f));
    g.fillEllipse (c.x - 2.2f, c.y - 2.6f, 2.2f, 1.6f);
}
} // namespace Painters
