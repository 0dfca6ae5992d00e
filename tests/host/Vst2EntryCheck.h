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

// Asks a VST 2 plug-in for its editor's size (effEditGetRect), as a host does before it opens the
// editor, or without ever opening it. `effect` is the plug-in's AEffect (which JUCE's VST 2 hosting
// hands to an ExtensionsVisitor). True when the plug-in gave a size.
bool askVst2EditorSize (void* effect);
