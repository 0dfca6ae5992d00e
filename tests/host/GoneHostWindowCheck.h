#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The host destroys its window that holds the editor before it closes the editor, as a host's
// toolkit may do when that window is closed: the X server destroys the plug-in's windows inside it
// with it. The plug-in then goes on for a while (its watch of its window looks several times) and
// is closed. No X error of the plug-in's may reach the host's error handler meanwhile (Xlib's
// default one ends the process); the host's own errors about its own window are not counted.
// Reports each result through `check`.
void checkEditorOutlivesItsHostWindow (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag,
                                       const std::function<void (bool, const juce::String&)>& check);
