// The synthesizer protocol, end to end: the device state (alone or inside the processor) on one
// side of virtual MIDI ports, the synthesizer model on the other.
#include "DeviceLinkFixture.h"
#include "core/program/DSI_Program.h"

#include <algorithm>

using namespace TestSupport;
using C = SynthModel::Controller;

TEST_F (DeviceLinkTest, NrpnSendCacheSendsOnlyWhatChanged)
{
    MidiCntrState state;

    struct Step
    {
        int number, value;
        std::vector<C> heard;
    };

    const std::vector<Step> steps {
        { 10, 127, { { 1, 99, 0 }, { 1, 98, 10 }, { 1, 6, 0 }, { 1, 38, 127 } } },
        { 10, 127, {} },
        { 10, 100, { { 1, 38, 100 } } },
        { 10, 200, { { 1, 6, 1 }, { 1, 38, 72 } } },
        { 11, 200, { { 1, 99, 0 }, { 1, 98, 11 }, { 1, 6, 1 }, { 1, 38, 72 } } },
        { 300, 5, { { 1, 99, 2 }, { 1, 98, 44 }, { 1, 6, 0 }, { 1, 38, 5 } } },
    };

    for (const auto& s : steps)
    {
        state.sendParameter (s.number, s.value);
        EXPECT_EQ (controllersHeard (s.heard.size()), s.heard) << s.number << " " << s.value;
    }

    EXPECT_EQ (model->getEditBuffer()[11], 200 & 0xFF);
    EXPECT_EQ (model->getEditBuffer()[300], 5);

    // sendNrpn sends all four and forgets the cache.
    state.sendNrpn (384 + 3, 9);
    EXPECT_EQ (controllersHeard (4), (std::vector<C> { { 1, 99, 3 }, { 1, 98, 3 }, { 1, 6, 0 }, { 1, 38, 9 } }));
    EXPECT_EQ (model->getGlobal (3), 9);
    state.sendParameter (300, 6);
    EXPECT_EQ (controllersHeard (4).size(), 4u);

    // Channel 16 carries status BF.
    state.midiChannel = 16;
    state.sendParameter (301, 1);
    for (auto c : controllersHeard (4))
        EXPECT_EQ (c.channel, 16);
}

// The synthesizer's NRPN selection can differ from the cache's: each of these must make the next
// change of the last-sent parameter go out whole, or the synthesizer changes the wrong one.
TEST_F (DeviceLinkTest, CacheIsForgottenWhenTheSynthesizerMayHaveAnotherSelection)
{
    struct Case
    {
        const char* what;
        std::function<void (MidiCntrState&, SynthModel&)> disturb;
    };

    const Case cases[] = {
        { "output reopened after the synthesizer was switched off and on",
          [] (MidiCntrState& s, SynthModel& m)
          {
              m.powerCycle();
              s.openOutputPort (s.ports->outputIndex + 1);
          } },
        { "another sender selected a parameter",
          [] (MidiCntrState& s, SynthModel&)
          {
              s.ports->sendController (1, 99, 0);
              s.ports->sendController (1, 98, 30);
          } },
    };

    for (const auto& c : cases)
    {
        MidiCntrState state;
        state.sendParameter (10, 5);
        ASSERT_EQ (controllersHeard (4).size(), 4u);
        model->setProgram (0, 0, {});

        c.disturb (state, *model);
        runMessageLoopFor (20);
        model->takeControllers();
        const int before30 = model->getEditBuffer()[30];

        state.sendParameter (10, 6);
        const auto heard = controllersHeard (4);
        EXPECT_EQ (heard, (std::vector<C> { { 1, 99, 0 }, { 1, 98, 10 }, { 1, 6, 0 }, { 1, 38, 6 } })) << c.what;
        EXPECT_EQ (model->getEditBuffer()[10], 6) << c.what;
        EXPECT_EQ (model->getEditBuffer()[30], before30) << c.what;
    }
}

// A long SysEx handed over while the pair that selects another parameter waits for the driver
// drops nothing: that pair still selects its parameter, so its next change is the value alone.
TEST_F (DeviceLinkTest, ALongSysexDropsNoSelectionThatWaitsForTheDriver)
{
    MidiCntrState state;
    state.sendParameter (10, 5);
    ASSERT_EQ (controllersHeard (4).size(), 4u);

    {
        VirtualMidiDevices::Destination::Stall stall (*model->in);
        state.sendParameter (20, 3);
        state.sendEditBufferDump (juce::MemoryBlock (400, true));
    }

    ASSERT_TRUE (waitFor ([this] { return ! model->takeSysex().empty(); }));
    model->takeControllers();
    ASSERT_EQ (model->getEditBuffer()[10], 0);

    state.sendParameter (20, 4);
    EXPECT_EQ (controllersHeard (1), (std::vector<C> { { 1, 38, 4 } }));
    EXPECT_EQ (model->getEditBuffer()[20], 4);
    EXPECT_EQ (model->getEditBuffer()[10], 0);
}

