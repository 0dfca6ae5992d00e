/*
 * Draws and edits one step-sequencer track: each step gets a column with a toggle cell on top and,
 * for values below resetValue, a bar topped by a value label. Edits made by clicking the toggle
 * row, dragging and turning the wheel are queued: queueChange appends a code, parameter index and
 * value to pendingChanges and sends a change message for a listener. Per-step arrays divide the
 * work: shownValues is what is drawn, sentValues the last value queued, dragValues the last value
 * a drag produced, and savedValues the value a toggle returns to. setTrackBounds and setScale both
 * end in applyScale, which derives the pixel bounds, column width and the x and y factors that
 * every drawing step and hit test uses.
 */
#include "editor/sequencer/SeqClass.h"

#include "core/program/ParameterTable.h"
#include "core/texts/Drawing.h"

#include <ArtworkData.h>

using Drawing::arial;

namespace
{
// Design units of the track's drawing (522 x 155).
constexpr float toggleRowHeight = 15.0f;   // presses above this edit the toggle row
constexpr float barTop = 23.0f;            // a drag here sets 125, 125 units lower 0
constexpr float cellHeight = 13.0f, cellTop = 2.0f, labelOffset = 17.0f, bottomGap = 5.0f;
// The height, in design units, left out of the bar scale; paint divides the remaining height by
// highestNoteValue.
constexpr float barAreaMargin = 30.0f;

// Twenty-four names, one per position within an octave; noteName picks one by value % 24.
const char* const quarterToneNames[24] = { "C", "C+", "C#", "C#+", "D", "D+", "D#", "D#+", "E", "E+", "F", "F+",
                                           "F#", "F#+", "G", "G+", "G#", "G#+", "A", "A+", "A#", "A#+", "B", "B+" };

// The frame of a toggle cell or value label: a dark outline, an inner outline, and a shading
// line along the bottom (at bottomLineY) and the right edge.
void drawCellFrame (juce::Graphics& g, int w, int h, juce::uint32 inner, juce::uint32 shading, int bottomLineY)
{
    g.setColour (juce::Colour (0xff0d0d0d));
    g.drawRect (0, 0, w, h, 1);
    g.setColour (juce::Colour (inner));
    g.drawRect (1, 1, w - 2, h - 2, 1);
    g.setColour (juce::Colour (shading));
    g.drawHorizontalLine (bottomLineY, 2.0f, (float) (w - 1));
    g.drawVerticalLine (w - 2, 2.0f, (float) (h - 1));
}

juce::Image emptyImage()
{
    // A cleared 1 × 1 image, returned where a render has no positive size, so callers can always
    // draw the result.
    return juce::Image (juce::Image::ARGB, 1, 1, true);
}
} // namespace

// The track's maximum comes from the parameter entry numSteps × index past firstStepIndex, so each
// track reads its own block of entries; applyScale runs at once so that the derived sizes are set
// before any paint or hit test.
SeqClass::SeqClass (int index)
    : trackIndex (index),
      background (juce::ImageCache::getFromMemory (ArtworkData::seq_background_png, ArtworkData::seq_background_pngSize)),
      maximumValue (ParameterTable::entry (firstStepIndex + numSteps * index).maximum)
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    applyScale();
}

SeqClass::~SeqClass() = default;

//==============================================================================
void SeqClass::setTrackBounds (int x, int y, int width, int height)
{
    designX = x;
    designY = y;
    designW = width;
    designH = height;
    applyScale();
}

void SeqClass::setScale (float s)
{
    scale = s;
    applyScale();
}

void SeqClass::applyScale()
{
    scaledX = (float) designX * scale;
    scaledY = (float) designY * scale;
    scaledWidth = (float) designW * scale;
    scaledHeight = (float) designH * scale;
    // stepWidth is truncated to whole pixels, so the columns can end short of the right edge;
    // stepAt, repaintStep and paint all use this integer width.
    stepWidth = (int) (scaledWidth / (float) numSteps);
    xScale = scaledWidth / (float) designWidth;
    yScale = scaledHeight / (float) designHeight;
    setBounds ((int) scaledX, (int) scaledY, (int) scaledWidth, (int) scaledHeight);
}

