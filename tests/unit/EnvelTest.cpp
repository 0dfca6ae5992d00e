// The envelope editor and the key-zone strip driven by the mouse.
#include "WidgetTestSupport.h"

#include "editor/widgets/Envel.h"
#include "editor/widgets/ZoneKeyClass.h"

#include <ArtworkData.h>

using WidgetTest::ActionRecorder;

namespace
{
struct EnvelFixture
{
    explicit EnvelFixture (float scale)
    {
        envel.scale = scale;
        envel.setBounds (0, 0, (int) (226 * scale), (int) (82 * scale));
        window.addAndMakeVisible (envel);
    }

    // A handle's corner in component pixels.
    juce::Point<int> corner (int i) const
    {
        return (envel.getCorner (i) * envel.scale).roundToInt();
    }

    WidgetTest::Window window;
    WidgetTest::Mouse mouse { window };
    Envel envel;
};
} // namespace

TEST (Envel, CurveCornersFollowTheValues)
{
    Envel envel;
    envel.attack = envel.decay = envel.release = 127.0f;
    envel.sustain = 127.0f;
    envel.updateHandles();
    EXPECT_NEAR (envel.getCorner (4).x, 197.8f, 0.01f);
    EXPECT_NEAR (envel.getCorner (2).y, 22.0f, 0.01f);
    EXPECT_FLOAT_EQ (envel.getCorner (1).y, 16.0f);
    EXPECT_FLOAT_EQ (envel.getCorner (0).x, 16.0f);
}

TEST (Envel, AttackFollowsTheMouseAtEveryScale)
{
    const int steps[] = { 1, 1, 2, 3, 3, 4 };

    for (const float scale : { 1.0f, 0.5f, 1.5f })
    {
        for (int pixels = 1; pixels <= 6; ++pixels)
        {
            SCOPED_TRACE (juce::String (pixels) + " px at scale " + juce::String (scale));
            EnvelFixture f (scale);
            f.envel.attack = 40.0f;
            f.envel.updateHandles();
            ActionRecorder<Envel> reports (f.envel);

            const auto p = f.corner (1);
            f.mouse.press (f.envel, p.x, p.y);
            EXPECT_EQ (reports.take(), std::vector<int> { 67 });
            f.mouse.drag (f.envel, p.x + pixels, p.y);
            EXPECT_EQ (f.envel.attack, 40.0f + (float) steps[pixels - 1]);
            EXPECT_EQ (reports.take(), std::vector<int> { 1 });
            f.mouse.release (f.envel, p.x + pixels, p.y);
        }
    }
}

TEST (Envel, DecaySustainHandleMovesBothWaysAtOnce)
{
    EnvelFixture f (1.0f);
    f.envel.decay = 50.0f;
    f.envel.sustain = 60.0f;
    f.envel.updateHandles();

    // Anywhere along the sustain segment grabs the handle.
    const auto p = (juce::Point<float> ((f.envel.getCorner (2).x + f.envel.getCorner (3).x) * 0.5f, f.envel.getCorner (2).y)).roundToInt();
    ASSERT_EQ (f.envel.hitTestHandle (p.x, p.y), 1);
    f.mouse.press (f.envel, p.x, p.y);
    f.mouse.drag (f.envel, p.x + 6, p.y - 9);
    EXPECT_EQ (f.envel.decay, 54.0f);
    EXPECT_EQ (f.envel.sustain, 66.0f);
    EXPECT_EQ (f.envel.attack, 30.0f);
    EXPECT_EQ (f.envel.release, 30.0f);
}

TEST (Envel, ValuesStopAtTheirLimitsAndComeBackOnlyFromInside)
{
    EnvelFixture f (1.0f);
    f.envel.release = 120.0f;
    f.envel.updateHandles();
    ActionRecorder<Envel> reports (f.envel);

    const auto p = f.corner (4);
    f.mouse.press (f.envel, p.x, p.y);
    reports.take();

    f.mouse.drag (f.envel, p.x + 30, p.y);  // 120 + 20 stops at 127
    EXPECT_EQ (f.envel.release, 127.0f);
    f.mouse.drag (f.envel, p.x + 60, p.y);  // further out: no change, no report
    f.mouse.drag (f.envel, p.x + 12, p.y);  // 120 + 8 is still beyond the limit
    EXPECT_EQ (f.envel.release, 127.0f);
    EXPECT_EQ (reports.take(), std::vector<int> { 1 });

    f.mouse.drag (f.envel, p.x + 9, p.y);   // 120 + 6 is inside again
    EXPECT_EQ (f.envel.release, 126.0f);
    f.mouse.drag (f.envel, p.x - 300, p.y); // far left stops at 0
    EXPECT_EQ (f.envel.release, 0.0f);
    f.mouse.release (f.envel, p.x - 300, p.y);
}

