// The VST3 plug-in's MIDI-control host parameters 384..642 against the synthesizer model: what a
// host change sends, what the synthesizer's messages and the editor's selections tell the host.
#include "DeviceLinkFixture.h"
#include "core/device/MidiControlNumbers.h"

#include <cmath>

using namespace TestSupport;

namespace
{
using Message = std::vector<juce::uint8>;
using C = SynthModel::Controller;

struct Event
{
    unsigned type, c, d;
    bool operator== (const Event& o) const { return type == o.type && c == o.c && d == o.d; }
};

std::ostream& operator<< (std::ostream& os, const Event& e) { return os << "{" << e.type << ", " << e.c << ", " << e.d << "}"; }

// The events the editor would act on for these parameters (wheels, program replaced).
std::vector<Event> editorEvents (MidiCntrState& state)
{
    std::vector<Event> out;

    for (auto e : state.takeEvents())
    {
        const auto type = DeviceEvents::type (e);

        if (type == controllerEvent || type == pitchWheelEvent || type == programReplacedEvent)
            out.push_back ({ type, DeviceEvents::first (e), DeviceEvents::second (e) });
    }

    return out;
}

std::vector<std::pair<int, float>> valuesReported (const std::vector<HostCall>& calls)
{
    std::vector<std::pair<int, float>> out;

    for (const auto& c : calls)
        if (c.kind == HostCall::valueChanged)
            out.emplace_back (c.index, c.value);

    return out;
}

// The MIDI-control values among them (a program selection also tells the host of the record
// values it replaced).
std::vector<std::pair<int, float>> midiControlValuesReported (const std::vector<HostCall>& calls)
{
    auto out = valuesReported (calls);
    out.erase (std::remove_if (out.begin(), out.end(), [] (const auto& v) { return v.first < 384; }), out.end());
    return out;
}
} // namespace

class MidiControlTest : public DeviceLinkTest
{
protected:
    std::unique_ptr<XelmarAudioProcessor> processor;
    RecordingHost host;

    void SetUp() override
    {
        DeviceLinkTest::SetUp();
        processor = makeProcessorOfWrapper (juce::AudioProcessor::wrapperType_VST3);
        processor->addListener (&host);
        ASSERT_TRUE (state().ports->inputOpen && state().ports->outputOpen);
    }

    void TearDown() override
    {
        processor->removeListener (&host);
        processor.reset();
        DeviceLinkTest::TearDown();
    }

    MidiCntrState& state() { return processor->deviceState; }
    juce::AudioProcessorParameter& param (int i) { return *processor->getParameters()[i]; }

    // Waits for `count` messages other than controllers (and a little longer: more is a fault).
    std::vector<Message> shortMessagesHeard (size_t count)
    {
        std::vector<Message> heard;
        waitFor ([&]
        {
            for (auto& m : model->takeShortMessages())
                heard.push_back (m);
            return heard.size() >= count;
        });

        runMessageLoopFor (30);
        for (auto& m : model->takeShortMessages())
            heard.push_back (m);

        return heard;
    }

    // Sends bytes from the synthesizer (if any), then polyphonic pressure on note 127 as a marker,
    // and returns what the host was told before the marker arrived.
    std::vector<HostCall> hostCallsCausedBy (const Message& bytes)
    {
        static int marker = 0;
        marker = marker % 127 + 1;
        model->sendRaw (bytes);
        model->sendRaw ({ 0xA0, 127, (juce::uint8) marker });

        std::vector<HostCall> calls;
        const HostCall markerCall { HostCall::valueChanged, 640, (float) marker / 127.0f };
        const bool arrived = waitFor ([&]
        {
            for (auto& c : host.take())
                calls.push_back (c);
            return std::find (calls.begin(), calls.end(), markerCall) != calls.end();
        });

        EXPECT_TRUE (arrived) << "the marker never reached the host";
        calls.erase (std::find (calls.begin(), calls.end(), markerCall), calls.end());
        calls.erase (std::remove_if (calls.begin(), calls.end(), [] (const HostCall& c) { return c.index == 640; }), calls.end());
        return calls;
    }

