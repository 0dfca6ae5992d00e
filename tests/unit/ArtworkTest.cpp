// The compiled-in artwork: every picture at the size the widgets draw from, knobs and wheels that
// show their value in every frame, and the editor's Arial texts on a system without Arial.
#include "TestSupport.h"

#include "editor/widgets/Envel.h"
#include "editor/widgets/KivLookAndFeel.h"
#include "core/texts/KivResor.h"

#include <ArtworkData.h>
#include <gtest/gtest.h>

#include <functional>

namespace
{
juce::Image load (const char* name)
{
    int size = 0;
    const auto* data = ArtworkData::getNamedResource (name, size);
    return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}

bool isOpaque (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 255)
                return false;

    return true;
}
} // namespace

TEST (Artwork, EveryPictureHasItsSize)
{
    struct { const char* name; int width, height; bool opaque; } cases[] = {
        { "knob_strip_png", 3188, 56, false },      { "combo_box_png", 200, 18, true },
        { "combo_arrow_png", 14, 18, false },        { "combo_frame_png", 113, 17, false },
        { "toggle_png", 74, 20, false },            { "led_png", 28, 9, false },
        { "lcd_background_png", 325, 80, true },    { "lcd_overlay_png", 210, 66, false },
        { "list_background_png", 246, 360, false }, { "list_thumb_png", 14, 31, false },
        { "page_tile_png", 300, 100, true },        { "page_heading_png", 348, 56, false },
        { "page_lower_png", 179, 52, false },       { "side_left_png", 28, 684, true },
        { "side_right_png", 28, 684, true },        { "env_grid_png", 218, 73, false },
        { "env_grid_overlay_png", 210, 66, false }, { "mini_keyboard_png", 269, 18, true },
        { "caption_strip_png", 54, 30, false },     { "about_picture_png", 460, 260, true },
        { "about_second_png", 389, 162, false },    { "close_box_png", 30, 30, false },
        { "seq_background_png", 458, 155, false },  { "keyboard_handle_png", 100, 20, true },
        { "wheel_well_png", 81, 206, false },       { "wheel_strip_png", 1891, 200, true },
        { "value_plate_png", 27, 13, false },       { "panel_strip_png", 1440, 78, true },
        { "white_key_png", 25, 152, true },         { "white_key_down_png", 25, 152, true },
        { "black_key_png", 16, 100, true },         { "black_key_down_png", 16, 100, true },
        { "libbutton_body_png", 200, 48, false },   { "libbutton_cap_png", 10, 48, false },
        { "selector_skin_png", 100, 18, true },     { "liblist_thumb_png", 36, 43, false },
    };

    EXPECT_EQ (ArtworkData::namedResourceListSize, (int) std::size (cases));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = load (c.name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);

        // Pictures drawn over a white fill or tiled must cover every pixel.
        if (c.opaque)
        {
            EXPECT_TRUE (isOpaque (image));
        }
    }
}

TEST (Artwork, NoiseTexturesKeepTheirBytes)
{
    // The pictures drawn with the generator's noise, by their size and 64-bit FNV-1a hash, as it
    // drew them before its arithmetic was made free of overflow: the same bytes.
    struct Case
    {
        const char* name;
        int size;
        juce::uint64 hash;
    };

    const Case cases[] = {
        { "lcd_background_png", 18408, 0x887168bd713bd602 },
        { "page_tile_png", 21968, 0x7cde3b5787b40973 },
        { "panel_strip_png", 21627, 0x10c82947078dca45 },
        { "side_left_png", 19726, 0x85b985b572f443a2 },
        { "side_right_png", 19685, 0xfd43a52c17751708 },
    };

    for (const auto& c : cases)
    {
        int size = 0;
        const auto* data = static_cast<const juce::uint8*> (static_cast<const void*> (ArtworkData::getNamedResource (c.name, size)));
        ASSERT_NE (data, nullptr) << c.name;
        EXPECT_EQ (size, c.size) << c.name;

        juce::uint64 hash = 0xcbf29ce484222325;
        for (int i = 0; i < size; ++i)
            hash = (hash ^ data[i]) * 0x100000001b3;

        EXPECT_EQ (hash, c.hash) << c.name;
    }
}

TEST (Artwork, KnobPointerShowsTheValueInEveryFrame)
{
    const auto strip = load ("knob_strip_png");
    const juce::Point<float> centre (16.8f, 17.0f);

    for (int frame = 0; frame <= 54; ++frame)
    {
        SCOPED_TRACE ("frame " + juce::String (frame));
        const float angle = juce::degreesToRadians (-145.0f + 5.35f * (float) frame);
        // The brightest pixel around the point at `radius` in direction `a`.
        const auto along = [&] (float a, float radius)
        {
            const auto p = (centre + juce::Point<float> (radius * std::sin (a), -radius * std::cos (a))).roundToInt();
            float brightest = 0.0f;

            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    brightest = juce::jmax (brightest, strip.getPixelAt (58 * frame + p.x + dx, p.y + dy).getBrightness());

            return brightest;
        };

        // The pointer is bright where it points and the cap is dark opposite it.
        EXPECT_GT (along (angle, 7.0f), 0.85f);
        EXPECT_LT (along (angle + juce::MathConstants<float>::pi, 7.0f), 0.5f);

        // Nothing of a frame spills into the two columns between frames.
        if (frame < 54)
        {
            EXPECT_EQ (strip.getPixelAt (58 * frame + 56, 17).getAlpha(), 0);
        }
    }
}

