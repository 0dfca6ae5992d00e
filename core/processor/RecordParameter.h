#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class XelmarAudioProcessor;

// One host parameter: record index 0..383 of the edit buffer. Its value is the stored byte
// divided by the parameter's table maximum; a host change goes through the processor.
class RecordParameter : public juce::AudioProcessorParameter
{
public:
    RecordParameter (XelmarAudioProcessor& owner, int recordIndex);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override { return {}; }
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    const int recordIndex;

private:
    XelmarAudioProcessor& processor;
};
