// Page backgrounds, wooden end cheeks, headings, the about pictures and the librarian's buttons.
#include "Painters.h"

using namespace juce;
using namespace ArtworkStyle;

namespace
{
// Builds procedural wood grain pixel by pixel into an RGB image the size of the area, then draws
// it at the area's origin. The bevel side gets lit edge columns and the opposite side two dark
// ones. The seed shifts the warp phases and the noise, so the same code gives differently grained
// cheeks for each seed.
void wood (Graphics& g, Rectangle<int> area, bool bevelOnRight, int seed)
{
    Image img (Image::RGB, area.getWidth(), area.getHeight(), false);
    Image::BitmapData data (img, Image::BitmapData::writeOnly);
    const Colour dark (0xff3b2113), light (0xff7a4a2c);

    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const float fx = (float) x, fy = (float) y;
            // Two sines bend the stripes sideways: the first varies with both x and y, the second
            // with y alone. Together they shift a stripe by at most 2.6 + 1.2 = 3.8 pixels.
            const float warp = 2.6f * std::sin (fy * 0.011f + fx * 0.17f + (float) seed) + 1.2f * std::sin (fy * 0.047f + (float) seed * 2.0f);
            // Stripes run down the picture, one every 2π / 1.35 ≈ 4.65 pixels across x, with their
            // positions pushed by the warp.
            const float grain = 0.5f + 0.5f * std::sin ((fx + warp) * 1.35f);
            // Sampling the noise at y / 3 makes each value cover three rows, so the specks stretch
            // along the grain; they add at most 0.18.
            const float fine = hashNoise (x, y / 3, seed) * 0.18f;
            // grain * 0.75 lies in 0..0.75, and fine adds under 0.18, so the mix stays below 0.93;
            // jlimit only guards the range.
            auto c = dark.interpolatedWith (light, jlimit (0.0f, 1.0f, grain * 0.75f + fine));

            // Distance in columns from the bevel side. With width 16 and the bevel on the right, x
            // = 15 gives 0 and is brightened by 0.5, while x = 13 and 14 are brightened by 0.2.
            const float edge = bevelOnRight ? (float) (area.getWidth() - 1 - x) : fx;

            if (edge < 1.0f)
                c = c.brighter (0.5f);
            else if (edge < 3.0f)
                c = c.brighter (0.2f);

            // Distance from the side opposite the bevel; its two outermost columns are darkened.
            const float outer = bevelOnRight ? fx : (float) (area.getWidth() - 1 - x);

            if (outer < 2.0f)
                c = c.darker (0.6f);

            data.setPixelColour (x, y, c);
        }
    }

    // Images are drawn at the opacity of the current colour: this one is solid.
    g.setOpacity (1.0f);
    g.drawImageAt (img, area.getX(), area.getY());
}

// Draws a knob of radius r centred on c, with a light pointer line. The pointer direction uses sin
// for x and minus cos for y, so 0 degrees points straight up and positive angles turn clockwise on
// screen: 90 points right and -120 points down-left.
void miniKnob (Graphics& g, Point<float> c, float r, float angleDeg)
{
    const float a = degreesToRadians (angleDeg);
    g.setColour (Colours::black.withAlpha (0.5f));
    // Drop shadow, one unit lower than the knob body.
    g.fillEllipse (c.x - r, c.y - r + 1.0f, 2.0f * r, 2.0f * r);
    // Diagonal gradient, lit at the upper left and dark at the lower right.
    ColourGradient body (Colour (0xff5c6066), c.x - r * 0.4f, c.y - r, Colour (0xff141517), c.x + r * 0.4f, c.y + r, false);
    g.setGradientFill (body);
    g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    g.setColour (Colours::black);
    g.drawEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r, 0.8f);
    g.setColour (Colour (0xfff4f4f0));
    // The pointer runs from 25% to 90% of the radius. Its width is 16% of r but at least one unit,
    // so r = 14 gives 2.24.
    g.drawLine (c.x + 0.25f * r * std::sin (a), c.y - 0.25f * r * std::cos (a), c.x + 0.9f * r * std::sin (a), c.y - 0.9f * r * std::cos (a), jmax (1.0f, r * 0.16f));
}

