// Single-program files of any content: loaded only when the file has at least 10 bytes and its
// first F0 ... F7 block is 400, 444 or 446 bytes long; a refused file leaves the edit buffer that
// the caller would have replaced untouched.
#include "FuzzSupport.h"
#include "core/settings/FileMan.h"
#include "core/program/Bank_Program.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const std::size_t blockLengths[] = { 400, 444, 446 };
    Bytes content (data, data + size);

    // Steering: a few junk bytes, an F0 ... F7 block of an accepted length, then the rest.
    if (size > 1 && data[0] % 2 == 1)
    {
        const auto length = blockLengths[data[1] % 3];
        auto block = resized (data + 2, size - 2, length);
        std::replace (block.begin(), block.end(), (std::uint8_t) 0xF7, (std::uint8_t) 0x77);
        block.front() = 0xF0;
        block.back() = 0xF7;
        content.assign (data + 2, data + std::min (size, (std::size_t) 2 + data[1] % 5));
        std::replace (content.begin(), content.end(), (std::uint8_t) 0xF0, (std::uint8_t) 0x70);
        content.insert (content.end(), block.begin(), block.end());
        content.insert (content.end(), data, data + size);
    }

    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("fuzz.p_p");
    file.replaceWithData (content.data(), content.size());

    // What the loader must decide, found independently.
    Bytes block;
    const auto start = std::find (content.begin(), content.end(), (std::uint8_t) 0xF0);
    if (start != content.end())
    {
        const auto end = std::find (start + 1, content.end(), (std::uint8_t) 0xF7);
        if (end != content.end())
            block.assign (start, end + 1);
    }

    const bool expected = content.size() >= 10 && (block.size() == 400 || block.size() == 444 || block.size() == 446);

    Bank_Program caller ("Program Bank");
    caller.initialiseWithDefault();
    const auto editBefore = caller.editBuffer;

    FileMan fm;
    const bool loaded = fm.loadProgramFile (file);
    check (loaded == expected);

    if (loaded)
    {
        caller.setEditBuffer (fm.program->getData());
        check (toBytes (fm.sysexBlock) == block);

        DSI_Program reference;
        reference.loadFromSysex (block.data(), block.size());
        check (same (caller.editBuffer, reference.getData()));
    }
    else
    {
        check (same (caller.editBuffer, editBefore));
    }

    return 0;
}