//==============================================================================
void SeqClass::setStepValue (int step, int value)
{
    // Out-of-range steps are ignored, and values are clamped to 0..offValue without quantizing; an
    // unchanged value costs no repaint.
    if (! juce::isPositiveAndBelow (step, numSteps))
        return;

    value = juce::jlimit (0, offValue, value);

    if (value == shownValues[(size_t) step])
        return;

    shownValues[(size_t) step] = value;
    repaintStep (step);
}

void SeqClass::setAllSteps (const std::array<juce::uint8, numSteps>& bytes)
{
    for (size_t i = 0; i < (size_t) numSteps; ++i)
    {
        // Bytes above offValue are capped; dragValues is reset too, so a later drag compares
        // against the loaded values.
        const int v = juce::jmin ((int) bytes[i], (int) offValue);
        dragValues[i] = v;
        shownValues[i] = v;
    }

    repaint();
}

void SeqClass::setDestination (int destination)
{
    // Only destinations 1 to 3 switch the labels to note names, and the track repaints only when
    // that choice changes.
    const bool names = destination >= 1 && destination <= 3;

    if (names == showNoteNames)
        return;

    showNoteNames = names;
    repaint();
}

void SeqClass::queueChange (int code, int step, int value)
{
    // Three parallel arrays keep each change's code, parameter index and value together; a queue
    // is needed because change messages arrive asynchronously and several sends can come in as one
    // callback.
    pendingChanges.codes.add (code);
    pendingChanges.indices.add (firstStepIndex + step);
    pendingChanges.values.add (value);
    sendChangeMessage();
}

void SeqClass::repaintStep (int step)
{
    // A pixel to each side: at small scales the cells reach just past their column.
    repaint (step * stepWidth - 1, 0, stepWidth + 2, (int) scaledHeight);
}

//==============================================================================
int SeqClass::stepAt (float x) const
{
    // Left edges count as no step: with stepWidth 30, x = 45 gives step 1, while x = 60 gives i =
    // 2 but lies on that column's edge and returns −1, as does any x past the last column.
    if (stepWidth <= 0 || x <= 0.0f)
        return -1;

    const int i = (int) (x / (float) stepWidth);

    if (i >= numSteps || x <= (float) (stepWidth * i))
        return -1;

    return i;
}

int SeqClass::quantized (int v, int held) const
{
    // The value is clamped to the track maximum; a value equal to the held one is kept even when
    // odd, and otherwise quantize drops an odd value by one, so with 7 held, 7 stays 7 and 9
    // becomes 8.
    v = juce::jlimit (0, maximumValue, v);

    if (v == held)
        return held;

    if (quantize && (v % 2) != 0)
        --v;

    return v;
}

void SeqClass::setSentValue (int step, int value)
{
    sentValues[(size_t) step] = quantized (value, sentValues[(size_t) step]);
}

void SeqClass::setShownValue (int step, int value)
{
    auto& shown = shownValues[(size_t) step];
    const int v = quantized (value, shown);

    // There is no repaint when quantizing leaves the shown value unchanged.
    if (v == shown)
        return;

    shown = v;
    repaintStep (step);
}

//==============================================================================
void SeqClass::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;

    // In the thumbnail view a press only queues an edit request, with step 0 and value 0, and
    // edits nothing.
    if (viewMode == thumbnail)
    {
        queueChange (editRequestCode, 0, 0);
        return;
    }

    const int step = stepAt (e.position.x);
    currentStep = step;

    // Presses that hit no column change nothing.
    if (step < 0)
        return;

    const auto s = (size_t) step;

    if (e.position.y < toggleRowHeight * yScale)
    {
        // 126 and 127 in turn, then back to the value the step had before; the bar changes when
        // the value comes back from the processor.
        const int shown = shownValues[s];
        int next;

        // A track whose maximum is below offValue skips OFF and goes straight back to the saved
        // value.
        if (shown == resetValue)
            next = maximumValue >= offValue ? offValue : savedValues[s];
        else if (shown == offValue)
            next = savedValues[s];
        else
        {
            savedValues[s] = shown;
            next = resetValue;
        }

        // The queued value is quantized against sentValues, so it can differ from the value
        // chosen.
        setSentValue (step, next);
        queueChange (stepValueCode, step, sentValues[s]);
        return;
    }

    // A new drag starts from what the track shows, so that its first value is sent even when an
    // earlier drag ended on it and the step has changed since (from the wheel, the host or the
    // synthesizer).
    dragValues = shownValues;
    dragging = true;
}

