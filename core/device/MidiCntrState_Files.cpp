// The device state's own files in the settings folder: the settings list "phplugkiv.dat" and the
// bank-copy file "P08_data.dat".
#include "core/device/MidiCntrState.h"
#include "core/settings/FileMan.h"
#include "core/settings/SettingsFolder.h"

#include <cstring>
#include <string_view>

using namespace RecordLayout;

namespace
{
const juce::String itemStart ("^|"), itemEnd ("|^");

constexpr char dataFileHead[] = "*Prop08 Data >";
constexpr char dataFileTail[] = "< Prop08 Data";
constexpr size_t dataFileHeadLength = sizeof (dataFileHead) - 1;
constexpr size_t dataFileTailLength = sizeof (dataFileTail) - 1;
constexpr size_t dataFileBanksEnd = dataFileHeadLength + 2 * (size_t) bankBytes;
constexpr size_t dataFileLength = dataFileBanksEnd + dataFileTailLength;

// A text shorter than this counts as empty.
constexpr int settingsMinimumTextLength = 6;
constexpr int settingsMinimumItems = 3;

constexpr const char* reservedBlock[] = { "333", "0", "0", "0", "0", "0", "0", "402", "0" };

// The bytes a String holds. A text read from a damaged file can hold sequences that are not
// UTF-8 (JUCE keeps overlong ones as they are), for which getNumBytesAsUTF8 counts the bytes of
// the decoded characters instead: fewer, which would cut the end of the text.
size_t storedLength (const juce::String& text)
{
    return std::strlen (text.toRawUTF8());
}

bool writeText (const juce::File& file, const juce::String& text)
{
    return replaceFileAtomically (file, text.toRawUTF8(), storedLength (text));
}
} // namespace

juce::File MidiCntrState::getSettingsFile()
{
    return getSettingsFolder().getChildFile ("phplugkiv.dat");
}

juce::File MidiCntrState::getDataFile()
{
    return getSettingsFolder().getChildFile ("P08_data.dat");
}

//==============================================================================
void MidiCntrState::setDefaultSettings()
{
    settings.clear();
    settings.addArray (juce::StringArray { "1.4.5", "-1", "-1", "100", "0", "0", "0", "1" });

    while (settings.size() < settingsItemsLoaded)
        settings.add ("0");
}

juce::StringArray MidiCntrState::splitSettingsText (const juce::String& text)
{
    // The markers are ASCII, so searching the UTF-8 bytes finds them where a search of the
    // characters would, in one pass over the text.
    const std::string_view t (text.toRawUTF8(), storedLength (text));
    constexpr auto npos = std::string_view::npos;

    juce::StringArray items;
    size_t p = 0;
    size_t s = npos;  // the first "^|" at or after p, kept while p has not passed it
    bool haveS = false;

    while (p < t.size())
    {
        if (! haveS || s < p)
        {
            s = t.find ("^|", p);
            haveS = true;
        }

        const size_t e = t.find ("|^", p);

        if (s == npos || e == npos || e == 0)
            break;

        items.add (e > s + 2 ? juce::String::fromUTF8 (t.data() + s + 2, (int) (e - s - 2)) : juce::String());
        p = e + 1;
    }

    return items;
}

juce::String MidiCntrState::joinSettingsText (const juce::StringArray& items)
{
    juce::String text;

    for (const auto& item : items)
        text << itemStart << item << itemEnd;

    return text;
}

void MidiCntrState::syncSettingsFile (int mode)
{
    const auto file = getSettingsFile();

    if (mode == 1)
    {
        // Also when the file is missing: the list in memory is what the user set.
        if (settingsFileWritable)
            writeText (file, joinSettingsText (settings));

        return;
    }

    // A file of some length in which not one item is found holds no settings list.
    const auto damaged = [] (const juce::MemoryBlock& bytes)
    {
        return bytes.getSize() >= (size_t) settingsMinimumTextLength
            && splitSettingsText (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize())).isEmpty();
    };

    juce::MemoryBlock bytes;
    auto found = readOwnFile (file, bytes, damaged, settingsFileWritable);

    if (found == OwnFile::missing)
    {
        setDefaultSettings();
        writeText (file, joinSettingsText (settings));
        found = readOwnFile (file, bytes, damaged, settingsFileWritable);
    }

    auto text = found == OwnFile::usable ? juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize())
                                         : juce::String();

    if (text.length() < settingsMinimumTextLength)
        text.clear();

    const auto items = text.isEmpty() ? juce::StringArray() : splitSettingsText (text);

    if (items.size() >= settingsMinimumItems)
    {
        settings.clear();

        for (int i = 0; i < juce::jmin (items.size(), settingsItemsLoaded); ++i)
            settings.add (items[i]);
    }
    else
    {
        setDefaultSettings();
        settingsDefaulted = true;

        // The name is free again: the defaults are there at once, as for a missing file.
        if (found == OwnFile::setAside)
            writeText (file, joinSettingsText (settings));
    }

    while (settings.size() < settingsItemsLoaded)
        settings.add ("0");
}