namespace
{
// Where lines cross a scan: the positions whose level stands out from both neighbours (a level
// outside the scan counts as 0).
std::vector<int> linesAlong (int from, int to, const std::function<float (int)>& level, int size)
{
    const auto at = [&] (int i) { return juce::isPositiveAndBelow (i, size) ? level (i) : 0.0f; };
    std::vector<int> lines;

    for (int i = from; i < to; ++i)
        if (at (i) > at (i - 1) + 0.02f && at (i) > at (i + 1) + 0.02f)
            lines.push_back (i);

    return lines;
}
} // namespace

TEST (Artwork, EnvelopeScreenAndOverlayDrawOneGraticule)
{
    // The envelope draws both pictures from the same origin, pixel for pixel, so their lines must
    // lie on the same rows and columns wherever the smaller overlay reaches.
    const auto grid = load ("env_grid_png");
    const auto overlay = load ("env_grid_overlay_png");
    const int betweenColumns = 100, betweenRows = 18;

    const auto screenRows = linesAlong (4, overlay.getHeight(), [&] (int y) { return grid.getPixelAt (betweenColumns, y).getBrightness(); }, grid.getHeight());
    const auto overlayRows = linesAlong (4, overlay.getHeight(), [&] (int y) { return overlay.getPixelAt (betweenColumns, y).getFloatAlpha(); }, overlay.getHeight());
    const auto screenColumns = linesAlong (4, overlay.getWidth(), [&] (int x) { return grid.getPixelAt (x, betweenRows).getBrightness(); }, grid.getWidth());
    const auto overlayColumns = linesAlong (4, overlay.getWidth(), [&] (int x) { return overlay.getPixelAt (x, betweenRows).getFloatAlpha(); }, overlay.getWidth());

    ASSERT_EQ (screenRows.size(), 5u);
    EXPECT_EQ (overlayRows, screenRows);
    ASSERT_GE (screenColumns.size(), 10u);
    EXPECT_EQ (overlayColumns, screenColumns);

    // The pictures sit at (4, 5) in the widget: the outer rows frame the curve's peak and base line,
    // the first column its start.
    EXPECT_EQ (screenRows.front(), (int) Envel::top - 5);
    EXPECT_EQ (screenRows.back(), (int) Envel::base - 5);
    EXPECT_EQ (screenColumns.front(), (int) Envel::left - 4);
}

TEST (Artwork, KnobTrackShowsTheRangeOnTheSectionBackground)
{
    // Over the program page's section background, the unlit track stands out clearly at every
    // point of the ring; lit, the same points are cyan.
    const auto strip = load ("knob_strip_png");
    const juce::Colour section (0xff232323);
    const juce::Point<float> centre (16.8f, 17.0f);
    const float ringRadius = 14.4f;

    const auto brightestOnRing = [&] (int frame, float degrees)
    {
        const float a = juce::degreesToRadians (degrees);
        const auto p = (centre + juce::Point<float> (ringRadius * std::sin (a), -ringRadius * std::cos (a))).roundToInt();
        auto best = section;

        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (const auto c = section.overlaidWith (strip.getPixelAt (58 * frame + p.x + dx, p.y + dy)); c.getBrightness() > best.getBrightness())
                    best = c;

        return best;
    };

    for (const float degrees : { -120.0f, -60.0f, 0.0f, 60.0f, 120.0f, 140.0f })
    {
        SCOPED_TRACE (juce::String (degrees) + " degrees");
        const auto unlit = brightestOnRing (0, degrees);
        EXPECT_GT (unlit.getBrightness(), section.getBrightness() + 0.2f);
        EXPECT_LT (std::abs ((int) unlit.getBlue() - (int) unlit.getRed()), 30);

        const auto lit = brightestOnRing (54, degrees);
        EXPECT_GT ((int) lit.getBlue(), (int) lit.getRed() + 80);
    }
}

TEST (Artwork, InstrumentPictureIsSolid)
{
    // The about box's picture of the instrument lies over the editor page: nothing of the page may
    // show through its cheeks, panel or keys (only its drop shadow is translucent).
    const auto picture = load ("about_second_png");
    int seeThrough = 0;

    for (int y = 6; y < 148; ++y)
        for (int x = 10; x < 379; ++x)
            seeThrough += picture.getPixelAt (x, y).getAlpha() < 255 ? 1 : 0;

    EXPECT_EQ (seeThrough, 0);
}

