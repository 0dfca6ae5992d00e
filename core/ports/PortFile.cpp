/*
 * Writes and reads a byte string naming the saved input, output and third port. compose puts each
 * name's characters, each cut to its low 8 bits, before a separator byte of its own. parse finds
 * the first two separators and decodes the names before them as UTF-8. findDevice turns a saved
 * name into a 1-based position in the device list, with 0 for none.
 */
#include "core/ports/PortFile.h"

namespace PortFile
{
namespace
{
void appendName (juce::MemoryBlock& out, const juce::String& name)
{
    for (auto c : name)
    {
        const auto byte = (char) (juce::uint8) ((juce::uint32) c & 0xFF);
        out.append (&byte, 1);
    }
}

void appendByte (juce::MemoryBlock& out, juce::uint8 b)
{
    out.append (&b, 1);
}
} // namespace

juce::MemoryBlock compose (const juce::String& input, const juce::String& output, const juce::String& third)
{
    juce::MemoryBlock out;
    appendName (out, input);
    appendByte (out, 0x0F);
    appendName (out, output);
    appendByte (out, 0x10);
    appendName (out, third);
    appendByte (out, 0x11);
    return out;
}

ParseResult parse (const void* data, size_t size, Names& result)
{
    if (size < 3)
        return ParseResult::tooShort;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    long p = -1, q = -1;

    // The scan keeps the last position of each separator byte. For example, with bytes A B 0F C D
    // 10 11, p is 2 and q is 5, giving the names "AB" and "CD".
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] == 0x0F) p = (long) i;
        if (bytes[i] == 0x10) q = (long) i;
    }

    // This rejects a missing or empty input name (p at 0 or -1) and an output separator that is
    // missing or comes before the input's.
    if (p <= 0 || q <= p)
        return ParseResult::unusable;

    const auto* chars = reinterpret_cast<const char*> (bytes);
    result.input = juce::String::fromUTF8 (chars, (int) p);
    result.output = juce::String::fromUTF8 (chars + p + 1, (int) (q - p - 1));
    return ParseResult::names;
}

int findDevice (const juce::StringArray& deviceNames, const juce::String& savedName)
{
    // Names shorter than three characters are never searched for and read as no device.
    if (savedName.length() < 3)
        return 0;

    for (int i = 0; i < deviceNames.size(); ++i)
        if (deviceNames[i] == savedName)
            return i + 1;

    return 0;
}
} // namespace PortFile
