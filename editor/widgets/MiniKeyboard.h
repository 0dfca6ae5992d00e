#pragma once

// The miniature keyboard of the key-zone strip and the octave selector (mini_keyboard.png, 269 x 18):
// all 128 notes from x 0, 25 pixels per octave, every key on whole pixels. The artwork generator
// draws the picture from these spans and the strip shades the same spans, so the shading always
// follows the drawn keys. Plain constants only: the generator includes this file too.
namespace MiniKeyboard
{
constexpr int octaveWidth = 25, height = 18;
constexpr int blackKeyWidth = 2, blackKeyHeight = 11;

// Left edges of the white keys C, D, E, F, G, A, B in their octave (widths 4 4 3 4 3 4 3).
constexpr int whiteKeyLeft[8] = { 0, 4, 8, 11, 15, 18, 22, 25 };

// For each semitone: the white key it is (black: the white key to its right, whose left edge the
// black key straddles), and whether it is black.
constexpr int whiteIndex[12] = { 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6 };
constexpr bool blackKey[12] = { false, true, false, true, false, false, true, false, true, false, true, false };

constexpr bool isBlack (int note) { return blackKey[note % 12]; }

// A key's columns [left, right) in picture pixels; white keys cover the whole height, black keys
// the top blackKeyHeight rows (over the neighbouring white keys).
struct Span
{
    int left, right;
};

constexpr Span keySpan (int note)
{
    const int octave = octaveWidth * (note / 12);
    const int white = whiteIndex[note % 12];

    if (isBlack (note))
        return { octave + whiteKeyLeft[white] - blackKeyWidth / 2, octave + whiteKeyLeft[white] + blackKeyWidth / 2 };

    return { octave + whiteKeyLeft[white], octave + whiteKeyLeft[white + 1] };
}

// The last key (G of the top octave) ends here; the picture closes with a line in this column.
constexpr int keysWidth = 268;

static_assert (keySpan (127).right == keysWidth);
static_assert (keySpan (60).left == 125 && keySpan (65).left == 136);
} // namespace MiniKeyboard