void MidiCntrState::initialiseReservedSettings()
{
    if (settings[reservedSettingsItem].getIntValue() == 333)
        return;

    for (int i = 0; i < (int) std::size (reservedBlock); ++i)
        settings.set (reservedSettingsItem + i, reservedBlock[i]);
}

void MidiCntrState::loadSettingsAtStartUp()
{
    syncSettingsFile (0);

    for (int i = 0; i < settingsItemsAppended; ++i)
        settings.add ("0");

    const int channel = settings[channelSettingsItem].getIntValue();

    if (channel >= 1 && channel <= 16)
    {
        midiChannel = channel;
    }
    else
    {
        midiChannel = 1;
        settings.set (channelSettingsItem, "1");
    }
}

//==============================================================================
juce::MemoryBlock MidiCntrState::buildDataFileImage() const
{
    juce::MemoryBlock image;
    image.append (dataFileHead, dataFileHeadLength);

    {
        // Exactly 128 records per bank, so that bank B always starts where the reader expects.
        const juce::ScopedLock sl (dataLock);

        for (int bank = 0; bank < 2; ++bank)
            for (int slot = 0; slot < programsPerBank; ++slot)
                image.append (bankCopies[bank]->getProgramData (slot).getData(), (size_t) recordSize);
    }

    image.append (dataFileTail, dataFileTailLength);
    return image;
}

bool MidiCntrState::replaceFileContent (const juce::MemoryBlock& data, const juce::File& file)
{
    return replaceFileAtomically (file, data);
}

void MidiCntrState::createBankCopiesAtStartUp()
{
    bankCopies.add (new Bank_Program ("Program Bank A"));
    bankCopies.add (new Bank_Program ("Program Bank B"));

    // A file cut short holds part of the banks: kept, it may still be mended by hand.
    juce::MemoryBlock image;
    const auto found = readOwnFile (getDataFile(), image, [] (const juce::MemoryBlock& bytes)
    {
        return ! bytes.isEmpty() && bytes.getSize() < dataFileBanksEnd;
    }, dataFileWritable);

    const bool usable = found == OwnFile::usable && image.getSize() > (size_t) dataFileMinimumSize
                     && image.getSize() >= dataFileBanksEnd;

    banksFromFileNotAsWritten = usable && ! isDataFileAsWritten (image);

    for (int which = 0; which < 2; ++which)
    {
        if (usable)
            bankCopies[which]->loadFromDataFile (which, image);
        else
            bankCopies[which]->loadFactoryBank (which);
    }
}

bool MidiCntrState::isDataFileAsWritten (const juce::MemoryBlock& bytes)
{
    return bytes.getSize() == dataFileLength
        && std::memcmp (bytes.begin(), dataFileHead, dataFileHeadLength) == 0
        && std::memcmp (bytes.begin() + dataFileBanksEnd, dataFileTail, dataFileTailLength) == 0;
}

void MidiCntrState::saveFilesAtShutdown()
{
    syncSettingsFile (1);

    if (! dataFileWritable)
        return;

    // The file as it is now, which another instance may have written since this one read it: one
    // that the plug-in did not write this way (longer, or other markers) still gave its banks,
    // but what else it holds would be lost. It is kept aside first, as a damaged file is, and
    // the notice says when the banks came from it: the musician sees them, and this writes them
    // back. An empty file holds nothing to keep.
    juce::MemoryBlock current;
    const auto found = readOwnFile (getDataFile(), current, [] (const juce::MemoryBlock& bytes)
    {
        return ! bytes.isEmpty() && ! isDataFileAsWritten (bytes);
    }, dataFileWritable, banksFromFileNotAsWritten ? banksFromFileText : "");

    if (found != OwnFile::leftAlone)
        replaceFileContent (buildDataFileImage(), getDataFile());
}

//==============================================================================
MidiCntrState::OwnFile MidiCntrState::readOwnFile (const juce::File& file, juce::MemoryBlock& bytes,
                                                   const std::function<bool (const juce::MemoryBlock&)>& damaged, bool& writable,
                                                   const juce::String& readFromIt)
{
    const auto result = FileMan::readWholeFile (file, bytes);

    if (result == FileMan::ReadResult::missing)
        return OwnFile::missing;

    const bool isDamaged = result == FileMan::ReadResult::read && damaged != nullptr && damaged (bytes);

    if (result == FileMan::ReadResult::read && ! isDamaged)
        return OwnFile::usable;

    bytes.reset();

    // Whatever the file holds may be all there is of the user's banks or settings: it is moved
    // out of the way, never written over or deleted.
    const auto aside = setFileAside (file, isDamaged ? "damaged" : "unreadable");

    fileNotices.add (FileMan::setAsideNotice (file, aside, isDamaged, result, readFromIt));

    if (aside == juce::File())
    {
        writable = false;
        return OwnFile::leftAlone;
    }

    return OwnFile::setAside;
}

PendingNotices::Result MidiCntrState::takeFileNotice (juce::String& notice)
{
    return fileNotices.takeNext (notice);
}
