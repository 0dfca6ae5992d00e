#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>

#include "core/program/Bank_Program.h"
#include "core/device/CableListener.h"
#include "core/device/DeviceEvent.h"
#include "core/device/EditBufferWatcher.h"
#include "core/texts/KivResor.h"
#include "core/ports/MIDI_PORTS_Control.h"
#include "core/device/MidiCntrStateListener.h"
#include "core/device/ParameterSendQueue.h"
#include "core/program/ParameterTable.h"
#include "core/settings/PendingNotices.h"
#include "core/texts/ParDes.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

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
    // With midiControlParameters (the VST3 plug-in) the host hears the synthesizer's channel
    // messages, the wheels and the program selections as the MIDI-control host parameters 384..642
    // (through the parameter-change queue), and the synthesizer's notes as MIDI; without them (the
    // VST 2 plug-in) wheels and program selections go to the host as MIDI.
    explicit MidiCntrState (bool midiControlParameters = false);
    ~MidiCntrState() override;

    const bool midiControlParameters;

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
    void renderHostMidi (juce::MidiBuffer& dest, int numSamples)
    {
        // Most blocks have nothing to hand over and do not touch the lock. A message queued just
        // after this look waits for the next block.
        if (numSamples > 0 && hostMidiCount.load (std::memory_order_acquire) != 0)
            renderQueuedHostMidi (dest, numSamples);
    }

    void clearHostMidi();
    int getNumQueuedHostMidi() const;

    // The number of registered listeners of each kind.
    int getNumListeners() const;
    int getNumStateListeners() const;

    void addListener (MidiCntrStateListener* l);
    void removeListener (MidiCntrStateListener* l);
    void addStateListener (stateListener* l);
    void removeStateListener (stateListener* l);
    void addCableListener (CableListener* l);
    void removeCableListener (CableListener* l);

    // The one watcher of whole edit-buffer replacements (see EditBufferWatcher), or none. Once
    // this returns with none, no call to the previous watcher is running any more.
    void setEditBufferWatcher (EditBufferWatcher* w);

    //==============================================================================
    // Program data (all under dataLock)

    // Edit buffer := plug-in bank slot currentProgram; then programReplacedEvent.
    void loadCurrentProgram();

    // With toBankCopy the record goes into slot `slot` of bank copy `bank` (then
    // bankCopyChangedEvent), else it becomes the edit buffer; programReplacedEvent follows. A bank
    // other than 0 or 1 stores nothing.
    void storeProgramData (bool toBankCopy, int bank, int slot, const juce::MemoryBlock& bytes);

    // The edit buffer's own record stored again (copied, sent): as storeProgramData into the edit
    // buffer, except that the same record keeps the slot it was loaded from (see Bank_Program).
    void storeEditBufferAgain (const juce::MemoryBlock& record);

    // The edit buffer := bank copy `bank`'s record of `slot`, without selecting that program on
    // the synthesizer ("Use Loaded Data"); the edit buffer keeps that slot as its source (see
    // Bank_Program). Then the program-replaced event.
    void loadFromBankCopy (int bank, int slot);

    // One byte of the edit buffer (0 past its end), read under dataLock.
    int getEditBufferByte (int index) const;

    // Writes one byte of the edit buffer when it differs; returns whether it changed.
    bool setEditBufferByte (int index, int value);

    //==============================================================================
    // Ports (message thread)

    // Creates the ports, loads the port file and opens the saved input, then the saved output.
    void openSavedPorts();

    // index1 is 1-based in the present device list, 0 = none: stores the name ("NONE" for 0; a
    // number past the list keeps the name) and opens that device.
    void selectInputPort (int index1);
    void selectOutputPort (int index1);

    // The same for the device with this identifier (empty: none), wherever it is in the list now;
    // false, with nothing changed, when no such device is present any more.
    bool selectInputDevice (const juce::String& identifier);
    bool selectOutputDevice (const juce::String& identifier);

    void openInputPort (int index1);
    void openOutputPort (int index1);

    // Fills portNames up to three entries with "NONE", writes the port file when it is missing,
    // then loads it (mode 0; a file that cannot be used is set aside and written anew) or writes
    // it (mode 1).
    void syncPortsFile (int mode);
    void savePortsFile();
    void loadPortsFile();
    juce::File getPortsFile() const;

    // Stops the sender thread and closes the ports: the output, then the input (waiting for a
    // running input callback). Nothing is received or sent afterwards.
    void closePorts();

    std::unique_ptr<MIDI_PORTS_Control> ports;
    juce::StringArray portNames;

    //==============================================================================
    // Sending to the synthesizer (any thread; nothing while no output port is open)

    // One parameter through the NRPN send cache, at once, on the caller's thread.
    void sendParameter (int number, int value);

    // The same, for threads that must not wait for MIDI output (the audio thread): the change is
    // queued without allocating or locking and sent by a thread of the device state, before
    // anything that is sent after this call.
    void queueParameterSend (int number, int value);

    // All four NRPN controllers in one block; the send cache is forgotten.
    void sendNrpn (int number, int value);

    void sendNoteOn (int channel, int note, int velocity);
    void sendPitchWheel (int channel, int value14);
    void queueHostController (int channel, int controller, int value);
    void queueHostProgramChange (int channel, int program);

    // synthBank := bank, synthProgram := program; for bank 0 or 1 the edit buffer takes that
    // program of the bank copy (programReplacedEvent). toHost reports the selection to the host
    // (as MIDI, or as parameters 417 then 384), toPort sends bank select and program change.
    void selectProgram (int bank, int program, bool toPort, bool toHost);
    void requestGlobals();

    // kind 5 program (bank, program), 6 edit buffer, 14 global parameters.
    void sendDumpRequest (int kind, int bank, int program);
    // The dumps go out on the output's own thread; the ticket tells when (MIDI_PORTS_Control).
    MIDI_PORTS_Control::Ticket sendEditBufferDump (const juce::MemoryBlock& record);
    MIDI_PORTS_Control::Ticket sendProgramDump (int bank, int program, const juce::MemoryBlock& record);

    // Starts receiving from the synthesizer bank `bank` (mode 0), or banks A and B one after the
    // other (mode 7, from bank 0): the MIDI input thread then asks for each program once the one
    // before has come, and posts bankReceiveProgressEvent for each and bankReceiveFinishedEvent at
    // the end. The caller ends it (transferActive, bankReceiving) or cancels it (cancelBankReceive).
    void startBankReceive (int mode, int bank);

    // Called by startBankReceive on its thread once the receive awaits its first answer, before it
    // counts as running and asks for that answer (empty: nothing is called). The seam at which
    // tests deliver a dump to a receive that has half started.
    std::function<void()> receiveStartSeam;

    // Ends a bank receive at once. The answer to the last program request may still be on its
    // way, and the MIDI input thread may even send one more request after this (it can have
    // passed its look at the transfer just before): for lateDumpGraceMs the answer to whichever
    // request went last is ignored, also when another receive starts meanwhile, so that it does
    // not replace the edit buffer (the sound the user is working on) as a single program dump
    // would, nor count as the other receive's answer.
    void cancelBankReceive();
    static constexpr double lateDumpGraceMs = 2000.0;

    //==============================================================================
    // Receiving (MIDI input thread)

    // A SysEx message that grows past this while being joined is dropped whole: the largest
    // dump is 446 bytes.
    static constexpr size_t maxSysexJoinSize = 16384;

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int numBytes, double timestamp) override;

    //==============================================================================
    // MIDI-control host parameters 384..642 (only with midiControlParameters; defined in
    // core/midicontrol/MidiCntrState_MidiControl.cpp)

    // A host change of parameter i to v: what it changes here (the edit buffer for 384, synthBank
    // for 417, the editor's wheels for 386 and 641) happens at once; the MIDI message is queued
    // for the sender thread, so that a host thread never waits for the output. Any thread.
    void setMidiControlParameter (int i, int v);

    // A channel message from the synthesizer for the host: notes into the host MIDI queue;
    // controllers, pressure, pitch bend and program change as parameter changes (385 + controller,
    // 513 + note, 642, 641, 384). MIDI input thread.
    void forwardToHost (const juce::MidiMessage& message);

    //==============================================================================
    // Parameter tables
    void buildParameterTables();

    std::array<juce::int16, 200> paramMin {};
    std::array<juce::int16, 400> paramMax {};
    std::array<juce::int16, 200> paramDisplayKind {};
    std::array<juce::int16, 200> paramNrpn {};
    std::array<juce::uint8, 400> nrpnToIndex {};

    //==============================================================================
    // Settings list "phplugkiv.dat" and bank-copy file "P08_data.dat" (MidiCntrState_Files.cpp)

    static constexpr int settingsItemsLoaded = 50;
    static constexpr int settingsItemsAppended = 32;
    static constexpr int channelSettingsItem = 41;
    static constexpr int reservedSettingsItem = 10;
    static constexpr int dataFileMinimumSize = 1000;

    static juce::File getSettingsFile();
    static juce::File getDataFile();

    // 0 loads the settings list from its file (defaults, written at once, when the file is
    // missing or was set aside; defaults in memory and settingsDefaulted when it is too short or
    // was set aside); 1 saves the whole list as it is in memory.
    void syncSettingsFile (int mode);
    void setDefaultSettings();
    static juce::StringArray splitSettingsText (const juce::String& text);
    static juce::String joinSettingsText (const juce::StringArray& items);

    // Item 10 marks the reserved block 10..18; when it does not read 333 the block is reset.
    void initialiseReservedSettings();

    // "*Prop08 Data >", the 128 records of bank copy A, those of bank copy B, "< Prop08 Data".
    juce::MemoryBlock buildDataFileImage() const;

    // Whether a bank-copy file's bytes have the length and the markers of that image.
    static bool isDataFileAsWritten (const juce::MemoryBlock& bytes);

    // Replaces a file's content atomically (see replaceFileAtomically); false on any failure.
    static bool replaceFileContent (const juce::MemoryBlock& data, const juce::File& file);

    // A file of the settings folder that exists but could not be used at start-up (unreadable,
    // not a regular file, too large, damaged) is set aside under a name that says so, and the
    // defaults take its place; when it could not be set aside it is left as it is and not
    // written. So is a bank-copy file that is not as the plug-in writes it, before the plug-in
    // writes over it; when it held both banks and gave them at start-up, its notice ends with
    // banksFromFileText. Each such file leaves one line for the user among the notices that every
    // instance shares (PendingNotices), which outlive this instance until an editor of any
    // instance has said them. An editor on screen takes them one at a time.
    PendingNotices::Result takeFileNotice (juce::String& notice);

    static constexpr const char* banksFromFileText = ": banks A and B came from it";

    //==============================================================================
    // Parameter texts and shared artwork
    ParDes parDes;
    KivResor resources;

    //==============================================================================
    // Members shared with the editor, the protocol and the settings
    std::array<juce::uint8, 100> globalData {};
    std::vector<juce::uint8> sysexBuffer;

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

    std::atomic<EditBufferWatcher*> editBufferWatcher { nullptr };
    std::atomic<int> watcherCallsRunning { 0 };
    void tellEditBufferWatcher();

    juce::Array<ParameterChange> incomingParamQueue;
    juce::Array<DeviceEvent> eventQueue;

    // Host MIDI: positions are milliseconds relative to hostMidiBase, so that they stay small
    // (and fit the buffer's int positions) however long the machine has been running.
    juce::MidiBuffer hostMidiOut;
    juce::uint32 hostMidiBase = 0;
    static constexpr juce::int32 hostMidiPositionLimit = 1 << 30;
    std::atomic<int> hostMidiCount { 0 };

    void pruneHostMidi (int nowRelative);
    void renderQueuedHostMidi (juce::MidiBuffer& dest, int numSamples);

    // Protocol internals (MidiCntrState_Protocol.cpp)
    struct QueuedSendFlusher final : MIDI_PORTS_Control::SendOrderHook
    {
        explicit QueuedSendFlusher (MidiCntrState& s) : state (s) {}
        void flushBeforeSend() override;
        MidiCntrState& state;
    };

    ParameterSendQueue queuedSends;
    QueuedSendFlusher queuedSendFlusher { *this };

    // The block of bank select and program change, in one block so that nothing comes between.
    static juce::MidiBuffer programSelectBlock (int channel, int bank, int program);

    // synthBank, synthProgram and the edit buffer of a program selection (selectProgram's own part).
    void takeSynthProgram (int bank, int program);

    // sendLock held by the caller
    void sendQueuedLocked (int number, int value);
    void sendParameterLocked (int number, int value);
    void sendMidiControlLocked (int i, int v);
    void sendFullNrpnLocked (int number, int value);
    void dispatchSysex (const juce::uint8* data, size_t size);
    void receiveProgramDump (const juce::uint8* data, size_t size);
    void receiveGlobalDump (const juce::uint8* data, size_t size);
    bool isLateDumpOfCancelledReceive (int slot);

    // The program request of a receive: its slot number (bank * 128 + program, as the request
    // carries them), the request itself, and the next request of a running receive, made only
    // while no other request is awaited (ports present for the last two).
    static int programSlot (int bank, int program);
    void sendProgramRequest (int bank, int program);
    void requestNextProgram (int bank, int program);

    // The slot (bank * 128 + program) of the last program request whose answer has not come, -1
    // for none; the slot whose answer was still awaited when the next receive started, -1 for
    // none; and the time (high-resolution millisecond counter) until which the answer to either
    // is ignored after a receive was cancelled.
    std::atomic<int> awaitedSlot { -1 }, lateSlot { -1 };
    std::atomic<double> lateDumpDeadlineMs { 0.0 };
    void queueHostBytes (juce::uint8 a, juce::uint8 b, juce::uint8 c, int size);

    // The settings list is saved after a global dump on the message thread, never on the MIDI
    // input thread.
    void requestSettingsSave();

    struct SettingsSaver final : juce::AsyncUpdater
    {
        explicit SettingsSaver (MidiCntrState& s) : state (s) {}
        void handleAsyncUpdate() override;
        MidiCntrState& state;
    };

    SettingsSaver settingsSaver { *this };

    // The change message is sent from the message thread only: JUCE's change broadcaster reads
    // its listener list without a lock, which the message thread changes.
    struct ChangeNotifier final : juce::AsyncUpdater
    {
        explicit ChangeNotifier (MidiCntrState& s) : state (s) {}
        void handleAsyncUpdate() override;
        MidiCntrState& state;
    };

    ChangeNotifier changeNotifier { *this };

    // Reads one of this state's files in the settings folder into bytes. A file that exists but
    // cannot be read, is too large or is `damaged` is set aside (see takeFileNotice), with
    // `readFromIt` (what this state took from that file before) at the end of its notice;
    // `writable` goes false when that fails.
    enum class OwnFile
    {
        usable,     // bytes hold the file's content
        missing,    // no file
        setAside,   // moved out of the way: the name is free for the defaults
        leftAlone   // could not be moved: never written by this instance
    };

    OwnFile readOwnFile (const juce::File& file, juce::MemoryBlock& bytes,
                         const std::function<bool (const juce::MemoryBlock&)>& damaged, bool& writable,
                         const juce::String& readFromIt = {});

    PendingNotices fileNotices;
    bool settingsFileWritable = true, dataFileWritable = true, portsFileWritable = true;

    // The bank copies came from a bank-copy file that held both banks but is not as the plug-in
    // writes it: the one that the end sets aside, unless it has been replaced since.
    bool banksFromFileNotAsWritten = false;

    // Start-up and shutdown steps of the settings list and the bank copies.
    void loadSettingsAtStartUp();
    void createBankCopiesAtStartUp();
    void saveFilesAtShutdown();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCntrState)
};