TEST_F (DeviceLinkTest, SendersFrameTheirMessages)
{
    MidiCntrState state;
    state.midiChannel = 3;

    state.sendNoteOn (3, 60, 300);      // velocity limited to 127
    state.sendNoteOn (3, 128, 1);       // nothing
    state.sendNoteOn (17, 60, 1);       // nothing
    state.ports->sendNoteOff (3, 60);
    state.selectProgram (1, 9, true, false);
    state.sendPitchWheel (3, 8192);

    waitFor ([&] { return model->getNumMessagesReceived() >= 5; });
    runMessageLoopFor (20);
    const std::vector<std::vector<juce::uint8>> shorts { { 0x92, 60, 127 }, { 0x82, 60, 0 }, { 0xC2, 9 }, { 0xE2, 0, 64 } };
    EXPECT_EQ (model->takeShortMessages(), shorts);
    EXPECT_EQ (model->takeControllers(), (std::vector<C> { { 3, 32, 1 } }));

    state.sendDumpRequest (5, 1, 127);
    state.sendDumpRequest (6, 0, 0);
    state.sendDumpRequest (14, 0, 0);
    state.sendDumpRequest (7, 0, 0);   // no such request

    // A long SysEx clears what still waits in the output's thread: let the requests go first.
    waitFor ([&] { return model->getNumMessagesReceived() >= 8; });

    juce::MemoryBlock record (400);
    record.fillWith (0x81);
    state.sendProgramDump (1, 4, record);
    state.sendEditBufferDump (record);

    std::vector<std::vector<juce::uint8>> sysex;
    waitFor ([&] { for (auto& s : model->takeSysex()) sysex.push_back (s); return sysex.size() >= 5; });
    ASSERT_EQ (sysex.size(), 5u);
    EXPECT_EQ (sysex[0], (std::vector<juce::uint8> { 0xF0, 0x01, 0x23, 0x05, 0x01, 0x7F, 0xF7 }));
    EXPECT_EQ (sysex[1], (std::vector<juce::uint8> { 0xF0, 0x01, 0x23, 0x06, 0xF7 }));
    EXPECT_EQ (sysex[2], (std::vector<juce::uint8> { 0xF0, 0x01, 0x23, 0x0E, 0xF7 }));
    EXPECT_EQ (sysex[3].size(), 446u);
    EXPECT_EQ (sysex[4].size(), 444u);

    // The model decodes what it received with its own unpacking.
    for (int i = 0; i < 384; ++i)
    {
        ASSERT_EQ (model->getProgram (1, 4)[(size_t) i], 0x81) << i;
        ASSERT_EQ (model->getEditBuffer()[(size_t) i], 0x81) << i;
    }
}

TEST_F (DeviceLinkTest, ReceivedNrpnBecomesParameterChanges)
{
    MidiCntrState state;

    struct Case
    {
        std::vector<juce::uint8> bytes;
        int index, value;   // index -1: no change
    };

    const Case cases[] = {
        { { 0xB0, 38, 5 }, -1, 0 },                                       // no 99/98 yet
        { { 0xB0, 99, 0, 0xB0, 98, 102, 0xB0, 6, 0, 0xB0, 38, 64 }, 118, 64 },
        { { 0xB5, 99, 2, 0xB5, 98, 46, 0xB5, 6, 1, 0xB5, 38, 2 }, 318, 130 },  // any channel
        { { 0xB0, 99, 2, 0xB0, 98, 124, 0xB0, 6, 0, 0xB0, 38, 1 }, -1, 0 },    // 380: none
        { { 0xB0, 38, 9 }, -1, 0 },                                       // 380 still selected
        { { 0xB0, 99, 0, 0xB0, 98, 7, 0xB0, 38, 3 }, 7, 3 },              // data MSB kept from before
    };

    for (const auto& c : cases)
    {
        // Sent one message at a time, as a driver delivers them.
        for (size_t i = 0; i < c.bytes.size(); i += 3)
            model->sendRaw ({ c.bytes.begin() + (long) i, c.bytes.begin() + (long) i + 3 });

        model->playNote (1, 1);   // a marker: once it arrived, so did everything before it
        ASSERT_TRUE (waitFor ([&] { for (auto e : state.takeEvents()) if (DeviceEvents::type (e) == noteOnEvent) return true; return false; }));

        const auto changes = state.takeParameterChanges();

        if (c.index < 0)
        {
            EXPECT_TRUE (changes.isEmpty()) << c.index;
        }
        else
        {
            ASSERT_EQ (changes.size(), 1);
            EXPECT_EQ (ParameterChanges::index (changes[0]), c.index);
            EXPECT_EQ (ParameterChanges::value (changes[0]), c.value);
        }
    }
}

