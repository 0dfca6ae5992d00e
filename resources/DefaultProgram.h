/*
 * Builds the 400-byte record of the default program at compile time: layer A from a list of its
 * non-zero bytes, the 16-character name after it, then layer A copied again.
 */
#pragma once

#include <array>
#include <cstdint>

// The built-in default program "Basic Program   ": every new program starts from these values.
namespace DefaultProgram
{
using Record = std::array<std::uint8_t, 400>;

struct Setting
{
    int byte, value;
};

// Layer-A bytes that differ from 0.
constexpr Setting layerA[] = {
    { 0, 24 },   { 1, 48 },   { 2, 1 },    { 4, 1 },    { 5, 24 },   { 6, 52 },   { 7, 1 },
    { 9, 1 },    { 12, 2 },   { 13, 64 },  { 15, 126 }, { 19, 1 },   { 20, 127 }, { 24, 40 },
    { 25, 80 },  { 26, 40 },  { 29, 127 }, { 30, 127 }, { 34, 40 },  { 35, 127 }, { 36, 40 },
    { 37, 72 },  { 40, 3 },   { 42, 72 },  { 47, 72 },  { 52, 72 },  { 58, 127 }, { 62, 40 },
    { 63, 80 },  { 64, 40 },  { 66, 127 }, { 69, 127 }, { 72, 127 }, { 75, 127 }, { 81, 147 },
    { 82, 19 },  { 83, 147 }, { 84, 9 },   { 85, 127 }, { 87, 127 }, { 89, 127 }, { 91, 120 },
    { 92, 6 },   { 93, 5 },   { 95, 3 },   { 168, 15 },
};

constexpr char name[] = "Basic Program   ";

constexpr Record make()
{
    Record r {};

    for (const auto& s : layerA)
        r[(std::size_t) s.byte] = (std::uint8_t) s.value;

    // Exactly 16 characters, bytes 184 to 199; the terminating zero of name is not copied.
    for (int i = 0; i < 16; ++i)
        r[(std::size_t) (184 + i)] = (std::uint8_t) name[i];

    // Layer A, bytes 0 to 183, is copied to bytes 200 to 383; bytes 384 to 399 stay zero.
    for (int i = 0; i < 184; ++i)
        r[(std::size_t) (200 + i)] = r[(std::size_t) i];

    return r;
}

constexpr Record record = make();
} // namespace DefaultProgram
