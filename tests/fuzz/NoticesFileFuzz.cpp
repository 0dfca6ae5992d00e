// The notices file with any bytes: what is said is bounded (at most maximumNotices notices, each
// at most maximumNoticeLength characters on one line). A file the plug-in could have written is
// said notice by notice; any other is never shown, but kept aside whole and said in one notice.
// Either way the file is gone once everything is said. (An empty file is none: it holds nothing.)
// The same bytes as the text of a notice (a name the system handed over, whatever its bytes) are
// written so that they are read back: another object takes that notice, the file never damaged.
#include "core/settings/PendingNotices.h"

#include "FuzzSupport.h"

#include <cstdint>

using FuzzSupport::check;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("notices");
    folder.deleteRecursively();
    check (folder.createDirectory());
    const auto file = folder.getChildFile ("notices.txt");
    const auto damaged = folder.getChildFile ("notices damaged.txt"), tooLarge = folder.getChildFile ("notices unreadable.txt");
    check (file.replaceWithData (data, size));

    PendingNotices notices (file);
    juce::StringArray said;
    juce::String notice;

    while (said.size() <= PendingNotices::maximumNotices && notices.takeNext (notice) == PendingNotices::Result::taken)
        said.add (notice);

    check (said.size() <= PendingNotices::maximumNotices);
    check (! file.exists() && notices.getNumUnwritten() == 0);

    for (const auto& n : said)
    {
        check (n.isNotEmpty() && n.length() <= PendingNotices::maximumNoticeLength);

        for (auto p = n.getCharPointer(); ! p.isEmpty(); ++p)
            check (*p >= 0x20 && *p != 0x7f);
    }

    if (damaged.exists() || tooLarge.exists())
    {
        const auto aside = damaged.exists() ? damaged : tooLarge;
        juce::MemoryBlock kept;
        check (! (damaged.exists() && tooLarge.exists()));
        check (aside.loadFileAsData (kept) && FuzzSupport::same (kept, FuzzSupport::toBlock (data, size)));
        check (said.size() == 1);
        check (said[0] == (aside == damaged ? "Damaged file kept as " : "Too large to read: kept as ") + aside.getFileName());
        check ((aside == tooLarge) == ((juce::int64) size > PendingNotices::maximumFileSize));
    }
    else if (size == 0)
    {
        // An empty file holds nothing to say or keep.
        check (said.isEmpty());
    }
    else
    {
        // The plug-in's own form: its first line, then the notices said, each on a line of its own.
        const auto text = juce::String (PendingNotices::firstLine) + "\n" + said.joinIntoString ("\n") + (said.isEmpty() ? "" : "\n");
        check (FuzzSupport::same (FuzzSupport::toBlock (data, size), juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8())));
    }

    damaged.deleteFile();
    tooLarge.deleteFile();
    PendingNotices (file).add (juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size));
    PendingNotices reader (file);
    const auto result = reader.takeNext (notice);

    check (result != PendingNotices::Result::busy);
    check (result == PendingNotices::Result::none || (notice.isNotEmpty() && notice.length() <= PendingNotices::maximumNoticeLength));
    check (! file.exists() && ! damaged.exists() && ! tooLarge.exists());

    return 0;
}
