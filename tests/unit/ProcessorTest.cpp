/*
 * Checks XelmarAudioProcessor from the host's side: how normalised host values map to edit-buffer
 * bytes and back, which device events each change posts, how queued host MIDI is spread over a
 * process block, program selection and renaming, bank and program chunk saving and loading, and
 * when host gestures begin and end. Each test builds its own processor. Many call
 * deviceState.takeEvents() first, so that only events from the step under test are counted.
 * RecordingHost is attached as a listener, and its take() hands over the host calls recorded since
 * the previous take.
 */
#include "core/processor/StateChunks.h"
#include "TestSupport.h"
#include "core/processor/XelmarAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TestSupport;
using namespace RecordLayout;

namespace
{
// Returns the host parameter at position i by reference, so i must be below the parameter count.
juce::AudioProcessorParameter& param (XelmarAudioProcessor& p, int i) { return *p.getParameters()[i]; }

// takeEvents drains every pending event, and events of other types are dropped here. A later call
// therefore sees only events posted after this one.
std::vector<DeviceEvent> eventsOfType (MidiCntrState& s, unsigned type)
{
    std::vector<DeviceEvent> out;
    for (auto e : s.takeEvents())
        if (DeviceEvents::type (e) == type)
            out.push_back (e);
    return out;
}

// A full 400-byte program record with every byte equal to value, which makes slot and edit-buffer
// contents easy to compare.
juce::MemoryBlock uniformRecord (juce::uint8 value)
{
    juce::MemoryBlock r (400);
    r.fillWith (value);
    return r;
}
} // namespace

TEST (Processor, WhatTheHostSees)
{
    XelmarAudioProcessor p;
    EXPECT_EQ (p.getName(), "Prophet 08 Xelmar");
    EXPECT_EQ (p.getParameters().size(), 384);
    EXPECT_EQ (p.getNumPrograms(), 128);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    // The program name is always 16 characters: "Untitled" padded with eight spaces.
    EXPECT_EQ (p.getProgramName (0), "Untitled        ");

    // Parameter i reports index i, and the tests below read it back as edit-buffer byte i.
    for (int i = 0; i < 384; ++i)
        EXPECT_EQ (param (p, i).getParameterIndex(), i);
}

// The host value is multiplied by the table maximum, rounded half to even and clamped. For index
// 91 the table minimum is 30, yet 0.5 stores 0.5 × 250 = 125, so the minimum plays no part in the
// scaling.
TEST (Processor, HostValuesRoundTiesToEven)
{
    struct Case
    {
        int index;
        float x;
        int stored;
    };

    const Case cases[] = {
        { 0, 1.0f, 120 },     // paramMax 120
        { 4, 0.5f, 0 },       // paramMax 1: 0.5 rounds to 0
        { 93, 1.5f / 12.0f, 2 }, // 1.5 rounds to 2
        { 91, 0.5f, 125 },    // paramMax 250
        { 215, 1.0f, 164 },   // layer B filter frequency
        { 10, 2.0f, 1 },      // above 1: the maximum, not 2 on a switch
        { 0, -0.5f, 0 },      // below 0: the minimum, not the low byte of -60
    };

    for (const auto& c : cases)
    {
        // A fresh processor for each case, so every case starts from the default edit buffer.
        XelmarAudioProcessor p;
        p.deviceState.takeEvents();
        param (p, c.index).setValue (c.x);
        EXPECT_EQ (p.deviceState.getEditBufferByte (c.index), c.stored) << c.index;
    }
}

// A host change posts one parameterChangedEvent carrying the index and the stored byte. Setting
// 1.0 twice stores 120 twice, and the second write posts nothing because the byte is unchanged.
TEST (Processor, HostChangePostsEventOnlyWhenTheByteChanges)
{
    XelmarAudioProcessor p;
    RecordingHost host;
    p.addListener (&host);
    p.deviceState.takeEvents();

    param (p, 0).setValue (1.0f);
    auto events = eventsOfType (p.deviceState, parameterChangedEvent);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (DeviceEvents::first (events[0]), 0u);
    EXPECT_EQ (DeviceEvents::second (events[0]), 120u);

    param (p, 0).setValue (1.0f);
    EXPECT_TRUE (eventsOfType (p.deviceState, parameterChangedEvent).empty());

    EXPECT_TRUE (host.take().empty());  // host changes are not reported back
    p.removeListener (&host);
}

