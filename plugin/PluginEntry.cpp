#include "core/processor/XelmarAudioProcessor.h"

// JUCE's VST3 and VST 2.4 wrappers create the processor through this entry.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new XelmarAudioProcessor();
}
