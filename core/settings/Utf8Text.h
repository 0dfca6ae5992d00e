#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Text from bytes that ought to be UTF-8 but may not be: the names that the file system hands
// over (a folder that a system set to Latin-1 named), and texts made of them. A juce::String that
// holds such bytes as they are is not safe to step through: JUCE steps over a sequence by its
// first byte alone, so one cut short at the end of the text steps past the text's end.
namespace Utf8Text
{
// The length of the UTF-8 sequence that starts at `b`, of the `available` bytes there: 0 when none
// does (a byte of another encoding, an overlong form, half of a UTF-16 pair, a code beyond
// U+10FFFF, a sequence cut short).
size_t sequenceLength (const unsigned char* b, size_t available);

// What a byte that starts no UTF-8 sequence becomes.
enum class Otherwise
{
    replacement,   // U+FFFD
    latin1         // its Latin-1 character, U+FFFD where Latin-1 has none (0x80..0x9F)
};

// The text of `size` bytes, each sequence that is no UTF-8 as `otherwise` says.
juce::String decode (const char* bytes, size_t size, Otherwise otherwise);

// A text whose bytes may not all be UTF-8 (made of such names), as valid text.
juce::String cleaned (const juce::String& text, Otherwise otherwise = Otherwise::replacement);
} // namespace Utf8Text
