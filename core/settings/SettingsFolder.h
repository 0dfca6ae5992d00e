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

// What is at a path once links are followed: nothing (also a link that leads nowhere), a regular
// file, or anything else (a folder, a FIFO, a device, a link that cannot be followed).
enum class FileKind
{
    missing,
    regular,
    other
};

FileKind getFileKind (const juce::File& file);

// The file that a path names once every link is followed: the path itself when it is no link.
// The target need not exist. An empty File when the links cannot be followed (a loop).
juce::File followLinks (const juce::File& file);

// How reading a whole file went.
enum class WholeFileRead
{
    read,
    missing,      // no such file (also a link that leads nowhere)
    tooLarge,     // larger than the limit: not read
    failed        // not a regular file (a folder, FIFO or device), could not be opened, or gave
                  // fewer bytes than it held when it was opened
};

// Reads the whole regular file that a path names (links followed) into bytes (emptied first),
// refusing one larger than `limit` bytes. The size and kind are those of what was opened: a file
// that another instance replaces (renames over) meanwhile is read whole, in its old or its new
// form. A FIFO or device is never read, nor waited for: where one is put in place of the file
// while it is opened, the read fails.
WholeFileRead readWholeRegularFile (const juce::File& file, juce::MemoryBlock& bytes, juce::int64 limit);

// Moves a file that exists but cannot be used out of the way, to "<name> <label><extension>"
// beside it ("<name> <label> (2)<extension>" and so on when that is taken), so that it is neither
// written over nor deleted; a link is moved itself, its target stays as it is. Returns the file's
// new place, or an empty File when it could not be moved.
juce::File setFileAside (const juce::File& file, const juce::String& label);

// Replaces the file's content as one step: the bytes go to a temporary file in the same folder
// (created with the folder when missing), which is flushed to disk and then renamed over the old
// file. The file so holds either its old or its new content, never a part. A link stays a link:
// the file it leads to is replaced, beside itself. Only a regular file (or none) is replaced.
// Returns false on any failure, leaving the old file as it was.
bool replaceFileAtomically (const juce::File& file, const void* data, size_t size);
bool replaceFileAtomically (const juce::File& file, const juce::MemoryBlock& data);