void SeqClass::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || yScale <= 0.0f)
        return;

    // The pointer's height maps to a value: at barTop in design units it gives highestNoteValue,
    // and each unit lower takes one off, so 25 units below gives highestNoteValue − 25, clamped at
    // 0.
    const int value = juce::jlimit (0, (int) highestNoteValue,
                                    (int) ((float) highestNoteValue - (e.position.y / yScale - barTop)));
    int step = -1;

    // Sliders mode keeps editing the step first pressed; pen mode follows the pointer across
    // columns and keeps the last step it was over when the pointer leaves them; any other mode
    // edits nothing.
    if (drawMode == sliders)
    {
        step = currentStep;
    }
    else if (drawMode == pen)
    {
        step = stepAt (e.position.x);

        if (step >= 0)
            currentStep = step;
    }

    if (step < 0)
        return;

    const auto s = (size_t) step;

    // A drag sends only when the step's value differs from the last one the drag produced.
    if (value == dragValues[s])
        return;

    dragValues[s] = value;
    setSentValue (step, value);
    queueChange (stepValueCode, step, sentValues[s]);
}

void SeqClass::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void SeqClass::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // With quantize on, each wheel notch moves two values, so even values stay even.
    const int increment = quantize ? 2 : 1;
    const int step = stepAt (e.position.x);
    currentStep = step;

    if (step < 0 || wheel.deltaY == 0.0f)
        return;

    const int shown = shownValues[(size_t) step];
    const int next = wheel.deltaY > 0.0f ? shown + increment : shown - increment;

    // A move past 0 or the track maximum is dropped rather than clamped.
    if (next < 0 || next > maximumValue)
        return;

    // Unlike the toggle row and drags, the wheel changes the drawn value at once, and the queued
    // value is the quantized one.
    setShownValue (step, next);
    queueChange (stepValueCode, step, shownValues[(size_t) step]);
}

//==============================================================================
juce::String SeqClass::noteName (int value)
{
    if (! juce::isPositiveAndNotGreaterThan (value, (int) highestNoteValue))
        return {};

    // For 50 this gives name 50 % 24 = 2, "C#", and octave 50 / 24 = 2, making "C#2".
    return juce::String (quarterToneNames[value % 24]) + juce::String (value / 24);
}

juce::String SeqClass::labelText (int value) const
{
    return showNoteNames ? noteName (value) : juce::String (value);
}

juce::Image SeqClass::renderToggleCell (int value) const
{
    // The cell is 30 design units wide; values of resetValue and above get the bright colour,
    // lower values the dim one.
    const int w = (int) (30.0f * xScale), h = (int) (cellHeight * yScale);

    if (w <= 0 || h <= 0)
        return emptyImage();

    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);

    drawCellFrame (g, w, h, 0xff565656, 0xff4e4e4e, h - 1);

    g.setColour (juce::Colour (value >= resetValue ? 0xff00ffff : 0xff007777));
    g.setFont (arial (11.0f * xScale));
    // Every value other than offValue is labelled RST.
    g.drawText (value == offValue ? "OFF" : "RST", 0, 0, w, h, juce::Justification::centred, false);
    return image;
}

