#pragma once

#include <cstdint>

// An event of the device state for the editor: type in bits 44..59, b (MIDI channel) in 28..43,
// c (note, controller, record index, bank) in 16..27, d (value) in 0..15.
using DeviceEvent = std::uint64_t;

// A parameter change for the processor: record index in bits 16..31, value in bits 0..15.
using ParameterChange = std::uint32_t;

enum DeviceEventType : unsigned
{
    noteOnEvent = 16,
    noteOffEvent = 17,
    controllerEvent = 18,
    pitchWheelEvent = 19,
    parameterChangedEvent = 23,
    bankReceiveFinishedEvent = 25,
    programReplacedEvent = 33,
    synthOnlineEvent = 34,
    synthOfflineEvent = 35,
    bankReceiveProgressEvent = 37,
    bankCopyChangedEvent = 39,
    keyCommandEvent = 40
};

namespace DeviceEvents
{
constexpr DeviceEvent make (unsigned type, unsigned b, unsigned c, unsigned d) noexcept
{
    return ((DeviceEvent) (type & 0xFFFFu) << 44) | ((DeviceEvent) (b & 0xFFFFu) << 28)
         | ((DeviceEvent) (c & 0xFFFu) << 16) | (DeviceEvent) (d & 0xFFFFu);
}

constexpr unsigned type (DeviceEvent e) noexcept { return (unsigned) (e >> 44); }
constexpr unsigned channel (DeviceEvent e) noexcept { return (unsigned) ((e >> 28) & 0xFFFF); }
constexpr unsigned first (DeviceEvent e) noexcept { return (unsigned) ((e >> 16) & 0xFFF); }
constexpr unsigned second (DeviceEvent e) noexcept { return (unsigned) (e & 0xFFFF); }
} // namespace DeviceEvents

namespace ParameterChanges
{
constexpr ParameterChange make (int index, int value) noexcept
{
    return ((ParameterChange) (index & 0xFFFF) << 16) | (ParameterChange) (value & 0xFFFF);
}

constexpr int index (ParameterChange p) noexcept { return (int) (p >> 16); }
constexpr int value (ParameterChange p) noexcept { return (int) (p & 0xFFFF); }
} // namespace ParameterChanges
