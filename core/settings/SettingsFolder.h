#pragma once

#include <juce_core/juce_core.h>

// The folder that holds every file the plug-in keeps for itself, and the one way those files
// (and the files the user saves) are written.

// "ZadoDattings", the settings folder's name inside the user's application-data folder.
juce::String getSettingsFolderName();

// The settings folder (~/.config/ZadoDattings on Linux, the roaming application data on Windows).
// Nothing creates it ahead of time: writing a file into it does.
juce::File getSettingsFolder();

juce::String getBankFileExtension();    // ".fxb"
juce::String getPresetFileExtension();  // ".fxp"

// Replaces the file's content as one step: the bytes go to a temporary file in the same folder
// (created with the folder when missing), which is flushed to disk and then renamed over the old
// file. The file so holds either its old or its new content, never a part. Returns false on any
// failure, leaving the old file as it was.
bool replaceFileAtomically (const juce::File& file, const void* data, size_t size);
bool replaceFileAtomically (const juce::File& file, const juce::MemoryBlock& data);
