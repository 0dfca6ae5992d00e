#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The host closes the plug-in's editor while one of its file dialogs is open, for every file
// dialog of the editor and of its library window: the dialog goes with the editor, and the host
// lives on. Reports each result through `check`.
void checkEditorClosesOverFileDialogs (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag,
                                       const std::function<void (bool, const juce::String&)>& check);