TEST_F (DeviceLinkTest, ShortMessagesBecomeEvents)
{
    MidiCntrState state;
    model->sendRaw ({ 0xF8 });
    model->sendRaw ({ 0x97, 60, 100 });
    model->sendRaw ({ 0x97, 60, 0 });
    model->sendRaw ({ 0x8F, 61, 40 });
    model->sendRaw ({ 0xE8, 0x7F, 0x40 });
    model->sendRaw ({ 0xB0, 1, 90 });
    model->sendRaw ({ 0xB0, 7, 90 });   // no event
    model->sendRaw ({ 0xD0, 5 });       // no event, no SysEx being joined

    std::vector<DeviceEvent> events;
    waitFor ([&] { for (auto e : state.takeEvents()) events.push_back (e); return events.size() >= 5; });
    runMessageLoopFor (20);
    for (auto e : state.takeEvents()) events.push_back (e);

    const std::vector<DeviceEvent> expected {
        DeviceEvents::make (noteOnEvent, 8, 60, 100), DeviceEvents::make (noteOffEvent, 8, 60, 0),
        DeviceEvents::make (noteOffEvent, 16, 61, 0), DeviceEvents::make (pitchWheelEvent, 9, 0, (0x40 * 128 + 0x7F) / 128),
        DeviceEvents::make (controllerEvent, 1, 1, 90),
    };
    EXPECT_EQ (events, expected);
}

TEST_F (DeviceLinkTest, ReceivedDumpsByLengthAndHeader)
{
    MidiCntrState state;
    const auto record = SynthModel::makeFactoryRecord (1, 5);
    const auto dump = SynthModel::makeProgramDump (1, 5, record);

    struct Case
    {
        const char* what;
        std::vector<juce::uint8> bytes;
        bool handled;
    };

    auto withByte = [&] (size_t i, juce::uint8 b) { auto d = dump; d[i] = b; return d; };
    auto shorter = dump;
    shorter.erase (shorter.begin() + 10);

    const Case cases[] = {
        { "program dump", dump, true },
        { "445 bytes", shorter, false },
        { "other device byte", withByte (2, 0x24), false },
        { "manufacturer byte not examined", withByte (1, 0x00), true },
        { "other command", withByte (3, 0x04), false },
    };

    for (const auto& c : cases)
    {
        {
            const juce::ScopedLock sl (state.dataLock);
            state.bankCopies[1]->setProgram (5, juce::MemoryBlock (400, true));
        }
        state.synthBank = 0;
        state.synthProgram = 0;
        state.takeEvents();

        const auto events = eventsCausedBy (state, c.bytes);

        if (c.handled)
        {
            EXPECT_EQ (events, (std::vector<DeviceEvent> { DeviceEvents::make (bankCopyChangedEvent, 0, 0, 0), DeviceEvents::make (programReplacedEvent, 0, 0, 0) })) << c.what;
            EXPECT_EQ (state.synthBank.load(), 1);
            EXPECT_EQ (state.synthProgram.load(), 5);
            EXPECT_EQ (state.bankCopies[1]->getProgramData (5), recordOf (record)) << c.what;
            EXPECT_EQ (state.pluginBank->getEditBuffer(), recordOf (record)) << c.what;
        }
        else
        {
            EXPECT_TRUE (events.empty()) << c.what;
            EXPECT_EQ (state.synthBank.load(), 0) << c.what;
        }
    }

    // An edit-buffer dump replaces the edit buffer only.
    const auto edit = SynthModel::makeFactoryRecord (0, 77);
    model->sendRaw (SynthModel::makeEditBufferDump (edit));
    EXPECT_TRUE (waitFor ([&] { const juce::ScopedLock sl (state.dataLock); return state.pluginBank->getEditBuffer() == recordOf (edit); }));
}

// Outside a transfer, command 02 or 03 only says that a program follows; the length says whether
// it is an edit-buffer dump (444) or a program dump (446). A program dump of a bank other than A
// or B (a synthesizer with more banks sends them) replaces the edit buffer and stores no copy.
TEST_F (DeviceLinkTest, DumpKindGoesByLengthAndOtherBanksOnlyReplaceTheEditBuffer)
{
    const auto record = SynthModel::makeFactoryRecord (1, 40);
    const auto withCommand = [] (std::vector<juce::uint8> d, juce::uint8 command) { d[3] = command; return d; };

    struct Case
    {
        const char* what;
        std::vector<juce::uint8> bytes;
        std::vector<DeviceEvent> events;
        int synthBank, synthProgram, storedInB;
    };

    const auto changed = DeviceEvents::make (bankCopyChangedEvent, 0, 0, 0);
    const auto replaced = DeviceEvents::make (programReplacedEvent, 0, 0, 0);

    const Case cases[] = {
        { "444 bytes with command 02", withCommand (SynthModel::makeEditBufferDump (record), 0x02), { replaced }, 0, 9, -1 },
        { "446 bytes with command 03", withCommand (SynthModel::makeProgramDump (1, 40, record), 0x03), { changed, replaced }, 1, 40, 40 },
        { "bank 2", SynthModel::makeProgramDump (2, 40, record), { replaced }, 2, 40, -1 },
        { "bank 127", SynthModel::makeProgramDump (127, 3, record), { replaced }, 127, 3, -1 },
    };

    for (const auto& c : cases)
    {
        MidiCntrState state;
        state.synthBank = 0;
        state.synthProgram = 9;
        const juce::MemoryBlock copiesBefore[] = { state.bankCopies[0]->programs, state.bankCopies[1]->programs };
        state.takeEvents();

        const auto events = eventsCausedBy (state, c.bytes);

        EXPECT_EQ (events, c.events) << c.what;
        EXPECT_EQ (state.pluginBank->getEditBuffer(), recordOf (record)) << c.what;
        EXPECT_EQ (state.synthBank.load(), c.synthBank) << c.what;
        EXPECT_EQ (state.synthProgram.load(), c.synthProgram) << c.what;
        EXPECT_EQ (state.bankCopies[0]->programs, copiesBefore[0]) << c.what;

        if (c.storedInB < 0)
            EXPECT_EQ (state.bankCopies[1]->programs, copiesBefore[1]) << c.what;
        else
            EXPECT_EQ (state.bankCopies[1]->getProgramData (c.storedInB), recordOf (record)) << c.what;
    }
}

