/*
 * Maps each global parameter to a table row that sets its range, control kind, page bounds and how
 * its values read as text, and implements the control that edits one parameter. setup copies a row
 * into the control and loads the images for its kind. After that, every paint, click, drag, wheel
 * step or menu choice reads or writes the parameter's byte in the device state's global block,
 * under that state's data lock. Every change in this file goes through setValue, which clamps,
 * stores and sends the NRPN. The static valueText and parameterName serve both the control and the
 * page that draws its labels.
 */
#include "editor/globals/GlbCont.h"

#include "core/device/MidiCntrState.h"
#include "core/texts/Drawing.h"
#include "core/texts/ParDes.h"
#include "editor/widgets/KivCont.h"

#include <ArtworkData.h>

#include <array>

using Drawing::artwork;
using Drawing::arial;

namespace
{
// How valueText turns a stored byte into text; each row picks one.
enum class Texts
{
    list,      // the listed texts, then the number
    number,    // the number
    offset,    // value - offset as a number
    channel    // "ALL CHANNELS", "CHANNEL n", nothing past 16
};

// One global parameter's fixed description: kind holds a GlbCont::Kind value, and maximum is the
// top of a range whose bottom setup always sets to 0.
struct GlobalRow
{
    const char* name;
    int kind;
    int maximum;
    int x, y, width, height;
    // Knobs have 0 here because they draw their own name; choices and switches use 120 or 150.
    int labelOffset;   // 0: the control draws its own name
    Texts texts;
    // Only Texts::offset reads it: Coarse stores 0..24 and shows -12..12, and Fine stores 0..100
    // and shows -50..50.
    int offset;
    // Unused entries are null, and valueText treats a null entry like an index past the list.
    std::array<const char*, 6> list;
};

// Global parameter i is row i. Positions are page pixels.
constexpr GlobalRow globalRows[GlbCont::numControls] = {
    { "Coarse", GlbCont::knob, 24, 44, 50, 64, 65, 0, Texts::offset, 12, {} },
    { "Fine", GlbCont::knob, 100, 114, 50, 64, 65, 0, Texts::offset, 50, {} },
    { "MIDI Channel:", GlbCont::choice, 16, 340, 50, 100, 30, 120, Texts::channel, 0, {} },
    { "Poly Chain", GlbCont::choice, 3, 140, 264, 100, 30, 120, Texts::list, 0, { "OFF", "Out 4", "Out 8", "IN" } },
    { "MIDI Clock Mode", GlbCont::choice, 3, 580, 50, 100, 30, 120, Texts::list, 0, { "Internal", "Intr with send", "External", "Ext with send" } },
    { "Local Control", GlbCont::switchKind, 1, 610, 78, 40, 30, 150, Texts::number, 0, {} },
    { "MIDI Param Send", GlbCont::choice, 2, 140, 128, 100, 30, 120, Texts::list, 0, { "NRPN", "CC", "OFF" } },
    { "MIDI Param Recv.", GlbCont::choice, 3, 140, 162, 100, 30, 120, Texts::list, 0, { "All", "NRPN only", "CC only", "OFF" } },
    { "MIDI Program Enable", GlbCont::switchKind, 1, 410, 162, 40, 24, 150, Texts::number, 0, {} },
    { "Pressure Enable", GlbCont::switchKind, 1, 410, 196, 40, 24, 150, Texts::number, 0, {} },
    { "MIDI Controller Enable", GlbCont::switchKind, 1, 410, 128, 40, 30, 150, Texts::number, 0, {} },
    { "MIDI SysEx Enable", GlbCont::switchKind, 1, 170, 196, 40, 30, 150, Texts::number, 0, {} },
    { "Pedal Destination", GlbCont::choice, 5, 620, 196, 100, 30, 120, Texts::list, 0,
      { "Foot Control", "Breath Control", "Expression", "Volume", "Filter Freq.", "Filter Freq. / 2" } },
    { "Dumper Polarity", GlbCont::choice, 3, 620, 230, 100, 30, 120, Texts::list, 0, { "Norm +", "Norm -", "Arp +", "Arp -" } },
    { "Velocity Curve", GlbCont::choice, 3, 380, 264, 100, 30, 120, Texts::list, 0, { "Curve 1", "Curve 2", "Curve 3", "Curve 4" } },
    { "Pressure Curve", GlbCont::choice, 3, 380, 298, 100, 30, 120, Texts::list, 0, { "Curve 1", "Curve 2", "Curve 3", "Curve 4" } },
    { "Audio Output", GlbCont::choice, 1, 340, 78, 100, 30, 120, Texts::list, 0, { "Stereo", "Mono" } },
    { "LCD Param Change ", GlbCont::switchKind, 1, 650, 264, 40, 24, 150, Texts::number, 0, {} },
    { "Controller Reset", GlbCont::choice, 1, 140, 298, 100, 30, 120, Texts::list, 0, { "Normal", "Program Change" } },
    { "Balance Tweak", GlbCont::choice, 14, 380, 230, 100, 30, 120, Texts::number, 0, {} },
    { "Pot Mode", GlbCont::choice, 2, 620, 128, 100, 30, 120, Texts::list, 0, { "Relative", "Pass Thru", "Jump" } },
    { "Encoder Mode", GlbCont::choice, 1, 620, 162, 100, 30, 120, Texts::list, 0, { "Detented", "Non-detented" } },
    { "LCD Contrast", GlbCont::choice, 24, 620, 298, 100, 30, 120, Texts::number, 0, {} },
    { "Multi Mode", GlbCont::switchKind, 1, 170, 230, 40, 24, 150, Texts::number, 0, {} },
};

// Null for an index outside 0..numControls-1, so setup and every static helper accept any index
// without reading past the table.
const GlobalRow* rowOf (int index)
{
    return juce::isPositiveAndBelow (index, GlbCont::numControls) ? &globalRows[index] : nullptr;
}

} // namespace