juce::Image SeqClass::renderValueLabel (int value, int w, int h) const
{
    if (w <= 0 || h <= 0)
        return emptyImage();

    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);

    // Too small to read: a plain marker.
    if (xScale < 0.2f)
    {
        g.fillAll (juce::Colour (0xff4797ee));
        return image;
    }

    drawCellFrame (g, w, h, 0xff4797ee, 0xff0000ff, h - 2);
    g.setColour (juce::Colour (0xff133254));
    g.fillRect (2, 2, w - 4, h - 4);

    g.setColour (juce::Colours::white);
    g.setFont (arial (11.0f * xScale));
    g.drawText (labelText (value), 0, 0, w, h, juce::Justification::centred, false);
    return image;
}

//==============================================================================
void SeqClass::paintGuides (juce::Graphics& g, float w, float h) const
{
    const float sx = xScale, sy = yScale;
    const float left = 3.0f * sx, right = w - 6.0f * sx;

    g.setColour (juce::Colour (0xff404040));

    // The enlarged view draws a line every 3 units from 12 to 177 plus a centre line per column;
    // other views draw one every 24 units from 24 to 144, and all lines sit 4 units lower.
    if (viewMode == enlarged)
    {
        if (right > left)
            for (int k = 12; k < 180; k += 3)
                g.drawHorizontalLine ((int) ((float) k * sy + 4.0f * sy), left, right);

        for (int i = 0; i < numSteps; ++i)
            g.drawVerticalLine ((int) ((float) (i * stepWidth + stepWidth / 2) + 2.0f * sx), 30.0f * sx, h);
    }
    else if (right > left)
    {
        for (int k = 24; k <= 144; k += 24)
            g.drawHorizontalLine ((int) ((float) k * sy + 4.0f * sy), left, right);
    }
}

void SeqClass::paint (juce::Graphics& g)
{
    const float w = scaledWidth, h = scaledHeight, sx = xScale, sy = yScale;

    g.drawImage (background, 0, 0, (int) w, (int) h, 0, 0, backgroundWidth, backgroundHeight);
    paintGuides (g, w, h);

    // Cells and bars are 2 units narrower than a column.
    const int cw = (int) (w / (float) numSteps - 2.0f * sx);
    const int ch = (int) (cellHeight * sy);
    const int gap = (int) (bottomGap * sy);
    // unit is the pixel height of one value step within the bar area.
    const float unit = (h - barAreaMargin * sy) / (float) highestNoteValue;
    const auto clip = g.getClipBounds();

    for (int i = 0; i < numSteps; ++i)
    {
        const int columnX = i * stepWidth;

        // Columns outside the clip region are skipped, with a pixel of slack on each side to match
        // repaintStep.
        if (clip.getRight() < columnX - 1 || clip.getX() > columnX + stepWidth + 1)
            continue;

        const int v = shownValues[(size_t) i];

        // The toggle cell, cut to the cell size.
        {
            const juce::Graphics::ScopedSaveState state (g);
            const int cellX = columnX + 1, cellY = (int) (cellTop * sy);
            g.reduceClipRegion (cellX, cellY, cw, ch);
            g.drawImageAt (renderToggleCell (v), cellX, cellY);
        }

        // Steps at resetValue or above show only their toggle cell.
        if (v >= resetValue)
            continue;

        // The label's top falls unit pixels per value below the top, plus labelOffset; at scale 1
        // with h = 155, value 0 puts the label near 142 and the bar top near 155, so the bar
        // height comes out below zero and only the label is drawn.
        const int labelTop = (int) ((float) (int) ((float) (highestNoteValue - v) * unit) + labelOffset * sy);
        const int barX = (int) ((float) columnX + sx);
        const int barY = ch + labelTop;
        const int barHeight = (int) (h - (float) barY - (float) gap);

        if (barHeight > 0 && cw > 0)
        {
            g.setColour (juce::Colour (0x252287a0));
            g.fillRect (barX, barY, cw, barHeight);
            g.setColour (juce::Colours::black);
            g.drawRect (barX, barY, cw, barHeight, 1);
        }

        g.drawImageAt (renderValueLabel (v, cw, ch), barX, labelTop);
    }
}