// Global dumps carry each value as two nibbles, low first. More than 100 values store the first
// 100; a last value whose high nibble is missing (the F7 follows its low nibble) is not stored.
TEST_F (DeviceLinkTest, GlobalDumpsOfOtherLengths)
{
    const auto dump = [] (int nibbles)
    {
        std::vector<juce::uint8> d { 0xF0, 0x01, 0x23, 0x0F };
        for (int n = 0; n < nibbles; ++n)
            d.push_back ((juce::uint8) ((n / 2 + (n % 2 == 0 ? 3 : 5)) & 0x0F));
        d.push_back (0xF7);
        return d;
    };

    // Value i of these dumps: low nibble (i + 3) & 15, high nibble (i + 5) & 15.
    const auto value = [] (int i) { return ((i + 3) & 0x0F) + 16 * ((i + 5) & 0x0F); };

    struct Case
    {
        const char* what;
        int nibbles, stored;
    };

    const Case cases[] = {
        { "100 values", 200, 100 },
        { "130 values", 260, 100 },
        { "3 values and a low nibble", 7, 3 },
        { "only a low nibble", 1, 0 },
    };

    for (const auto& c : cases)
    {
        MidiCntrState state;
        {
            const juce::ScopedLock sl (state.dataLock);
            state.globalData.fill (0xEE);
        }

        model->sendRaw (dump (c.nibbles));
        ASSERT_TRUE (waitFor ([&] { return state.globalsReceived.load(); })) << c.what;

        const juce::ScopedLock sl (state.dataLock);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ (state.globalData[(size_t) i], i < c.stored ? value (i) : 0xEE) << c.what << ", value " << i;
    }
}

TEST_F (DeviceLinkTest, SysexIsJoinedFromPiecesAndForeignBytesSpoilIt)
{
    MidiCntrState state;
    const auto record = SynthModel::makeFactoryRecord (0, 3);
    const auto dump = SynthModel::makeEditBufferDump (record);

    // In three pieces, as a driver may deliver it.
    model->sendRaw ({ dump.begin(), dump.begin() + 100 });
    model->sendRaw ({ dump.begin() + 100, dump.begin() + 300 });
    model->sendRaw ({ dump.begin() + 300, dump.end() });
    EXPECT_TRUE (waitFor ([&] { const juce::ScopedLock sl (state.dataLock); return state.pluginBank->getEditBuffer() == recordOf (record); }));

    // Channel pressure between the pieces becomes part of the message, whose length is then wrong.
    const auto other = SynthModel::makeFactoryRecord (1, 99);
    const auto spoilt = SynthModel::makeProgramDump (1, 99, other);
    const auto copyBefore = state.bankCopies[1]->getProgramData (99);
    model->sendRaw ({ spoilt.begin(), spoilt.begin() + 200 });
    model->sendRaw ({ 0xD0, 0x10 });
    model->sendRaw ({ spoilt.begin() + 200, spoilt.end() });
    model->playNote (1, 1);
    waitFor ([&] { for (auto e : state.takeEvents()) if (DeviceEvents::type (e) == noteOnEvent) return true; return false; });
    EXPECT_EQ (state.pluginBank->getEditBuffer(), recordOf (record));
    EXPECT_EQ (state.bankCopies[1]->getProgramData (99), copyBefore);

    const auto dump2 = SynthModel::makeEditBufferDump (other);

    // A SysEx that never ends is dropped once it is far larger than any dump, and the next
    // message is received as usual.
    std::vector<juce::uint8> endless { 0xF0, 0x01, 0x23, 0x03 };
    model->sendRaw (endless);
    std::vector<juce::uint8> piece (1000, 0x11);
    for (int i = 0; i < 40; ++i)
        model->sendRaw (piece);
    model->sendRaw ({ 0xF7 });
    model->sendRaw (dump2);
    EXPECT_TRUE (waitFor ([&] { const juce::ScopedLock sl (state.dataLock); return state.pluginBank->getEditBuffer() == recordOf (other); }));
    EXPECT_LE (state.sysexBuffer.capacity(), MidiCntrState::maxSysexJoinSize * 2);
}

