// Single-program files of any content, loaded one after another by one FileMan as the editor
// does: a file is taken only when it has at least 10 bytes and its first F0 ... F7 block is 400,
// 444 or 446 bytes long, and the program is then that block's record, checked against a decoding
// written here from the packing rule. A file refused before a block is found leaves the previous
// program as it was; one whose block has another length leaves a new, default program.
#include "FuzzSupport.h"
#include "core/settings/FileMan.h"

using namespace FuzzSupport;

namespace
{
// Record bytes 0..383 from the 439 packed bytes: bit k of the byte before each group of seven is
// bit 7 of the group's byte k; bit 6 of the last group's top-bits byte is bit 7 of byte 384.
Bytes decodeRecord (const std::uint8_t* packed)
{
    Bytes r (400, 0);

    for (std::size_t i = 0; i < 384; ++i)
    {
        const auto group = packed + (i / 7) * 8;
        r[i] = (std::uint8_t) (group[1 + i % 7] | (((group[0] >> (i % 7)) & 1) << 7));
    }

    r[384] = (std::uint8_t) (((packed[54 * 8] >> 6) & 1) << 7);
    return r;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const std::size_t blockLengths[] = { 400, 444, 446 };
    static FileMan fm;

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

    // What the loader must find, found independently.
    Bytes block;
    const auto start = std::find (content.begin(), content.end(), (std::uint8_t) 0xF0);
    if (start != content.end())
    {
        const auto end = std::find (start + 1, content.end(), (std::uint8_t) 0xF7);
        if (end != content.end())
            block.assign (start, end + 1);
    }

    const bool reachesBlock = content.size() >= 10 && ! block.empty();
    const bool expected = reachesBlock && (block.size() == 400 || block.size() == 444 || block.size() == 446);

    const auto* previous = fm.program.get();
    const auto previousData = previous != nullptr ? toBytes (previous->data) : Bytes();
    fm.sysexBlock.reset();

    const bool loaded = fm.loadProgramFile (file);
    check (loaded == expected);
    check (toBytes (fm.fileData) == content);
    check (toBytes (fm.sysexBlock) == (reachesBlock ? block : Bytes()));

    if (! reachesBlock)
    {
        check (fm.program.get() == previous);
        check (previous == nullptr || toBytes (previous->data) == previousData);
        return 0;
    }

    check (fm.program != nullptr);

    if (! loaded)
    {
        check (same (fm.program->data, DSI_Program().data));
        return 0;
    }

    const auto record = block.size() == 400 ? block : decodeRecord (block.data() + (block.size() == 444 ? 4 : 6));
    check (toBytes (fm.program->getData()) == record);
    return 0;
}
