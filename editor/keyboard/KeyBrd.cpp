/*
 * Builds the performance panel's children, scales them with the panel, and moves the panel as the
 * user drags its handle or the key player strip. setScale scales each child, so it can only run
 * after they exist; the constructor calls it last, which also places the panel at rest. Both drag
 * paths share dragStartY and dragging, move through dragTo, and end in snapPosition, which sends
 * the change message the owner listens to.
 */
#include "editor/keyboard/KeyBrd.h"

#include "core/device/MidiCntrState.h"

#include <ArtworkData.h>

namespace
{
// The octave selector's width; its scale is 0.7 times the panel's scale.
constexpr int octaveSelectorWidth = 269;
constexpr float octaveSelectorScale = 0.7f;
constexpr int keyPlayerMode = 100;
} // namespace

KeyBrd::KeyBrd (MidiCntrState& s)
    : state (s),
      handleImage (juce::ImageCache::getFromMemory (ArtworkData::keyboard_handle_png, ArtworkData::keyboard_handle_pngSize)),
      wheelWellImage (juce::ImageCache::getFromMemory (ArtworkData::wheel_well_png, ArtworkData::wheel_well_pngSize))
{
    velocityIndicator = std::make_unique<VelIndClass> (state);
    addAndMakeVisible (*velocityIndicator);
    // Starts with the velocity the device state already holds.
    velocityIndicator->setVelocity (state.keyboardVelocity.load());

    pianoPad = std::make_unique<PianoPad> (state);
    addAndMakeVisible (*pianoPad);

    // The wheel rectangles are in design units and sit one unit inside the wheel wells that paint
    // draws at x 109 and 169.
    pitchWheel = std::make_unique<WheelCnt> (state, true, juce::Rectangle<float> (110.0f, 45.0f, 31.0f, 112.0f));
    addAndMakeVisible (*pitchWheel);
    // The pitch wheel starts centred at 64; the modulation wheel's value is not set here.
    pitchWheel->setValue (64, false);

    modWheel = std::make_unique<WheelCnt> (state, false, juce::Rectangle<float> (170.0f, 45.0f, 31.0f, 112.0f));
    addAndMakeVisible (*modWheel);

    // The selector always starts at octave 2; it does not read the octave the device state keeps.
    octaveSelector = std::make_unique<OctaveKeyClass> (state);
    addAndMakeVisible (*octaveSelector);
    octaveSelector->setScale (octaveSelectorScale, octaveSelectorWidth);
    octaveSelector->setOctaveStart (24);

    keyPlayer = std::make_unique<KeyPlayClass> (state, keyPlayerMode);
    // These are fixed pixels, and setScale never changes them.
    keyPlayer->setBounds (400, 4, 200, 12);
    keyPlayer->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    // The panel receives the strip's mouse callbacks, so the strip pulls the panel the same way
    // the handle does.
    keyPlayer->addListener (this);
    keyPlayer->backgroundColour = 0x000A0A0A;
    keyPlayer->textColour = 0xFFFFFFFF;
    keyPlayer->fontHeight = 10.0f;
    addAndMakeVisible (*keyPlayer);

    setScale (1.0f);
}

KeyBrd::~KeyBrd()
{
    // Last made, first gone.
    keyPlayer.reset();
    octaveSelector.reset();
    modWheel.reset();
    pitchWheel.reset();
    pianoPad.reset();
    velocityIndicator.reset();
}

void KeyBrd::setScale (float s)
{
    scale = s;
    // The rest top is restTop * s, e.g. 692 at scale 1 or 346 at scale 0.5. Any rescale therefore
    // drops a dragged panel back to rest.
    setBounds (0, (int) ((float) restTop * s), (int) ((float) designWidth * s), (int) ((float) designHeight * s));

    octaveSelector->setScale (octaveSelectorScale * s, octaveSelectorWidth);
    pitchWheel->setScale (s);
    modWheel->setScale (s);
    pianoPad->setScale (s);
    velocityIndicator->setScale (s);

    // Clearing the flag first means setting it again takes effect on every call, even when it was
    // already set.
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);
}

//==============================================================================
void KeyBrd::dragTo (int eventY)
{
    // The press point is in the panel's own coordinates, which move with the panel, so the
    // pointer's offset from the press is added to the current top.
    int y = getY() + eventY - dragStartY;
    // The panel never goes below rest and never over the top bar: at scale 1 its top stays within
    // 23..692.
    y = juce::jmin (y, (int) ((float) restTop * scale));
    y = juce::jmax (y, topBarHeight);
    setBounds (0, y, getWidth(), getHeight());
}

void KeyBrd::snapPosition()
{
    // At scale 1: rest 692, shown 540, half 86. A top at 620 (past 606) snaps to rest, a top at
    // 500 (past 454) snaps to 540, and a top at 400 stays where it is.
    const int rest = (int) ((float) restTop * scale);
    const int shown = (int) ((float) shownTop * scale);
    const int half = (int) ((float) designHeight * scale * 0.5f);

    if (getY() > rest - half)
        setTopLeftPosition (0, rest);
    else if (getY() > shown - half)
        setTopLeftPosition (0, shown);

    // Sent even when the panel did not move.
    sendChangeMessage();
}

void KeyBrd::mouseMove (const juce::MouseEvent& e)
{
    // Only the top handleHeight * s pixels count as the handle.
    setMouseCursor ((float) e.y < (float) handleHeight * scale ? juce::MouseCursor::UpDownResizeCursor
                                                               : juce::MouseCursor::NormalCursor);
}

void KeyBrd::mouseDown (const juce::MouseEvent& e)
{
    // Every press brings the panel in front of its siblings without taking keyboard focus.
    toFront (false);
    dragging = (float) e.y < (float) handleHeight * scale;

    if (dragging)
        dragStartY = e.y;
}

void KeyBrd::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        dragTo (e.y);
}

void KeyBrd::mouseUp (const juce::MouseEvent&)
{
    // Every release snaps, including a press outside the handle that never dragged.
    snapPosition();
    dragging = false;
}

void KeyBrd::keyPlayMouseDown (int, int y)
{
    toFront (false);
    dragStartY = y;
    dragging = true;
}

void KeyBrd::keyPlayMouseDrag (int, int y)
{
    if (dragging)
        dragTo (y);
}

void KeyBrd::keyPlayMouseUp (int, int)
{
    // Unlike a release on the panel, the strip snaps only after a drag it started.
    if (dragging)
        snapPosition();

    dragging = false;
}

//==============================================================================
void KeyBrd::paint (juce::Graphics& g)
{
    const float s = scale;
    g.fillAll (juce::Colour (0xFF111214));
    g.setColour (juce::Colours::black);
    // The 100 x 20 handle image is stretched across the full scaled width.
    g.drawImage (handleImage, 0, 0, (int) ((float) designWidth * s), (int) ((float) handleHeight * s), 0, 0, 100, 20);

    for (const float x : { 109.0f, 169.0f })
        g.drawImage (wheelWellImage, (int) (x * s), (int) (43.0f * s), (int) (43.0f * s), (int) (116.0f * s), 0, 0, 81, 206);
}