TEST (Envel, HandlesAreGrabbedWithinSevenUnitsAtHalfSize)
{
    // At scale 0.5 seven units are 3.5 pixels: 3 pixels away in any direction grabs the release
    // handle, 4 pixels does not. The release corner lies on whole pixels: (x4, y4) = (89.1, 70) x 0.5.
    Envel envel;
    envel.scale = 0.5f;
    envel.attack = envel.decay = 30.0f;
    envel.release = 20.0f;
    envel.updateHandles();
    const auto c = envel.getCorner (4) * 0.5f;
    const int cx = juce::roundToInt (c.x), cy = juce::roundToInt (c.y);

    struct { int dx, dy, handle; } cases[] = {
        { 0, 0, 2 }, { 3, 0, 2 }, { -3, 0, 2 }, { 0, 3, 2 }, { 0, -3, 2 }, { 3, 3, 2 },
        { 4, 0, -1 }, { -4, 0, -1 }, { 0, 4, -1 }, { 0, -4, -1 },
    };

    ASSERT_NEAR (c.x, (float) cx, 0.3f);

    for (const auto& k : cases)
        EXPECT_EQ (envel.hitTestHandle (cx + k.dx, cy + k.dy), k.handle) << k.dx << "," << k.dy;
}

TEST (Envel, ReportsOfClicksAndReleases)
{
    EnvelFixture f (1.0f);
    ActionRecorder<Envel> reports (f.envel);

    // A right click reports 100 and starts no drag, and its release starts no report: nothing
    // more arrives in well over the 100 ms a release report takes.
    const auto p = f.corner (1);
    f.mouse.press (f.envel, p.x, p.y, true);
    f.mouse.drag (f.envel, p.x + 20, p.y);
    f.mouse.release (f.envel, p.x + 20, p.y);
    TestSupport::runMessageLoopFor (300);
    EXPECT_EQ (reports.take(), std::vector<int> { 100 });
    EXPECT_EQ (f.envel.attack, 30.0f);

    // A press beside every handle reports nothing, but its release still reports 66.
    f.mouse.press (f.envel, 5, 5);
    EXPECT_TRUE (reports.take().empty());
    f.mouse.release (f.envel, 5, 5);
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return ! reports.codes.empty(); }, 1000));
    EXPECT_EQ (reports.take(), std::vector<int> { 66 });

    // Two releases 60 ms apart give one report, no sooner than a tenth of a second after the
    // second. The gap is measured: where a busy machine stretched it to 100 ms or more, the first
    // release may have its own report.
    std::vector<double> reportedAt;
    WidgetTest::ChangeCallback timing (f.envel, [&] { reportedAt.push_back (juce::Time::getMillisecondCounterHiRes()); });

    const auto firstRelease = juce::Time::getMillisecondCounterHiRes();
    f.mouse.click (f.envel, 5, 5);
    TestSupport::runMessageLoopUntilTime (firstRelease + 60.0);
    const auto secondRelease = juce::Time::getMillisecondCounterHiRes();
    f.mouse.click (f.envel, 5, 5);

    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return ! reportedAt.empty(); }, 2000));
    TestSupport::runMessageLoopFor (250);
    EXPECT_GE (reportedAt.back(), secondRelease + 100.0);
    EXPECT_GE (reportedAt.front(), firstRelease + 100.0);
    const size_t reportsAllowed = secondRelease - firstRelease < 100.0 ? 1 : 2;
    EXPECT_LE (reportedAt.size(), reportsAllowed);
    EXPECT_EQ (reports.take(), std::vector<int> (reportedAt.size(), 66));
}

TEST (Envel, GlareCoversTheWholeScreen)
{
    // Along a row near the top of the screen, left of the curve, middle and right end are lit alike
    // (between the graticule's lines; the curve stays low and left).
    Envel envel;
    envel.setBounds (0, 0, 226, 82);
    envel.attack = envel.decay = envel.release = 5.0f;
    envel.sustain = 0.0f;
    envel.updateHandles();
    const auto shot = envel.createComponentSnapshot (envel.getLocalBounds());
    const auto brightness = [&shot] (int x) { return shot.getPixelAt (x, 11).getBrightness(); };

    EXPECT_NEAR (brightness (104), brightness (12), 0.02f);
    EXPECT_NEAR (brightness (217), brightness (12), 0.02f);
}

