/*
 * Checks UTF-8 one sequence at a time and rebuilds text from bytes that may not be UTF-8: each
 * valid run is copied whole, and each byte that starts no sequence becomes U+FFFD or its Latin-1
 * character.
 */
#include "core/settings/Utf8Text.h"

#include <cstring>

size_t Utf8Text::sequenceLength (const unsigned char* b, size_t available)
{
    const auto continues = [b, available] (size_t i, unsigned char low = 0x80, unsigned char high = 0xbf)
    {
        return i < available && b[i] >= low && b[i] <= high;
    };

    if (available == 0)
        return 0;

    const auto c = b[0];

    if (c < 0x80)  return 1;
    // Bytes 0x80..0xC1 start nothing: these are lone continuation bytes and the overlong leads
    // 0xC0 and 0xC1.
    if (c < 0xc2)  return 0;
    if (c < 0xe0)  return continues (1) ? 2 : 0;
    // After 0xE0 the second byte must be at least 0xA0, which rules out overlong forms; after 0xED
    // it must be at most 0x9F, which keeps out U+D800..U+DFFF.
    if (c < 0xf0)  return continues (1, c == 0xe0 ? 0xa0 : 0x80, c == 0xed ? 0x9f : 0xbf) && continues (2) ? 3 : 0;
    // After 0xF0 the second byte must be at least 0x90, which rules out overlong forms; after 0xF4
    // it must be at most 0x8F, so nothing beyond U+10FFFF gets through.
    if (c < 0xf5)  return continues (1, c == 0xf0 ? 0x90 : 0x80, c == 0xf4 ? 0x8f : 0xbf) && continues (2) && continues (3) ? 4 : 0;
    return 0;
}

juce::String Utf8Text::decode (const char* bytes, size_t size, Otherwise otherwise)
{
    const auto* b = reinterpret_cast<const unsigned char*> (bytes);
    juce::String text;
    text.preallocateBytes (size + 1);

    // Running on to i == size flushes the last valid run. For "a", 0xE9, "b" as Latin-1, "a" is
    // flushed at 0xE9, that byte becomes U+00E9, and "b" is flushed at the end.
    for (size_t i = 0, run = 0; i <= size;)
    {
        const auto length = i < size ? sequenceLength (b + i, size - i) : 0;

        if (length > 0)
        {
            i += length;
            continue;
        }

        // The valid run before this byte, whole; then the byte as `otherwise` says.
        text += juce::String::fromUTF8 (bytes + run, (int) (i - run));

        if (i == size)
            break;

        // Bytes 0x80..0x9F have no Latin-1 character, so they always become U+FFFD.
        const bool latin1 = otherwise == Otherwise::latin1 && b[i] >= 0xa0;
        text += juce::String::charToString (latin1 ? (juce::juce_wchar) b[i] : (juce::juce_wchar) 0xfffd);
        run = ++i;
    }

    return text;
}

juce::String Utf8Text::cleaned (const juce::String& text, Otherwise otherwise)
{
    // The raw bytes end at the terminating null, whatever JUCE would make of them.
    const auto* bytes = text.toRawUTF8();
    return decode (bytes, std::strlen (bytes), otherwise);
}
