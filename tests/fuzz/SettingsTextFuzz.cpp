// Settings files of any content: the load keeps 50 items and falls back to the defaults (flagged)
// exactly when the text is too short or splits into fewer than 3 items; it leaves the file as it is,
// unless the file has some length and not one item, when it is set aside whole and the defaults are
// written in its place; a save and a load give back what was loaded.
#include "FuzzSupport.h"
#include "core/device/MidiCntrState.h"
#include "core/settings/SettingsFolder.h"

#include <cstring>

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static MidiCntrState state;

    // Steering: half of the inputs become a list of items made from the input's bytes.
    Bytes content (data, data + size);

    if (size > 0 && data[0] % 2 == 1)
    {
        content.clear();
        for (std::size_t i = 1; i < size; i += 1 + data[i] % 8)
        {
            const char* start = "^|";
            const char* end = "|^";
            content.insert (content.end(), start, start + 2);
            content.insert (content.end(), data + i, data + std::min (size, i + data[i] % 8));
            if (data[i] % 11 != 0)
                content.insert (content.end(), end, end + 2);
        }
    }

    const auto file = MidiCntrState::getSettingsFile();
    check (replaceFileAtomically (file, content.data(), content.size()));

    const auto text = file.loadFileAsString();
    const auto items = MidiCntrState::splitSettingsText (text);
    const bool refused = text.length() < 6 || items.size() < 3;
    const bool setAside = content.size() >= 6 && items.isEmpty();

    state.settings = juce::StringArray ("previous");
    state.settingsDefaulted = false;
    state.syncSettingsFile (0);

    check (state.settings.size() == 50);
    check (state.settingsDefaulted.load() == refused);

    if (refused)
    {
        check (state.settings[0] == "1.4.5" && state.settings[3] == "100" && state.settings[49] == "0");
    }
    else
    {
        for (int i = 0; i < 50; ++i)
            check (state.settings[i] == (i < items.size() ? items[i] : juce::String ("0")));
    }

    juce::MemoryBlock after;
    file.loadFileAsData (after);

    if (setAside)
    {
        juce::MemoryBlock kept;
        const auto aside = file.getSiblingFile (file.getFileNameWithoutExtension() + " damaged" + file.getFileExtension());
        check (aside.loadFileAsData (kept) && toBytes (kept) == content);
        check (after.toString() == MidiCntrState::joinSettingsText (state.settings));
        check (nextNotice (state) == "Damaged file kept as " + aside.getFileName());
        check (aside.deleteFile());
    }
    else
    {
        check (toBytes (after) == content);
    }

    check (nextNotice (state).isEmpty());

    // Joining and splitting again gives the same items back unless an item holds a marker.
    const auto again = MidiCntrState::splitSettingsText (MidiCntrState::joinSettingsText (items));
    bool markers = false;
    for (const auto& item : items)
        markers = markers || item.contains ("^|") || item.contains ("|^") || item.endsWith ("|") || item.startsWith ("^");
    if (! markers)
        check (again == items);

    // What a load gave comes back byte for byte from a save and the next load.
    const auto loaded = state.settings;
    state.syncSettingsFile (1);
    state.syncSettingsFile (0);
    check (state.settings.size() == 50);

    for (int i = 0; i < 50; ++i)
        check (std::strcmp (state.settings[i].toRawUTF8(), loaded[i].toRawUTF8()) == 0);

    return 0;
}
