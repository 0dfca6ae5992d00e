#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Menus and file dialogs of the library window closed as a user closes them: the library window
// paints over what they covered at once, with no mouse move to wake it. Reports each result
// through `check`.
void checkClosedWindowsLeaveNoPicture (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag,
                                       const std::function<void (bool, const juce::String&)>& check);
