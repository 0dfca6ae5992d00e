#include "editor/keyboard/PianoKey.h"

#include "core/device/MidiCntrState.h"

namespace
{
constexpr int lowestFixedVelocity = 6;   // below this the strike position decides
constexpr int pressedRepaintMs = 20, releasedRepaintMs = 30;
} // namespace

PianoKey::PianoKey (MidiCntrState& s, int index, int type)
    : keyType (type), keyIndex (index), state (s)
{
    setInterceptsMouseClicks (false, false);
}

PianoKey::~PianoKey()
{
    noteOff();
}

int PianoKey::velocityAt (int y) const
{
    // Measured in design units, so that the whole range lies on the key at every scale: a white
    // key from 52 below its top (past the black keys) to its front edge at 152, a black key over
    // its 100 units.
    const float depth = (float) y / scale;

    if (depth > 152.0f)
        return -1;

    float d;

    if (keyType == white)
        d = juce::jmax (0.0f, depth - 52.0f);
    else
        d = depth > 100.0f ? 127.0f : depth;

    return juce::jlimit (5, 127, (int) (d * 1.27f));
}

void PianoKey::noteOn (int y)
{
    if (pressed)
        return;

    int v = state.keyboardVelocity.load();

    if (v < lowestFixedVelocity)
    {
        v = velocityAt (y);

        if (v < 0)
            return;
    }

    const int note = keyIndex + 12 * state.keyboardOctave.load();

    if (note > 127)
        return;

    velocity = v;
    soundingNote = note;
    state.sendNoteOn (state.midiChannel.load(), note, v);
    pressed = true;
    stopTimer();
    startTimer (pressedRepaintMs);
}

void PianoKey::noteOff()
{
    if (! pressed)
        return;

    velocity = 0;

    if (state.ports != nullptr)
        state.ports->sendNoteOff (state.midiChannel.load(), soundingNote);

    soundingNote = -1;
    pressed = false;
    stopTimer();
    startTimer (releasedRepaintMs);
}

void PianoKey::timerCallback()
{
    stopTimer();

    if (drawnPressed != pressed)
        repaint();
}

void PianoKey::paint (juce::Graphics& g)
{
    const auto& art = state.resources;

    if (keyType == white)
        g.drawImage (pressed ? art.whiteKeyPressed : art.whiteKey, 0, 0, (int) (25.0f * scale), (int) (152.0f * scale),
                     0, 0, KivResor::whiteKeyWidth, KivResor::whiteKeyHeight);
    else
        g.drawImage (pressed ? art.blackKeyPressed : art.blackKey, 0, 0, (int) (16.0f * scale), (int) (100.0f * scale),
                     0, 0, KivResor::blackKeyWidth, KivResor::blackKeyHeight);

    drawnPressed = pressed;
}
