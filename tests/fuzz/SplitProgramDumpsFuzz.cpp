// DSI_Program::splitProgramDumps with any bytes: finds exactly the dumps a plain scan finds (an F0
// with an F7 445 places later, skipping past each dump found), never reads past the input.
#include "FuzzSupport.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    Bytes input (data, data + size);

    if (size > 0 && data[0] % 2 == 1)
        input = dumpsFrom (data + 1, size - 1, 140);

    Bytes expected;
    int expectedCount = 0;

    for (std::size_t i = 0; i < input.size();)
    {
        if (input[i] == 0xF0 && i + 445 < input.size() && input[i + 445] == 0xF7)
        {
            expected.insert (expected.end(), input.begin() + (long) i, input.begin() + (long) i + 446);
            ++expectedCount;
            i += 446;
        }
        else
        {
            ++i;
        }
    }

    DSI_Program program;
    const int count = program.splitProgramDumps (input.data(), input.size());

    check (count == expectedCount && program.dumpCount == count);
    check (toBytes (program.data) == expected);
    return 0;
}
