/*
 * Declares the host-facing parameter that holds only its number and a reference to the shared
 * MidiControlParameters; each value it reports or takes goes through that object.
 */
#pragma once

#include "vst3/MidiControlParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

// One MIDI-control host parameter (384..642) of the VST3 plug-in, as the host sees it.
class MidiControlParameter : public juce::AudioProcessorParameter
{
public:
    MidiControlParameter (MidiControlParameters& values, int number);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override { return {}; }
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    const int number;

private:
    // Not owned: it must outlive this parameter.
    MidiControlParameters& values;
};
