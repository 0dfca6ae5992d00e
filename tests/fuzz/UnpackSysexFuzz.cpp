// DSI_Program::unpackSysex with any bytes: only 439 and 293 bytes change the program, never a read
// or write out of bounds, and every 7-bit packed form comes back when packed again.
#include "FuzzSupport.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    Bytes input (data, data + size);

    // The first byte steers towards the accepted lengths, half of those as 7-bit MIDI data.
    if (size > 0 && data[0] % 3 != 0)
    {
        input = resized (data + 1, size - 1, data[0] % 3 == 1 ? 439 : 293);

        if (data[0] % 2 == 0)
            for (auto& b : input)
                b &= 0x7F;
    }

    DSI_Program program;
    program.setName ("Previous");
    const auto before = program.data;

    program.unpackSysex (input.data(), input.size());

    if (input.size() != 439 && input.size() != 293)
    {
        check (same (program.data, before));
        return 0;
    }

    check (program.data.getSize() == (input.size() == 439 ? 400u : 256u));
    check (program.getData().getSize() == 400);

    // A form without bit 7 anywhere packs back to itself, apart from the short form's top bits
    // past its 256th byte, which have no place to go.
    if (std::all_of (input.begin(), input.end(), [] (auto b) { return b < 0x80; }))
    {
        auto expected = input;

        if (input.size() == 293)
            expected[288] &= 0x0F;

        check (toBytes (ProgramSysex::pack (program.data.getData(), program.data.getSize(), (int) input.size())) == expected);
    }

    return 0;
}