// getValue divides the stored byte by the table maximum. Byte 185 has maximum 127, and index 91
// defaults to 120 over 250 = 0.48. An index past the last parameter reads as 0.
TEST (Processor, ParameterValueIsByteOverTableMaximum)
{
    XelmarAudioProcessor p;
    const int nameByte = p.deviceState.getEditBufferByte (185);
    EXPECT_FLOAT_EQ (param (p, 185).getValue(), (float) nameByte / 127.0f);
    EXPECT_FLOAT_EQ (param (p, 91).getValue(), 120.0f / 250.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (384), 0.0f);
}

// Queued host MIDI replaces whatever MIDI the host passed in. The first queued message lands on
// sample 0, and later stamps land further in, clamped to the last sample: 600 in a 16-sample block
// lands on 15. Equal stamps share a position. The audio passes through untouched, and the queue
// ends empty.
TEST (Processor, ProcessBlockSpreadsQueuedHostMidi)
{
    struct Case
    {
        std::vector<juce::uint32> stamps;
        int samples;
        std::vector<int> positions;
    };

    const Case cases[] = {
        { {}, 512, {} },
        { { 100 }, 512, { 0 } },
        { { 100, 110 }, 512, { 0, 465 } },
        { { 100, 100, 100 }, 64, { 0, 0, 0 } },
        { { 100, 600 }, 16, { 0, 15 } },
    };

    for (const auto& c : cases)
    {
        XelmarAudioProcessor p;
        p.prepareToPlay (44100.0, 512);

        for (auto s : c.stamps)
            p.deviceState.queueHostMidiAt (juce::MidiMessage::controllerEvent (1, 1, 64), s);

        juce::AudioBuffer<float> audio (2, c.samples);
        audio.clear();
        audio.setSample (0, 0, 0.25f);
        audio.setSample (1, c.samples - 1, -0.5f);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);  // the host's MIDI is discarded
        p.processBlock (audio, midi);

        std::vector<int> positions;
        // Only the queued controllers come out; the host's note-on at 3 never does.
        for (const auto m : midi)
        {
            positions.push_back (m.samplePosition);
            EXPECT_TRUE (m.getMessage().isController());
        }

        EXPECT_EQ (positions, c.positions);
        EXPECT_EQ (audio.getSample (0, 0), 0.25f);
        EXPECT_EQ (audio.getSample (1, c.samples - 1), -0.5f);
        EXPECT_EQ (p.deviceState.getNumQueuedHostMidi(), 0);
    }
}

// A block of zero samples emits nothing and leaves the message queued. The next non-empty block
// emits it.
TEST (Processor, ZeroSampleBlockKeepsHostMidiForTheNextBlock)
{
    XelmarAudioProcessor p;
    p.deviceState.queueHostMidiAt (juce::MidiMessage::controllerEvent (1, 1, 64), 50);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    p.processBlock (empty, midi);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_EQ (p.deviceState.getNumQueuedHostMidi(), 1);

    juce::AudioBuffer<float> audio (2, 32);
    p.processBlock (audio, midi);
    EXPECT_EQ (midi.getNumEvents(), 1);
}

// Both prepareToPlay and releaseResources empty the queue, and no latency is reported.
TEST (Processor, PrepareAndReleaseEmptyHostMidi)
{
    XelmarAudioProcessor p;
    p.deviceState.queueHostMidiAt (juce::MidiMessage::controllerEvent (1, 1, 64), 50);
    p.prepareToPlay (48000.0, 256);
    EXPECT_EQ (p.deviceState.getNumQueuedHostMidi(), 0);
    p.deviceState.queueHostMidiAt (juce::MidiMessage::controllerEvent (1, 1, 64), 50);
    p.releaseResources();
    EXPECT_EQ (p.deviceState.getNumQueuedHostMidi(), 0);
    EXPECT_EQ (p.getLatencySamples(), 0);
}

// Selecting a slot copies its stored record into the edit buffer. The out-of-range numbers 128 and
// -1 are ignored, so 5 stays current.
TEST (Processor, ProgramsSelectAndRename)
{
    XelmarAudioProcessor p;
    p.deviceState.pluginBank->setProgram (5, uniformRecord (9));

    p.setCurrentProgram (5);
    EXPECT_EQ (p.getCurrentProgram(), 5);
    EXPECT_EQ (p.deviceState.pluginBank->getEditBuffer(), uniformRecord (9));

    p.setCurrentProgram (128);
    p.setCurrentProgram (-1);
    EXPECT_EQ (p.getCurrentProgram(), 5);
}

