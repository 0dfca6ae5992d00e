#include "core/settings/PendingNotices.h"

#include "core/settings/FileMan.h"
#include "core/settings/SettingsFolder.h"

#include <cstring>
#include <utility>
#include <vector>

namespace
{
bool isControl (juce::juce_wchar c)
{
    return c < 0x20 || c == 0x7f;
}

// The count that a "n more notices were left out." line carries; 0 for any other line.
int leftOutCount (const juce::String& line)
{
    const int n = line.getIntValue();
    return n > 0 && line == PendingNotices::leftOutText (n) ? n : 0;
}

// At most maximumNotices notices: where there are more, the first ones are kept and the last
// one says how many more were left out (counting those that earlier such lines counted).
void bound (juce::StringArray& notices)
{
    constexpr int most = PendingNotices::maximumNotices;
    juce::int64 leftOut = 0;
    juce::StringArray kept;

    for (const auto& n : notices)
    {
        if (const int count = leftOutCount (n))
            leftOut += count;
        else
            kept.add (n);
    }

    if (kept.size() + (leftOut > 0 ? 1 : 0) > most)
    {
        leftOut += kept.size() - (most - 1);
        kept.removeRange (most - 1, kept.size());
    }

    if (leftOut > 0)
        kept.add (PendingNotices::leftOutText ((int) juce::jmin (leftOut, (juce::int64) 1000000000)));

    notices = std::move (kept);
}

// The notices of a file as the plug-in writes it: the first line, then one notice a line, each
// line ended. False for anything else (not UTF-8, a NUL, a control character, an empty or too
// long line, too many lines, a missing end).
bool parse (const juce::MemoryBlock& bytes, juce::StringArray& notices)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();

    if (size == 0 || data[size - 1] != '\n' || std::memchr (data, 0, size) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (data, (int) size))
        return false;

    const auto text = juce::String::fromUTF8 (data, (int) size);

    // What was decoded encodes back to the same bytes: no byte was dropped or replaced.
    if (text.getNumBytesAsUTF8() != size || std::memcmp (text.toRawUTF8(), data, size) != 0)
        return false;

    juce::StringArray lines;
    lines.addTokens (text.dropLastCharacters (1), "\n", {});

    if (lines.size() < 1 || lines[0] != PendingNotices::firstLine || lines.size() - 1 > PendingNotices::maximumNotices)
        return false;

    lines.remove (0);

    for (const auto& line : lines)
    {
        // The count of those left out comes last, once.
        if (line.isEmpty() || line.length() > PendingNotices::maximumNoticeLength
            || (leftOutCount (line) > 0 && &line != &lines.getReference (lines.size() - 1)))
            return false;

        for (auto p = line.getCharPointer(); ! p.isEmpty(); ++p)
            if (isControl (*p))
                return false;
    }

    notices = std::move (lines);
    return true;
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

    juce::String text (PendingNotices::firstLine);
    text << "\n";

    for (const auto& n : notices)
        text << n << "\n";

    return replaceFileAtomically (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace

juce::String PendingNotices::leftOutText (int count)
{
    return count == 1 ? juce::String ("1 more notice was left out.")
                      : juce::String (count) + " more notices were left out.";
}

bool PendingNotices::readFile (juce::StringArray& notices)
{
    notices.clear();
    juce::MemoryBlock bytes;
    const auto result = readWholeRegularFile (file, bytes, maximumFileSize);

    // An empty file holds nothing to say, nor to keep.
    if (result == WholeFileRead::missing || (result == WholeFileRead::read && bytes.isEmpty()))
        return true;

    if (result == WholeFileRead::read && parse (bytes, notices))
        return true;

    // Whatever it holds is not the plug-in's to show, nor to lose: it is kept for the user.
    const bool damaged = result == WholeFileRead::read;
    const auto aside = setFileAside (file, damaged ? "damaged" : "unreadable");

    if (aside == juce::File() && std::exchange (toldFileLeftAlone, true))
        return false;

    unwritten.insert (0, FileMan::setAsideNotice (file, aside, damaged, result));
    bound (unwritten);
    return aside != juce::File();
}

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
    const auto isBlank = [] (juce::juce_wchar c) { return isControl (c) || juce::CharacterFunctions::isWhitespace (c); };
    auto p = notice.getCharPointer();

    while (! p.isEmpty() && isBlank (*p))
        ++p;

    // One character more than is kept, control characters as blanks; of a longer notice only
    // whether more follows is looked at.
    std::vector<juce::juce_wchar> kept;

    for (; ! p.isEmpty() && (int) kept.size() <= maximumNoticeLength; ++p)
        kept.push_back (isControl (*p) ? (juce::juce_wchar) ' ' : *p);

    bool more = false;

    for (; ! p.isEmpty() && ! more; ++p)
        more = ! isBlank (*p);

    kept.push_back (0);
    auto line = juce::String (juce::CharPointer_UTF32 (kept.data())).trimEnd();

    // Cut on a character boundary, with a mark that says so.
    if (more || line.length() > maximumNoticeLength)
        line = line.substring (0, maximumNoticeLength - 1).trimEnd() + juce::String::charToString ((juce::juce_wchar) 0x2026);

    if (line.isEmpty())
        return;

    const juce::ScopedLock sl (guard);
    unwritten.add (line);
    bound (unwritten);
    writeUnwritten (lockWaitMs);
}

bool PendingNotices::writeUnwritten (int waitMs)
{
    if (unwritten.isEmpty())
        return true;

    const ScopedFileLock locked (lock, waitMs);

    if (! locked.isLocked())
    {
        retryLater();
        return false;
    }

    juce::StringArray all;

    if (readFile (all))
    {
        all.addArray (unwritten);
        bound (all);

        if (writeNotices (file, all))
            unwritten.clear();
    }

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

    if (! locked.isLocked())
    {
        // This object's own notices are in no file: no other instance can say them.
        if (unwritten.isEmpty())
            return Result::busy;

        notice = unwritten[0];
        unwritten.remove (0);
        return Result::taken;
    }

    juce::StringArray fromFile;
    const bool usable = readFile (fromFile);
    auto rest = fromFile;
    rest.addArray (unwritten);
    bound (rest);

    if (rest.isEmpty())
    {
        if (usable)
            writeNotices (file, rest);

        return Result::none;
    }

    notice = rest[0];
    rest.remove (0);

    if (! usable)
    {
        // A file left as it is holds nothing of this object's: its notices stay here.
        unwritten = rest;
    }
    else if (writeNotices (file, rest))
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
        unwritten = rest;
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
