#pragma once

// The host parameters of the VST3 plug-in that mirror the synthesizer's MIDI channel messages,
// after the 384 record parameters: program change, the 128 controllers (bank select among them),
// polyphonic pressure per note, pitch bend and channel pressure.
namespace MidiControlNumbers
{
constexpr int first = 384;
constexpr int last = 642;
constexpr int count = last - first + 1;

constexpr int program = 384;
constexpr int controllerBase = 385;         // + controller number 0..127
constexpr int modWheel = controllerBase + 1;
constexpr int volume = controllerBase + 7;
constexpr int bank = controllerBase + 32;
constexpr int polyPressureBase = 513;       // + note 0..127
constexpr int pitchBend = 641;
constexpr int channelPressure = 642;

constexpr bool contains (int i) noexcept { return i >= first && i <= last; }
} // namespace MidiControlNumbers
