#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class XelmarAudioProcessor;

// The editor window: a shell of the processor's remembered size.
class XelmarAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit XelmarAudioProcessorEditor (XelmarAudioProcessor& owner);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    XelmarAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XelmarAudioProcessorEditor)
};