    std::vector<Message> hostMidi()
    {
        juce::AudioBuffer<float> audio (2, 512);
        audio.clear();
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);
        std::vector<Message> out;
        for (const auto m : midi)
            out.emplace_back (m.data, m.data + m.numBytes);
        return out;
    }
};

//==============================================================================
TEST_F (MidiControlTest, ParametersAfterTheRecordParametersHaveNamesScalesAndDefaults)
{
    ASSERT_EQ (processor->getParameters().size(), 643);
    EXPECT_EQ (makeProcessorOfWrapper (juce::AudioProcessor::wrapperType_VST)->getParameters().size(), 384);

    struct Case
    {
        int number;
        const char* name;
        const char* textAtOne;   // shows the scale
        float defaultValue;
    };

    const Case cases[] = {
        { 384, "PROGRAM", "A:128 ", 0.0f },
        { 385, "CC# 0", "127", 0.0f },
        { 386, "MOD WHEEL", "127", 0.0f },
        { 392, "VOLUME", "127", 100.0f / 127.0f },
        { 417, "BANK", "B", 0.0f },
        { 484, "CC# 99", "127", 0.0f },
        { 512, "CC# 127", "127", 0.0f },
        { 513, "AT# 0", "127", 0.0f },
        { 640, "AT# 127", "127", 0.0f },
        { 641, "PITCHBEND", "16363", 0.0f },
        { 642, "CHANNELPRESS", "127", 0.0f },
    };

    for (const auto& c : cases)
    {
        auto& p = param (c.number);
        EXPECT_EQ (p.getParameterIndex(), c.number);
        EXPECT_EQ (p.getName (64), juce::String (c.name));
        EXPECT_TRUE (p.getText (1.0f, 64).startsWith (c.textAtOne)) << c.number << ": " << p.getText (1.0f, 64);
        EXPECT_FLOAT_EQ (p.getDefaultValue(), c.defaultValue) << c.number;
        EXPECT_FLOAT_EQ (p.getValue(), c.defaultValue) << c.number;
    }

    // Past the last one: no name, no text, value 0, and a change does nothing.
    EXPECT_EQ (processor->getHostParameterName (643), juce::String());
    EXPECT_EQ (processor->getHostParameterText (643, 5), juce::String());
    EXPECT_EQ (processor->getParameterValue (643), 0.0f);
    processor->setParameterFromHost (643, 1.0f);
    EXPECT_EQ (processor->midiControlValues.getValue (643), 0);
}

TEST_F (MidiControlTest, ProgramTextNamesTheProgramOfTheBankCopy)
{
    const auto nameOf = [&] (int bank, int program)
    {
        const juce::ScopedLock sl (state().dataLock);
        return state().bankCopies[bank]->getProgramName (program);
    };

    struct Case
    {
        int bank, program;
        juce::String text;
    };

    const Case cases[] = {
        { 0, 0, "A:001 " + nameOf (0, 0) },
        { 0, 9, "A:010 " + nameOf (0, 9) },
        { 0, 99, "A:100 " + nameOf (0, 99) },
        { 0, 127, "A:128 " + nameOf (0, 127) },
        { 1, 4, "B:005 " + nameOf (1, 4) },
        { 3, 0, "D:001 " },   // a bank of no bank copy: no name
    };

    for (const auto& c : cases)
    {
        processor->midiControlValues.store (417, c.bank);
        processor->midiControlValues.store (384, c.program);
        EXPECT_EQ (param (384).getCurrentValueAsText(), c.text);
        EXPECT_EQ (processor->getHostParameterText (417, c.bank), juce::String::charToString ((juce::juce_wchar) ('A' + c.bank)));
        EXPECT_NEAR (param (384).getValueForText (c.text), (float) c.program / 127.0f, 1.0e-6f) << c.text;
    }

    ASSERT_NE (nameOf (0, 0), nameOf (0, 127));
    EXPECT_FLOAT_EQ (param (417).getValueForText ("B"), 1.0f);
    EXPECT_FLOAT_EQ (param (641).getValueForText ("8182"), 8182.0f / 16363.0f);
}

