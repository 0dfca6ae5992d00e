#pragma once

#include "core/device/MidiControlNumbers.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

class MidiCntrState;

// The values, scales, names and texts of the VST3 plug-in's MIDI-control host parameters
// 384..642. A value is the integer last set by either side (the host, the synthesizer, the
// editor); the host sees it divided by the parameter's scale. Values are written whole from any
// thread. Numbers outside 384..642 have no name, no text and the value 0.
class MidiControlParameters
{
public:
    explicit MidiControlParameters (MidiCntrState& state);

    static constexpr int numValues = 1000;

    // 1 for the bank, 16363 for pitch bend, 127 for every other parameter.
    static int getScale (int i) noexcept;

    // "PROGRAM", "BANK", "MOD WHEEL", "VOLUME", "CC# n", "AT# n", "PITCHBEND", "CHANNELPRESS".
    static juce::String getName (int i);

    // The program as "A:001 <name of that program in bank copy A>", the bank as its letter,
    // every other value in decimal.
    juce::String getText (int i, int value) const;

    // The value that a text of getText stands for (the program "B:005 ..." is 4).
    static int getValueForText (int i, const juce::String& text);

    int getValue (int i) const noexcept;
    static int getDefaultValue (int i) noexcept;

    // value / scale, at most 1.
    static float toHostValue (int i, int value) noexcept;
    float getHostValue (int i) const noexcept { return toHostValue (i, getValue (i)); }

    // A host change: the value becomes roundToInt (scale * x) (x limited to 0..1); when that
    // differs from the stored value it is stored and sent to the synthesizer.
    void setFromHost (int i, float x);

    // A value that the synthesizer or the editor set, on its way to the host.
    void store (int i, int value) noexcept;

private:
    MidiCntrState& state;
    std::array<std::atomic<int>, numValues> values;

    JUCE_DECLARE_NON_COPYABLE (MidiControlParameters)
};