// Draws the name twice: a dark copy 1.5 units lower as a shadow, then a silver vertical gradient
// spanning the rectangle's height on top.
void wordmark (Graphics& g, Rectangle<float> r, float height)
{
    g.setFont (sans (height, true).withExtraKerningFactor (0.22f));
    g.setColour (Colours::black.withAlpha (0.6f));
    g.drawText ("CANTRELLE", r.translated (0.0f, 1.5f), Justification::centredLeft, false);
    ColourGradient silver (Colour (0xfff2f4f6), 0.0f, r.getY(), Colour (0xff9ea4aa), 0.0f, r.getBottom(), false);
    g.setGradientFill (silver);
    g.drawText ("CANTRELLE", r, Justification::centredLeft, false);
}

// Divides the area into equal white keys with dark divider lines, then adds black keys on the
// C-to-B pattern of seven. Each black key starts at 0.68 of its white key and is 0.64 wide, so it
// ends at 1.32 and sits centred on the boundary (0.68 + 0.32 = 1.0). It is 60% of the height.
void keyboardRow (Graphics& g, Rectangle<float> area, int whiteKeys)
{
    const float kw = area.getWidth() / (float) whiteKeys;
    g.setColour (Colour (0xffefece4));
    g.fillRect (area);
    g.setColour (Colour (0xff4b4b4b));

    for (int i = 1; i < whiteKeys; ++i)
        g.drawVerticalLine ((int) (area.getX() + kw * (float) i), area.getY(), area.getBottom());

    // The pattern indexed by i % 7 starts at C: there are black keys after C, D, F, G and A, and
    // none after E or B.
    static constexpr bool hasBlack[7] = { true, true, false, true, true, true, false };
    g.setColour (Colour (0xff121214));

    // Stopping one key short keeps a black key from hanging past the last white key.
    for (int i = 0; i < whiteKeys - 1; ++i)
        if (hasBlack[i % 7])
            g.fillRect (area.getX() + kw * ((float) i + 0.68f), area.getY(), kw * 0.64f, area.getHeight() * 0.6f);
}
} // namespace

