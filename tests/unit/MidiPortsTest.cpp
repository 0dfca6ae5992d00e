/*
 * Tests the port-name file format, the MIDI output's sending rules and the saving and reopening of
 * chosen ports. PortFile turns a saved file into an input name and an output name, composes that
 * file, and finds a saved name in a device list. MIDI_PORTS_Control is run against
 * VirtualMidiDevices, and RawRecorder captures exactly what leaves its one output, so piece sizes,
 * order and the sending thread can be checked. The DeviceLinkTest cases drive a simulated
 * SynthModel through MidiCntrState and XelmarAudioProcessor, with the port file written and read
 * between instances.
 */
#include "DeviceLinkFixture.h"
#include "core/ports/MIDI_PORTS_Control.h"

#include <condition_variable>
#include <mutex>

using namespace TestSupport;

namespace
{
// Copies exactly s.size() bytes with no terminator added, so a parsed or composed port file
// compares byte for byte.
juce::MemoryBlock bytesOf (const std::string& s) { return juce::MemoryBlock (s.data(), s.size()); }

// Records every message exactly as it leaves an output port.
struct RawRecorder : VirtualMidiDevices::Receiver
{
    // Guards messages, because receiveMidi is called by the sending side while take reads from the
    // test thread.
    std::mutex lock;
    std::vector<std::vector<juce::uint8>> messages;

    void receiveMidi (const juce::uint8* data, int size) override
    {
        const std::lock_guard<std::mutex> g (lock);
        // Each call is kept as its own entry, so the boundaries between sysex pieces stay visible
        // to the tests.
        messages.emplace_back (data, data + size);
    }

    // Pumps the message loop until at least atLeast messages have arrived, then 20 ms more, so
    // surplus messages also arrive and make the size checks fail. With atLeast 0 the wait ends at
    // once and only the 20 ms pass, which is how the tests check that nothing was sent.
    std::vector<std::vector<juce::uint8>> take (size_t atLeast)
    {
        runMessageLoopUntil ([&] { const std::lock_guard<std::mutex> g (lock); return messages.size() >= atLeast; });
        runMessageLoopFor (20);
        const std::lock_guard<std::mutex> g (lock);
        // Empties the list while returning it, so the next take in a loop sees only what was sent
        // after this one.
        return std::exchange (messages, {});
    }
};

// The members are built in declaration order. The recorder's output therefore exists before ports
// is built, and it is index 0 in the output list. They are destroyed in reverse, so ports goes
// before the destination and the recorder it sends to.
struct PortsOnRecorder
{
    std::shared_ptr<VirtualMidiDevices> devices = std::make_shared<VirtualMidiDevices>();
    RawRecorder recorder;
    std::shared_ptr<VirtualMidiDevices::Destination> destination = devices->addOutput ("Recorder", recorder);
    MIDI_PORTS_Control ports { devices };

    // Opens index 0, the only output in this rig.
    PortsOnRecorder() { ports.openOutput (0); }
};

// Builds a size-byte sysex message: 0xF0 first, 0xF7 last and fill between. It needs size 2 or
// more for the two ends to be distinct bytes.
std::vector<juce::uint8> sysexOf (int size, juce::uint8 fill)
{
    std::vector<juce::uint8> sysex ((size_t) size, fill);
    sysex.front() = 0xF0;
    sysex.back() = 0xF7;
    return sysex;
}
} // namespace