TEST (Artwork, WheelMarkerRisesWithTheFrame)
{
    const auto strip = load ("wheel_strip_png");
    int previousRow = 1000;

    for (int frame = 0; frame < 35; ++frame)
    {
        // The marker is the brightest row down the middle of the frame.
        int brightestRow = 0;
        float brightest = -1.0f;

        for (int y = 0; y < strip.getHeight(); ++y)
        {
            const float b = strip.getPixelAt (54 * frame + 27, y).getBrightness();

            if (b > brightest)
            {
                brightest = b;
                brightestRow = y;
            }
        }

        EXPECT_GT (brightest, 0.9f) << frame;
        EXPECT_LT (brightestRow, previousRow) << frame;
        previousRow = brightestRow;
    }
}

TEST (Artwork, SwitchesShowTheirState)
{
    const auto toggle = load ("toggle_png");
    const auto led = load ("led_png");

    // The toggle's two frames differ, and the column they share stays empty.
    int differing = 0;

    for (int y = 0; y < 20; ++y)
    {
        EXPECT_EQ (toggle.getPixelAt (36, y).getAlpha(), 0);

        for (int x = 0; x < 36; ++x)
            differing += toggle.getPixelAt (x, y) != toggle.getPixelAt (x + 36, y) ? 1 : 0;
    }

    EXPECT_GT (differing, 100);

    // The lit LED is brighter than the dark one.
    EXPECT_GT (led.getPixelAt (15 + 7, 5).getBrightness(), led.getPixelAt (7, 5).getBrightness() + 0.3f);
}

TEST (Artwork, PressedKeysStandOutFromKeysAtRest)
{
    // Over the face of the key (below the panel edge's shadow, above the lip), a pressed key
    // differs from one at rest by far more than shading: the mean colour distance is large.
    struct Case
    {
        const char *up, *down;
        int width, faceTop, faceBottom;
    };

    const Case cases[] = { { "white_key_png", "white_key_down_png", 25, 30, 140 },
                           { "black_key_png", "black_key_down_png", 16, 10, 80 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.down);
        const auto up = load (c.up), down = load (c.down);
        double distance = 0.0;
        int pixels = 0;

        for (int y = c.faceTop; y < c.faceBottom; ++y)
        {
            for (int x = 3; x < c.width - 3; ++x)
            {
                const auto u = up.getPixelAt (x, y), d = down.getPixelAt (x, y);
                const auto dr = (double) u.getRed() - d.getRed(), dg = (double) u.getGreen() - d.getGreen(),
                           db = (double) u.getBlue() - d.getBlue();
                distance += std::sqrt (dr * dr + dg * dg + db * db);
                ++pixels;
            }
        }

        EXPECT_GT (distance / pixels, 65.0);
    }
}

TEST (Artwork, WheelWellIsCentredOnItsWheel)
{
    // The panel draws the 81 x 206 well into 43 x 116 units and its wheel at 1..32 units across,
    // centred at 16.5 units: 31.1 pixels of the picture. Halfway down, the plate (what is not
    // clear) and the recess (the darkest part) are centred there too.
    const auto well = load ("wheel_well_png");
    const double wheelCentre = 16.5 * 81.0 / 43.0;
    const int y = 103;

    const auto centreOf = [&] (const std::function<bool (juce::Colour)>& belongs)
    {
        int first = -1, last = -1;

        for (int x = 0; x < well.getWidth(); ++x)
        {
            if (belongs (well.getPixelAt (x, y)))
            {
                first = first < 0 ? x : first;
                last = x;
            }
        }

        return (first + last + 1) / 2.0;
    };

    EXPECT_NEAR (centreOf ([] (juce::Colour c) { return c.getAlpha() > 0; }), wheelCentre, 1.5) << "plate";
    EXPECT_NEAR (centreOf ([] (juce::Colour c) { return c.getAlpha() == 255 && c.getBrightness() < 0.05f; }), wheelCentre, 1.5)
        << "recess";
}

TEST (Artwork, DeviceStateSharesTheKeyImages)
{
    KivResor resources;
    EXPECT_EQ (resources.strip.getBounds(), juce::Rectangle<int> (0, 0, 1440, 78));
    EXPECT_EQ (resources.whiteKey.getPixelAt (12, 80), load ("white_key_png").getPixelAt (12, 80));
    EXPECT_EQ (resources.blackKeyPressed.getBounds(), juce::Rectangle<int> (0, 0, 16, 100));
    EXPECT_NE (resources.whiteKey.getPixelAt (12, 148), resources.whiteKeyPressed.getPixelAt (12, 148));
}

TEST (KivLookAndFeel, ArialIsServedByLiberationSansKeepingBold)
{
    if (juce::Font::findAllTypefaceNames().contains ("Arial"))
        GTEST_SKIP() << "Arial is installed here";

    juce::SharedResourcePointer<KivLookAndFeelScope> scope;

    for (const auto style : { juce::Font::plain, juce::Font::bold })
    {
        juce::Font font ("Arial", 14.0f, style);
        auto typeface = font.getTypefacePtr();
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "Liberation Sans");
        EXPECT_EQ (typeface->getStyle(), style == juce::Font::bold ? "Bold" : "Regular");
    }

    // Other names are left alone.
    EXPECT_EQ (KivLookAndFeel::resolveTypefaceName ("Liberation Mono"), "Liberation Mono");
}
