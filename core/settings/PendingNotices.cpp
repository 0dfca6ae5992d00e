#include "core/settings/PendingNotices.h"

#include "core/settings/FileMan.h"
#include "core/settings/SettingsFolder.h"

#include <cstring>

namespace
{
// The notices the file holds now; none when it is missing or cannot be read (it is the plug-in's
// own, and holds nothing that is not said elsewhere: it is written over).
juce::StringArray readNotices (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (FileMan::readWholeFile (file, bytes) != FileMan::ReadResult::read)
        return {};

    juce::StringArray notices;
    notices.addLines (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()));
    notices.removeEmptyStrings();
    return notices;
}

// The file holding exactly `notices`: gone when there are none. Deleting needs no room on the
// disk, so an emptied file goes also from a full one.
bool writeNotices (const juce::File& file, const juce::StringArray& notices)
{
    if (notices.isEmpty())
    {
        switch (getFileKind (file))
        {
            case FileKind::missing: return true;
            case FileKind::regular: return file.deleteFile();
            case FileKind::other:   return false;
        }
    }

    const auto text = notices.joinIntoString ("\n") + "\n";
    return replaceFileAtomically (file, text.toRawUTF8(), std::strlen (text.toRawUTF8()));
}
} // namespace

PendingNotices::PendingNotices() : PendingNotices (getDefaultFile())
{
}

PendingNotices::PendingNotices (const juce::File& noticeFile)
    : file (noticeFile),
      lock (noticeFile.getSiblingFile ("." + noticeFile.getFileNameWithoutExtension() + ".lock"))
{
}

PendingNotices::~PendingNotices()
{
    stopTimer();

    const juce::ScopedLock sl (guard);
    writeUnwritten (finalLockWaitMs);
    stopTimer();
}

juce::File PendingNotices::getDefaultFile()
{
    return getSettingsFolder().getChildFile ("notices.txt");
}

void PendingNotices::add (const juce::String& notice)
{
    const auto line = notice.replaceCharacters ("\r\n", "  ").trim();

    if (line.isEmpty())
        return;

    const juce::ScopedLock sl (guard);
    unwritten.add (line);
    writeUnwritten (lockWaitMs);
}

bool PendingNotices::writeUnwritten (int waitMs)
{
    if (unwritten.isEmpty())
        return true;

    const ScopedFileLock locked (lock, waitMs);

    // A file system that takes no locks has no holder to wait for: the file is changed without.
    if (! locked.isLocked() && ! lock.takesNoLocks())
    {
        retryLater();
        return false;
    }

    auto all = readNotices (file);
    all.addArray (unwritten);

    if (writeNotices (file, all))
        unwritten.clear();

    // A file that cannot be written is tried again with the next notice, the next take or at
    // the end; only a busy lock is waited out on the timer.
    stopTimer();
    retryMs = firstRetryMs;
    return unwritten.isEmpty();
}

void PendingNotices::retryLater()
{
    // Longer each time: a lock file that cannot be opened at all looks busy too.
    startTimer (retryMs);
    retryMs = juce::jmin (retryMs * 2, longestRetryMs);
}

void PendingNotices::timerCallback()
{
    const juce::ScopedLock sl (guard);
    stopTimer();
    writeUnwritten (lockWaitMs);
}

PendingNotices::Result PendingNotices::takeNext (juce::String& notice)
{
    notice.clear();
    const juce::ScopedLock sl (guard);

    // With nothing kept anywhere, nothing is locked: an editor that comes on screen with nothing
    // to say leaves the settings folder as it is.
    if (unwritten.isEmpty() && getFileKind (file) == FileKind::missing)
        return Result::none;

    const ScopedFileLock locked (lock, lockWaitMs);

    if (! locked.isLocked() && ! lock.takesNoLocks())
    {
        // This object's own notices are in no file: no other instance can say them.
        if (unwritten.isEmpty())
            return Result::busy;

        notice = unwritten[0];
        unwritten.remove (0);
        return Result::taken;
    }

    const auto fromFile = readNotices (file);
    auto rest = fromFile;
    rest.addArray (unwritten);

    if (rest.isEmpty())
    {
        writeNotices (file, rest);
        return Result::none;
    }

    notice = rest[0];
    rest.remove (0);

    if (writeNotices (file, rest))
    {
        unwritten.clear();
    }
    else if (getFileKind (file) == FileKind::regular && file.deleteFile())
    {
        // A full disk: the file goes, and what it held is kept here until it can be written.
        unwritten = rest;
    }
    else if (fromFile.isEmpty())
    {
        unwritten.remove (0);
    }
    // Otherwise the file stays as it was, with the notice taken: a file that can be neither
    // written nor deleted has it said again rather than never.

    stopTimer();
    retryMs = firstRetryMs;
    return Result::taken;
}

int PendingNotices::getNumUnwritten() const
{
    const juce::ScopedLock sl (guard);
    return unwritten.size();
}