// The input name ends at the last 0x0F and the output name at the last 0x10 after it. The input
// name may not be empty, though the output name may. Fewer than three bytes is tooShort, and any
// other failure is unusable.
TEST (PortFile, ParsesNamesByTheLastSeparators)
{
    struct Case
    {
        std::string bytes;
        PortFile::ParseResult result;
        const char* input;
        const char* output;
    };

    // Third case traced: the last 0x0F comes after "B" and the last 0x10 after "D". The input is
    // therefore "A\x0FB" and the output "C\x10D", with the earlier separators kept inside the
    // names.
    const Case cases[] = {
        { "Synth In\x0F" "Synth Out\x10NONE\x11", PortFile::ParseResult::names, "Synth In", "Synth Out" },
        { "In\x0F\x10NONE\x11", PortFile::ParseResult::names, "In", "" },
        { "A\x0F" "B\x0F" "C\x10" "D\x10" "E", PortFile::ParseResult::names, "A\x0F" "B", "C\x10" "D" },
        { "In\x10Out\x0FNONE\x11", PortFile::ParseResult::unusable, "", "" },   // last 10 before last 0F
        { "\x0FOut\x10", PortFile::ParseResult::unusable, "", "" },             // 0F at the very start
        { "no separators", PortFile::ParseResult::unusable, "", "" },
        { "ab", PortFile::ParseResult::tooShort, "", "" },
        { "", PortFile::ParseResult::tooShort, "", "" },
    };

    for (const auto& c : cases)
    {
        PortFile::Names names;
        const auto bytes = bytesOf (c.bytes);
        EXPECT_EQ (PortFile::parse (bytes.getData(), bytes.getSize(), names), c.result) << c.bytes;

        // Names are compared only on success, because the cases make no claim about them
        // otherwise.
        if (c.result == PortFile::ParseResult::names)
        {
            EXPECT_EQ (names.input, juce::String (c.input));
            EXPECT_EQ (names.output, juce::String (c.output));
        }
    }

    // Each name is followed by its own separator 0x0F, 0x10 and 0x11, so three four-letter names
    // make 4+1+4+1+4+1 = 15 bytes.
    EXPECT_EQ (PortFile::compose ("NONE", "NONE", "NONE"), bytesOf ("NONE\x0FNONE\x10NONE\x11"));
}

TEST (PortFile, FindsOnlyAnExactName)
{
    // The list holds a longer name before the exact one, a case variant and a duplicate, so each
    // matching rule is tested on its own.
    const juce::StringArray devices { "Midi Through", "Prophet 08 Out", "Prophet 08", "prophet 08", "Prophet 08" };

    struct Case
    {
        const char* saved;
        int position;
    };

    const Case cases[] = {
        { "Prophet 08", 3 },        // first exact match, not the longer name before it
        { "prophet 08", 4 },        // case counts
        { "Prophet", 0 },           // a prefix is not a match
        { "Pr", 0 },                // shorter than 3 characters
        { "Midi Through", 1 },
        { "NONE", 0 },
    };

    // findDevice answers with a one-based position, and 0 means not found. "Prophet 08" sits at
    // index 2, so it gives 3, and the later duplicate at index 4 is never chosen.
    for (const auto& c : cases)
        EXPECT_EQ (PortFile::findDevice (devices, c.saved), c.position) << c.saved;

    // A two-character name is refused even when it matches exactly, which fits the three-character
    // minimum in the cases.
    EXPECT_EQ (PortFile::findDevice ({ "ab" }, "ab"), 0);
}

TEST (MidiPorts, SysexOverAPieceGoesInPiecesOf256)
{
    struct Case
    {
        int size;
        std::vector<size_t> pieces;
    };

    // Sysex of up to 256 bytes goes whole. Longer sysex goes as 256-byte pieces plus the
    // remainder: 446 gives 256 and 190.
    const Case cases[] = { { 7, { 7 } }, { 256, { 256 } }, { 257, { 256, 1 } }, { 444, { 256, 188 } }, { 446, { 256, 190 } } };

    PortsOnRecorder rig;
    // Asserted because a closed output sends nothing, and the checks below would then only count
    // missing pieces.
    ASSERT_TRUE (rig.ports.outputOpen);

    for (const auto& c : cases)
    {
        const auto sysex = sysexOf (c.size, 0x11);
        rig.ports.sendSysex (sysex.data(), c.size);

        const auto got = rig.recorder.take (c.pieces.size());
        ASSERT_EQ (got.size(), c.pieces.size()) << c.size;

        std::vector<juce::uint8> joined;
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ (got[i].size(), c.pieces[i]);
            // Only the first piece starts with 0xF0, and only the last ends with 0xF7.
            EXPECT_EQ (got[i].front() == 0xF0, i == 0);
            EXPECT_EQ (got[i].back() == 0xF7, i + 1 == got.size());
            joined.insert (joined.end(), got[i].begin(), got[i].end());
        }

        // Joined back together, the pieces must give the original message byte for byte.
        EXPECT_EQ (joined, sysex);
    }
}

