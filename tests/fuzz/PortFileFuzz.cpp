// The port file with any bytes: loading never fails, the names are what the file holds when it
// is usable and stay as they were otherwise, a file under 3 bytes is written anew, and one without
// its separators in order is set aside whole and written anew with the names kept.
#include "core/device/MidiCntrState.h"
#include "core/ports/PortFile.h"

#include "FuzzSupport.h"

#include <cstdint>

using FuzzSupport::check;
using FuzzSupport::nextNotice;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static MidiCntrState state;

    const auto file = state.getPortsFile();
    file.getParentDirectory().createDirectory();
    check (file.replaceWithData (data, size));
    state.portNames = { "Before In", "Before Out", "NONE" };

    state.syncPortsFile (0);
    check (state.portNames.size() >= 3);

    PortFile::Names names;
    juce::MemoryBlock after;
    file.loadFileAsData (after);

    switch (PortFile::parse (data, size, names))
    {
        case PortFile::ParseResult::tooShort:
            check (after == PortFile::compose ("Before In", "Before Out", "NONE"));
            check (state.portNames[0] == "Before In");
            break;

        case PortFile::ParseResult::unusable:
        {
            check (state.portNames[0] == "Before In" && state.portNames[1] == "Before Out");
            check (after == PortFile::compose ("Before In", "Before Out", "NONE"));

            juce::MemoryBlock kept;
            const auto aside = file.getSiblingFile (file.getFileNameWithoutExtension() + " damaged" + file.getFileExtension());
            check (aside.loadFileAsData (kept) && kept == FuzzSupport::toBlock (data, size));
            check (nextNotice (state) == "Damaged file kept as " + aside.getFileName());
            check (aside.deleteFile());
            break;
        }

        case PortFile::ParseResult::names:
            check (state.portNames[0] == names.input && state.portNames[1] == names.output);
            break;
    }

    check (nextNotice (state).isEmpty());
    return 0;
}