TEST_F (DeviceLinkTest, ProgramChangeAndBankSelectFromTheSynthesizerReplaceTheEditBuffer)
{
    XelmarAudioProcessor p;
    auto& state = p.deviceState;
    const auto copyB7 = state.bankCopies[1]->getProgramData (7);
    const auto copyA7 = state.bankCopies[0]->getProgramData (7);
    ASSERT_NE (copyA7, copyB7);

    model->selectProgram (1, 7);
    EXPECT_TRUE (waitFor ([&] { const juce::ScopedLock sl (state.dataLock); return state.pluginBank->getEditBuffer() == copyB7; }));
    EXPECT_EQ (state.synthBank.load(), 1);
    EXPECT_EQ (state.synthProgram.load(), 7);

    // Bank select with the bank already selected changes nothing; another bank reloads.
    state.takeEvents();
    model->sendRaw ({ 0xB0, 32, 1 });
    model->playNote (1, 1);
    std::vector<DeviceEvent> events;
    waitFor ([&] { for (auto e : state.takeEvents()) events.push_back (e); return ! events.empty() && DeviceEvents::type (events.back()) == noteOnEvent; });
    EXPECT_EQ (events.size(), 1u);

    model->sendRaw ({ 0xB0, 32, 0 });
    EXPECT_TRUE (waitFor ([&] { const juce::ScopedLock sl (state.dataLock); return state.pluginBank->getEditBuffer() == copyA7; }));

    // A bank that does not exist changes synthBank only.
    model->sendRaw ({ 0xB0, 32, 5 });
    EXPECT_TRUE (waitFor ([&] { return state.synthBank.load() == 5; }));
    model->sendRaw ({ 0xC0, 3 });
    EXPECT_TRUE (waitFor ([&] { return state.synthProgram.load() == 3; }));
    EXPECT_EQ (state.pluginBank->getEditBuffer(), copyA7);
}

TEST_F (DeviceLinkTest, ProgramSelectionGoesToTheHostQueueAndThePort)
{
    MidiCntrState state;
    state.midiChannel = 2;
    state.selectProgram (1, 20, true, true);

    juce::MidiBuffer host;
    state.renderHostMidi (host, 64);
    std::vector<std::vector<juce::uint8>> hostMessages;
    for (const auto m : host)
        hostMessages.emplace_back (m.data, m.data + m.numBytes);
    EXPECT_EQ (hostMessages, (std::vector<std::vector<juce::uint8>> { { 0xB1, 32, 1 }, { 0xC1, 20 } }));

    EXPECT_TRUE (waitFor ([&] { return model->getNumMessagesReceived() >= 2; }));
    EXPECT_EQ (model->takeControllers(), (std::vector<C> { { 2, 32, 1 } }));
    EXPECT_EQ (model->takeShortMessages(), (std::vector<std::vector<juce::uint8>> { { 0xC1, 20 } }));
    EXPECT_EQ (state.pluginBank->getEditBuffer(), state.bankCopies[1]->getProgramData (20));

    // Wheels from the editor go to both as well; controllers to the host only.
    state.sendPitchWheel (2, 0x3FFF);
    state.queueHostController (2, 1, 64);
    state.queueHostController (2, 128, 64);   // nothing
    state.queueHostProgramChange (17, 1);     // nothing
    host.clear();
    state.renderHostMidi (host, 64);
    EXPECT_EQ (host.getNumEvents(), 2);
    EXPECT_TRUE (waitFor ([&] { return model->getNumMessagesReceived() >= 3; }));
}

TEST_F (DeviceLinkTest, GlobalDumpFillsTheGlobalsAndPostsOnLine)
{
    MidiCntrState state;

    for (int i = 0; i < SynthModel::numGlobals; ++i)
        model->setGlobal (i, (i * 37 + 11) & 0xFF);

    // The line is held until the flag has been looked at: the model answers at once.
    model->in->setHeld (true);
    state.requestGlobals();
    EXPECT_FALSE (state.globalsReceived);
    model->in->setHeld (false);

    std::vector<DeviceEvent> events;
    ASSERT_TRUE (waitFor ([&] { for (auto e : state.takeEvents()) events.push_back (e); return events.size() >= 2; }));
    EXPECT_EQ (events, (std::vector<DeviceEvent> { DeviceEvents::make (synthOfflineEvent, 0, 0, 0), DeviceEvents::make (synthOnlineEvent, 0, 0, 0) }));
    EXPECT_TRUE (state.globalsReceived);

    const juce::ScopedLock sl (state.dataLock);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (state.globalData[(size_t) i], (i * 37 + 11) & 0xFF) << i;
}

