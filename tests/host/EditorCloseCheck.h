#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The host closes the plug-in's editor while one of its file dialogs is open, for every file
// dialog of the editor and of its library window: the dialog goes with the editor, and the host
// lives on. Reports each result through `check`.
void checkEditorClosesOverFileDialogs (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag,
                                       const std::function<void (bool, const juce::String&)>& check);

// The host hides its window while the library window and its file dialog are open: no window of
// the plug-in stays on screen. A host that keeps the editor meanwhile (as Ardour does when its
// window's close button is pressed, and JUCE's VST3 hosting does) shows both again where they
// were, the dialog in front; JUCE's VST 2 hosting closes the editor instead.
void checkHostHidesTheEditor (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag,
                              bool hostKeepsTheEditor, const std::function<void (bool, const juce::String&)>& check);
