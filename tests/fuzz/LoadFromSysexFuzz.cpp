// DSI_Program::loadFromSysex with any bytes: 400, 444 and 446 bytes are taken (by length alone),
// anything else is refused and leaves the program as it was.
#include "FuzzSupport.h"
#include "core/program/ProgramRecord.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const std::size_t lengths[] = { 400, 444, 446 };
    Bytes input (data, data + size);

    // Steering: the accepted lengths, half of them with a 7-bit packed part.
    if (size > 0 && data[0] % 4 != 0)
    {
        input = resized (data + 1, size - 1, lengths[data[0] % 4 - 1]);

        if ((data[0] & 0x10) != 0)
            for (auto& b : input)
                b &= 0x7F;
    }

    DSI_Program program;
    program.setName ("Previous");
    const auto before = program.data;
    const auto nameBefore = program.name;

    const bool accepted = program.loadFromSysex (input.data(), input.size());
    const bool acceptable = input.size() == 400 || input.size() == 444 || input.size() == 446;
    check (accepted == acceptable);

    if (! accepted)
    {
        check (same (program.data, before) && program.name == nameBefore);
        return 0;
    }

    check (program.data.getSize() == 400);
    check (program.name == readProgramName (static_cast<const juce::uint8*> (program.data.getData()) + RecordLayout::nameOffset));

    if (input.size() == 400)
    {
        check (toBytes (program.data) == input);
    }
    else
    {
        // A 7-bit packed part packs back to itself.
        const auto offset = input.size() == 444 ? 4 : 6;
        const Bytes packed (input.begin() + offset, input.begin() + offset + 439);

        if (std::all_of (packed.begin(), packed.end(), [] (auto b) { return b < 0x80; }))
            check (toBytes (ProgramSysex::pack (program.data.getData(), 400, 439)) == packed);
    }

    return 0;
}