TEST_F (DeviceLinkTest, GlobalDumpDuringTheConnectionCheckSavesSettingsOnTheMessageThread)
{
    MidiCntrState state;
    state.scanOverlayOn = true;
    state.settings.set (5, "marker");
    MidiCntrState::getSettingsFile().deleteFile();

    state.requestGlobals();
    ASSERT_TRUE (waitFor ([&] { return state.globalsReceived.load(); }));

    // Saved only when the message thread gets to it.
    ASSERT_TRUE (waitFor ([&] { return MidiCntrState::getSettingsFile().existsAsFile(); }));
    EXPECT_TRUE (MidiCntrState::getSettingsFile().loadFileAsString().contains ("marker"));
}

//==============================================================================
// Bank transfers, started by the device state and ended the way the editor ends them.

namespace
{
void endTransfer (MidiCntrState& state)
{
    state.transferActive = false;
    state.bankReceiving = false;
}
} // namespace

TEST_F (DeviceLinkTest, ReceiveOneBankOrBoth)
{
    struct Case
    {
        const char* what;
        int mode, firstBank;
        std::vector<int> banks;
    };

    const Case cases[] = {
        { "bank A", 0, 0, { 0 } },
        { "bank B", 0, 1, { 1 } },
        { "both banks", 7, 0, { 0, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MidiCntrState state;
        const juce::MemoryBlock copiesBefore[] = { state.bankCopies[0]->programs, state.bankCopies[1]->programs };
        const auto editBefore = state.pluginBank->getEditBuffer();
        const int requestsBefore = model->getNumProgramRequests();
        state.startBankReceive (c.mode, c.firstBank);

        std::vector<DeviceEvent> events;
        ASSERT_TRUE (waitFor ([&]
        {
            for (auto e : state.takeEvents()) events.push_back (e);
            return ! events.empty() && DeviceEvents::type (events.back()) == bankReceiveFinishedEvent;
        }, 20000));

        // Nothing more is asked for once the last program has arrived.
        runMessageLoopFor (50);
        for (auto e : state.takeEvents()) events.push_back (e);
        endTransfer (state);

        const size_t programs = 128 * c.banks.size();
        ASSERT_EQ (events.size(), programs + 2);
        for (size_t i = 0; i < programs; ++i)
            ASSERT_EQ (events[i], DeviceEvents::make (bankReceiveProgressEvent, 0, (unsigned) c.banks[i / 128], (unsigned) (i % 128))) << i;
        EXPECT_EQ (events[programs], DeviceEvents::make (bankCopyChangedEvent, 0, 0, 0));
        EXPECT_EQ (events[programs + 1], DeviceEvents::make (bankReceiveFinishedEvent, 0, 0, 0));
        EXPECT_EQ (model->getNumProgramRequests() - requestsBefore, (int) programs);

        for (int b = 0; b < 2; ++b)
        {
            EXPECT_EQ (state.bankCopies[b]->getNumPrograms(), 128);

            if (std::find (c.banks.begin(), c.banks.end(), b) == c.banks.end())
            {
                EXPECT_EQ (state.bankCopies[b]->programs, copiesBefore[b]) << "bank " << b;
                continue;
            }

            for (int p = 0; p < 128; ++p)
                ASSERT_EQ (state.bankCopies[b]->getProgramData (p), recordOf (model->getProgram (b, p))) << b << ":" << p;
        }

        EXPECT_EQ (state.pluginBank->getEditBuffer(), editBefore);
    }
}

TEST_F (DeviceLinkTest, CancelledReceiveKeepsWhatArrived)
{
    MidiCntrState state;
    const auto before = state.bankCopies[1]->programs;
    model->setAnswerDelayMs (2);
    state.startBankReceive (0, 1);

    int arrived = 0;
    ASSERT_TRUE (waitFor ([&]
    {
        for (auto e : state.takeEvents())
            if (DeviceEvents::type (e) == bankReceiveProgressEvent)
                ++arrived;
        return arrived >= 20;
    }));
    endTransfer (state);
    runMessageLoopFor (50);   // the answer to the last request may still come

    for (auto e : state.takeEvents())
        if (DeviceEvents::type (e) == bankReceiveProgressEvent)
            ++arrived;

    for (int p = 0; p < arrived; ++p)
        EXPECT_EQ (state.bankCopies[1]->getProgramData (p), recordOf (model->getProgram (1, p))) << p;

    // Nothing asked for any more: the slots past the next one keep what they held.
    const int requests = model->getNumProgramRequests();
    runMessageLoopFor (50);
    EXPECT_EQ (model->getNumProgramRequests(), requests);
    EXPECT_LE (requests, arrived + 1);

    for (int p = arrived + 1; p < 128; ++p)
        EXPECT_EQ (state.bankCopies[1]->getProgramData (p), juce::MemoryBlock (before.begin() + p * 400, 400)) << p;
}

TEST_F (DeviceLinkTest, CancelJustBeforeTheNextRequestLeavesItsAnswerAlone)
{
    MidiCntrState state;
    state.synthBank = 1;
    state.synthProgram = 9;
    const auto sound = state.pluginBank->getEditBuffer();
    const auto slot1 = state.bankCopies[0]->getProgramData (1);

    // CANCEL lands on the MIDI input thread's heels: it has seen the receive running and posts
    // the progress of program 0 (the first event of the receive), and asks for program 1 after.
    struct CancelOnFirstEvent final : MidiCntrStateListener
    {
        explicit CancelOnFirstEvent (MidiCntrState& s) : state (s) {}
        void midiCntrStateChanged (MidiCntrState*) override
        {
            if (! cancelled.exchange (true))
                state.cancelBankReceive();
        }
        MidiCntrState& state;
        std::atomic<bool> cancelled { false };
    } cancel (state);

    state.addListener (&cancel);
    state.startBankReceive (0, 0);

    // The answer to that request has come once a note sent after it is in.
    ASSERT_TRUE (waitFor ([&] { return model->getNumAnswers() == 2; }));
    std::vector<DeviceEvent> events;
    model->playNote (1, 1);
    ASSERT_TRUE (waitFor ([&]
    {
        for (auto e : state.takeEvents()) events.push_back (e);
        return ! events.empty() && DeviceEvents::type (events.back()) == noteOnEvent;
    }));
    state.removeListener (&cancel);

    EXPECT_EQ (model->getNumProgramRequests(), 2);
    EXPECT_FALSE (state.transferActive);
    EXPECT_EQ (state.pluginBank->getEditBuffer(), sound);
    EXPECT_EQ (state.synthBank, 1);
    EXPECT_EQ (state.synthProgram, 9);
    EXPECT_EQ (state.bankCopies[0]->getProgramData (0), recordOf (model->getProgram (0, 0)));
    EXPECT_EQ (state.bankCopies[0]->getProgramData (1), slot1);
    EXPECT_TRUE (eventsOfType (events, programReplacedEvent).empty());

    // Only that one answer was left alone: the same program sent again is taken.
    events = eventsCausedBy (state, SynthModel::makeProgramDump (0, 1, model->getProgram (0, 1)));
    EXPECT_EQ (eventsOfType (events, programReplacedEvent).size(), 1u);
    EXPECT_EQ (state.pluginBank->getEditBuffer(), recordOf (model->getProgram (0, 1)));
}

TEST_F (DeviceLinkTest, ReceiveTakesOnlyTheAnswerToItsOwnRequest)
{
    // A receive of bank A is cancelled with the answer to its fourth request outstanding, and a
    // receive of bank B starts. Then a dump comes that B's receive did not ask for, once B's first
    // request has gone or while B's start is half done: it is neither stored nor followed by a
    // request, the sound being edited stays, and bank B arrives as if it had never come.
    struct Case
    {
        const char* what;
        int bank, program;
        bool halfStarted;
    };

    const Case cases[] = {
        { "the late answer of the cancelled receive", 0, 3, false },
        { "a program of the bank being received that nobody asked for", 1, 60, false },
        { "the late answer of the cancelled receive, while the next receive starts", 0, 3, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MidiCntrState state;
        const int requestsBefore = model->getNumProgramRequests();
        model->setAnswersLeft (3);
        state.startBankReceive (0, 0);
        ASSERT_TRUE (waitFor ([&] { return model->getNumProgramRequests() - requestsBefore == 4; }));

        state.cancelBankReceive();
        endTransfer (state);
        ASSERT_EQ (state.takeEvents().size(), 3);
        const auto bankA = state.bankCopies[0]->programs;
        const auto sound = state.pluginBank->getEditBuffer();

        const auto stray = model->getProgram (1 - c.bank, 127);
        const auto slotBefore = state.bankCopies[c.bank]->getProgramData (c.program);
        ASSERT_NE (recordOf (stray), slotBefore);
        std::vector<DeviceEvent> events;
        const auto sendStray = [&] { events = eventsCausedBy (state, SynthModel::makeProgramDump (c.bank, c.program, stray)); };

        // B's first request stays in the line until the stray dump has been dealt with, so that
        // whatever that dump asks for waits behind it.
        model->in->setHeld (true);

        if (c.halfStarted)
            state.receiveStartSeam = sendStray;

        state.startBankReceive (0, 1);
        state.receiveStartSeam = nullptr;

        if (! c.halfStarted)
            sendStray();

        EXPECT_TRUE (events.empty());
        EXPECT_EQ (state.bankCopies[c.bank]->getProgramData (c.program), slotBefore);
        EXPECT_EQ (state.pluginBank->getEditBuffer(), sound);

        model->setAnswersLeft (-1);
        model->in->setHeld (false);
        events.clear();
        ASSERT_TRUE (waitFor ([&]
        {
            for (auto e : state.takeEvents()) events.push_back (e);
            return ! events.empty() && DeviceEvents::type (events.back()) == bankReceiveFinishedEvent;
        }, 20000));
        endTransfer (state);

        // Four requests for A, 128 for B, and nothing else.
        EXPECT_EQ (model->getNumProgramRequests() - requestsBefore, 4 + 128);
        ASSERT_EQ (events.size(), 128u + 2);
        for (unsigned p = 0; p < 128; ++p)
            ASSERT_EQ (events[p], DeviceEvents::make (bankReceiveProgressEvent, 0, 1, p)) << p;

        EXPECT_EQ (state.bankCopies[0]->programs, bankA);
        for (int p = 0; p < 128; ++p)
            ASSERT_EQ (state.bankCopies[1]->getProgramData (p), recordOf (model->getProgram (1, p))) << p;
    }
}

TEST_F (DeviceLinkTest, SilentSynthesizerLeavesTheTransferWhereItIs)
{
    MidiCntrState state;
    model->setAnswersLeft (40);
    state.startBankReceive (7, 0);

    std::vector<DeviceEvent> events;
    waitFor ([&] { for (auto e : state.takeEvents()) events.push_back (e); return events.size() >= 40; });
    runMessageLoopFor (100);
    for (auto e : state.takeEvents()) events.push_back (e);

    ASSERT_EQ (events.size(), 40u);
    EXPECT_EQ (events.back(), DeviceEvents::make (bankReceiveProgressEvent, 0, 0, 39));
    EXPECT_TRUE (state.transferActive);
    EXPECT_TRUE (state.bankReceiving);
    EXPECT_EQ (model->getNumProgramRequests(), 41);

    // One dropped answer stops it the same way.
    MidiCntrState second;
    model->setAnswersLeft (-1);
    model->dropNextAnswer();
    second.startBankReceive (0, 0);
    runMessageLoopFor (100);
    EXPECT_TRUE (second.takeEvents().isEmpty());
}

//==============================================================================
// Through the processor, as the host sees it.

TEST_F (DeviceLinkTest, KnobOnTheSynthesizerReachesTheHostInsideAGestureAndIsNotSentBack)
{
    XelmarAudioProcessor p;
    RecordingHost host;
    p.addListener (&host);

    model->turnKnob (15, 50);
    std::vector<HostCall> calls;
    ASSERT_TRUE (waitFor ([&] { for (auto& c : host.take()) calls.push_back (c); return ! calls.empty() && calls.back().kind == HostCall::gestureEnd; }, 3000));
    const float scale = (float) p.deviceState.paramMax[15];
    EXPECT_EQ (calls, (std::vector<HostCall> { { HostCall::gestureBegin, 15, 0.0f }, { HostCall::valueChanged, 15, 50.0f / scale }, { HostCall::gestureEnd, 15, 0.0f } }));
    EXPECT_FLOAT_EQ (p.getParameters()[15]->getValue(), 50.0f / scale);

    EXPECT_TRUE (model->takeControllers().empty());
    p.removeListener (&host);
}

TEST_F (DeviceLinkTest, HostParameterChangeReachesTheSynthesizerWithTheCachesEconomy)
{
    XelmarAudioProcessor p;
    ASSERT_EQ (p.deviceState.paramMax[1], 100);
    auto& param = *p.getParameters()[1];

    param.setValue (0.5f);
    EXPECT_EQ (controllersHeard (4), (std::vector<C> { { 1, 99, 0 }, { 1, 98, 1 }, { 1, 6, 0 }, { 1, 38, 50 } }));
    param.setValue (0.6f);
    EXPECT_EQ (controllersHeard (1), (std::vector<C> { { 1, 38, 60 } }));
    param.setValue (0.6f);   // unchanged: nothing
    EXPECT_TRUE (controllersHeard (0).empty());
    EXPECT_EQ (model->getEditBuffer()[1], 60);

    // A control's change on the message thread after queued host changes keeps their order.
    param.setValue (0.7f);
    p.cableValueChanged (11, 33, true, true, true);
    EXPECT_EQ (controllersHeard (5), (std::vector<C> { { 1, 38, 70 }, { 1, 99, 0 }, { 1, 98, 11 }, { 1, 6, 0 }, { 1, 38, 33 } }));
}

TEST_F (DeviceLinkTest, HostChangesNeverWaitForTheOutput)
{
    XelmarAudioProcessor p;
    auto& state = p.deviceState;
    juce::WaitableEvent returned;

    {
        // Someone holds the send lock for as long as a long SysEx takes on a cable.
        const juce::ScopedLock sl (state.ports->sendLock);

        std::thread audio ([&]
        {
            for (int i = 1; i <= 20; ++i)
                p.getParameters()[13]->setValue ((float) i / 127.0f);
            returned.signal();
        });

        EXPECT_TRUE (returned.wait (5000));
        audio.join();
        EXPECT_EQ (state.getEditBufferByte (13), 20);
    }

    // Once the lock is free the changes go out in their order, with the cache's economy.
    auto heard = controllersHeard (4 + 19);
    ASSERT_EQ (heard.size(), 23u);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ (heard[(size_t) (i + 2)].value, i);
    EXPECT_EQ (model->getEditBuffer()[13], 20);
}