TEST (MidiPorts, BlocksLeaveInOrderOnTheOutputsOwnThreadAndNoSenderWaitsForTheLine)
{
    PortsOnRecorder rig;
    // The stall holds the destination's first send until release, standing in for a driver that is
    // still busy.
    VirtualMidiDevices::Destination::Stall stall (*rig.destination);

    // Should a send wait for the driver, the stall ends after a while, so that the test ends (and
    // fails) instead of hanging.
    std::mutex lock;
    std::condition_variable stopped;
    bool done = false;
    std::atomic<bool> endedByWatchdog { false };
    // wait_for with a predicate returns false only on timeout. endedByWatchdog is therefore set
    // only if the sends below took the whole 3 s, which means one of them waited for the stalled
    // driver.
    std::thread watchdog ([&]
    {
        std::unique_lock<std::mutex> g (lock);

        if (! stopped.wait_for (g, std::chrono::seconds (3), [&] { return done; }))
            endedByWatchdog = true;

        stall.release();
    });

    const auto dumpA = sysexOf (446, 0x0A), dumpB = sysexOf (444, 0x0B);
    // sendSysex returns a handle whose report tells when the block started and finished on the
    // line.
    const auto first = rig.ports.sendSysex (dumpA.data(), (int) dumpA.size());
    rig.ports.sendController (1, 7, 100);
    const auto last = rig.ports.sendSysex (dumpB.data(), (int) dumpB.size());

    // Every call returned with the driver still holding the first piece, before anything went.
    EXPECT_FALSE (endedByWatchdog);
    // Neither report is finished while the stall holds the first piece of dumpA.
    EXPECT_FALSE (rig.ports.getSendReport (first).finished);
    EXPECT_FALSE (rig.ports.getSendReport (last).finished);

    {
        const std::lock_guard<std::mutex> g (lock);
        // done is set under the lock the watchdog waits with, so its predicate cannot miss the
        // change before notify_all.
        done = true;
    }
    stopped.notify_all();
    watchdog.join();

    // Expected order: dumpA as 256 + 190, the 3-byte controller, then dumpB as 256 + 188. Each
    // call's bytes stay together, in call order.
    const auto got = rig.recorder.take (5);
    ASSERT_EQ (got.size(), 5u);
    const std::vector<size_t> sizes { 256, 190, 3, 256, 188 };
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ (got[i].size(), sizes[i]) << i;

    EXPECT_EQ (got[0][1], 0x0A);
    EXPECT_EQ (got[2], (std::vector<juce::uint8> { 0xB0, 7, 100 }));
    EXPECT_EQ (got[3][1], 0x0B);
    // No send reached the destination on the message thread.
    EXPECT_EQ (rig.destination->sendsOnMessageThread, 0);

    const auto a = rig.ports.getSendReport (first), b = rig.ports.getSendReport (last);
    EXPECT_TRUE (a.finished && b.finished);
    EXPECT_LE (a.startedMs, a.finishedMs);
    // The first block finished before the second started, so blocks never overlap on the line.
    EXPECT_LE (a.finishedMs, b.startedMs);
}

TEST (MidiPorts, ClosingFinishesTheBlockOnTheLineAndDropsWhatWaits)
{
    PortsOnRecorder rig;
    VirtualMidiDevices::Destination::Stall stall (*rig.destination);

    const auto dumpA = sysexOf (446, 0x0A), dumpB = sysexOf (446, 0x0B);
    const auto onTheLine = rig.ports.sendSysex (dumpA.data(), (int) dumpA.size());
    // Waits until the driver holds dumpA's first piece. dumpB is then certainly queued, not on the
    // line.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.destination->sendsStalled == 1; }));
    const auto waiting = rig.ports.sendSysex (dumpB.data(), (int) dumpB.size());

    // Closing waits for the send in the driver, which lets go of it once the close has begun.
    std::thread closer ([&] { rig.ports.closeOutput(); });
    // outputOpen turns false once closeOutput has begun, and the stall is released only after
    // that. This shows that close waits for the send in the driver.
    while (rig.ports.outputOpen)
        std::this_thread::yield();
    stall.release();
    closer.join();

    // Both reports end finished, the dropped block's as well, so nobody waiting on a report is
    // left hanging.
    EXPECT_TRUE (rig.ports.getSendReport (onTheLine).finished);
    EXPECT_TRUE (rig.ports.getSendReport (waiting).finished);

    const auto got = rig.recorder.take (2);
    ASSERT_EQ (got.size(), 2u);
    EXPECT_EQ (got[0][1], 0x0A);
    // The second message is dumpA's 190-byte remainder. The block on the line went out whole, and
    // nothing of dumpB was sent.
    EXPECT_EQ (got[1].size(), 190u);
}

