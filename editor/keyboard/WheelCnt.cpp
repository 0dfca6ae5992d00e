/*
 * Drives one wheel. setValue clamps and stores the value and picks the filmstrip frame that paint
 * draws. When asked to send, it hands the position to the port and the host through the device
 * state. The mouse handlers only compute new values and call setValue. Whether moves go out as
 * host parameters is fixed at construction from the state's midiControlParameters.
 */
#include "editor/keyboard/WheelCnt.h"

#include "core/device/MidiCntrState.h"
#include "core/device/MidiControlNumbers.h"

#include <ArtworkData.h>

namespace
{
constexpr float framesPerValue = 34.0f / 127.0f;
constexpr int pitchRest = 64;
} // namespace

WheelCnt::WheelCnt (MidiCntrState& s, bool pitch, juce::Rectangle<float> designBounds)
    : isPitchWheel (pitch),
      state (s),
      design (designBounds),
      toHostParameters (s.midiControlParameters),
      filmstrip (juce::ImageCache::getFromMemory (ArtworkData::wheel_strip_png, ArtworkData::wheel_strip_pngSize))
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setScale (1.0f);
}

void WheelCnt::setValue (int v, bool send)
{
    v = juce::jlimit (0, 127, v);

    if ((float) v == value)
        return;

    value = (float) v;
    // There are 34 frame steps over 127 values: 64 shows frame 17, and 127 shows the last frame,
    // 34.
    frame = juce::jlimit (0, numFrames - 1, (int) ((float) v * framesPerValue));

    const int channel = state.midiChannel.load();

    if (send && channel <= 16)
    {
        if (isPitchWheel)
        {
            if (! toHostParameters)
            {
                // The value times 128: 64 gives 8192, 127 gives 16256.
                state.sendPitchWheel (channel, v * 128);
            }
            else
            {
                if (state.ports != nullptr)
                    state.ports->sendPitchWheel (channel, v * 128);

                state.appendParameterChange (MidiControlNumbers::pitchBend, v * 128);
            }
        }
        else
        {
            if (toHostParameters)
                state.appendParameterChange (MidiControlNumbers::modWheel, v);
            else
                state.queueHostController (channel, 1, v);

            // The port gets controller 1 in both modes.
            if (state.ports != nullptr)
                state.ports->sendController (channel, 1, v);
        }
    }

    repaint();
}

void WheelCnt::setScale (float s)
{
    scale = s;
    setBounds ((int) (design.getX() * s), (int) (design.getY() * s), (int) (design.getWidth() * s), (int) (design.getHeight() * s));
}

void WheelCnt::paint (juce::Graphics& g)
{
    g.drawImage (filmstrip, 0, 0, (int) (31.0f * scale), (int) (112.0f * scale),
                 frame * framePitch, 0, frameWidth, frameHeight);
}

void WheelCnt::mouseDown (const juce::MouseEvent& e)
{
    dragStartY = e.y;
    dragStartValue = (int) value;
}

void WheelCnt::mouseDrag (const juce::MouseEvent& e)
{
    // Measured in unscaled pixels from the press: dragging 10 px up from 64 asks for 74.
    const int v = dragStartValue + dragStartY - e.y;

    if (v != (int) value)
        setValue (v, true);
}

void WheelCnt::mouseUp (const juce::MouseEvent&)
{
    if (isPitchWheel)
        setValue (pitchRest, true);
}

void WheelCnt::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Only the sign counts. At 0 or 127, setValue finds the value unchanged and sends nothing.
    if (wheel.deltaY > 0.0f)
        setValue ((int) value + 1, true);
    else if (wheel.deltaY < 0.0f)
        setValue ((int) value - 1, true);
}
