#include "core/processor/HostParameter.h"
#include "core/processor/XelmarAudioProcessor.h"

#include <cmath>

HostParameter::HostParameter (XelmarAudioProcessor& owner, int n)
    : number (n), processor (owner)
{
}

float HostParameter::getValue() const
{
    return processor.getParameterValue (number);
}

void HostParameter::setValue (float newValue)
{
    processor.setParameterFromHost (number, newValue);
}

float HostParameter::getDefaultValue() const
{
    return processor.getParameterDefault (number);
}

juce::String HostParameter::getName (int maximumStringLength) const
{
    return processor.getHostParameterName (number).substring (0, maximumStringLength);
}

juce::String HostParameter::getText (float value, int maximumStringLength) const
{
    // A host may ask for the text of any float: beyond 0..1 it is the end of the range, and NaN
    // the start, as for a value that the host sets.
    const float x = std::isnan (value) ? 0.0f : juce::jlimit (0.0f, 1.0f, value);
    const int v = juce::roundToInt ((float) processor.getParameterScale (number) * x);
    return processor.getHostParameterText (number, v).substring (0, maximumStringLength);
}

float HostParameter::getValueForText (const juce::String& text) const
{
    const auto scale = processor.getParameterScale (number);
    return (float) juce::jlimit (0, scale, processor.getParameterValueForText (number, text)) / (float) scale;
}
