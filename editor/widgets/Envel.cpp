/*
 * Keeps four values and turns them, through updateHandles, into five corner points in design units
 * and a path scaled to pixels. Hit testing compares a pixel point with boxes around those corners
 * scaled the same way. A drag sets each value from the value at the press plus a step count
 * derived from the distance moved, and reports only real changes. A release hands the 66 report to
 * the timer.
 */
#include "editor/widgets/Envel.h"

#include <ArtworkData.h>

#include <cmath>

namespace
{
// Drag distance to value steps: 1.5 pixels per step, rounded to the nearest, halves to even.
int stepsFor (int pixels)
{
    // A 9-pixel drag gives 6 steps; -4 pixels gives -2.67, and so -3.
    return (int) std::nearbyint ((double) pixels / 1.5);
}

float clampValue (float pressValue, int steps)
{
    // The value at the press is truncated before the steps are added: pressed at 120.7 with 10
    // steps gives 130, which is limited to 127.
    return (float) juce::jlimit (0, Envel::maxValue, (int) pressValue + steps);
}
} // namespace

Envel::Envel()
    : gridImage (juce::ImageCache::getFromMemory (ArtworkData::env_grid_png, ArtworkData::env_grid_pngSize)),
      gridOverlay (juce::ImageCache::getFromMemory (ArtworkData::env_grid_overlay_png, ArtworkData::env_grid_overlay_pngSize))
{
    // Painted into a cached image, and opaque because paint fills every pixel.
    setBufferedToImage (true);
    setOpaque (true);
    // So the path exists before the first paint.
    updateHandles();
}

Envel::~Envel()
{
    // So no 66 report comes from a timer that outlives the widget.
    cancelTimeout();
}

void Envel::updateHandles()
{
    const float k = unit;
    // Corners stay in unscaled design units; only the path is multiplied by the scale. Attack
    // rises from the base to the top, decay falls to the sustain level, the sustain stretch is
    // always 100 units long, and release falls back to the base. A value of 127 spans 48 units.
    cx[0] = left;
    cy[0] = base;
    cx[1] = cx[0] + k * attack;
    cy[1] = top;
    cx[2] = cx[1] + k * decay;
    // Sustain 127 sits 48 units above the base, at 22, which is below the attack peak at 16.
    cy[2] = base - k * sustain;
    cx[3] = cx[2] + sustainLength * k;
    cy[3] = cy[2];
    cx[4] = cx[3] + k * release;
    cy[4] = base;

    const float s = scale;
    path.clear();
    path.startNewSubPath (cx[0] * s, cy[0] * s);

    for (int i = 1; i < 5; ++i)
        path.lineTo (cx[i] * s, cy[i] * s);

    // Closing runs the outline back along the base, so fillPath shades the area under the curve.
    path.closeSubPath();
}

int Envel::hitTestHandle (int x, int y) const
{
    const float s = scale, px = (float) x, py = (float) y;
    // Each box reaches 7 design units each way, scaled to pixels, with open edges.
    const auto within = [s] (float p, float lo, float hi) { return lo * s < p && p < hi * s; };

    // The order decides overlaps. With sustain 0 and release 0 the release box lies inside the
    // sustain box, and release, tested first, wins. Attack wins over both.
    if (within (px, cx[1] - 7.0f, cx[1] + 7.0f) && within (py, cy[1] - 7.0f, cy[1] + 7.0f))
        return 0;

    if (within (px, cx[4] - 7.0f, cx[4] + 7.0f) && within (py, cy[4] - 7.0f, cy[4] + 7.0f))
        return 2;

    // The box spans the whole flat stretch, so the handle can be grabbed anywhere along it.
    if (within (px, cx[2] - 7.0f, cx[3] + 7.0f) && within (py, cy[2] - 7.0f, cy[2] + 7.0f))
        return 1;

    return -1;
}

void Envel::resized()
{
    updateHandles();
}

void Envel::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (hitTestHandle (e.x, e.y) >= 0 ? juce::MouseCursor::CrosshairCursor
                                                  : juce::MouseCursor::NormalCursor);
}

void Envel::mouseDown (const juce::MouseEvent& e)
{
    // Cleared first, so a right click or a press off the handles ends any drag left over from
    // before.
    dragging = false;

    if (e.mods.isRightButtonDown())
    {
        actionCode = 100;
        sendChangeMessage();
        return;
    }

    grabbedHandle = hitTestHandle (e.x, e.y);

    if (grabbedHandle < 0)
        return;

    dragging = true;
    // Values at the press are kept so that each step count is measured from the press rather than
    // added to the last one. Dragging back to the press position restores them.
    pressX = e.x;
    pressY = e.y;
    pressAttack = attack;
    pressDecay = decay;
    pressSustain = sustain;
    pressRelease = release;
    actionCode = 67;
    sendChangeMessage();
}

void Envel::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || ! dragging)
        return;

    bool changed = false;
    const auto set = [&changed] (float& value, float newValue)
    {
        if (value != newValue)
        {
            value = newValue;
            changed = true;
        }
    };

    // Horizontal movement changes the grabbed handle's time value; vertical movement changes only
    // the sustain, and moving up raises it.
    if (e.x != lastDragX)
    {
        lastDragX = e.x;
        const int d = stepsFor (e.x - pressX);

        if (grabbedHandle == 0)
            set (attack, clampValue (pressAttack, d));
        else if (grabbedHandle == 1)
            set (decay, clampValue (pressDecay, d));
        else if (grabbedHandle == 2)
            set (release, clampValue (pressRelease, d));
    }

    if (e.y != lastDragY)
    {
        lastDragY = e.y;

        if (grabbedHandle == 1)
            set (sustain, clampValue (pressSustain, stepsFor (pressY - e.y)));
    }

    // No message when nothing changed, for example while dragging past the 0 or 127 limits.
    if (! changed)
        return;

    updateHandles();
    repaint();
    actionCode = 1;
    sendChangeMessage();
}

void Envel::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // Any left-button release, even after a press off the handles, leads to the 66 report.
    restartTimeout (100);
}

void Envel::timeoutReached()
{
    actionCode = 66;
    sendChangeMessage();
}

void Envel::paint (juce::Graphics& g)
{
    const float s = scale;
    // At scale 2 the grid goes at x 8, y 10, size 436 x 146, drawn from the image's 218 x 73
    // source area.
    const int gx = (int) (4.0f * s), gy = (int) (5.0f * s), gw = (int) (218.0f * s), gh = (int) (73.0f * s);

    g.fillAll (juce::Colour (0xff232323));
    g.drawImage (gridImage, gx, gy, gw, gh, 0, 0, 218, 73);

    g.setColour (juce::Colour (0xff5f4405));
    g.fillPath (path);
    g.setColour (juce::Colour (0xffc9910e));
    g.strokePath (path, juce::PathStrokeType (1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The overlay goes on top of the curve at 20% opacity; the black colour only carries that
    // opacity.
    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.drawImage (gridOverlay, gx, gy, gw, gh, 0, 0, 218, 73);
}
