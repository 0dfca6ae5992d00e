#pragma once

// Helpers shared by the fuzz targets.
#include "core/program/DSI_Program.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace FuzzSupport
{
using Bytes = std::vector<std::uint8_t>;

inline void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}

inline Bytes toBytes (const juce::MemoryBlock& b)
{
    const auto* p = static_cast<const std::uint8_t*> (b.getData());
    return Bytes (p, p + b.getSize());
}

// MemoryBlock's own == passes a null pointer to memcmp for empty blocks.
inline bool same (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

inline juce::MemoryBlock toBlock (const std::uint8_t* data, std::size_t size)
{
    return size == 0 ? juce::MemoryBlock() : juce::MemoryBlock (data, size);
}

// The input cut or zero-padded to a length, so that the lengths a codec accepts are reached.
inline Bytes resized (const std::uint8_t* data, std::size_t size, std::size_t length)
{
    Bytes b (length, 0);
    std::memcpy (b.data(), data, std::min (size, length));
    return b;
}

// Valid program dumps made from the input (400 bytes of it per record), with some of the input's
// bytes between them: reaches the accepting paths of the dump finders and bank loaders.
inline Bytes dumpsFrom (const std::uint8_t* data, std::size_t size, std::size_t maxDumps)
{
    Bytes out;
    std::size_t pos = 0;

    for (std::size_t k = 0; k < maxDumps && pos < size; ++k)
    {
        const std::size_t junk = data[pos] % 4;
        out.insert (out.end(), data + pos, data + std::min (size, pos + junk));
        pos += junk;

        const auto record = resized (data + std::min (pos, size), size - std::min (pos, size), 400);
        const auto dump = toBytes (ProgramSysex::makeProgramDump (0, (int) k, record.data(), record.size()));
        out.insert (out.end(), dump.begin(), dump.end());
        pos += 400;
    }

    return out;
}
// The next notice that the device state (a MidiCntrState) keeps for an editor; empty when there
// is none. (A template: the targets that have no device state need not include it.)
template <typename DeviceState>
juce::String nextNotice (DeviceState& state)
{
    juce::String notice;
    state.takeFileNotice (notice);
    return notice;
}
} // namespace FuzzSupport
