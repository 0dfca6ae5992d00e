#pragma once

#include "core/ports/MidiDeviceLayer.h"

#include <memory>

// One available MIDI device, by name and identifier, holding the port once it is opened. The
// device lists of MIDI_PORTS_Control refer to entries; an entry that a rebuilt list takes over
// keeps its open port, and one that no list refers to any more closes it.
class MidiDeviceListEntry : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MidiDeviceListEntry>;

    explicit MidiDeviceListEntry (juce::MidiDeviceInfo deviceInfo) : info (std::move (deviceInfo)) {}

    ~MidiDeviceListEntry() override
    {
        output.reset();
        input.reset();
    }

    const juce::MidiDeviceInfo info;
    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;

    JUCE_DECLARE_NON_COPYABLE (MidiDeviceListEntry)
};
