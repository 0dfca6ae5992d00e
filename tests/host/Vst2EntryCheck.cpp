// Calls the VST 2.4 entry point directly, as a VST 2 host does, without JUCE's hosting layer.
#include <juce_core/juce_core.h>

// fst marks undocumented names with #warning; this file is compiled with -Wno-cpp for that.
#define FST2VST 1
#include <pluginterfaces/fst/aeffectx.h>

#include "Vst2EntryCheck.h"

namespace
{
// The answer hostCallback gives to audioMasterVersion. checkVst2Entry sets it to 0 before its
// first call to the entry point and to 2400 before its second, so one callback can play two hosts.
int hostVersionAnswer = 0;

VstIntPtr VSTCALLBACK hostCallback (AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    if (opcode == audioMasterVersion)
        return hostVersionAnswer;

    // Every other opcode gets 0.
    return 0;
}

// The keyboard-focus request, which fst names without a number.
constexpr int keysRequiredOpcode = 57;

using EntryPoint = AEffect* (VSTCALLBACK*) (audioMasterCallback);

juce::String dispatchString (AEffect* effect, int opcode)
{
    // The buffer is zeroed so that the text is terminated even if the plug-in writes nothing; the
    // result is then empty.
    char text[256] = {};
    effect->dispatcher (effect, opcode, 0, 0, text, 0.0f);
    return juce::String (text);
}
} // namespace

Vst2EntryResult checkVst2Entry (const juce::File& pluginFile)
{
    Vst2EntryResult r;
    juce::DynamicLibrary library;

    // If the library does not open or has no VSTPluginMain, r comes back with all its defaults and
    // loaded stays false.
    if (! library.open (pluginFile.getFullPathName()))
        return r;

    auto entry = reinterpret_cast<EntryPoint> (library.getFunction ("VSTPluginMain"));

    if (entry == nullptr)
        return r;

    r.loaded = true;

    hostVersionAnswer = 0;
    // True when the plug-in gives no AEffect to a host that reports version 0.
    r.refusedVersionZero = entry (hostCallback) == nullptr;

    hostVersionAnswer = 2400;

    if (auto* effect = entry (hostCallback))
    {
        r.created = true;
        r.magicOk = effect->magic == kEffectMagic;
        r.uniqueId = effect->uniqueID;
        r.numParams = effect->numParams;
        r.numPrograms = effect->numPrograms;
        r.numInputs = effect->numInputs;
        r.numOutputs = effect->numOutputs;
        r.programChunks = (effect->flags & effFlagsProgramChunks) != 0;

        // The fields above are read straight from AEffect. The string and capability queries are
        // made between effOpen and effClose.
        effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);
        r.effectName = dispatchString (effect, effGetEffectName);
        r.vendor = dispatchString (effect, effGetVendorString);
        r.vendorVersion = (int) effect->dispatcher (effect, effGetVendorVersion, 0, 0, nullptr, 0.0f);
        r.category = (int) effect->dispatcher (effect, effGetPlugCategory, 0, 0, nullptr, 0.0f);
        r.categoryIsEffect = r.category == kPlugCategEffect;
        // These are writable arrays because the dispatcher takes a non-const pointer.
        char receive[] = "receiveVstMidiEvent";
        char send[] = "sendVstMidiEvent";
        // effCanDo counts as yes only above 0; 0 and negative answers count as no.
        r.receivesMidi = effect->dispatcher (effect, effCanDo, 0, 0, receive, 0.0f) > 0;
        r.sendsMidi = effect->dispatcher (effect, effCanDo, 0, 0, send, 0.0f) > 0;
        // Only an answer of exactly 1 counts as wanting keys.
        r.wantsKeys = effect->dispatcher (effect, keysRequiredOpcode, 0, 0, nullptr, 0.0f) == 1;
        effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
    }

    return r;
}

bool askVst2EditorSize (void* effect)
{
    auto* e = static_cast<AEffect*> (effect);
    ERect* rect = nullptr;
    // A null effect gives false without any call. Otherwise effEditGetRect must return nonzero and
    // also set rect to the plug-in's ERect.
    return e != nullptr && e->dispatcher (e, effEditGetRect, 0, 0, &rect, 0.0f) != 0 && rect != nullptr;
}
