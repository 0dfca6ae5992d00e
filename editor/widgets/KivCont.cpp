/*
 * Draws one parameter control (a knob filmstrip, a toggle or a drop-down) from artwork, at a scale
 * applied to its design bounds, and turns presses, drags, wheel steps and menu picks into values
 * for the processor. Every user change goes through setValue to the owner's cableValueChanged. The
 * control changes what it shows only when setValueText is called, which stores the shown value,
 * picks the knob frame and either repaints at once or marks repaintPending. setup must run first,
 * because it loads the images for the type and sets the range; setScale and setPosition then
 * rebuild the bounds from the stored design coordinates.
 */
#include "editor/widgets/KivCont.h"

#include "core/texts/Drawing.h"
#include "core/texts/ParDes.h"
#include "core/processor/XelmarAudioProcessor.h"

#include <ArtworkData.h>

#include <cmath>

using Drawing::artwork;
using Drawing::arial;

KivCont::KivCont (XelmarAudioProcessor* o)
    : owner (o)
{
}

KivCont::~KivCont() = default;

void KivCont::setup (int number, const juce::String& labelText, int dx, int dy, int w, int h,
                     int min, int max, int controlType, int kind)
{
    parameterNumber = number;
    label = labelText;
    x = (float) dx;
    // The stored top is 16 above the given position, here and in setPosition, so a row with y 100
    // puts the control at 84.
    y = (float) (dy - 16);
    width = (float) w;
    height = (float) h;
    // The unscaled table size is kept apart from width and height, because paint lays out from it
    // while the bounds are scaled.
    tableWidth = w;
    tableHeight = h;
    minimum = min;
    maximum = max;
    type = controlType;
    displayKind = kind;
    // With nothing shown, the next setValueText with a value of zero or more is never dropped as a
    // repeat.
    shownValue = -1;

    if (type == knob)
    {
        knobStrip = artwork (ArtworkData::knob_strip_png, ArtworkData::knob_strip_pngSize);
        // A range of zero or less makes knobFrameFor return frame 0.
        range = maximum - minimum;
        knobFrame = 0;
    }
    else if (type == dropDown)
    {
        boxImage = artwork (ArtworkData::combo_box_png, ArtworkData::combo_box_pngSize);
        arrowImage = artwork (ArtworkData::combo_arrow_png, ArtworkData::combo_arrow_pngSize);
        frameImage = artwork (ArtworkData::combo_frame_png, ArtworkData::combo_frame_pngSize);
    }
    else if (type == toggleLabelRight || type == toggleLabelBelow)
    {
        toggleImage = artwork (ArtworkData::toggle_png, ArtworkData::toggle_pngSize);
    }

    // These bounds are unscaled; setScale applies the scale.
    setBounds ((int) x, (int) y, (int) width, (int) height);
}

void KivCont::applyBounds()
{
    // Each scaled coordinate is truncated: x 20, y 84, w 60 and h 50 at scale 1.5 give 30, 126, 90
    // and 75.
    setBounds ((int) (scale * x), (int) (scale * y), (int) (scale * width), (int) (scale * height));
}

void KivCont::setScale (float s)
{
    scale = s;
    applyBounds();
}

void KivCont::setPosition (int px, int py)
{
    x = (float) px;
    y = (float) (py - 16);
    applyBounds();
}

void KivCont::setLabel (const juce::String& text)
{
    if (text == label)
        return;

    label = text;
    repaint();
}

int KivCont::getRecordIndex() const
{
    // Parameter numbers up to 101 move with the owner's layer offset, so with an offset of 200,
    // parameter 10 reports as 210. Higher numbers, or a control with no owner, report the number
    // itself.
    if (parameterNumber <= 101 && owner != nullptr)
        return parameterNumber + owner->deviceState.layerOffset.load();

    return parameterNumber;
}

void KivCont::setValue (int value, bool endGestureNow)
{
    value = juce::jlimit (minimum, maximum, value);

    // A value equal to the shown one is not sent. shownValue changes only when the owner calls
    // setValueText, so until then the same new value can be sent on each event.
    if (value == shownValue || owner == nullptr)
        return;

    owner->cableValueChanged (getRecordIndex(), value, endGestureNow, true, true);
}

