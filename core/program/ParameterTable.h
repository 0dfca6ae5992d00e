#pragma once

// The per-parameter table of the Prophet '08 program: range and display kind of every parameter
// number 0..199. Kept free of JUCE so that build-time generators can use it too.
namespace ParameterTable
{
constexpr int parameterCount = 200;

// One row: the parameter numbers first, first + stride, ... up to last share min, max and kind.
struct Row
{
    int first, last, stride;
    int minimum, maximum, displayKind;
};

// Parameters not covered by a row have the range 0..127 and display kind 0.
constexpr Row rows[] = {
    { 0, 5, 5, 0, 120, 778 },      // OSC1 FREQ, OSC2 FREQ
    { 1, 6, 5, 0, 100, 888 },      // fine tune
    { 2, 7, 5, 0, 103, 2 },        // shape
    { 3, 8, 5, 0, 127, 222 },      // glide
    { 4, 9, 5, 0, 1, 333 },        // keyboard on/off
    { 10, 10, 1, 0, 1, 333 },
    { 11, 11, 1, 0, 3, 11 },       // glide mode
    { 12, 12, 1, 0, 5, 222 },      // oscillator slop
    { 13, 14, 1, 0, 127, 222 },
    { 15, 15, 1, 0, 164, 222 },    // filter frequency
    { 16, 18, 1, 0, 127, 222 },
    { 19, 19, 1, 0, 1, 333 },      // filter poles
    { 20, 20, 1, 0, 254, 555 },    // filter envelope amount
    { 21, 36, 1, 0, 127, 222 },
    { 37, 52, 5, 0, 166, 37 },     // LFO frequency
    { 38, 53, 5, 0, 4, 38 },       // LFO shape
    { 39, 54, 5, 0, 127, 222 },    // LFO amount
    { 40, 55, 5, 0, 43, 40 },      // LFO destination
    { 41, 56, 5, 0, 1, 333 },      // LFO key sync
    { 57, 57, 1, 0, 43, 40 },
    { 58, 58, 1, 0, 254, 555 },
    { 59, 64, 1, 0, 127, 222 },
    { 65, 74, 3, 0, 20, 65 },      // modulation sources
    { 66, 75, 3, 0, 254, 555 },    // modulation amounts
    { 67, 76, 3, 0, 43, 40 },      // modulation destinations
    { 77, 79, 2, 0, 43, 40 },      // sequence 1 and 3 destinations
    { 78, 78, 1, 0, 43, 4078 },    // sequence 2 destination
    { 80, 80, 1, 0, 43, 4080 },    // sequence 4 destination
    { 81, 89, 2, 0, 254, 555 },    // wheel, pressure, breath, velocity, foot amounts
    { 82, 90, 2, 0, 43, 40 },      // their destinations
    { 91, 91, 1, 30, 250, 444 },   // BPM tempo
    { 92, 92, 1, 0, 12, 92 },
    { 93, 93, 1, 0, 12, 93 },
    { 94, 94, 1, 0, 4, 94 },
    { 95, 95, 1, 0, 4, 95 },
    { 96, 96, 1, 0, 5, 96 },
    { 97, 97, 1, 0, 14, 97 },
    { 98, 101, 1, 0, 1, 333 },
    { 102, 117, 1, 0, 127, 0 },
    { 118, 118, 1, 0, 127, 777 },  // split point
    { 119, 119, 1, 0, 2, 119 },    // stack or split mode
    { 120, 135, 1, 0, 127, 567 },  // sequencer track 1
    { 136, 184, 1, 0, 126, 567 },  // sequencer tracks 2..4 and the first name byte
    { 185, 199, 1, 0, 127, 0 },
};

struct Entry
{
    int minimum = 0, maximum = 127, displayKind = 0;
};

// The table entry of one parameter number 0..199 (later rows win, as in the table's order).
constexpr Entry entry (int parameter)
{
    Entry e;

    for (const auto& r : rows)
        for (int n = r.first; n <= r.last; n += r.stride)
            if (n == parameter)
                e = { r.minimum, r.maximum, r.displayKind };

    return e;
}
} // namespace ParameterTable
