/*
 * Keeps one atomic integer per MIDI-control parameter and converts it to and from the host's 0..1
 * value by dividing or multiplying by the parameter's scale. Host changes pass through
 * setFromHost, which stores the value and hands it to the device state only when it changed.
 * Values from the synthesizer or editor come in through store and are never sent back. Program
 * texts read the current bank value and the program name from the state's bank copies.
 */
#include "core/midicontrol/MidiControlParameters.h"

#include "core/device/MidiCntrState.h"

#include <cmath>

using namespace MidiControlNumbers;

MidiControlParameters::MidiControlParameters (MidiCntrState& s) : state (s)
{
    // Every slot up to numValues starts at its default, not only 384..642, so volume reads 100
    // before anything is set.
    for (int i = 0; i < numValues; ++i)
        values[(size_t) i].store (getDefaultValue (i), std::memory_order_relaxed);
}

int MidiControlParameters::getScale (int i) noexcept
{
    if (i == bank)
        return 1;

    if (i == pitchBend)
        return 16363;

    return 127;
}

juce::String MidiControlParameters::getName (int i)
{
    if (i == volume)          return "VOLUME";
    if (i == modWheel)        return "MOD WHEEL";
    if (i == program)         return "PROGRAM";
    if (i == bank)            return "BANK";
    if (i >= controllerBase && i < controllerBase + 128)
        return "CC# " + juce::String (i - controllerBase);
    if (i >= polyPressureBase && i < polyPressureBase + 128)
        return "AT# " + juce::String (i - polyPressureBase);
    if (i == pitchBend)       return "PITCHBEND";
    if (i == channelPressure) return "CHANNELPRESS";
    return {};
}

juce::String MidiControlParameters::getText (int i, int value) const
{
    if (! contains (i))
        return {};

    if (i == bank)
        return juce::String::charToString ((juce::juce_wchar) (65 + value));

    if (i != program)
        return juce::String (value);

    const int bankValue = getValue (bank);
    // Bank 1 with program value 4 gives number 5 and the text "B:005 ".
    const int number = value + 1;
    auto text = juce::String::charToString ((juce::juce_wchar) (65 + bankValue))
              + (number < 10 ? ":00" : number < 100 ? ":0" : ":") + juce::String (number) + " ";

    // Only bank copies 0 and 1 supply names, read under the state's data lock.
    if ((bankValue == 0 || bankValue == 1) && juce::isPositiveAndBelow (value, RecordLayout::programsPerBank))
    {
        const juce::ScopedLock sl (state.dataLock);
        text << state.bankCopies[bankValue]->getProgramName (value);
    }

    return text;
}

int MidiControlParameters::getValueForText (int i, const juce::String& text)
{
    const auto t = text.trim();

    // "B" gives 66 - 65 = 1; text starting with a digit falls through to getIntValue.
    if (i == bank && t.isNotEmpty() && ! juce::CharacterFunctions::isDigit (t[0]))
        return (int) t[0] - 65;

    // "B:005 name" leaves "005 name", whose integer 5 gives the value 4.
    if (i == program && t.containsChar (':'))
        return t.fromFirstOccurrenceOf (":", false, false).getIntValue() - 1;

    return t.getIntValue();
}

int MidiControlParameters::getValue (int i) const noexcept
{
    return contains (i) ? values[(size_t) i].load (std::memory_order_relaxed) : 0;
}

int MidiControlParameters::getDefaultValue (int i) noexcept
{
    return i == volume ? 100 : 0;
}

float MidiControlParameters::toHostValue (int i, int value) noexcept
{
    return juce::jmin (1.0f, (float) value / (float) getScale (i));
}

void MidiControlParameters::setFromHost (int i, float x)
{
    if (! contains (i) || std::isnan (x))
        return;

    // A host value outside 0..1 stands for the end of the range it passed, never for a value
    // beyond it (which would reach the synthesizer with its high bits cut off).
    const int v = juce::roundToInt ((double) getScale (i) * (double) juce::jlimit (0.0f, 1.0f, x));

    // On a 127 scale, x = 0.5 rounds 63.5 to 64. An unchanged value is not sent again.
    if (values[(size_t) i].exchange (v, std::memory_order_relaxed) == v)
        return;

    state.setMidiControlParameter (i, v);
}

void MidiControlParameters::store (int i, int value) noexcept
{
    // Only records the value; nothing goes to the synthesizer.
    if (contains (i))
        values[(size_t) i].store (value, std::memory_order_relaxed);
}