// Renaming a slot that is not current selects it and loads its stored record. The unsaved 120 in
// byte 0 is lost, and the default program's 24 comes back.
TEST (Processor, RenamingAnotherProgramMakesItCurrent)
{
    XelmarAudioProcessor p;
    p.setCurrentProgram (2);
    param (p, 0).setValue (1.0f);  // an edit held only in the edit buffer

    p.changeProgramName (5, "Sub Bass");
    EXPECT_EQ (p.getCurrentProgram(), 5);
    EXPECT_EQ (p.getProgramName (5), "Sub Bass        ");
    EXPECT_EQ (p.deviceState.pluginBank->getEditBufferName(), "Sub Bass        ");
    EXPECT_EQ (p.deviceState.getEditBufferByte (0), 24);
}

// Renaming the current slot keeps the edit buffer's bytes, changes only its name, and posts one
// programReplacedEvent.
TEST (Processor, RenamingTheCurrentProgramKeepsItsEdits)
{
    XelmarAudioProcessor p;
    p.setCurrentProgram (2);
    param (p, 0).setValue (1.0f);
    p.deviceState.takeEvents();

    p.changeProgramName (2, "Edited Lead");
    EXPECT_EQ (p.getCurrentProgram(), 2);
    EXPECT_EQ (p.deviceState.getEditBufferByte (0), 120);
    EXPECT_EQ (p.deviceState.pluginBank->getEditBufferName(), "Edited Lead     ");
    EXPECT_EQ (p.getProgramName (2), "Edited Lead     ");
    EXPECT_EQ (eventsOfType (p.deviceState, programReplacedEvent).size(), 1u);
}

// The bank chunk holds the 128 records plus a trailer with the current program and the unsaved
// edit buffer. Loading it restores slot 7, makes 3 current and sets edit byte 15 to 164, its
// maximum, while slot 3 keeps the default's 126.
TEST (Processor, BankChunkRoundTripKeepsEditsAndCurrentProgram)
{
    juce::MemoryBlock chunk;
    {
        XelmarAudioProcessor a;
        a.deviceState.pluginBank->setProgram (7, uniformRecord (33));
        a.setCurrentProgram (3);
        param (a, 15).setValue (1.0f);  // unsaved edit
        a.getStateInformation (chunk);
    }

    // The chunk begins with the 29-character header text.
    ASSERT_EQ (chunk.getSize(), (size_t) StateChunks::bankChunkSize + StateChunks::trailerSize);
    EXPECT_EQ (std::memcmp (chunk.getData(), "Prophet08PluginBankVersion100", 29), 0);

    XelmarAudioProcessor b;
    b.deviceState.takeEvents();
    b.setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_EQ (b.deviceState.pluginBank->getProgramData (7), uniformRecord (33));
    EXPECT_EQ (b.getCurrentProgram(), 3);
    EXPECT_EQ (b.deviceState.getEditBufferByte (15), 164);
    EXPECT_EQ (b.deviceState.pluginBank->getProgramData (3).begin()[15], 126);  // slot keeps its stored value
    EXPECT_EQ (eventsOfType (b.deviceState, programReplacedEvent).size(), 1u);
}

// A chunk built from the 19 header bytes, 10 bytes of version text ("VersionXYZ" is accepted) and
// 128 records of 400 bytes, with no trailer.
TEST (Processor, BankChunkWithoutTrailerReplacesRecordsOnly)
{
    juce::MemoryBlock chunk;
    chunk.append ("Prophet08PluginBank", 19);
    chunk.append ("VersionXYZ", 10);

    for (int i = 0; i < 128; ++i)
        chunk.append (uniformRecord ((juce::uint8) i).getData(), 400);

    XelmarAudioProcessor p;
    p.setCurrentProgram (4);
    const auto edit = p.deviceState.pluginBank->getEditBuffer();
    p.deviceState.takeEvents();

    p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    // The records are replaced, but the current program and the edit buffer stay as they were, and
    // no event is posted.
    EXPECT_EQ (p.deviceState.pluginBank->getProgramData (100), uniformRecord (100));
    EXPECT_EQ (p.getCurrentProgram(), 4);
    EXPECT_EQ (p.deviceState.pluginBank->getEditBuffer(), edit);
    EXPECT_TRUE (p.deviceState.takeEvents().isEmpty());
}