namespace
{
// The keys of the miniature keyboard as its picture shows them, in order of their left edges:
// white keys between the separator columns of the lower rows, black keys as the black runs of the
// upper rows.
struct PictureKey
{
    int left, right;
    bool black;
};

std::vector<PictureKey> keysOfPicture (const juce::Image& strip)
{
    constexpr int lowerRow = 15, upperRow = 5;
    const auto dark = [&strip] (int x, int y, float below) { return strip.getPixelAt (x, y).getBrightness() < below; };
    std::vector<PictureKey> keys;
    int separator = -1;

    for (int x = 0; x < strip.getWidth(); ++x)
    {
        if (dark (x, lowerRow, 0.6f))
        {
            if (separator >= 0 && x > separator + 1)
                keys.push_back ({ separator, x, false });

            separator = x;
        }
    }

    for (int x = 0; x < strip.getWidth();)
    {
        int end = x;

        while (end < strip.getWidth() && dark (end, upperRow, 0.2f))
            ++end;

        if (end > x)
            keys.push_back ({ x, end, true });

        x = end + 1;
    }

    std::sort (keys.begin(), keys.end(), [] (const PictureKey& a, const PictureKey& b) { return a.left < b.left; });
    return keys;
}

bool isBlackNote (int note)
{
    const int n = note % 12;
    return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}
} // namespace

TEST (ZoneKeyClass, PictureHasAllKeysOnWholePixels)
{
    const auto strip = juce::ImageCache::getFromMemory (ArtworkData::mini_keyboard_png, ArtworkData::mini_keyboard_pngSize);
    const auto keys = keysOfPicture (strip);
    ASSERT_EQ (keys.size(), 128u);

    for (int note = 0; note < 128; ++note)
    {
        SCOPED_TRACE ("note " + juce::String (note));
        const auto& key = keys[(size_t) note];
        EXPECT_EQ (key.black, isBlackNote (note));

        // Black keys are solid over their whole width and height; beside them the white keys
        // show through from top to bottom, so no column is a half-tone.
        if (key.black)
        {
            EXPECT_EQ (key.right - key.left, 2);

            for (int y = 1; y < 11; ++y)
                for (int x = key.left; x < key.right; ++x)
                    EXPECT_EQ (strip.getPixelAt (x, y), strip.getPixelAt (key.left, 5));

            for (const int x : { key.left - 1, key.right })
                EXPECT_EQ (strip.getPixelAt (x, 5), strip.getPixelAt (x, 15));
        }
    }

    // 25 pixels per octave from C at x 0, as the octave selector counts: C5 (60) at 125, F5 at 136.
    EXPECT_EQ (keys[0].left, 0);
    EXPECT_EQ (keys[60].left, 125);
    EXPECT_EQ (keys[65].left, 136);
}

TEST (ZoneKeyClass, ShadesExactlyTheKeysOutsideTheZone)
{
    const auto strip = juce::ImageCache::getFromMemory (ArtworkData::mini_keyboard_png, ArtworkData::mini_keyboard_pngSize);
    const auto keys = keysOfPicture (strip);
    ASSERT_EQ (keys.size(), 128u);

    ZoneKeyClass zoneStrip;

    // Zone 0 (layer A) shades the split note and everything above it, zone 1 everything below.
    for (const int scale : { 1, 2 })
    {
        zoneStrip.scale = (float) scale;
        zoneStrip.setBounds (0, 0, 269 * scale, 18 * scale);

        for (const int split : { 0, 1, 59, 60, 61, 64, 65, 71, 72, 127 })
        {
            zoneStrip.splitNote = split;
            const auto snapshot = [&zoneStrip] (int zone)
            {
                zoneStrip.zone = zone;
                return zoneStrip.createComponentSnapshot (zoneStrip.getLocalBounds());
            };

            const auto plain = snapshot (2);

            for (const int zone : { 0, 1 })
            {
                const auto shot = snapshot (zone);

                for (int note = 0; note < 128; ++note)
                {
                    // A point inside what shows of the key: the top of a black key, the bottom of a white one.
                    const auto& key = keys[(size_t) note];
                    const int x = scale * (key.left + key.right) / 2, y = scale * (key.black ? 5 : 15);
                    const bool shaded = shot.getPixelAt (x, y).getBrightness() < plain.getPixelAt (x, y).getBrightness() * 0.8f;
                    const bool expected = zone == 0 ? note >= split : note < split;
                    EXPECT_EQ (shaded, expected) << "scale " << scale << " split " << split << " zone " << zone << " note " << note;
                }
            }
        }
    }
}

TEST (ZoneKeyClass, ReleaseOverTheStripReports)
{
    WidgetTest::Window window;
    WidgetTest::Mouse mouse (window);
    ZoneKeyClass strip;
    strip.setBounds (10, 10, 269, 18);
    window.addAndMakeVisible (strip);
    ActionRecorder<ZoneKeyClass> reports (strip);
    strip.actionCode = -1;

    mouse.click (strip, 100, 5, true);
    EXPECT_EQ (reports.take(), std::vector<int> { 0 });

    strip.actionCode = -1;
    mouse.press (strip, 100, 5);
    mouse.drag (strip, 100, 60);
    mouse.release (strip, 100, 60);
    EXPECT_TRUE (reports.take().empty());
}