TEST (MidiPorts, ShortMessagesCarryTheChannelAndMaskData)
{
    PortsOnRecorder rig;

    rig.ports.sendProgramChange (0, 5);       // channel 0 sends on channel 1
    rig.ports.sendProgramChange (1, 128);     // nothing
    rig.ports.sendController (16, 7, 0x80 | 3);
    rig.ports.sendController (17, 7, 3);      // nothing
    rig.ports.sendNoteOff (2, 60);
    // Pitch wheel 0x2001 splits into LSB 0x2001 & 0x7F = 0x01 and MSB 0x2001 >> 7 = 0x40, sent LSB
    // first.
    rig.ports.sendPitchWheel (1, 0x2001);

    // Channel 16 gives status 0xBF, and the value 0x83 is masked to 3. Program 128 and channel 17
    // are not masked: those calls send nothing.
    const std::vector<std::vector<juce::uint8>> expected {
        { 0xC0, 5 }, { 0xBF, 7, 3 }, { 0x81, 60, 0 }, { 0xE0, 0x01, 0x40 },
    };
    EXPECT_EQ (rig.recorder.take (expected.size()), expected);
}

TEST (MidiPorts, ClosedOutputSendsNothing)
{
    PortsOnRecorder rig;
    // Index -1 closes the output and records -1.
    rig.ports.openOutput (-1);
    EXPECT_FALSE (rig.ports.outputOpen);
    EXPECT_EQ (rig.ports.outputIndex, -1);

    const juce::uint8 sysex[] = { 0xF0, 1, 0xF7 };
    rig.ports.sendSysex (sysex, 3);
    rig.ports.sendController (1, 7, 1);
    // take (0) only waits 20 ms, and any message that arrived in that time would show up here.
    EXPECT_TRUE (rig.recorder.take (0).empty());

    rig.ports.openOutput (5);   // not in the list: the index stays, the output stays closed
    EXPECT_EQ (rig.ports.outputIndex, 5);
    EXPECT_FALSE (rig.ports.outputOpen);
}

//==============================================================================
TEST_F (DeviceLinkTest, SavedPortsOpenByNameAtStartUp)
{
    // Other devices come first, one named like the model's but longer, one differing in case.
    model.reset();
    // Decoys come first: one input named like the model's output but longer, and one output that
    // differs from the model's input only in case.
    devices->addInput ("Prophet 08 Model Out 2");
    RawRecorder elsewhere;
    devices->addOutput ("prophet 08 model in", elsewhere);
    // The model is recreated after the decoys, so its ports sit at index 1. Opening at 1 shows
    // that the saved names were matched, not a position.
    model = std::make_unique<SynthModel> (*devices);

    MidiCntrState state;
    EXPECT_EQ (state.portNames[0], model->outName);
    EXPECT_EQ (state.portNames[1], model->inName);
    EXPECT_TRUE (state.ports->inputOpen);
    EXPECT_TRUE (state.ports->outputOpen);
    EXPECT_EQ (state.ports->inputIndex, 1);
    EXPECT_EQ (state.ports->outputIndex, 1);
    // Exactly one port listens on the model's output and one of its inputs is open, so no decoy
    // was opened as well.
    EXPECT_EQ (model->out->getNumListeningPorts(), 1);
    EXPECT_EQ (model->in->openPorts.load(), 1);
}

