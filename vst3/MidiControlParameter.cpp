/*
 * Adapts one MIDI-control value to the host's parameter interface by forwarding each call to the
 * shared MidiControlParameters under this parameter's number. Values read and written go through
 * the shared object, while defaults, names, scales and text parsing come from its static
 * functions.
 */
#include "vst3/MidiControlParameter.h"

MidiControlParameter::MidiControlParameter (MidiControlParameters& v, int n) : number (n), values (v)
{
}

float MidiControlParameter::getValue() const
{
    return values.getHostValue (number);
}

void MidiControlParameter::setValue (float newValue)
{
    values.setFromHost (number, newValue);
}

float MidiControlParameter::getDefaultValue() const
{
    return MidiControlParameters::toHostValue (number, MidiControlParameters::getDefaultValue (number));
}

juce::String MidiControlParameter::getName (int maximumStringLength) const
{
    return MidiControlParameters::getName (number).substring (0, maximumStringLength);
}

juce::String MidiControlParameter::getText (float value, int maximumStringLength) const
{
    // The normalised value is clamped, then scaled and rounded; for example, a scale of 127 and a
    // value of 0.25 give 31.75, which becomes 32.
    const int v = juce::roundToInt ((double) MidiControlParameters::getScale (number) * (double) juce::jlimit (0.0f, 1.0f, value));
    return values.getText (number, v).substring (0, maximumStringLength);
}

float MidiControlParameter::getValueForText (const juce::String& text) const
{
    // The parsed value is clamped because the text may describe something outside 0..1.
    return juce::jlimit (0.0f, 1.0f, MidiControlParameters::toHostValue (number, MidiControlParameters::getValueForText (number, text)));
}
