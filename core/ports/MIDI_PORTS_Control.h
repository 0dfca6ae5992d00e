#pragma once

#include "core/ports/MidiDeviceLayer.h"

#include <atomic>
#include <memory>

// The plug-in's own MIDI input and output towards the synthesizer, and the primitives that send
// short messages, blocks and SysEx. A plain class: senders run on host threads, the message
// thread and the MIDI input thread.
//
// sendLock is held while a block is composed and handed to the output and while the output is
// opened or closed, never while the input is stopped or deleted (the input callback may itself
// be waiting for sendLock). No other lock is taken while it is held.
class MIDI_PORTS_Control
{
public:
    // Something that has sends of its own waiting (queued host parameter changes) and must hand
    // them over before anything sent later; called with sendLock held before every send.
    struct SendOrderHook
    {
        virtual ~SendOrderHook() = default;
        virtual void flushBeforeSend() = 0;
    };

    explicit MIDI_PORTS_Control (std::shared_ptr<MidiDeviceBackend> devices = MidiDevices::current());
    ~MIDI_PORTS_Control();

    static constexpr int sysexPieceSize = 256;

    int outputIndex = -1;
    int inputIndex = -1;
    const int thirdIndex = -1;
    std::atomic<bool> inputOpen { false }, outputOpen { false };
    juce::CriticalSection sendLock;

    juce::StringArray getInputNames() const;
    juce::StringArray getOutputNames() const;

    // Opens input device `index` (0-based in the present list) with the callback, after closing
    // the open input; a negative index only closes. The index is kept even when opening fails.
    void openInput (int index, juce::MidiInputCallback& callback);

    // Stops the input (waiting for a running callback) and deletes it. Takes no lock of ours.
    void closeInput();

    // The same for the output, under sendLock; its background thread runs while it is open.
    void openOutput (int index);
    void closeOutput();

    void setSendOrderHook (SendOrderHook* hook);

    //==============================================================================
    // Senders (any thread). Channels are 1..16; the status carries channel - 1 limited to 0..15.
    // Each does nothing while no output is open.
    void sendBuffer (const juce::MidiBuffer& block);
    void sendController (int channel, int controller, int value);
    void sendNoteOff (int channel, int note);
    void sendPitchWheel (int channel, int value14);
    void sendProgramChange (int channel, int program);

    // Up to 256 bytes as one message through the background thread; longer messages go at once,
    // on the caller's thread, in pieces of 256 bytes after the pending messages were cleared.
    void sendSysex (const void* data, int size);

    //==============================================================================
    // For a caller that holds sendLock and keeps the NRPN send cache itself.

    // Hands the block to the output's background thread (nothing while the output is closed).
    void handToOutput (const juce::MidiBuffer& block);

    // True once after anything may have left the synthesizer's selected NRPN number different
    // from what the last cached NRPN selected: the output opened or closed, pending messages
    // cleared, controllers 6, 38, 98 or 99 sent by someone else.
    bool takeNrpnSelectionLost();

    static int statusChannel (int channel) { return juce::jlimit (0, 15, channel - 1); }

private:
    std::shared_ptr<MidiDeviceBackend> devices;
    std::unique_ptr<MidiOutputPort> output;
    std::unique_ptr<MidiInputPort> input;
    SendOrderHook* sendOrderHook = nullptr;
    bool nrpnSelectionLost = false;

    void flushLocked();

    JUCE_DECLARE_NON_COPYABLE (MIDI_PORTS_Control)
};
