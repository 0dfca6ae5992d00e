#include "core/processor/HostParameter.h"
#include "core/processor/XelmarAudioProcessor.h"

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
    const int v = juce::roundToInt ((float) processor.getParameterScale (number) * value);
    return processor.getHostParameterText (number, v).substring (0, maximumStringLength);
}

float HostParameter::getValueForText (const juce::String& text) const
{
    return (float) processor.getParameterValueForText (number, text) / (float) processor.getParameterScale (number);
}