//==============================================================================
// Each row of the table, host to synthesizer: what the synthesizer hears and what the editor is
// told. The rows run in order on one instance.
TEST_F (MidiControlTest, HostChangesReachTheSynthesizer)
{
    struct Case
    {
        int number;
        float x;
        int stored;
        std::vector<C> controllers;
        std::vector<Message> messages;
        std::vector<Event> events;
    };

    const Case cases[] = {
        { 386, 64.0f / 127.0f, 64, { { 1, 1, 64 } }, {}, { { controllerEvent, 1, 64 } } },
        { 392, 1.0f, 127, { { 1, 7, 127 } }, {}, {} },
        { 385, 5.0f / 127.0f, 5, { { 1, 0, 5 } }, {}, {} },
        { 512, 1.0f, 127, { { 1, 127, 127 } }, {}, {} },
        { 513, 1.0f, 127, {}, { { 0xA0, 0, 127 } }, {} },
        { 640, 0.5f, 64, {}, { { 0xA0, 127, 64 } }, {} },          // 63.5 rounds to even
        { 641, 1.0f, 16363, {}, { { 0xE0, 0x6B, 0x7F } }, { { pitchWheelEvent, 0, 127 } } },
        { 642, 1.0f, 127, {}, { { 0xD0, 127 } }, {} },
        { 417, 0.6f, 1, {}, {}, {} },                              // sets the bank, sends nothing
        { 384, 5.0f / 127.0f, 5, { { 1, 32, 1 } }, { { 0xC0, 5 } }, { { programReplacedEvent, 0, 0 } } },
        { 392, 1.0f, 127, {}, {}, {} },                            // unchanged: nothing
    };

    state().takeEvents();

    for (const auto& c : cases)
    {
        param (c.number).setValue (c.x);
        EXPECT_EQ (processor->midiControlValues.getValue (c.number), c.stored) << c.number;
        EXPECT_EQ (controllersHeard (c.controllers.size()), c.controllers) << c.number;
        EXPECT_EQ (shortMessagesHeard (c.messages.size()), c.messages) << c.number;
        EXPECT_EQ (editorEvents (state()), c.events) << c.number;
    }

    // The program came from bank copy B, and the synthesizer selected the same one.
    EXPECT_EQ (state().pluginBank->getEditBuffer(), state().bankCopies[1]->getProgram (5));
    EXPECT_EQ (model->getEditBuffer(), model->getProgram (1, 5));

    // Host changes are not reported back to the host (the record values that the program
    // replaced are).
    EXPECT_TRUE (midiControlValuesReported (host.take()).empty());

    // On the synthesizer's channel.
    state().midiChannel = 16;
    param (392).setValue (0.0f);
    EXPECT_EQ (controllersHeard (1), (std::vector<C> { { 16, 7, 0 } }));
}

TEST_F (MidiControlTest, WithoutAnOutputHostChangesOnlyMoveTheEditor)
{
    state().selectOutputPort (0);
    state().takeEvents();

    param (386).setValue (1.0f);
    param (641).setValue (0.0f + 16256.0f / 16363.0f);
    param (642).setValue (1.0f);

    EXPECT_EQ (processor->midiControlValues.getValue (386), 127);
    EXPECT_EQ (processor->midiControlValues.getValue (641), 16256);
    EXPECT_EQ (editorEvents (state()), (std::vector<Event> { { controllerEvent, 1, 127 }, { pitchWheelEvent, 0, 127 } }));
    runMessageLoopFor (50);
    EXPECT_EQ (model->getNumMessagesReceived(), 0);
}