// Four malformed chunks: a bank chunk one byte short, a bank chunk with its first header byte
// changed, a 432-byte program chunk (a whole one is 433), and a program chunk with header byte 22
// changed. Together with null, zero-length input, none of them changes the slots or the edit
// buffer, and none posts an event.
TEST (Processor, ChunksThatAreNotAcceptedChangeNothing)
{
    XelmarAudioProcessor source;
    juce::MemoryBlock bank, program;
    source.getStateInformation (bank);
    source.getCurrentProgramStateInformation (program);

    auto truncatedBank = juce::MemoryBlock (bank.getData(), (size_t) StateChunks::bankChunkSize - 1);
    auto badBankHeader = bank;
    badBankHeader[0] = 'p';
    auto truncatedProgram = juce::MemoryBlock (program.getData(), 432);
    auto badProgramHeader = program;
    badProgramHeader[22] = 'x';

    XelmarAudioProcessor p;
    p.deviceState.pluginBank->setProgram (0, uniformRecord (1));
    p.deviceState.pluginBank->setEditBuffer (uniformRecord (2));
    const auto before = p.deviceState.pluginBank->programs;
    p.deviceState.takeEvents();

    for (auto* c : { &truncatedBank, &badBankHeader })
        p.setStateInformation (c->getData(), (int) c->getSize());

    for (auto* c : { &truncatedProgram, &badProgramHeader })
        p.setCurrentProgramStateInformation (c->getData(), (int) c->getSize());

    p.setStateInformation (nullptr, 0);
    p.setCurrentProgramStateInformation (nullptr, 0);

    EXPECT_EQ (p.deviceState.pluginBank->programs, before);
    EXPECT_EQ (p.deviceState.pluginBank->getEditBuffer(), uniformRecord (2));
    EXPECT_TRUE (p.deviceState.takeEvents().isEmpty());
}

// Saving the current program writes 433 bytes and also commits the edit buffer into its slot, so
// slot 6 byte 0 becomes 120. Loading that chunk sets both the edit buffer and the current slot of
// the receiver (9), and posts one programReplacedEvent.
TEST (Processor, ProgramChunkCommitsAndRestores)
{
    XelmarAudioProcessor a;
    a.setCurrentProgram (6);
    param (a, 0).setValue (1.0f);

    juce::MemoryBlock chunk;
    a.getCurrentProgramStateInformation (chunk);
    ASSERT_EQ (chunk.getSize(), 433u);
    EXPECT_EQ (a.deviceState.pluginBank->getProgramData (6).begin()[0], 120);  // committed

    // Bytes 23 to 32 are overwritten and the chunk is still accepted, whereas a change at byte 22
    // is rejected.
    std::memcpy (static_cast<char*> (chunk.getData()) + 23, "Version999", 10);  // version text not examined

    XelmarAudioProcessor b;
    b.setCurrentProgram (9);
    b.deviceState.takeEvents();
    b.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_EQ (b.deviceState.getEditBufferByte (0), 120);
    EXPECT_EQ (b.deviceState.pluginBank->getProgramData (9).begin()[0], 120);
    EXPECT_EQ (eventsOfType (b.deviceState, programReplacedEvent).size(), 1u);
}

TEST (Processor, ControlChangesOpenAndEndHostGestures)
{
    XelmarAudioProcessor p;
    RecordingHost host;
    p.addListener (&host);

    // Two changes without a final change: one gesture, closed by the timer after the last one.
    p.cableValueChanged (15, 100, false, true, true);
    p.cableValueChanged (15, 110, false, true, true);

    auto calls = host.take();
    const std::vector<HostCall> expectedOpen = {
        { HostCall::gestureBegin, 15, 0.0f },
        { HostCall::valueChanged, 15, 100.0f / 164.0f },
        { HostCall::valueChanged, 15, 110.0f / 164.0f },
    };
    EXPECT_EQ (calls, expectedOpen);

    // The timer closes the gesture; gestureFlags[15] drops to 0 once the end has been sent.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return p.gestureFlags[15] == 0; }, 1000));
    EXPECT_EQ (host.take(), (std::vector<HostCall> { { HostCall::gestureEnd, 15, 0.0f } }));

    // A change that ends its gesture at once.
    p.cableValueChanged (215, 5, true, true, true);
    const std::vector<HostCall> expectedNow = {
        { HostCall::gestureBegin, 215, 0.0f },
        { HostCall::valueChanged, 215, 5.0f / 164.0f },
        { HostCall::gestureEnd, 215, 0.0f },
    };
    EXPECT_EQ (host.take(), expectedNow);
    EXPECT_EQ (p.deviceState.getEditBufferByte (215), 5);

    p.removeListener (&host);
}

