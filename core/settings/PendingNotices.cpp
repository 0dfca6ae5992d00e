#include "core/settings/PendingNotices.h"

#include "core/settings/FileMan.h"
#include "core/settings/SettingsFolder.h"
#include "core/settings/Utf8Text.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace
{
bool isControl (juce::juce_wchar c)
{
    return c < 0x20 || c == 0x7f;
}

bool isBlank (juce::juce_wchar c)
{
    return isControl (c) || juce::CharacterFunctions::isWhitespace (c);
}

// One notice as it is kept: blanks at either end dropped, control characters as blanks, what is
// no character as U+FFFD, cut on a character boundary with a mark that says so. Empty when
// nothing is left.
juce::String noticeLine (const juce::String& notice)
{
    // Stepped through only once it is sure to be UTF-8 (a name in it may have brought other bytes).
    const auto text = Utf8Text::cleaned (notice);
    auto p = text.getCharPointer();

    while (! p.isEmpty() && isBlank (*p))
        ++p;

    // One character more than is kept; of a longer notice only whether more follows is looked
    // at.
    std::vector<juce::juce_wchar> kept;

    for (; ! p.isEmpty() && (int) kept.size() <= PendingNotices::maximumNoticeLength; ++p)
        kept.push_back (isControl (*p) ? (juce::juce_wchar) ' ' : *p);

    bool more = false;

    for (; ! p.isEmpty() && ! more; ++p)
        more = ! isBlank (*p);

    kept.push_back (0);
    auto line = juce::String (juce::CharPointer_UTF32 (kept.data())).trimEnd();

    if (more || line.length() > PendingNotices::maximumNoticeLength)
        line = line.substring (0, PendingNotices::maximumNoticeLength - 1).trimEnd() + juce::String::charToString ((juce::juce_wchar) 0x2026);

    return line;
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

// The file's form of the notices.
juce::String fileText (const juce::StringArray& notices)
{
    juce::String text (PendingNotices::firstLine);
    text << "\n";

    for (const auto& n : notices)
        text << n << "\n";

    return text;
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

    const auto text = fileText (notices);
    return replaceFileAtomically (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

constexpr int waitingHexDigits = 16;

juce::String waitingStem (const juce::File& file)
{
    return file.getFileNameWithoutExtension() + " waiting ";
}

bool isWaitingName (const juce::File& file, const juce::String& name)
{
    const auto stem = waitingStem (file);
    const auto extension = file.getFileExtension();

    if (! name.startsWith (stem) || ! name.endsWith (extension))
        return false;

    const auto hex = name.substring (stem.length(), name.length() - extension.length());
    return hex.length() == waitingHexDigits && hex.containsOnly ("0123456789abcdef");
}

// A waiting file's name: the microseconds since 1970 and 12 random bits, in 16 hex digits, so
// that the names sort in the order the files were written.
juce::File newWaitingFile (const juce::File& file, juce::Random& random)
{
    const auto now = std::chrono::duration_cast<std::chrono::microseconds> (std::chrono::system_clock::now().time_since_epoch());
    const auto key = ((juce::uint64) now.count() << 12) | (juce::uint64) random.nextInt (1 << 12);
    return file.getSiblingFile (waitingStem (file) + juce::String::toHexString ((juce::int64) key).paddedLeft ('0', waitingHexDigits)
                                + file.getFileExtension());
}

std::filesystem::path pathOf (const juce::File& f)
{
   #if JUCE_WINDOWS
    return std::filesystem::path (f.getFullPathName().toWideCharPointer());
   #else
    return std::filesystem::path (f.getFullPathName().toStdString());
   #endif
}

enum class Publishing { done, nameTaken, failed };

// Puts the text in place as a new file of that name, whole in one step, replacing nothing: it is
// written under a temporary name and linked to its own. Where the file system has no links, the
// temporary file is renamed to it instead, a name that nothing had a moment before.
Publishing publishNewFile (const juce::File& to, const juce::String& text)
{
    if (to.exists() || to.isSymbolicLink())
        return Publishing::nameTaken;

    FileReplacement replacement (to);

    if (! replacement.write (text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return Publishing::failed;

    std::error_code error;
    std::filesystem::create_hard_link (pathOf (replacement.getTemporaryFile()), pathOf (to), error);

    // The replacement deletes its temporary name when it goes.
    if (! error)
        return Publishing::done;

    if (error == std::errc::file_exists)
        return Publishing::nameTaken;

    return replacement.commit() ? Publishing::done : Publishing::failed;
}

void deleteAll (const juce::Array<juce::File>& files)
{
    for (const auto& f : files)
        f.deleteFile();
}
} // namespace

juce::String PendingNotices::leftOutText (int count)
{
    return count == 1 ? juce::String ("1 more notice was left out.")
                      : juce::String (count) + " more notices were left out.";
}

bool PendingNotices::readFile (const juce::File& from, juce::StringArray& notices)
{
    notices.clear();
    juce::MemoryBlock bytes;
    const auto result = readWholeRegularFile (from, bytes, maximumFileSize);

    // An empty file holds nothing to say, nor to keep.
    if (result == WholeFileRead::missing || (result == WholeFileRead::read && bytes.isEmpty()))
        return true;

    if (result == WholeFileRead::read && parse (bytes, notices))
        return true;

    // Whatever it holds is not the plug-in's to show, nor to lose: it is kept for the user.
    const bool damaged = result == WholeFileRead::read;
    const auto aside = setFileAside (from, damaged ? "damaged" : "unreadable");

    if (aside == juce::File() && std::exchange (toldFileLeftAlone, true))
        return false;

    unwritten.insert (0, noticeLine (FileMan::setAsideNotice (from, aside, damaged, result)));
    bound (unwritten);
    return aside != juce::File();
}

juce::Array<juce::File> PendingNotices::getWaitingFiles() const
{
    juce::Array<juce::File> found;

    for (const auto& entry : juce::RangedDirectoryIterator (file.getParentDirectory(), false, "*" + file.getFileExtension(),
                                                            juce::File::findFiles))
        if (isWaitingName (file, entry.getFile().getFileName()))
            found.add (entry.getFile());

    std::sort (found.begin(), found.end(), [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });
    return found;
}

void PendingNotices::readWaitingFiles (juce::StringArray& notices, juce::Array<juce::File>& read)
{
    for (const auto& waiting : getWaitingFiles())
    {
        juce::StringArray held;

        // One that is not the plug-in's is set aside as the file would be (or left as it is).
        if (readFile (waiting, held) && waiting.existsAsFile())
        {
            notices.addArray (held);
            read.add (waiting);
        }
    }
}

void PendingNotices::writeWaitingFile()
{
    if (unwritten.isEmpty())
        return;

    const auto text = fileText (unwritten);
    juce::Random random;

    for (int attempt = 0; attempt < 8; ++attempt)
    {
        switch (publishNewFile (newWaitingFile (file, random), text))
        {
            case Publishing::done:      unwritten.clear(); return;
            case Publishing::failed:    return;
            case Publishing::nameTaken: break;
        }
    }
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

    if (writeUnwritten() == Writing::busy)
        writeWaitingFile();

    stopTimer();
}

juce::File PendingNotices::getDefaultFile()
{
    return getSettingsFolder().getChildFile ("notices.txt");
}

void PendingNotices::add (const juce::String& notice)
{
    const auto line = noticeLine (notice);

    if (line.isEmpty())
        return;

    const juce::ScopedLock sl (guard);
    unwritten.add (line);
    bound (unwritten);

    if (writeUnwritten() == Writing::busy)
        retryLater();
}

PendingNotices::Writing PendingNotices::writeUnwritten()
{
    if (unwritten.isEmpty())
        return Writing::done;

    const ScopedFileLock locked (lock, lockWaitMs);

    if (! locked.isLocked())
        return Writing::busy;

    juce::StringArray all, waiting;
    juce::Array<juce::File> waitingFiles;

    if (readFile (file, all))
    {
        readWaitingFiles (waiting, waitingFiles);
        all.addArray (waiting);
        all.addArray (unwritten);
        bound (all);

        if (writeNotices (file, all))
        {
            unwritten.clear();
            deleteAll (waitingFiles);
        }
    }

    // A file that cannot be written is tried again with the next notice, the next take or at
    // the end; only a busy lock is waited out on the timer.
    stopTimer();
    retryMs = firstRetryMs;
    return unwritten.isEmpty() ? Writing::done : Writing::failed;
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

    if (writeUnwritten() == Writing::busy)
        retryLater();
}

PendingNotices::Result PendingNotices::takeNext (juce::String& notice)
{
    notice.clear();
    const juce::ScopedLock sl (guard);

    // With nothing kept anywhere, nothing is locked: an editor that comes on screen with nothing
    // to say leaves the settings folder as it is.
    if (unwritten.isEmpty() && getFileKind (file) == FileKind::missing && getWaitingFiles().isEmpty())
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

    juce::StringArray fromFile, waiting;
    juce::Array<juce::File> waitingFiles;
    const bool usable = readFile (file, fromFile);

    // While the file is left as it is, the waiting files wait too.
    if (usable)
        readWaitingFiles (waiting, waitingFiles);

    auto rest = fromFile;
    rest.addArray (waiting);
    rest.addArray (unwritten);
    bound (rest);

    if (rest.isEmpty())
    {
        if (usable && writeNotices (file, rest))
            deleteAll (waitingFiles);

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
        deleteAll (waitingFiles);
    }
    else if ((getFileKind (file) == FileKind::regular && file.deleteFile()) || fromFile.isEmpty())
    {
        // A full disk: the file goes, and what it and the waiting files held is kept here until
        // it can be written.
        unwritten = rest;
        deleteAll (waitingFiles);
    }
    // Otherwise the file stays as it was, with the notice taken, and so do the waiting files: a
    // file that can be neither written nor deleted has it said again rather than never.

    stopTimer();
    retryMs = firstRetryMs;
    return Result::taken;
}

int PendingNotices::getNumUnwritten() const
{
    const juce::ScopedLock sl (guard);
    return unwritten.size();
}
