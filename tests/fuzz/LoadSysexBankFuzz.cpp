// Bank_Program::loadSysexBank with any bytes: fewer than 446 bytes change nothing; n whole pieces
// replace slots 0..min(n, 128) - 1 and keep the others, exactly 128 make the bank those records.
#include "FuzzSupport.h"
#include "core/program/Bank_Program.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    Bytes input (data, data + size);
    int startRecords = 128;

    if (size > 0)
    {
        // The first byte picks the starting bank: an empty one, a full one of 128 records, or a
        // partial one of 5. For example, 4 % 3 == 1 gives 128 records.
        startRecords = data[0] % 3 == 0 ? 0 : (data[0] % 3 == 1 ? 128 : 5);
        // An odd first byte asks dumpsFrom for 1 to 131 pieces, so counts above the 128 slots are
        // reached too.
        input = data[0] % 2 == 1 ? dumpsFrom (data + 1, size - 1, 1 + data[0] % 131) : Bytes (data + 1, data + size);
    }

    Bank_Program bank ("Previous");
    for (int s = 0; s < startRecords; ++s)
    {
        juce::MemoryBlock r (400);
        // Each slot is filled with its own value s + 1, so a slot that is kept can be told from
        // one that is replaced.
        r.fillWith ((juce::uint8) (s + 1));
        bank.setProgram (s, r);
    }

    const auto before = bank.programs;
    bank.loadSysexBank (input.data(), input.size());

    // Only whole 446-byte pieces count. For example, 900 bytes give n == 2.
    const auto n = (int) (input.size() / 446);

    if (n == 0)
    {
        check (same (bank.programs, before));
        return 0;
    }

    // For example, 5 starting records and n == 3 still leave 5 records.
    const int expectedRecords = n == 128 ? 128 : std::max (startRecords, std::min (n, 128));
    check (bank.getNumPrograms() == expectedRecords && bank.programs.getSize() == (size_t) expectedRecords * 400);

    for (int s = 0; s < expectedRecords; ++s)
    {
        const auto slot = bank.getProgramData (s);

        if (s < n)
        {
            DSI_Program decoded;
            decoded.loadFromSysex (input.data() + (size_t) s * 446, 446);
            check (same (slot, decoded.data));
        }
        else
        {
            check (std::memcmp (slot.getData(), before.begin() + (size_t) s * 400, 400) == 0);
        }
    }

    return 0;
}