// A run of changes that does not end its gesture is one gesture, which ends no sooner than the
// time-out after the last change. The gaps are measured: on a machine too busy to keep a gap
// below the time-out, the run may split there, and only there.
TEST (Processor, RunOfChangesIsOneGestureEndingAfterTheTimeOut)
{
    struct Case
    {
        int changes;
        double gapMs;
    };

    for (const auto c : { Case { 2, 50.0 }, Case { 5, 150.0 }, Case { 5, 190.0 } })
    {
        SCOPED_TRACE (juce::String (c.changes) + " changes " + juce::String (c.gapMs) + " ms apart");
        XelmarAudioProcessor p;
        RecordingHost host;
        p.addListener (&host);

        std::vector<double> changedAt;
        int longGaps = 0;

        for (int i = 0; i < c.changes; ++i)
        {
            if (i > 0)
                runMessageLoopUntilTime (changedAt.back() + c.gapMs);

            changedAt.push_back (juce::Time::getMillisecondCounterHiRes());
            p.cableValueChanged (15, 100 + i, false, true, true);

            // Counts gaps that reached the time-out; the run may split only at such gaps, so there
            // are at most 1 + longGaps gestures.
            if (i > 0 && changedAt[(size_t) i] - changedAt[(size_t) i - 1] >= XelmarAudioProcessor::gestureTimeoutMs)
                ++longGaps;
        }

        ASSERT_TRUE (runMessageLoopUntil ([&] { return p.gestureFlags[15] == 0; }, 3000));
        const auto calls = host.take();
        int begins = 0, ends = 0, values = 0;

        for (const auto& call : calls)
        {
            if (call.kind == HostCall::gestureBegin)
                ++begins;
            else if (call.kind == HostCall::valueChanged)
                ++values;
            else
            {
                ++ends;
                // upper_bound finds the first change after the end's time, so std::prev gives the
                // latest change at or before it. The end must come at least the time-out after
                // that change.
                const auto lastChange = *std::prev (std::upper_bound (changedAt.begin(), changedAt.end(), call.atMs));
                EXPECT_GE (call.atMs - lastChange, (double) XelmarAudioProcessor::gestureTimeoutMs);
            }
        }

        EXPECT_EQ (values, c.changes);
        EXPECT_EQ (begins, ends);
        EXPECT_GE (begins, 1);
        EXPECT_LE (begins, 1 + longGaps);
        ASSERT_FALSE (calls.empty());
        EXPECT_EQ (calls.back().kind, HostCall::gestureEnd);
        // The final end arrives within 2 s of the last change.
        EXPECT_LT (calls.back().atMs - changedAt.back(), 2000.0);
        p.removeListener (&host);
    }
}

// Synthesizer changes reach the edit buffer and the host through the message loop, so the test
// waits for byte 92.
TEST (Processor, SynthesizerChangesReachTheHostButAreStoredAsBytes)
{
    XelmarAudioProcessor p;
    RecordingHost host;
    p.addListener (&host);
    p.deviceState.takeEvents();

    p.deviceState.appendParameterChange (91, 300);
    p.deviceState.appendParameterChange (92, 4);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return p.deviceState.getEditBufferByte (92) == 4; }));

    // The host is told the byte stored, never a value past the end of the range.
    EXPECT_EQ (p.deviceState.getEditBufferByte (91), 44);
    const auto calls = host.take();
    ASSERT_GE (calls.size(), 4u);
    EXPECT_EQ (calls[1], (HostCall { HostCall::valueChanged, 91, 44.0f / 250.0f }));
    EXPECT_EQ (calls[3], (HostCall { HostCall::valueChanged, 92, 4.0f / 12.0f }));

    const auto events = eventsOfType (p.deviceState, parameterChangedEvent);
    ASSERT_EQ (events.size(), 2u);
    // The posted event keeps the raw 300, not the stored byte.
    EXPECT_EQ (DeviceEvents::second (events[0]), 300u);

    // Waits for both gestures to end before the listener is removed.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return p.gestureFlags[91] == 0 && p.gestureFlags[92] == 0; }, 1000));
    p.removeListener (&host);
}

// A processor destroyed with a gesture still open sends that gesture's end to the host.
TEST (Processor, DestructionEndsOpenGestures)
{
    RecordingHost host;
    {
        XelmarAudioProcessor p;
        p.addListener (&host);
        p.cableValueChanged (40, 3, false, false, false);
        host.take();
    }
    EXPECT_EQ (host.take(), (std::vector<HostCall> { { HostCall::gestureEnd, 40, 0.0f } }));
}
