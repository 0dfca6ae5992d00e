#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class XelmarAudioProcessor;

// One host parameter: record index 0..383 of the edit buffer, or (VST3) one of the MIDI-control
// parameters 384..642. Its value is the stored integer divided by the parameter's scale; names,
// texts and host changes go through the processor.
class HostParameter : public juce::AudioProcessorParameter
{
public:
    HostParameter (XelmarAudioProcessor& owner, int number);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override { return {}; }
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    const int number;

private:
    XelmarAudioProcessor& processor;
};