GlbCont::GlbCont (MidiCntrState& state) : deviceState (&state) {}

GlbCont::~GlbCont() = default;

juce::String GlbCont::parameterName (int i)
{
    const auto* row = rowOf (i);
    return row != nullptr ? juce::String (row->name) : juce::String();
}

int GlbCont::labelOffset (int i)
{
    const auto* row = rowOf (i);
    return row != nullptr ? row->labelOffset : 0;
}

juce::String GlbCont::valueText (int i, int value)
{
    const auto* row = rowOf (i);

    if (row == nullptr)
        return juce::String (value);

    switch (row->texts)
    {
        case Texts::offset:
            return juce::String (value - row->offset);

        // Channel's maximum is 16, so the menu offers 0..16. A byte past 16 gets empty text, and
        // showValueMenu leaves empty texts out.
        case Texts::channel:
            if (value == 0)
                return "ALL CHANNELS";
            if (value >= 1 && value <= 16)
                return "CHANNEL " + juce::String (value);
            return {};

        case Texts::list:
            // An index past the listed texts, or one on a null entry, falls back to the plain
            // number.
            if (juce::isPositiveAndBelow (value, (int) row->list.size()) && row->list[(size_t) value] != nullptr)
                return row->list[(size_t) value];
            return juce::String (value);

        case Texts::number:
            break;
    }

    return juce::String (value);
}

void GlbCont::setup (int i)
{
    const auto* row = rowOf (i);

    // An unknown index changes nothing, so the control keeps whatever row it had.
    if (row == nullptr)
        return;

    index = i;
    minimum = 0;
    maximum = row->maximum;
    designX = (float) row->x;
    designY = (float) row->y;
    designWidth = (float) row->width;
    designHeight = (float) row->height;
    width = row->width;
    height = row->height;
    kind = row->kind;

    // Only the images of this kind are loaded, and paint draws only from those.
    if (kind == knob)
    {
        knobStrip = artwork (ArtworkData::knob_strip_png, ArtworkData::knob_strip_pngSize);
    }
    else if (kind == choice)
    {
        barImage = artwork (ArtworkData::combo_box_png, ArtworkData::combo_box_pngSize);
        arrowImage = artwork (ArtworkData::combo_arrow_png, ArtworkData::combo_arrow_pngSize);
        overlayImage = artwork (ArtworkData::combo_frame_png, ArtworkData::combo_frame_pngSize);
    }
    else
    {
        switchImage = artwork (ArtworkData::toggle_png, ArtworkData::toggle_pngSize);
    }

    setBounds (row->x, row->y, row->width, row->height);
}

int GlbCont::getStoredValue() const
{
    // The lock is the device state's own, shared with every other reader and writer of its data.
    const juce::ScopedLock sl (deviceState->dataLock);
    return deviceState->globalData[(size_t) index];
}

void GlbCont::setValue (int value)
{
    // Out-of-range values are clamped, not refused: a wheel step past the top leaves the value at
    // the maximum.
    value = juce::jlimit (minimum, maximum, value);

    {
        const juce::ScopedLock sl (deviceState->dataLock);
        auto& stored = deviceState->globalData[(size_t) index];

        // An unchanged value returns here, with no NRPN and no repaint, so drag events that land
        // on the same step cost nothing.
        if (stored == value)
            return;

        stored = (juce::uint8) value;
    }

    // Sent after the lock is released. Parameter i goes out as NRPN 384 + i, e.g. MIDI Channel
    // (row 2) as 386.
    deviceState->sendNrpn (firstNrpn + index, value);
    repaint();
}

void GlbCont::refreshIfChanged()
{
    if (getStoredValue() != paintedValue)
        repaint();
}