int KivCont::knobFrameFor (int value, int min, int valueRange)
{
    // Guards the division below when the maximum is not above the minimum.
    if (valueRange <= 0)
        return 0;

    // This reduces to (value - min) * 290 / range / 5.35. With min 0 and range 127, value 127
    // gives 54.2, value 64 gives 27.3 and value 0 gives 0.
    const double f = (290.0 - (double) (valueRange - (value - min)) * (290.0 / (double) valueRange)) / 5.35;
    // The result is clamped to 0..54 before rounding, so 54.2 becomes 54 and 27.3 becomes 27.
    return (int) std::nearbyint (juce::jlimit (0.0, (double) lastKnobFrame, f));
}

void KivCont::setValueText (int value, const juce::String& text)
{
    // A value past the range sits at its end but has a text of its own (a sequencer destination
    // one past the others is a slew): only the value given last, given again, is dropped.
    const int given = value;
    value = juce::jlimit (minimum, maximum, value);

    if (value == shownValue && given == givenValue)
        return;

    shownValue = value;
    givenValue = given;

    // Only a knob keeps a frame; the other types show the value through valueText alone.
    if (type == knob)
        knobFrame = knobFrameFor (value, minimum, range);

    valueText = text;

    // With immediateRepaint off, the control only sets repaintPending and does not repaint itself.
    if (immediateRepaint)
        repaint();
    else
        repaintPending = true;
}

void KivCont::mouseDown (const juce::MouseEvent& e)
{
    // A right press ends any knob drag and starts nothing; mouseUp ignores a right release as
    // well.
    if (e.mods.isRightButtonDown())
    {
        isDragging = false;
        return;
    }

    dragStartX = e.x;
    dragStartY = e.y;

    switch (type)
    {
        case dropDown:
            // The menu is armed only by a press in the top 18 design pixels (the box strip),
            // scaled, so below 36 at scale 2. It opens on release, in mouseUp.
            popupArmed = (float) e.y < scale * 18.0f;
            break;

        case toggleLabelRight:
        case toggleLabelBelow:
            // A toggle flips on the press itself: a shown 0 sends 1, while a shown 1, or nothing
            // shown yet (-1), sends 0.
            setValue (shownValue == 0 ? 1 : 0, false);
            break;

        case knob:
            isDragging = true;
            // The drag is measured from the value shown at the press, not from the last value
            // sent.
            dragStartValue = shownValue;
            break;

        default:
            break;
    }
}

void KivCont::mouseDrag (const juce::MouseEvent& e)
{
    if (! isDragging || type != knob)
        return;

    // Controls with a maximum under 15 need 15 pixels per step; the others move one step per
    // pixel. Moving right or up raises the value, and each axis is truncated on its own, so with
    // step 15, 30 pixels right and 10 up give +2.
    const int step = maximum < 15 ? 15 : 1;
    const int value = dragStartValue + (e.x - dragStartX) / step - (e.y - dragStartY) / step;
    setValue (value, true);
}

void KivCont::mouseUp (const juce::MouseEvent& e)
{
    // A right release leaves popupArmed and isDragging as the right press left them.
    if (e.mods.isRightButtonDown())
        return;

    if (type == dropDown && popupArmed)
        showValueMenu();

    isDragging = false;
    popupArmed = false;
}

void KivCont::showValueMenu()
{
    // The menu answers later, so the callback goes through a SafePointer and does nothing if the
    // control has been deleted; a negative choice is also ignored.
    juce::Component::SafePointer<KivCont> self (this);

    ParDes::showValuePopup (*this, displayKind, maximum, [self] (int chosen)
    {
        if (self != nullptr && chosen >= 0)
            self->setValue (chosen, true);
    });
}

void KivCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Each wheel event moves one step, whatever its size, with up raising the value; the clamp in
    // setValue stops it at the ends.
    if (wheel.deltaY > 0.0f)
        setValue (shownValue + 1, false);
    else if (wheel.deltaY < 0.0f)
        setValue (shownValue - 1, false);
}

