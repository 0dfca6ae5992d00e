#pragma once

#include <juce_core/juce_core.h>

// The 400-byte program record: layer A parameters at 0..183, the name at 184..199, layer B
// parameters at 200..383 and 16 bytes kept with the record at 384..399.
namespace RecordLayout
{
constexpr int recordSize = 400;
constexpr int nameOffset = 184;
constexpr int nameLength = 16;
constexpr int layerBOffset = 200;
constexpr int layerParameters = 184;
constexpr int categoryIndex = 117;
constexpr int programsPerBank = 128;
constexpr int bankBytes = recordSize * programsPerBank;
constexpr int hostParameters = 384;
} // namespace RecordLayout

// The code stored for one name character: the code point when it lies in 20..159, else 32.
int charCode (const juce::String& character);

// Writes name (cut or padded with spaces to 16 characters) into the 16 bytes at dest.
void writeProgramName (juce::uint8* dest, const juce::String& name);

// Reads the 16 name bytes at src; every byte is the character of that code point, 0 adds nothing.
juce::String readProgramName (const juce::uint8* src);
