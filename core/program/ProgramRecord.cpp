/*
 * Converts program names between strings and the 16 stored bytes, one byte per character.
 */
#include "core/program/ProgramRecord.h"

int charCode (const juce::String& character)
{
    if (character.length() != 1)
        return 32;

    const auto c = (int) character[0];
    return (c >= 20 && c <= 159) ? c : 32;
}

void writeProgramName (juce::uint8* dest, const juce::String& name)
{
    auto text = name.substring (0, RecordLayout::nameLength).paddedRight (' ', RecordLayout::nameLength);

    for (int i = 0; i < RecordLayout::nameLength; ++i)
        dest[i] = (juce::uint8) charCode (juce::String::charToString (text[i]));
}

juce::String readProgramName (const juce::uint8* src)
{
    juce::String name;

    // Zero bytes are skipped, not taken as an end, and padding spaces are kept, so a written name
    // reads back 16 characters long.
    for (int i = 0; i < RecordLayout::nameLength; ++i)
        if (src[i] != 0)
            name += juce::String::charToString ((juce::juce_wchar) src[i]);

    return name;
}