//==============================================================================
void GlbCont::mouseDown (const juce::MouseEvent& e)
{
    pressX = e.x;
    pressY = e.y;

    // Choices wait for the release to open their menu. Switches toggle at once: 0 becomes 1, and
    // any other byte becomes 0.
    if (kind == choice)
    {
        pressed = true;
    }
    else if (kind == switchKind)
    {
        setValue (getStoredValue() == 0 ? 1 : 0);
    }
    else if (kind == knob)
    {
        dragging = true;
        // The drag is measured from the value at the press, so the whole gesture maps to a single
        // offset instead of adding up step by step.
        dragStartValue = getStoredValue();
    }
}

void GlbCont::mouseDrag (const juce::MouseEvent& e)
{
    if (kind != knob || ! dragging)
        return;

    // Each axis is divided on its own and truncated. Coarse (maximum 24) uses 15 px, so 45 px
    // right and 15 px up give 3 + 1 = +4. Fine (maximum 100) uses 2 px, so 20 px right gives +10.
    const int step = maximum < 30 ? 15 : 2;
    setValue (dragStartValue + (e.x - pressX) / step - (e.y - pressY) / step);
}

void GlbCont::mouseUp (const juce::MouseEvent&)
{
    // The menu opens only when the press landed on this choice; both flags are cleared on every
    // release.
    if (kind == choice && pressed)
        showValueMenu();

    pressed = false;
    dragging = false;
}

// This applies to every kind. Because setValue clamps, a switch wheeled up from 1 stays at 1.
void GlbCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > 0.0f)
        setValue (getStoredValue() + 1);
    else if (wheel.deltaY < 0.0f)
        setValue (getStoredValue() - 1);
}

void GlbCont::showValueMenu()
{
    juce::PopupMenu menu;

    // Item ids are value + 1 because a JUCE menu item cannot use id 0, which keeps value 0
    // selectable.
    for (int v = 0; v <= maximum; ++v)
    {
        const auto text = valueText (index, v);

        if (text.isNotEmpty())
            menu.addItem (v + 1, text);
    }

    ParDes::showMenu (menu, juce::PopupMenu::Options().withTargetComponent (this), *this, [this] (int id)
    {
        // Id 0 means the menu closed without a choice, and the value is left alone.
        if (id > 0)
            setValue (id - 1);
    });
}

//==============================================================================
void GlbCont::paint (juce::Graphics& g)
{
    const int b = getStoredValue();
    // Recorded so refreshIfChanged can tell whether the byte changed after this paint.
    paintedValue = b;

    const float w = (float) width, h = (float) height;

    if (kind == choice)
    {
        // The bar is drawn at its full 200-pixel width and clipped by the control's 100-pixel
        // width. The frame overlay is stretched from 100 x 17 to the control's width.
        g.drawImage (barImage, 0, 0, 200, 18, 0, 0, 200, 18);
        g.drawImage (arrowImage, width - 14, 0, 14, 18, 0, 0, 14, 18);
        g.drawImage (overlayImage, 0, 0, width, 18, 0, 0, 100, 17);
        g.setFont (arial (12.0f));
        g.setColour (juce::Colour (0xffb6fffd));
        // Centred in the bar left of the arrow, and narrowed rather than drawn under the arrow
        // ("ALL CHANNELS", "Ext with send").
        g.drawFittedText (valueText (index, b), 2, 0, width - 16, 19, juce::Justification::centred, 1, 0.8f);
    }
    else if (kind == switchKind)
    {
        // Only 0 and 1 have a frame; any other byte draws no switch at all.
        if (b == 0)
        {
            g.drawImage (switchImage, 0, 0, 37, 20, 0, 0, 37, 20);
        }
        else if (b == 1)
        {
            g.drawImage (switchImage, 0, 0, 37, 20, 36, 0, 37, 20);
            g.setColour (juce::Colour (0x33814141));
            g.fillEllipse (0.0f, 0.0f, 37.0f, 20.0f);
        }
    }
    else if (kind == knob)
    {
        // A byte from a dump is taken as signed, so that a value past 127 shows the lowest frame;
        // a value past the range shows the strip's last frame.
        const int d = (int) (juce::int8) b - minimum;
        // The index of the last whole frame in the strip, so a short strip caps the frame instead
        // of drawing past its end.
        const int lastFrame = juce::jmax (0, (knobStrip.getWidth() - KivCont::knobFrameSize) / KivCont::knobFramePitch);
        knobFrame = juce::jmin (KivCont::knobFrameFor (d, 0, maximum), lastFrame);

        g.drawImage (knobStrip, width / 2 - 15, 0, 50, 50,
                     KivCont::knobFramePitch * knobFrame, 0, KivCont::knobFrameSize, KivCont::knobFrameSize);
        g.setColour (juce::Colours::white);
        g.setFont (arial (11.0f));
        // The value is drawn above the name, and both are centred across the control's width.
        g.drawText (valueText (index, b), juce::Rectangle<float> (0.0f, 9.0f, w, h), juce::Justification::centred, true);
        g.setFont (arial (12.0f));
        g.drawText (parameterName (index), juce::Rectangle<float> (0.0f, 26.0f, w, h), juce::Justification::centred, true);
    }
}
