#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <functional>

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

// The functions here follow links by the bytes of the paths they read, so a file that a link
// leads to is found whatever encoding the names on the way are in: also a folder that a system
// set to Latin-1 named, whose name is no UTF-8. A File they return keeps such a name's bytes,
// which juce::File's own operations on paths (getParentDirectory, getFileName and the like) may
// cut in the wrong places. Take such a File apart with these two:

// The name of what a path names (its last part) as text to show. A byte that is no part of UTF-8
// shows as its Latin-1 character, or as U+FFFD where Latin-1 has none (0x80..0x9F).
juce::String getShownFileName (const juce::File& file);

// The folder that holds what a path names.
juce::File getParentFolder (const juce::File& file);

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

// How a rename that replaces nothing went.
enum class RenameWithoutReplacing
{
    renamed,
    nameTaken,   // something has the new name (a file, a folder, a link even where it leads nowhere)
    failed
};

// Renames what a path names (a file, folder, FIFO or link: never what a link leads to) to a new
// name on the same file system, replacing nothing: whatever has the new name, also when it takes
// it just now, stays, and the rename fails. A rename only, never a copy. Where the file system
// cannot rename without replacing in one step (NFS), the new name is first taken by a new empty
// file (a new empty folder for a folder) that the rename then replaces.
RenameWithoutReplacing renameWithoutReplacing (const juce::File& from, const juce::File& to);

// Moves a file that exists but cannot be used out of the way, to "<name> <label><extension>"
// beside it ("<name> <label> (2)<extension>" and so on when that is taken), so that it is neither
// written over nor deleted. A link to a file (one kept in a synced folder) stays: the file it
// leads to is moved, beside itself and under its own name, and the next write goes through the
// link into a new file there. A link to anything else (a folder, a FIFO, a device), one that
// cannot be followed, or one whose target cannot be moved, is moved itself, its target left as
// it is. Nothing is replaced: a name that another instance takes meanwhile is left to it, and the
// next name tried. Returns the new place of what was moved, or an empty File when nothing could
// be moved.
juce::File setFileAside (const juce::File& file, const juce::String& label);

// Writes bytes to a new file beside `file`, named as setFileAside names a file it moves ("<name>
// <label><extension>", "<name> <label> (2)<extension>" and so on): whatever has a name already (a
// file, a folder, a link even where it leads nowhere) is never replaced, also when another
// instance takes that name meanwhile. A file that could not be written whole is deleted. Returns
// the new file, or an empty File when none could be written.
juce::File writeNewFileBeside (const juce::File& file, const juce::String& label, const juce::MemoryBlock& bytes);

// A file's new content on its way in. It goes to a temporary file beside the file (the folder is
// created when missing), which commit() renames over the file in one step: the file so holds
// either its old or its new content, never a part. A link stays a link: the file it leads to is
// replaced, beside itself. Only a regular file (or none) is replaced. On POSIX the new file keeps
// the permissions of the file it replaces; a new file gets the usual ones. The content is handed
// to the system, not forced onto the disk before the rename: forcing it waits for whatever else
// is pending on that disk (a host recording audio), on the thread that writes.
//
// The temporary file's name is the plug-in's own (".<name>.<16 hex digits>.cantrelle-temp"), and
// while this object holds it, it is known to be written: removeLeftoverTemporaryFiles leaves it
// alone, whichever instance or process sweeps. This object deletes it when it goes without a
// commit, or when a step fails. Used by one thread at a time.
class FileReplacement
{
public:
    explicit FileReplacement (const juce::File& file);
    ~FileReplacement();

    // The temporary file is made and nothing has failed since.
    bool isOpen() const noexcept { return ! temporary.empty(); }

    // Appends bytes to the new content. False when they could not all be written (the
    // replacement is then dropped).
    bool write (const void* data, size_t size);

    // Puts the new content in the file's place. False, with the file left as it was, when
    // anything failed.
    bool commit();

    // The temporary file while the replacement is open, an empty File afterwards.
    juce::File getTemporaryFile() const;

    // Called on the writing thread right after a temporary file is created, before its writer
    // holds it (empty: nothing is called). The seam at which tests sweep a file at that moment.
    static inline std::function<void (const juce::File& temporaryFile)> createdSeam;

private:
    // Paths, not Files: the file that a link leads to may have a name that is no UTF-8.
    std::filesystem::path target, temporary;

   #if JUCE_WINDOWS
    void* handle = nullptr;
   #else
    int descriptor = -1;
    int keptMode = -1;   // the replaced file's permissions; -1 for a new file
   #endif

    enum class Opening { opened, nameTaken, failed };
    Opening openTemporary (const std::filesystem::path& candidate);
    void discard();

    JUCE_DECLARE_NON_COPYABLE (FileReplacement)
};

// Replaces the file's content as one step (a FileReplacement written whole and committed).
// Returns false on any failure, leaving the old file as it was.
bool replaceFileAtomically (const juce::File& file, const void* data, size_t size);
bool replaceFileAtomically (const juce::File& file, const juce::MemoryBlock& data);

// Deletes the plug-in's own temporary files in `folder` (not in its subfolders) that no
// FileReplacement holds: the ones left by a host that died while it wrote. Nothing else is
// touched: not a file of another name, nor a link, folder or FIFO of such a name. Where the file
// system takes no locks (so that a writer's hold cannot be seen), a temporary file is taken as left
// over once nothing has written it for temporaryFileLeftOverSeconds: a writer writes its file at
// once, from its making to its renaming.
void removeLeftoverTemporaryFiles (const juce::File& folder);

constexpr int temporaryFileLeftOverSeconds = 10 * 60;