// A host controller that moves the synthesizer's NRPN selection (99, 98) or data entry (6, 38)
// makes the next parameter send its whole NRPN: otherwise it would land on another parameter.
TEST_F (MidiControlTest, HostNrpnControllersResetTheSendCache)
{
    for (const int controller : { 99, 98, 6, 38 })
    {
        state().sendParameter (10, 5);
        controllersHeard (1);
        state().sendParameter (10, 6);
        EXPECT_EQ (controllersHeard (1), (std::vector<C> { { 1, 38, 6 } }));

        auto& p = param (385 + controller);
        p.setValue (p.getValue() > 0.0f ? 0.0f : 1.0f / 127.0f);
        controllersHeard (1);

        state().sendParameter (10, 7);
        EXPECT_EQ (controllersHeard (4), (std::vector<C> { { 1, 99, 0 }, { 1, 98, 10 }, { 1, 6, 0 }, { 1, 38, 7 } })) << controller;
    }

    EXPECT_EQ (model->getEditBuffer()[10], 7);
}

//==============================================================================
// Each row of the table, synthesizer to host.
TEST_F (MidiControlTest, SynthesizerMessagesReachTheHost)
{
    struct Case
    {
        Message bytes;
        std::vector<std::pair<int, float>> reported;
        std::vector<Event> events;
    };

    const Case cases[] = {
        { { 0xC0, 5 }, { { 384, 5.0f / 127.0f } }, { { programReplacedEvent, 0, 0 } } },
        { { 0xB0, 32, 1 }, { { 417, 1.0f } }, {} },                 // the bank alone selects nothing
        { { 0xB0, 1, 64 }, { { 386, 64.0f / 127.0f } }, { { controllerEvent, 1, 64 } } },
        { { 0xB0, 7, 100 }, {}, {} },                               // only controllers 1 and 32 come
        { { 0xB0, 74, 3 }, {}, {} },
        { { 0xA0, 60, 80 }, { { 573, 80.0f / 127.0f } }, {} },
        { { 0xD0, 48 }, { { 642, 48.0f / 127.0f } }, {} },
        { { 0xE0, 0x00, 0x40 }, { { 641, 8192.0f / 16363.0f } }, { { pitchWheelEvent, 0, 64 } } },
        { { 0xC1, 6 }, { { 384, 6.0f / 127.0f } }, { { programReplacedEvent, 0, 0 } } },   // any channel
    };

    for (const auto& c : cases)
    {
        state().takeEvents();
        const auto calls = hostCallsCausedBy (c.bytes);
        EXPECT_EQ (midiControlValuesReported (calls), c.reported) << juce::String::toHexString (c.bytes.data(), (int) c.bytes.size());
        EXPECT_EQ (editorEvents (state()), c.events) << juce::String::toHexString (c.bytes.data(), (int) c.bytes.size());
    }

    EXPECT_EQ (processor->midiControlValues.getValue (392), 100);
    EXPECT_EQ (processor->midiControlValues.getValue (417), 1);

    // Program 6 of bank B (the bank the synthesizer last selected), and nothing went back.
    EXPECT_EQ (state().pluginBank->getEditBuffer(), state().bankCopies[1]->getProgram (6));
    EXPECT_EQ (model->getNumMessagesReceived(), 0);
}

TEST_F (MidiControlTest, SynthesizerNotesGoToTheHostAsMidiAndNrpnStaysARecordParameter)
{
    hostMidi();
    model->playNote (60, 100);
    model->releaseNote (60);
    model->sendRaw ({ 0x90, 62, 0 });
    ASSERT_TRUE (waitFor ([&] { return state().getNumQueuedHostMidi() == 3; }));
    EXPECT_EQ (hostMidi(), (std::vector<Message> { { 0x90, 60, 100 }, { 0x80, 60, 0 }, { 0x90, 62, 0 } }));

    model->turnKnob (15, 99);
    const auto calls = hostCallsCausedBy ({});
    EXPECT_EQ (valuesReported (calls), (std::vector<std::pair<int, float>> { { 15, 99.0f / 164.0f } }));
    EXPECT_EQ (state().getEditBufferByte (15), 99);
    EXPECT_TRUE (hostMidi().empty());
}

