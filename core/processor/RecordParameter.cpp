/*
 * Exposes one edit-buffer record index as a host parameter. Values, names and texts all go through
 * the processor, and a host value is an integer of 0..scale divided by that scale.
 */
#include "core/processor/RecordParameter.h"
#include "core/processor/XelmarAudioProcessor.h"
#include "resources/DefaultProgram.h"

RecordParameter::RecordParameter (XelmarAudioProcessor& owner, int index)
    : recordIndex (index), processor (owner)
{
}

float RecordParameter::getValue() const
{
    return processor.getParameterValue (recordIndex);
}

void RecordParameter::setValue (float newValue)
{
    processor.setParameterFromHost (recordIndex, newValue);
}

float RecordParameter::getDefaultValue() const
{
    // The default is this index's byte in the built-in default program over the scale: a byte of
    // 64 with a scale of 127 gives about 0.504.
    return (float) DefaultProgram::record[(size_t) recordIndex] / (float) processor.getParameterScale (recordIndex);
}

juce::String RecordParameter::getName (int maximumStringLength) const
{
    return processor.getHostParameterName (recordIndex).substring (0, maximumStringLength);
}

juce::String RecordParameter::getText (float value, int maximumStringLength) const
{
    const int v = juce::roundToInt ((float) processor.getParameterScale (recordIndex) * value);
    return processor.getHostParameterText (recordIndex, v).substring (0, maximumStringLength);
}

float RecordParameter::getValueForText (const juce::String& text) const
{
    // The text is read as an integer and divided by the same scale.
    return (float) text.getIntValue() / (float) processor.getParameterScale (recordIndex);
}
