#pragma once

#include <juce_core/juce_core.h>

// The port file "prop8plports.dat": input name, 0F, output name, 10, third name, 11, one byte per
// character. A pure codec with the rule that finds a saved name among the present devices.
namespace PortFile
{
constexpr const char* fileName = "prop8plports.dat";
constexpr const char* noPort = "NONE";

// The file's bytes for the three names (each character stored as its code's low eight bits).
juce::MemoryBlock compose (const juce::String& input, const juce::String& output, const juce::String& third);

struct Names
{
    juce::String input, output;
};

enum class ParseResult
{
    tooShort,   // fewer than 3 bytes: the caller writes the file anew and keeps its names
    unusable,   // separators missing or out of order: the names stay as they were
    names       // both names read (as UTF-8 text)
};

// Reads the input and output names: the bytes before the last 0F and those between it and the
// last 10 (which must come after it, and the 0F not at the very start).
ParseResult parse (const void* data, size_t size, Names& result);

// Position (from 1) of the first device whose name equals the saved one exactly; 0 when none
// does or the saved name is shorter than 3 characters.
int findDevice (const juce::StringArray& deviceNames, const juce::String& savedName);
} // namespace PortFile
