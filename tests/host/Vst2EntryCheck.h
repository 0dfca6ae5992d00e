#pragma once

#include <juce_core/juce_core.h>

// What a VST 2 host sees when it calls VSTPluginMain directly.
struct Vst2EntryResult
{
    bool loaded = false, refusedVersionZero = false, created = false, magicOk = false;
    int uniqueId = 0, numParams = 0, numPrograms = 0, numInputs = 0, numOutputs = 0;
    bool programChunks = false, receivesMidi = false, sendsMidi = false, categoryIsEffect = false, wantsKeys = false;
    int vendorVersion = 0, category = 0;
    juce::String effectName, vendor;
};

Vst2EntryResult checkVst2Entry (const juce::File& pluginFile);
