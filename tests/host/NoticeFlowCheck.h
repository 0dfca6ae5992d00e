#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Files of the settings folder that the plug-in sets aside, told to the user however a host
// builds, drops and shows the editor (at once, after hasEditor(), after asking its size, in a
// scan by an instance that never has an editor, two files at once, in a host window never shown or
// shown and hidden at once): each notice shows once, on screen, in the editor's message box, and
// none is left afterwards. Reports each result through `check`.
void checkNoticeFlows (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag, bool isVst3,
                       const std::function<void (bool, const juce::String&)>& check);