namespace Painters
{
void pageTile (Graphics& g, const ArtworkEntry& e, int)
{
    // The streak period equals the width, so the tile repeats horizontally without a seam.
    brushedMetal (g, { 0, 0, e.width, e.height }, Colour (0xff1c1d20), 0.32f, e.width, 3);
}

void panelStrip (Graphics& g, const ArtworkEntry& e, int)
{
    // A fixed 300-pixel period, independent of the strip's width.
    brushedMetal (g, { 0, 0, e.width, e.height }, Colour (0xff1f2023), 0.3f, 300, 5);
    g.setColour (Colours::white.withAlpha (0.16f));
    g.drawHorizontalLine (0, 0.0f, (float) e.width);
    // Transparent down to 60% of the height, darkening the lower part towards half-black at the
    // bottom edge.
    ColourGradient shade (Colours::black.withAlpha (0.0f), 0.0f, (float) e.height * 0.6f, Colours::black.withAlpha (0.5f), 0.0f, (float) e.height, false);
    g.setGradientFill (shade);
    g.fillRect (0, 0, e.width, e.height);
    g.setColour (valueCyan.withAlpha (0.5f));
    g.drawHorizontalLine (3, 0.0f, (float) e.width);
}

void sideLeft (Graphics& g, const ArtworkEntry& e, int)
{
    wood (g, { 0, 0, e.width, e.height }, true, 1);
}

void sideRight (Graphics& g, const ArtworkEntry& e, int)
{
    wood (g, { 0, 0, e.width, e.height }, false, 7);
}

void pageHeading (Graphics& g, const ArtworkEntry& e, int)
{
    // The wordmark sits in a 34-unit box, the cyan rule goes at y 38 and the subtitle at y 41, so
    // the three stack without overlap.
    wordmark (g, { 6.0f, 2.0f, (float) e.width - 12.0f, 34.0f }, 30.0f);
    g.setColour (valueCyan.withAlpha (0.8f));
    g.fillRect (8.0f, 38.0f, (float) e.width - 16.0f, 1.0f);
    g.setColour (Colour (0xff9aa0a6));
    g.setFont (sans (11.0f, true).withExtraKerningFactor (0.18f));
    g.drawText ("PROPHET '08 EDITOR  /  LIBRARIAN", 8, 41, e.width - 16, 14, Justification::centredLeft, false);
}

void pageLower (Graphics& g, const ArtworkEntry& e, int)
{
    const auto r = Rectangle<float> (0.0f, 0.0f, (float) e.width, (float) e.height).reduced (2.0f);
    g.setColour (Colour (0xff2c2f33));
    g.drawRoundedRectangle (r, 6.0f, 1.2f);

    // A saw wave turning into a square wave.
    Path wave;
    // The wave swings 9 units above and below the rectangle's centre line.
    const float base = r.getCentreY() + 9.0f, top = r.getCentreY() - 9.0f;
    // Two saw teeth, each 16 units wide (10 to 26 and 26 to 42), then one square pulse from 50 to
    // 58.
    wave.startNewSubPath (r.getX() + 10.0f, base);
    wave.lineTo (r.getX() + 26.0f, top);
    wave.lineTo (r.getX() + 26.0f, base);
    wave.lineTo (r.getX() + 42.0f, top);
    wave.lineTo (r.getX() + 42.0f, base);
    wave.lineTo (r.getX() + 50.0f, base);
    wave.lineTo (r.getX() + 50.0f, top);
    wave.lineTo (r.getX() + 58.0f, top);
    wave.lineTo (r.getX() + 58.0f, base);
    // A wide translucent stroke laid first, then a thin solid stroke over it, gives the line a
    // glow.
    g.setColour (valueCyan.withAlpha (0.3f));
    g.strokePath (wave, PathStrokeType (4.0f, PathStrokeType::mitered, PathStrokeType::square));
    g.setColour (valueCyan);
    g.strokePath (wave, PathStrokeType (1.6f, PathStrokeType::mitered, PathStrokeType::square));

    g.setColour (Colour (0xffd6d9dc));
    g.setFont (sans (13.0f, true).withExtraKerningFactor (0.15f));
    // The text starts at 68 units, clear of the wave, which ends at 58.
    g.drawText ("CANTRELLE", Rectangle<float> (r.getX() + 68.0f, r.getY() + 8.0f, 104.0f, 18.0f), Justification::centredLeft, false);
    g.setColour (Colour (0xff868c92));
    g.setFont (sans (9.5f, true).withExtraKerningFactor (0.12f));
    g.drawText ("POLY EDITOR", Rectangle<float> (r.getX() + 68.0f, r.getY() + 26.0f, 104.0f, 14.0f), Justification::centredLeft, false);
}

void seqBackground (Graphics& g, const ArtworkEntry& e, int)
{
    const auto r = Rectangle<float> (0.0f, 0.0f, (float) e.width, (float) e.height);
    ColourGradient fill (Colour (0xff1d2023), 0.0f, 0.0f, Colour (0xff111214), 0.0f, r.getBottom(), false);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (r, 8.0f);

    // Sixteen step columns in four groups, the groups told apart by shade. The track divides its
    // whole width into sixteen steps, so the columns do too and stay under their bars at every
    // stretch of the picture.
    const float colWidth = r.getWidth() / 16.0f;

    for (int i = 0; i < 16; ++i)
    {
        // (i / 4) % 2 alternates per group of four: steps 0–3 and 8–11 are lighter, 4–7 and 12–15
        // darker.
        g.setColour ((i / 4) % 2 == 0 ? Colour (0x10ffffff) : Colour (0x06ffffff));
        // Each column is inset one unit on both sides and runs from y 24 to ten units above the
        // bottom (24 + height − 34).
        g.fillRect (colWidth * (float) i + 1.0f, 24.0f, colWidth - 2.0f, r.getHeight() - 34.0f);
    }

    g.setColour (valueCyan.withAlpha (0.5f));
    g.fillRect (10.0f, 20.0f, r.getWidth() - 20.0f, 1.0f);
    g.setColour (Colour (0xff3a3f44));
    g.drawRoundedRectangle (r.reduced (1.0f), 8.0f, 1.5f);
}

// Laid out at fixed coordinates: brushed metal, 16-wide wood cheeks at both sides with different
// seeds, text, a knob cluster, an LED, screws and a border.
void aboutPicture (Graphics& g, const ArtworkEntry& e, int)
{
    const auto r = Rectangle<float> (0.0f, 0.0f, (float) e.width, (float) e.height);
    brushedMetal (g, { 0, 0, e.width, e.height }, Colour (0xff1b1c1f), 0.3f, e.width, 21);
    wood (g, { 0, 0, 16, e.height }, true, 3);
    wood (g, { e.width - 16, 0, 16, e.height }, false, 9);

    wordmark (g, { 36.0f, 24.0f, 300.0f, 44.0f }, 38.0f);
    g.setColour (Colour (0xff9fd3dc));
    g.setFont (sans (13.0f));
    g.drawText ("Editor and librarian for the Prophet '08", 36, 70, 300, 18, Justification::centredLeft, false);
    g.setColour (valueCyan.withAlpha (0.7f));
    g.fillRect (36.0f, 92.0f, 240.0f, 1.0f);

    // A cluster of knobs, set to different positions, and a red LED.
    const float knobY[] = { 70.0f, 70.0f, 70.0f, 130.0f, 130.0f, 130.0f };
    const float knobX[] = { 330.0f, 372.0f, 414.0f, 330.0f, 372.0f, 414.0f };
    const float angles[] = { -120.0f, -30.0f, 60.0f, 120.0f, 0.0f, -90.0f };

    for (int i = 0; i < 6; ++i)
        miniKnob (g, { knobX[i], knobY[i] }, 14.0f, angles[i]);

    // A 12-unit translucent halo and a 6-unit solid centre, both centred at (330, 181).
    g.setColour (ledRed.withAlpha (0.3f));
    g.fillEllipse (324.0f, 175.0f, 12.0f, 12.0f);
    g.setColour (ledRed);
    g.fillEllipse (327.0f, 178.0f, 6.0f, 6.0f);

    g.setColour (Colour (0xff6f757b));
    g.setFont (sans (10.0f, true).withExtraKerningFactor (0.15f));
    g.drawText ("CLICK TO CLOSE", 36, 222, 200, 14, Justification::centredLeft, false);

    // The screws sit 26 units in from the sides and 12 from the top and bottom.
    screw (g, { 26.0f, 12.0f }, 3.5f);
    screw (g, { r.getRight() - 26.0f, 12.0f }, 3.5f);
    screw (g, { 26.0f, r.getBottom() - 12.0f }, 3.5f);
    screw (g, { r.getRight() - 26.0f, r.getBottom() - 12.0f }, 3.5f);

    g.setColour (Colours::black);
    g.drawRect (r, 2.0f);
}

// A small picture of the instrument itself: wooden cheeks, a panel of knobs and a keyboard.
void aboutSecond (Graphics& g, const ArtworkEntry& e, int)
{
    const auto r = Rectangle<float> (0.0f, 0.0f, (float) e.width, (float) e.height);
    g.setColour (Colours::black.withAlpha (0.45f));
    // The shadow starts 12 units down and is inset 6 at the sides, so it shows below and around
    // the body.
    g.fillRoundedRectangle (r.withTrimmedTop (12.0f).reduced (6.0f, 0.0f), 10.0f);

    const auto body = r.reduced (10.0f, 6.0f).withTrimmedBottom (8.0f);
    g.setColour (Colour (0xff0d0e10));
    g.fillRect (body);
    // The cheeks are 22 units wide. The rectangles are rounded to ints because wood fills whole
    // pixels.
    wood (g, body.withWidth (22.0f).toNearestInt(), true, 4);
    wood (g, body.withLeft (body.getRight() - 22.0f).toNearestInt(), false, 8);

    // The upper half of the body between the cheeks holds the metal panel.
    const auto top = body.reduced (22.0f, 0.0f).withHeight (body.getHeight() * 0.5f);
    brushedMetal (g, top.toNearestInt(), Colour (0xff1d1e21), 0.3f, 300, 13);

    // Twelve knobs 25 units apart, staggered into two rows by the alternating 22-unit offset.
    // Their angles step by 24 degrees from -135 to 129.
    for (int i = 0; i < 12; ++i)
        miniKnob (g, { top.getX() + 22.0f + 25.0f * (float) i, top.getY() + 20.0f + 22.0f * (float) (i % 2) }, 8.0f, -135.0f + 24.0f * (float) i);

    g.setColour (lcdGlass);
    g.fillRoundedRectangle (top.getRight() - 70.0f, top.getY() + 12.0f, 58.0f, 18.0f, 2.0f);

    // The keyboard fills the lower half below a 4-unit gap, with 22 white keys.
    keyboardRow (g, body.reduced (22.0f, 0.0f).withTrimmedTop (body.getHeight() * 0.5f + 4.0f), 22);
}

// The librarian's button: the body (left end and face) and the end cap (right end), drawn at
// half size, 100 x 24 and 5 x 24.
void libButtonBody (Graphics& g, const ArtworkEntry& e, int)
{
    Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (0, 0, e.width, e.height);
    // The plate runs 30 units past the right edge and is clipped, so only its rounded left end and
    // face show. It is 5 units shorter than the picture, starting at y 2, which leaves room below
    // for its one-unit-lower shadow.
    plate (g, { 1.0f, 2.0f, (float) e.width + 30.0f, (float) e.height - 5.0f }, 10.0f, Colour (0xff4a4f55), Colour (0xff1c1e21));
    g.setColour (valueCyan.withAlpha (0.55f));
    g.fillRoundedRectangle (12.0f, 8.0f, 6.0f, (float) e.height - 17.0f, 3.0f);
}

// Draws the same plate shifted 30 units left, so its right edge lands at −30 + width + 29 = width
// − 1. Only the rounded right end shows, one unit in, as the body's left end is.
void libButtonCap (Graphics& g, const ArtworkEntry& e, int)
{
    plate (g, { -30.0f, 2.0f, (float) e.width + 29.0f, (float) e.height - 5.0f }, 10.0f, Colour (0xff4a4f55), Colour (0xff1c1e21));
}

// The category selector's button face: upper half normal, lower half pressed; two-pixel edges
// left and right so that the middle stretches.
void selectorSkin (Graphics& g, const ArtworkEntry& e, int)
{
    // Each half is nine units tall whatever the entry's height: half 0 fills y 0–9 and half 1
    // fills y 9–18.
    for (int half = 0; half < 2; ++half)
    {
        const float y = 9.0f * (float) half;
        ColourGradient face (half == 0 ? Colour (0xffe1e4e7) : Colour (0xff6d747b), 0.0f, y,
                             half == 0 ? Colour (0xffa5abb1) : Colour (0xff3c4146), 0.0f, y + 9.0f, false);
        g.setGradientFill (face);
        g.fillRect (0.0f, y, (float) e.width, 9.0f);
        // The outer column on each side is dark. Inside it a highlight column on the left and a
        // shadow column on the right make up the two-pixel edges.
        g.setColour (Colour (0xff2a2d30));
        g.fillRect (0.0f, y, 1.0f, 9.0f);
        g.fillRect ((float) e.width - 1.0f, y, 1.0f, 9.0f);
        g.setColour (Colours::white.withAlpha (0.4f));
        g.fillRect (1.0f, y, 1.0f, 9.0f);
        g.setColour (Colours::black.withAlpha (0.35f));
        g.fillRect ((float) e.width - 2.0f, y, 1.0f, 9.0f);
    }
}

void libListThumb (Graphics& g, const ArtworkEntry& e, int)
{
    // Inset 6 units at the sides and 1 at the top and bottom.
    const auto r = Rectangle<float> (0.0f, 0.0f, (float) e.width, (float) e.height).reduced (6.0f, 1.0f);
    plate (g, r, 4.0f, Colour (0xffb4babf), Colour (0xff4f555b));

    for (int i = 0; i < 4; ++i)
    {
        // Four grip lines at −6, −2, 2 and 6 units from the centre, each a dark line with a light
        // line just below it.
        const float y = r.getCentreY() + ((float) i - 1.5f) * 4.0f;
        g.setColour (Colours::black.withAlpha (0.5f));
        g.drawHorizontalLine ((int) y, r.getX() + 4.0f, r.getRight() - 4.0f);
        g.setColour (Colours::white.withAlpha (0.35f));
        g.drawHorizontalLine ((int) y + 1, r.getX() + 4.0f, r.getRight() - 4.0f);
    }
}
} // namespace Painters
