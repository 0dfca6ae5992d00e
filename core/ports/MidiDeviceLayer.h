#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// The seam between the plug-in and the MIDI devices of the machine. MIDI_PORTS_Control talks to
// devices only through these interfaces; the plug-in uses the system's devices (JUCE's
// MidiInput/MidiOutput), tests and tools install in-process virtual devices instead.

// An open input device. Delivers to its callback on a thread of its own while started.
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;

    virtual void start() = 0;

    // Returns only when no callback of this port is running any more.
    virtual void stop() = 0;
};

// An open output device. The port's own sending thread (OutputSender) is the only caller.
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    // Sends on the caller's thread and returns when the message has gone; a driver may take the
    // message's whole time on the line for it (JUCE's Windows output waits until a SysEx buffer
    // is done).
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
};

// A set of devices that can be listed and opened by identifier.
class MidiDeviceBackend
{
public:
    virtual ~MidiDeviceBackend() = default;

    virtual juce::Array<juce::MidiDeviceInfo> getAvailableInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() = 0;

    // nullptr when the device is gone or cannot be opened. The callback must outlive the port.
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) = 0;
};

namespace MidiDevices
{
// The backend that ports opened from now on use. Passing nullptr goes back to the system's
// devices. Ports already open keep the backend they were opened from.
void install (std::shared_ptr<MidiDeviceBackend> backend);

// The installed backend, or the system's devices when none is installed.
std::shared_ptr<MidiDeviceBackend> current();

// The system's devices through JUCE.
std::shared_ptr<MidiDeviceBackend> system();
} // namespace MidiDevices