TEST_F (DeviceLinkTest, PortsChosenInOneInstanceReopenInTheNext)
{
    writePortFile ("NONE", "NONE");

    {
        XelmarAudioProcessor first;
        auto& state = first.deviceState;
        EXPECT_FALSE (state.ports->inputOpen);
        EXPECT_FALSE (state.ports->outputOpen);

        // selectInputPort takes a one-based list position with 0 meaning none, hence indexOf + 1.
        state.selectInputPort (state.ports->getInputNames().indexOf (model->outName) + 1);
        state.selectOutputPort (state.ports->getOutputNames().indexOf (model->inName) + 1);
        EXPECT_TRUE (state.ports->inputOpen);
        EXPECT_TRUE (state.ports->outputOpen);
        state.syncPortsFile (1);
    }

    juce::MemoryBlock saved;
    portFile().loadFileAsData (saved);
    // The file holds the two chosen names and NONE as the third name.
    EXPECT_EQ (saved, PortFile::compose (model->outName, model->inName, "NONE"));

    // After the restart other devices come first: the names still find the model's ports.
    model.reset();
    devices->addInput ("A New Device");
    RawRecorder elsewhere;
    devices->addOutput ("A New Device", elsewhere);
    model = std::make_unique<SynthModel> (*devices);

    XelmarAudioProcessor second;
    auto& state = second.deviceState;
    // Index 1 again, now behind "A New Device": the stored names, not the old positions, chose the
    // ports.
    EXPECT_EQ (state.ports->inputIndex, 1);
    EXPECT_EQ (state.ports->outputIndex, 1);
    ASSERT_TRUE (state.ports->inputOpen && state.ports->outputOpen);

    model->turnKnob (15, 99);
    // A knob turned on the model reaches the edit buffer through the input, and the next check
    // sends the other way through the output.
    EXPECT_TRUE (waitFor ([&] { return state.getEditBufferByte (15) == 99; }));

    state.sendParameter (16, 77);
    EXPECT_TRUE (waitFor ([&] { return model->getEditBuffer()[16] == 77; }));
    // The decoy output sharing the new device's name received nothing.
    EXPECT_TRUE (elsewhere.take (0).empty());
}

TEST_F (DeviceLinkTest, PortFileRules)
{
    MidiCntrState state;

    // Too short: written anew from the names in memory.
    portFile().replaceWithData ("ab", 2);
    state.portNames.set (0, "Kept In");
    state.portNames.set (1, "Kept Out");
    // A file too short to parse is rewritten from the names in memory.
    state.syncPortsFile (0);
    juce::MemoryBlock bytes;
    portFile().loadFileAsData (bytes);
    EXPECT_EQ (bytes, PortFile::compose ("Kept In", "Kept Out", "NONE"));

    // Separators out of order: the names stay.
    portFile().replaceWithData ("X\x10Y\x0F", 4);
    // An unusable file leaves the names in memory untouched.
    state.syncPortsFile (0);
    EXPECT_EQ (state.portNames[0], "Kept In");

    // A missing file is written before it is read.
    portFile().deleteFile();
    state.portNames.set (0, "NONE");
    state.portNames.set (1, "NONE");
    state.syncPortsFile (0);
    bytes.reset();
    portFile().loadFileAsData (bytes);
    EXPECT_EQ (bytes, PortFile::compose ("NONE", "NONE", "NONE"));
    // Three NONE names with their separators make 15 bytes.
    EXPECT_EQ (bytes.getSize(), 15u);

    // Choosing "none" for the output stores NONE and closes it: nothing reaches the model.
    state.selectOutputPort (state.ports->getOutputNames().indexOf (model->inName) + 1);
    ASSERT_TRUE (state.ports->outputOpen);
    state.selectOutputPort (0);
    EXPECT_EQ (state.portNames[1], "NONE");
    EXPECT_FALSE (state.ports->outputOpen);
    state.sendParameter (3, 3);
    state.sendNoteOn (1, 60, 100);
    state.sendDumpRequest (6, 0, 0);
    runMessageLoopFor (30);
    // With the output closed, none of the three kinds of send reached the model.
    EXPECT_EQ (model->getNumMessagesReceived(), 0);

    // An index past the list keeps the stored name.
    state.selectOutputPort (99);
    EXPECT_EQ (state.portNames[1], "NONE");
}

