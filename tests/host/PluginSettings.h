#pragma once

// Where the plug-in keeps its settings, its bank copies and the notices that no editor has said
// yet (the test points the user's folders at a temporary one).
#include <juce_core/juce_core.h>

inline juce::File settingsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("ZadoDattings");
}
