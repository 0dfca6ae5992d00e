#pragma once

#include "core/device/MidiControlNumbers.h"

#include <juce_core/juce_core.h>

#include <array>

// The processor's two host state chunks.
//
// Bank chunk: "Prophet08PluginBank", "Version100", the 128 records of the plug-in bank (51,229
// bytes), followed by our trailer: "CurEdit1", the current program number and the 400-byte edit
// buffer, so that a host project keeps the program being edited. Readers that know only the
// 51,229-byte form check the size floor and the header, so they accept it too.
//
// The VST3 plug-in appends a second trailer: "MidiCtl1" and its MIDI-control host parameters
// 384..642, each as two bytes (low byte first), so that a host project gives back the values it
// saved. Readers that do not know it stop after the first trailer.
//
// Program chunk: "Prophet08PluginSettings", "Version100", one record (433 bytes).
namespace StateChunks
{
constexpr char bankHeader[] = "Prophet08PluginBank";
constexpr char programHeader[] = "Prophet08PluginSettings";
constexpr char versionText[] = "Version100";
constexpr char trailerMarker[] = "CurEdit1";

constexpr int bankHeaderLength = 19;
constexpr int programHeaderLength = 23;
constexpr int versionLength = 10;
constexpr int bankChunkSize = 51229;
constexpr int programChunkSize = 433;
constexpr int trailerMarkerLength = 8;
constexpr int trailerSize = trailerMarkerLength + 1 + 400;

constexpr char midiControlMarker[] = "MidiCtl1";
constexpr int midiControlCount = MidiControlNumbers::count;
constexpr int midiControlTrailerSize = trailerMarkerLength + 2 * midiControlCount;

struct BankState
{
    juce::MemoryBlock programs;      // 128 records
    bool hasTrailer = false;
    int currentProgram = 0;
    juce::MemoryBlock editBuffer;    // 400 bytes when hasTrailer
    bool hasMidiControls = false;
    std::array<int, midiControlCount> midiControls {};   // 0..65535, when hasMidiControls
};

// With midiControls, the chunk ends with the MIDI-control trailer (values limited to 0..65535).
juce::MemoryBlock makeBankChunk (const juce::MemoryBlock& programs, int currentProgram, const juce::MemoryBlock& editBuffer,
                                 const std::array<int, midiControlCount>* midiControls = nullptr);

// Accepts data of at least 51,229 bytes whose first 19 bytes are the bank header; the trailer
// counts only when it is complete and names a program 0..127, the MIDI-control trailer only when
// it is complete and follows that trailer.
bool parseBankChunk (const void* data, int size, BankState& out);

juce::MemoryBlock makeProgramChunk (const juce::MemoryBlock& record);

// Accepts data of at least 433 bytes whose first 23 bytes are the program header.
bool parseProgramChunk (const void* data, int size, juce::MemoryBlock& record);
} // namespace StateChunks