TEST_F (DeviceLinkTest, SavedNameOfAMissingDeviceOpensNothingAndIsKept)
{
    // The saved input names a device that is not listed, while the saved output is the model's.
    writePortFile ("Gone In", model->inName);

    {
        MidiCntrState state;
        EXPECT_FALSE (state.ports->inputOpen);
        // The input stays closed with index -1, but its name is kept, and syncPortsFile (1) writes
        // it back to the file.
        EXPECT_EQ (state.ports->inputIndex, -1);
        EXPECT_TRUE (state.ports->outputOpen);
        EXPECT_EQ (state.portNames[0], "Gone In");
        state.syncPortsFile (1);
    }

    juce::MemoryBlock bytes;
    portFile().loadFileAsData (bytes);
    EXPECT_EQ (bytes, PortFile::compose ("Gone In", model->inName, "NONE"));
}

// A listed device that refuses to open (held by another program) keeps its index, so that the
// set-up panel still shows it chosen, with the port closed and nothing sent or received.
TEST_F (DeviceLinkTest, PortThatFailsToOpenKeepsItsIndex)
{
    MidiCntrState state;
    const int in = state.ports->getInputNames().indexOf (model->outName);
    const int out = state.ports->getOutputNames().indexOf (model->inName);
    ASSERT_GE (in, 0);
    ASSERT_GE (out, 0);

    // While busy, the virtual devices refuse to open any port.
    devices->setBusy (true);
    state.selectInputPort (in + 1);
    state.selectOutputPort (out + 1);

    // The indices and names are stored even though opening failed.
    EXPECT_EQ (state.ports->inputIndex, in);
    EXPECT_EQ (state.ports->outputIndex, out);
    EXPECT_FALSE (state.ports->inputOpen);
    EXPECT_FALSE (state.ports->outputOpen);
    EXPECT_EQ (state.portNames[0], model->outName);
    EXPECT_EQ (state.portNames[1], model->inName);
    EXPECT_EQ (model->out->getNumListeningPorts(), 0);

    state.sendParameter (3, 3);
    model->turnKnob (15, 99);
    runMessageLoopFor (50);
    EXPECT_EQ (model->getNumMessagesReceived(), 0);
    // Nothing went out, and the knob turned on the model produced no parameter change.
    EXPECT_TRUE (state.takeParameterChanges().isEmpty());

    // Once the device is free again, choosing it opens it.
    devices->setBusy (false);
    // Choosing the same entry again retries the open.
    state.selectInputPort (in + 1);
    EXPECT_TRUE (state.ports->inputOpen);
    EXPECT_EQ (state.ports->inputIndex, in);
}

TEST_F (DeviceLinkTest, WithoutDevicesStartUpAndShutdownStillComplete)
{
    model.reset();
    // Both files are deleted, so start-up runs without them and shutdown must create them.
    MidiCntrState::getSettingsFile().deleteFile();
    MidiCntrState::getDataFile().deleteFile();

    {
        XelmarAudioProcessor p;
        auto& state = p.deviceState;
        EXPECT_FALSE (state.ports->inputOpen);
        EXPECT_FALSE (state.ports->outputOpen);

        // Every sender sends nothing and returns.
        state.sendParameter (1, 2);
        state.sendNrpn (400, 1);
        state.sendNoteOn (1, 60, 100);
        state.selectProgram (0, 1, true, true);
        state.requestGlobals();
        state.sendProgramDump (0, 0, juce::MemoryBlock (400, true));
        p.getParameters()[3]->setValue (0.5f);
        // Setting the host parameter still updates the local edit buffer with no output open.
        EXPECT_EQ (state.getEditBufferByte (3), 64);
    }

    // Both files exist after the processor has been destroyed.
    EXPECT_TRUE (MidiCntrState::getSettingsFile().existsAsFile());
    EXPECT_TRUE (MidiCntrState::getDataFile().existsAsFile());
}