TEST_F (MidiControlTest, PitchBendScalesBy16363)
{
    struct HostCase
    {
        float x;
        int stored;
        Message sent;   // empty: nothing
    };

    const HostCase fromHost[] = {
        { 1.0f, 16363, { 0xE0, 0x6B, 0x7F } },
        { 2.0f, 16363, {} },                      // past the end: the end, unchanged
        { 0.5f, 8182, { 0xE0, 0x76, 0x3F } },     // 8181.5 rounds to even
        { 0.0f, 0, { 0xE0, 0, 0 } },
        { -1.0f, 0, {} },
        { std::nanf (""), 0, {} },
    };

    for (const auto& c : fromHost)
    {
        param (641).setValue (c.x);
        EXPECT_EQ (processor->midiControlValues.getValue (641), c.stored) << c.x;
        EXPECT_EQ (shortMessagesHeard (c.sent.empty() ? 0 : 1), c.sent.empty() ? std::vector<Message>() : std::vector<Message> { c.sent }) << c.x;
    }

    struct SynthCase
    {
        int value14;
        float reported;
    };

    const SynthCase fromSynth[] = { { 16383, 1.0f }, { 16363, 1.0f }, { 16362, 16362.0f / 16363.0f }, { 8192, 8192.0f / 16363.0f }, { 0, 0.0f } };

    for (const auto& c : fromSynth)
    {
        const auto calls = hostCallsCausedBy ({ 0xE0, (juce::uint8) (c.value14 & 0x7F), (juce::uint8) (c.value14 >> 7) });
        EXPECT_EQ (valuesReported (calls), (std::vector<std::pair<int, float>> { { 641, c.reported } })) << c.value14;
        EXPECT_EQ (processor->midiControlValues.getValue (641), c.value14);
        EXPECT_LE (param (641).getValue(), 1.0f);
    }
}

TEST_F (MidiControlTest, SynthesizerChangesArriveInsideOneGestureEachAndDestructionEndsThem)
{
    model->moveModWheel (10);
    model->moveModWheel (20);
    model->moveModWheel (30);
    ASSERT_TRUE (waitFor ([&] { return processor->midiControlValues.getValue (386) == 30; }));
    ASSERT_TRUE (waitFor ([&] { return processor->gestureFlags[386] == 0; }));

    const std::vector<HostCall> expected {
        { HostCall::gestureBegin, 386, 0.0f },
        { HostCall::valueChanged, 386, 10.0f / 127.0f },
        { HostCall::valueChanged, 386, 20.0f / 127.0f },
        { HostCall::valueChanged, 386, 30.0f / 127.0f },
        { HostCall::gestureEnd, 386, 0.0f },
    };
    EXPECT_EQ (host.take(), expected);

    // A gesture still open when the plug-in goes is ended.
    model->movePitchWheel (100);
    ASSERT_TRUE (waitFor ([&] { return processor->gestureFlags[641] != 0; }));
    host.take();
    processor.reset();
    EXPECT_EQ (host.take(), (std::vector<HostCall> { { HostCall::gestureEnd, 641, 0.0f } }));
    processor = makeProcessorOfWrapper (juce::AudioProcessor::wrapperType_VST3);
    processor->addListener (&host);
}

//==============================================================================
// The editor's program selections: the VST3 plug-in reports them as BANK then PROGRAM, the VST 2
// plug-in as bank select and program change MIDI. The synthesizer hears the same.
TEST_F (MidiControlTest, EditorProgramSelectionReachesTheHost)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType wrapper;
        std::vector<std::pair<int, float>> reported;
        std::vector<Message> midi;
    };

    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_VST3, { { 417, 1.0f }, { 384, 7.0f / 127.0f } }, {} },
        { juce::AudioProcessor::wrapperType_VST, {}, { { 0xB0, 32, 1 }, { 0xC0, 7 } } },
    };

    for (const auto& c : cases)
    {
        processor->removeListener (&host);
        processor.reset();
        processor = makeProcessorOfWrapper (c.wrapper);
        processor->addListener (&host);
        hostMidi();

        state().selectProgram (1, 7, true, true);
        runMessageLoopFor (50);

        EXPECT_EQ (midiControlValuesReported (host.take()), c.reported) << c.wrapper;
        EXPECT_EQ (hostMidi(), c.midi) << c.wrapper;
        EXPECT_EQ (controllersHeard (1), (std::vector<C> { { 1, 32, 1 } })) << c.wrapper;
        EXPECT_EQ (shortMessagesHeard (1), (std::vector<Message> { { 0xC0, 7 } })) << c.wrapper;
        EXPECT_EQ (state().pluginBank->getEditBuffer(), state().bankCopies[1]->getProgram (7));
    }
}

