#pragma once

#include "core/ports/MidiDeviceLayer.h"
#include "core/ports/MidiDeviceListEntry.h"
#include "core/ports/OutputSender.h"

#include <atomic>
#include <memory>

// The plug-in's own MIDI input and output towards the synthesizer, and the primitives that send
// short messages, blocks and SysEx. A plain class: senders run on host threads, the message
// thread and the MIDI input thread.
//
// The available devices are kept in two lists of MidiDeviceListEntry (inputs, outputs) in the
// driver's order; a device is opened by the identifier of its entry, and the open port lives in
// that entry. A list is rebuilt right before a device of its direction opens: entries of devices
// that are still there are taken over with their ports, so the other direction's open port and
// index stay as they were.
//
// Every block goes out on a thread of the open output's own (OutputSender), one after the other in
// the order they were handed over, so that no sender, the message thread included, waits for the
// line, however long the driver takes to send.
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

    // What the index of a device that could not be opened becomes: the VST 2 plug-in keeps the
    // chosen position (the set-up panel shows it chosen but closed), the VST3 plug-in shows none.
    enum class FailedOpen
    {
        keepsIndex,
        clearsIndex
    };

    explicit MIDI_PORTS_Control (std::shared_ptr<MidiDeviceBackend> devices = MidiDevices::current(),
                                 FailedOpen failedOpen = FailedOpen::keepsIndex);
    ~MIDI_PORTS_Control();

    static constexpr int sysexPieceSize = 256;

    // Blocks handed to the output are numbered in order (0: nothing was handed over).
    using Ticket = SendLog::Ticket;
    using SendReport = SendLog::Report;

    int outputIndex = -1;
    int inputIndex = -1;
    const int thirdIndex = -1;

    // The device lists, in the driver's order. Changed on the message thread only; the output
    // list under sendLock.
    juce::ReferenceCountedArray<MidiDeviceListEntry> inputDevices, outputDevices;

    // The names the set-up panel lists, filled by refreshInputNames and refreshOutputNames.
    juce::StringArray inputNames, outputNames;

    std::atomic<bool> inputOpen { false }, outputOpen { false };
    juce::CriticalSection sendLock;

    // The names of the devices available now, in the driver's order.
    juce::StringArray getInputNames() const;
    juce::StringArray getOutputNames() const;

    // The devices available now (names and identifiers), in the driver's order.
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() const { return devices->getAvailableInputs(); }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() const { return devices->getAvailableOutputs(); }

    // inputNames (outputNames) := the names of the devices available now.
    void refreshInputNames();
    void refreshOutputNames();

    // True when `available` differs from the list in length, or at any position in name or
    // identifier.
    bool hasDeviceListChanged (const juce::Array<juce::MidiDeviceInfo>& available, bool isInput) const;

    // Rebuilds the list from the devices available now when it has changed: an entry of the same
    // name and identifier is taken over with its port, a new device gets a new entry, and entries
    // left out are released, which closes their ports. An open port that survives keeps pointing
    // at its entry (its index follows it); one whose device is gone is closed.
    void updateDeviceList (bool isInput);

    // Opens input device `index` (0-based in the present list) with the callback: the open input
    // is closed, the list rebuilt, and the device opened by its identifier. A negative index only
    // closes. Message thread.
    void openInput (int index, juce::MidiInputCallback& callback);

    // Stops the input (waiting for a running callback) and deletes it. Takes no lock of ours.
    void closeInput();

    // The same for the output, under sendLock; its sending thread runs while it is open. Closing
    // waits for a block that is being sent and drops those still waiting.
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

    // Up to 256 bytes as one message, longer messages in pieces of 256 bytes that go out one
    // right after the other. Returns the block's ticket (0 when nothing was handed over).
    Ticket sendSysex (const void* data, int size);

    // Whether the block has finished sending (or was dropped when the output closed), and when it
    // started and finished on the link's clock. Any thread.
    SendReport getSendReport (Ticket ticket) const { return sendLog.get (ticket); }

    // The link's clock (milliseconds), which the send times are read from; replaceable by tests
    // (nullptr: the system's).
    double now() const noexcept { return sendLog.now(); }
    void setClock (SendLog::Clock clock) noexcept { sendLog.setClock (clock); }

    //==============================================================================
    // For a caller that holds sendLock and keeps the NRPN send cache itself.

    // Hands the block to the output's sending thread (nothing while the output is closed).
    Ticket handToOutput (const juce::MidiBuffer& block);

    // True once after anything may have left the synthesizer's selected NRPN number different
    // from what the last cached NRPN selected: the output opened or closed, controllers 6, 38, 98
    // or 99 sent by someone else.
    bool takeNrpnSelectionLost();

    static int statusChannel (int channel) { return juce::jlimit (0, 15, channel - 1); }

private:
    std::shared_ptr<MidiDeviceBackend> devices;
    const FailedOpen failedOpen;
    SendOrderHook* sendOrderHook = nullptr;
    bool nrpnSelectionLost = false;

    // The sending thread of the open output and the last ticket handed out (sendLock held).
    SendLog sendLog;
    std::unique_ptr<OutputSender> sender;
    Ticket lastTicket = 0;

    void flushLocked();

    // sendLock held: hands the messages over as one block.
    Ticket handOver (std::vector<juce::MidiMessage> messages);

    // sendLock held: stops the sending thread; what it had not sent yet never goes.
    void stopSender();

    // Builds the rebuilt list into `list` and returns the entries it no longer holds, which the
    // caller releases (an input only outside sendLock: stopping it waits for its callback).
    juce::ReferenceCountedArray<MidiDeviceListEntry> rebuild (juce::ReferenceCountedArray<MidiDeviceListEntry>& list,
                                                             const juce::Array<juce::MidiDeviceInfo>& available);

    JUCE_DECLARE_NON_COPYABLE (MIDI_PORTS_Control)
};
