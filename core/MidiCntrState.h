#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>

#include "Bank_Program.h"
#include "CableListener.h"
#include "DeviceEvent.h"
#include "KivResor.h"
#include "MidiCntrStateListener.h"
#include "ParameterTable.h"
#include "ParDes.h"

#include <array>
#include <atomic>
#include <memory>

// The device state: mirrors the Prophet '08 (plug-in bank with its edit buffer, copies of banks
// A and B, global settings) and is the hub through which the rest of the plug-in learns what
// happened: events for the editor, parameter changes for the processor and MIDI for the host.
//
// Locks: `lock` guards the three queues and the three listener arrays and is held while the
// listeners are called; `dataLock` guards the program and global data, one whole operation at a
// time, and is never held while a listener, the host or a MIDI sender is called. Nothing takes
// `lock` while holding `dataLock`.
class MidiCntrState : public juce::MidiInputCallback,
                      public juce::ChangeBroadcaster
{
public:
    MidiCntrState();
    ~MidiCntrState() override;

    //==============================================================================
    // Events, parameter changes and host MIDI

    // Events queued while no editor drains the queue: when the queue holds this many, the oldest
    // is dropped for each new one. A full receive of both banks posts about 260 events.
    static constexpr int maxQueuedEvents = 4096;

    // Host MIDI older than this (relative to the newest addition) is dropped.
    static constexpr juce::uint32 hostMidiMaxAgeMs = 500;

    void postEvent (unsigned type, unsigned b, unsigned c, unsigned d);
    void postKeyCommand (int code);
    juce::Array<DeviceEvent> takeEvents();

    void appendParameterChange (int index, int value);
    juce::Array<ParameterChange> takeParameterChanges();

    // Adds a message to the host MIDI queue stamped with the millisecond counter and drops what
    // is more than 500 ms older than it.
    void queueHostMidi (const juce::MidiMessage& message);
    void queueHostMidiAt (const juce::MidiMessage& message, juce::uint32 millisecondCounter);

    // Moves the queued host MIDI into `dest`, spread over numSamples by the relative timing of
    // the stamps, and empties the queue. Called by the audio callback; a block of no samples
    // leaves the queue for the next block.
    void renderHostMidi (juce::MidiBuffer& dest, int numSamples);
    void clearHostMidi();
    int getNumQueuedHostMidi() const;

    void addListener (MidiCntrStateListener* l);
    void removeListener (MidiCntrStateListener* l);
    void addStateListener (stateListener* l);
    void removeStateListener (stateListener* l);
    void addCableListener (CableListener* l);
    void removeCableListener (CableListener* l);

    //==============================================================================
    // Program data (all under dataLock)

    // Edit buffer := plug-in bank slot currentProgram; then programReplacedEvent.
    void loadCurrentProgram();

    // With toBankCopy the record goes into slot `slot` of bank copy `bank` (then
    // bankCopyChangedEvent), else it becomes the edit buffer; programReplacedEvent follows. A bank
    // other than 0 or 1 stores nothing.
    void storeProgramData (bool toBankCopy, int bank, int slot, const juce::MemoryBlock& bytes);

    // One byte of the edit buffer (0 past its end), read under dataLock.
    int getEditBufferByte (int index) const;

    // Writes one byte of the edit buffer when it differs; returns whether it changed.
    bool setEditBufferByte (int index, int value);

    //==============================================================================
    // Sending to the synthesizer

    // One parameter through the NRPN send cache; nothing while no output port is open.
    void sendParameter (int number, int value);

    //==============================================================================
    // juce::MidiInputCallback
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int numBytes, double timestamp) override;

    //==============================================================================
    // Parameter tables
    void buildParameterTables();

    std::array<juce::int16, 200> paramMin {};
    std::array<juce::int16, 400> paramMax {};
    std::array<juce::int16, 200> paramDisplayKind {};
    std::array<juce::int16, 200> paramNrpn {};
    std::array<juce::uint8, 400> nrpnToIndex {};

    //==============================================================================
    // Parameter texts and shared artwork
    ParDes parDes;
    KivResor resources;

    //==============================================================================
    // Members shared with the editor, the protocol and the settings
    std::array<juce::uint8, 100> globalData {};
    juce::MemoryBlock sysexBuffer;

    std::atomic<bool> editorReady { false }, editorShownOnce { false }, settingsDefaulted { false };
    std::atomic<int> midiChannel { 1 };
    std::atomic<bool> transferActive { false }, bankReceiving { false };
    std::atomic<int> transferMode { 0 };
    std::atomic<int> transferProgram { 0 }, transferBank { 0 };
    std::atomic<int> currentProgram { 0 };
    std::atomic<int> keyboardOctave { 2 }, keyboardVelocity { 100 };
    std::atomic<bool> useLoadedData { false };
    juce::StringArray settings;

    std::atomic<int> synthBank { 0 }, synthProgram { 0 };
    std::atomic<int> layerOffset { 0 };

    int lastSentParam = -1, lastSentMsb = 0, lastSentLsb = 0;

    std::atomic<juce::uint8> receivedNrpnLsb { 255 }, receivedNrpnMsb { 255 };
    juce::uint8 receivedDataLsb = 0, receivedDataMsb = 0;

    std::atomic<float> uiScale { 1.0f };

    juce::OwnedArray<Bank_Program> bankCopies;
    std::unique_ptr<Bank_Program> pluginBank;

    std::atomic<bool> scanOverlayOn { false }, globalsReceived { false };

    juce::CriticalSection lock;
    juce::CriticalSection dataLock;

private:
    juce::Array<CableListener*> cableListeners;
    juce::Array<stateListener*> stateListeners;
    juce::Array<MidiCntrStateListener*> listeners;

    juce::Array<ParameterChange> incomingParamQueue;
    juce::Array<DeviceEvent> eventQueue;

    // Host MIDI: positions are milliseconds relative to hostMidiBase, so that they stay small
    // (and fit the buffer's int positions) however long the machine has been running.
    juce::MidiBuffer hostMidiOut;
    juce::uint32 hostMidiBase = 0;

    void pruneHostMidi (int nowRelative);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCntrState)
};
