#pragma once

#include <juce_core/juce_core.h>

// The help page on connecting to the synthesizer (the ports to choose, the synthesizer's global
// settings), installed with the plug-ins: inside the VST3 bundle, in Contents/Resources, and next
// to the VST 2 plug-in. The connection check's "Host settings" link opens it in the system's
// browser.
namespace HelpPage
{
constexpr const char* fileName = "Cantrelle-Host-Settings.html";

// Where the page lies for the plug-in binary `binary`: in a VST3 bundle
// (<bundle>/Contents/<platform folder>/<binary>) its Contents/Resources, else beside it.
juce::File locate (const juce::File& binary);

// The page of the plug-in that this code runs in.
juce::File installed();
} // namespace HelpPage