void KivCont::paintToggle (juce::Graphics& g, int imageX)
{
    const float s = scale;
    // The toggle artwork is 37 by 20 design pixels, placed at imageX.
    const juce::Rectangle<float> dest ((float) imageX * s, 0.0f, 37.0f * s, 20.0f * s);

    // Off draws the image from source x 0 and on draws it from x 36 with a faint ellipse laid over
    // it. Any other shown value, such as -1 before the first setValueText, draws no toggle.
    if (shownValue == 0)
    {
        scaledImages->drawImage (g, toggleImage, (int) dest.getX(), 0, (int) dest.getWidth(), (int) dest.getHeight(), 0, 0, 37, 20);
    }
    else if (shownValue == 1)
    {
        scaledImages->drawImage (g, toggleImage, (int) dest.getX(), 0, (int) dest.getWidth(), (int) dest.getHeight(), 36, 0, 37, 20);
        g.setColour (juce::Colour (0x33814141));
        g.fillEllipse (dest);
    }
}

void KivCont::paint (juce::Graphics& g)
{
    const float s = scale;
    // Layout follows the table size from setup times the scale, not the current bounds.
    const float w = (float) tableWidth, h = (float) tableHeight;
    const auto scaled = [s] (float rx, float ry, float rw, float rh)
    {
        return juce::Rectangle<float> (rx * s, ry * s, rw * s, rh * s);
    };

    if (fillBackground)
        g.fillAll (juce::Colour (backgroundColour));

    switch (type)
    {
        case knob:
        {
            // The 50-pixel knob starts 15 design pixels left of the table's centre (at 15 for a
            // table width of 60) and shows frame knobFrame of the filmstrip.
            const int left = (int) ((float) (tableWidth / 2 - 15) * s);
            scaledImages->drawImage (g, knobStrip, left, 0, (int) (50.0f * s), (int) (50.0f * s),
                                     knobFramePitch * knobFrame, 0, knobFrameSize, knobFrameSize);
            g.setColour (juce::Colours::white);
            g.setFont (arial (11.0f * s));
            // The value text sits above the label, 9 and 22 design pixels down, both centred
            // across the table width.
            g.drawText (valueText, scaled (0.0f, 9.0f, w, h), juce::Justification::centred, true);
            g.setFont (arial (12.0f * s));
            g.drawText (label, scaled (0.0f, 22.0f, w, h), juce::Justification::centred, true);
            break;
        }

        case dropDown:
        {
            // The box image is cut to 200 by 18, the arrow is pinned to the rightmost 14 pixels,
            // and the frame is stretched over the whole width.
            scaledImages->drawImage (g, boxImage, 0, 0, (int) (200.0f * s), (int) (18.0f * s), 0, 0, 200, 18);
            scaledImages->drawImage (g, arrowImage, (int) ((w - 14.0f) * s), 0, (int) (14.0f * s), (int) (18.0f * s), 0, 0, 14, 18);
            scaledImages->drawImage (g, frameImage, 0, 0, (int) (w * s), (int) (18.0f * s), 0, 0, 100, 17);
            // The value is centred in the window left of the arrow; a long one is squeezed a
            // little, then shortened with an ellipsis, so that it never runs under the arrow.
            g.setFont (arial (12.0f * s));
            g.setColour (juce::Colour (0xffb6fffd));
            g.drawFittedText (valueText, scaled (3.0f, 0.0f, w - 14.0f - 5.0f, 20.0f).toNearestInt(),
                              juce::Justification::centred, 1, 0.85f);
            g.setColour (juce::Colours::white);
            g.drawText (label, scaled (0.0f, 10.0f, w, h), juce::Justification::centred, true);
            break;
        }

        case toggleLabelRight:
            paintToggle (g, 0);
            g.setColour (juce::Colours::white);
            g.setFont (arial (12.0f * s));
            // The label starts 36 design pixels to the right, where the toggle image ends.
            g.drawText (label, scaled (36.0f, 0.0f, w, h), juce::Justification::left, true);
            break;

        case toggleLabelBelow:
            // The toggle is centred, so a table 77 wide places it at 20.
            paintToggle (g, (tableWidth - 37) / 2);
            g.setColour (juce::Colours::white);
            g.setFont (arial (12.0f * s));
            g.drawText (label, scaled (0.0f, 10.0f, w, h), juce::Justification::centred, true);
            break;

        default:
            break;
    }
}
