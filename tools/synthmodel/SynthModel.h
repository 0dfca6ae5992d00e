#pragma once

#include "tools/virtualmidi/VirtualMidiDevices.h"

#include <array>
#include <mutex>
#include <vector>

// A model of the Prophet '08 for tests and tools, on the other end of two virtual MIDI devices:
// what it sends reaches whoever opened its output device as input, and it hears whatever is sent
// to its input device. It keeps an edit buffer, banks A and B of 128 records and 100 global
// parameters (at start set up as the editor needs them); answers program, edit-buffer and global dump requests; applies the NRPN and dumps
// it receives; and acts like its front panel when asked. It parses MIDI byte by byte as a
// synthesizer does (SysEx arriving in pieces is joined; an NRPN value applies to whatever
// parameter its last 99/98 pair selected).
class SynthModel final : private VirtualMidiDevices::Receiver
{
public:
    static constexpr int recordSize = 400;
    static constexpr int numGlobals = 100;
    using Record = std::array<juce::uint8, recordSize>;

    // Adds the model's devices to `devices`: `outName` is the device the model sends on (the
    // plug-in's input), `inName` the one it listens on (the plug-in's output).
    explicit SynthModel (VirtualMidiDevices& devices,
                         const juce::String& outName = "Prophet 08 Model Out",
                         const juce::String& inName = "Prophet 08 Model In");
    ~SynthModel() override;

    const juce::String outName, inName;

    //==============================================================================
    // State
    Record getEditBuffer() const;
    Record getProgram (int bank, int program) const;
    int getGlobal (int index) const;
    void setProgram (int bank, int program, const Record& record);
    void setGlobal (int index, int value);

    // The record the model starts with in each slot: distinct per slot, with bytes that have
    // bit 7 set, the name "Model A001" ... "Model B128".
    static Record makeFactoryRecord (int bank, int program);

    // Forgets the NRPN selection, as after switching the instrument off and on.
    void powerCycle();

    // The MIDI channel the model listens and sends on, 1..16 (1 at start).
    void setChannel (int channel);

    //==============================================================================
    // Answers to requests
    void setAnswerDelayMs (int ms);
    void dropNextAnswer();
    void setSilent (bool shouldBeSilent);

    // Answers n more requests, then falls silent (a negative n: no limit).
    void setAnswersLeft (int n);

    int getNumAnswers() const;
    int getNumProgramRequests() const;

    //==============================================================================
    // Front panel (sent on the model's channel)
    void turnKnob (int nrpnNumber, int value);
    void playNote (int note, int velocity);
    void releaseNote (int note);
    void movePitchWheel (int value14);
    void moveModWheel (int value);
    void selectProgram (int bank, int program);
    void sendRaw (const std::vector<juce::uint8>& bytes);

    //==============================================================================
    // The cable: with a limit, bytes reach the model no faster than a 31,250-baud MIDI cable
    // carries them. What arrives faster fills the sending interface's buffer of bufferBytes; a
    // piece that no longer fits is lost (counted, and never heard). Off at start.
    void setWireLimit (bool on, int bufferBytes = 512);
    int getBytesLost() const;

    //==============================================================================
    // What it heard
    struct Controller
    {
        int channel, number, value;
        bool operator== (const Controller& o) const { return channel == o.channel && number == o.number && value == o.value; }
    };

    std::vector<Controller> takeControllers();
    std::vector<std::vector<juce::uint8>> takeShortMessages();  // everything but controllers and SysEx
    std::vector<std::vector<juce::uint8>> takeSysex();
    int getNumMessagesReceived() const;

    // The notes sounding now, as played on the model's channel: note on starts a note (velocity 0
    // ends it, as note off does); a second note on of a sounding note restarts it.
    struct Note
    {
        int note, velocity;
        bool operator== (const Note& o) const { return note == o.note && velocity == o.velocity; }
    };

    std::vector<Note> getSoundingNotes() const;

    // The dump forms, made independently of the plug-in's own code.
    static std::vector<juce::uint8> pack (const juce::uint8* record);
    static bool unpack (const juce::uint8* packed, Record& record);
    static std::vector<juce::uint8> makeProgramDump (int bank, int program, const Record& record);
    static std::vector<juce::uint8> makeEditBufferDump (const Record& record);
    std::vector<juce::uint8> makeGlobalDump() const;

    std::shared_ptr<VirtualMidiDevices::Source> out;
    std::shared_ptr<VirtualMidiDevices::Destination> in;

private:
    VirtualMidiDevices& devices;
    mutable std::mutex lock;

    Record editBuffer {};
    std::array<std::array<Record, 128>, 2> banks {};
    std::array<int, numGlobals> globals {};
    int channel = 1;
    int bankSelect = 0;

    int nrpnMsb = -1, nrpnLsb = -1, dataMsb = 0;
    std::array<int, 128> noteVelocity {};   // 0: not sounding

    bool wireLimited = false;
    int wireBufferBytes = 512, bytesLost = 0;
    double wireLevel = 0.0, wireTime = 0.0;

    int answerDelayMs = 0;
    bool dropNext = false, silent = false;
    int answersLeft = -1;
    int answers = 0, programRequests = 0, messagesReceived = 0;

    // Parser
    bool inSysex = false;
    std::vector<juce::uint8> sysex;
    int status = 0;
    std::vector<juce::uint8> data;

    std::vector<Controller> controllers;
    std::vector<std::vector<juce::uint8>> shortMessages, sysexMessages;
    std::vector<std::vector<juce::uint8>> pendingAnswers;   // sent once the lock is released

    void receiveMidi (const juce::uint8* bytes, int size) override;
    void parseByte (juce::uint8 b);
    void handleShort();
    void handleSysex();
    void answer (std::vector<juce::uint8> bytes);
    void applyNrpn (int number, int value);
    void send (std::initializer_list<juce::uint8> bytes);
};