// A host project gives back the MIDI-control values it saved, without a message to the
// synthesizer; a state saved before these values were kept, or by the VST 2 plug-in, leaves them
// as they are.
TEST_F (MidiControlTest, SavedStateGivesBackTheValuesWithoutSendingThem)
{
    const std::vector<std::pair<int, float>> saved { { 384, 9.0f / 127.0f }, { 386, 64.0f / 127.0f }, { 417, 1.0f },
                                                     { 600, 1.0f }, { 641, 0.5f }, { 642, 33.0f / 127.0f } };
    for (const auto& [i, x] : saved)
        param (i).setValue (x);

    std::vector<float> expected;
    for (int i = 384; i <= 642; ++i)
        expected.push_back (param (i).getValue());

    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    auto vst2 = makeProcessorOfWrapper (juce::AudioProcessor::wrapperType_VST);
    juce::MemoryBlock vst2Chunk;
    vst2->getStateInformation (vst2Chunk);

    for (int i = 384; i <= 642; ++i)
        param (i).setValue (i % 2 == 0 ? 1.0f : 0.0f);

    runMessageLoopFor (50);
    model->takeControllers();
    model->takeShortMessages();

    processor->setStateInformation (chunk.getData(), (int) chunk.getSize());

    std::vector<float> restored;
    for (int i = 384; i <= 642; ++i)
        restored.push_back (param (i).getValue());

    EXPECT_EQ (restored, expected);
    runMessageLoopFor (50);
    EXPECT_TRUE (model->takeControllers().empty());
    EXPECT_TRUE (model->takeShortMessages().empty());

    // The VST 2 plug-in's state has no such values; given to the VST3 plug-in, it changes none.
    EXPECT_LT (vst2Chunk.getSize(), chunk.getSize());
    processor->setStateInformation (vst2Chunk.getData(), (int) vst2Chunk.getSize());
    EXPECT_FLOAT_EQ (param (386).getValue(), 64.0f / 127.0f);
    EXPECT_FLOAT_EQ (param (641).getValue(), expected[641 - 384]);
}

// A state saved on bank B gives BANK back as the bank that the next program chosen through PROGRAM
// comes from, with PROGRAM's text naming that bank, and sends nothing; choosing a program then
// selects it in bank B, on the plug-in and on the synthesizer.
TEST_F (MidiControlTest, RestoredBankIsTheBankOfTheNextProgramChosen)
{
    param (417).setValue (1.0f);
    param (384).setValue (5.0f / 127.0f);
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);

    processor->removeListener (&host);
    processor.reset();
    processor = makeProcessorOfWrapper (juce::AudioProcessor::wrapperType_VST3);
    processor->addListener (&host);
    runMessageLoopFor (50);
    model->takeControllers();
    model->takeShortMessages();

    processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (param (417).getCurrentValueAsText(), "B");
    EXPECT_TRUE (param (384).getCurrentValueAsText().startsWith ("B:006 ")) << param (384).getCurrentValueAsText();
    EXPECT_EQ (state().synthBank, 1);
    EXPECT_EQ (state().synthProgram, 5);

    // What the restore sent would come first on the line, before the selection's messages.
    param (384).setValue (7.0f / 127.0f);
    EXPECT_EQ (state().pluginBank->getEditBuffer(), state().bankCopies[1]->getProgram (7));
    EXPECT_EQ (controllersHeard (1), (std::vector<C> { { 1, 32, 1 } }));
    EXPECT_EQ (shortMessagesHeard (1), (std::vector<Message> { { 0xC0, 7 } }));
}
