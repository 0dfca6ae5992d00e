// The threads that meet in the device state, all at once, for ThreadSanitizer: the MIDI input
// thread receiving from the synthesizer model, host threads changing parameters and state, the
// audio thread taking host MIDI, and the message thread taking events and changes.
#include "DeviceLinkFixture.h"
#include "core/device/MidiControlNumbers.h"
#include "SynthesizerPlayer.h"

#include <thread>

using namespace TestSupport;

namespace
{
using Clock = std::chrono::steady_clock;

} // namespace

class ConcurrencyLink : public DeviceLinkTest
{
protected:
    // Still connected both ways once the storm is over. The model first works through what the
    // storm left in its input: a late answer to a dump request replaces the edit buffer (outside
    // a transfer), and must not land after the knob turn below.
    void expectStillConnected (MidiCntrState& state, int value)
    {
        int lastMessages = -1, lastAnswers = -1;
        ASSERT_TRUE (waitFor ([&]
        {
            runMessageLoopFor (150);
            const int messages = model->getNumMessagesReceived(), answers = model->getNumAnswers();
            const bool settled = messages == lastMessages && answers == lastAnswers;
            lastMessages = messages;
            lastAnswers = answers;
            return settled;
        }, 30000));

        model->takeControllers();
        model->turnKnob (21, value);
        EXPECT_TRUE (waitFor ([&] { return state.getEditBufferByte (21) == value; }));
        state.sendParameter (22, value - 44);
        EXPECT_TRUE (waitFor ([&] { return model->getEditBuffer()[22] == value - 44; }));
    }
};

TEST_F (ConcurrencyLink, ReceivingWhileHostAudioAndMessageThreadsWork)
{
    XelmarAudioProcessor p;
    RecordingHost host;
    p.addListener (&host);
    auto& state = p.deviceState;

    std::atomic<bool> stop { false };
    std::vector<std::thread> threads;

    threads.emplace_back ([&] { playTheSynthesizer (*model, stop); });

    // A host automating parameters (on its audio thread in VST3).
    threads.emplace_back ([&]
    {
        juce::Random r (1);
        while (! stop)
        {
            p.getParameters()[r.nextInt (384)]->setValue (r.nextFloat());

            // Dense automation, yet not faster than a MIDI line can carry: an unpaced loop
            // queues more NRPN than the model works through in many seconds.
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        }
    });

    // A host saving and restoring state and switching programs.
    threads.emplace_back ([&]
    {
        juce::Random r (2);
        for (int i = 0; ! stop; ++i)
        {
            juce::MemoryBlock bank, program;
            p.getStateInformation (bank);
            p.getCurrentProgramStateInformation (program);

            if (i % 3 == 0) p.setStateInformation (bank.getData(), (int) bank.getSize());
            if (i % 3 == 1) p.setCurrentProgramStateInformation (program.getData(), (int) program.getSize());
            if (i % 3 == 2) p.setCurrentProgram (r.nextInt (128));
            (void) p.getProgramName (r.nextInt (128));
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    // The audio callback.
    threads.emplace_back ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (! stop)
        {
            p.processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    // The editor's sends from the message thread, a bank receive driven by the MIDI thread, and
    // the events and changes taken here.
    state.startBankReceive (7, 0);

    int events = 0;
    const auto end = Clock::now() + std::chrono::milliseconds (1500);
    juce::Random r (3);

    while (Clock::now() < end)
    {
        runMessageLoopFor (5);
        events += state.takeEvents().size();
        p.cableValueChanged (r.nextInt (384), r.nextInt (128), r.nextBool(), true, true);
        state.sendNoteOn (1, 60, 100);
        state.ports->sendNoteOff (1, 60);
        (void) host.take();
    }

    stop = true;
    for (auto& t : threads)
        t.join();

    state.transferActive = false;
    state.bankReceiving = false;
    runMessageLoopFor (50);
    p.removeListener (&host);

    EXPECT_GT (events, 0);
    EXPECT_GT (model->getNumMessagesReceived(), 0);
    EXPECT_EQ (state.bankCopies[0]->getNumPrograms(), 128);
    EXPECT_EQ (state.bankCopies[1]->getNumPrograms(), 128);
    EXPECT_EQ (state.pluginBank->getNumPrograms(), 128);

    expectStillConnected (state, 77);
}

TEST_F (ConcurrencyLink, ProcessorDestroyedWhileTheSynthesizerSends)
{
    std::atomic<bool> stop { false };
    std::thread synth ([&] { playTheSynthesizer (*model, stop); });

    for (int round = 0; round < 8; ++round)
    {
        auto p = std::make_unique<XelmarAudioProcessor>();
        auto& state = p->deviceState;
        ASSERT_TRUE (state.ports->inputOpen);

        // A bank receive in full flow: the input callback sends the next request on every dump.
        state.startBankReceive (7, 0);

        std::thread audio ([&]
        {
            juce::Random r (round);
            for (int i = 0; i < 200; ++i)
                p->getParameters()[r.nextInt (384)]->setValue (r.nextFloat());
        });

        runMessageLoopFor (10 + round * 5);
        audio.join();
        p.reset();

        EXPECT_EQ (model->out->getNumListeningPorts(), 0);
        EXPECT_EQ (model->in->openPorts.load(), 0);
    }

    stop = true;
    synth.join();
}

// Parameters, dumps and requests handed to the output from several threads while the message
// thread closes and reopens it and asks after the dumps: the output's own sending thread stops and
// starts under the send lock that the senders take, and the link works afterwards.
TEST_F (ConcurrencyLink, OutputReopenedWhileThreadsSend)
{
    XelmarAudioProcessor p;
    auto& state = p.deviceState;
    ASSERT_TRUE (state.ports->outputOpen);
    const int output = state.ports->outputIndex + 1;

    std::atomic<bool> stop { false };
    std::atomic<MIDI_PORTS_Control::Ticket> lastDump { 0 };
    std::vector<std::thread> threads;

    // A host thread sending parameters, and one queueing them as the audio thread does.
    threads.emplace_back ([&]
    {
        juce::Random r (5);
        while (! stop)
        {
            state.sendParameter (r.nextInt (184), r.nextInt (128));
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    threads.emplace_back ([&]
    {
        juce::Random r (6);
        while (! stop)
        {
            state.queueParameterSend (r.nextInt (184), r.nextInt (128));
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    // Program dumps and requests, as the editor and the input thread send them.
    threads.emplace_back ([&]
    {
        const juce::MemoryBlock record (400, true);
        for (int i = 0; ! stop; ++i)
        {
            lastDump = state.sendProgramDump (0, i % 128, record);
            state.sendDumpRequest (6, 0, 0);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    for (int reopened = 0; reopened < 30; ++reopened)
    {
        // Now and then closed for a while.
        state.openOutputPort (reopened % 3 == 2 ? 0 : output);
        (void) state.ports->getSendReport (lastDump);
        runMessageLoopFor (20);
    }

    stop = true;
    for (auto& t : threads)
        t.join();

    state.openOutputPort (output);
    expectStillConnected (state, 70);
}

// Closing an input waits for a callback that is running; the callback may itself be sending.
TEST_F (ConcurrencyLink, ClosingTheInputWaitsForARunningCallback)
{
    struct SlowCallback : juce::MidiInputCallback
    {
        juce::WaitableEvent entered, release;
        std::atomic<bool> finished { false };
        MIDI_PORTS_Control* ports = nullptr;

        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override
        {
            entered.signal();
            release.wait (5000);
            ports->sendController (1, 7, 1);   // takes the send lock inside the callback
            finished = true;
        }
    } callback;

    MIDI_PORTS_Control ports (devices);
    callback.ports = &ports;
    ports.openOutput (ports.getOutputNames().indexOf (model->inName));
    ports.openInput (ports.getInputNames().indexOf (model->outName), callback);
    ASSERT_TRUE (ports.inputOpen);

    model->playNote (60, 1);
    ASSERT_TRUE (callback.entered.wait (5000));

    std::atomic<bool> closed { false };
    std::thread closer ([&] { ports.closeInput(); closed = true; });

    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_FALSE (closed);

    callback.release.signal();
    closer.join();
    EXPECT_TRUE (callback.finished);
    EXPECT_FALSE (ports.inputOpen);

    // Nothing is delivered after closing.
    model->playNote (61, 1);
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    EXPECT_EQ (model->out->getNumListeningPorts(), 0);
}

// The VST3 plug-in: the host automates the MIDI-control parameters on its audio thread while the
// synthesizer sends, the editor selects programs and moves wheels, and the device lists are
// rebuilt on the message thread.
TEST_F (ConcurrencyLink, MidiControlParametersWhileTheSynthesizerSends)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    XelmarAudioProcessor p;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (p.getParameters().size(), 643);

    RecordingHost host;
    p.addListener (&host);
    auto& state = p.deviceState;

    std::atomic<bool> stop { false };
    std::vector<std::thread> threads;
    threads.emplace_back ([&] { playTheSynthesizer (*model, stop); });

    // The audio thread: parameter changes inside process, then the block.
    threads.emplace_back ([&]
    {
        juce::Random r (4);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (! stop)
        {
            for (int k = 0; k < 4; ++k)
            {
                auto* param = p.getParameters()[384 + r.nextInt (259)];
                param->setValue (r.nextFloat());
                (void) param->getValue();
            }

            p.processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    // The edit-controller side reading what the host shows.
    threads.emplace_back ([&]
    {
        juce::Random r (5);
        while (! stop)
        {
            (void) p.getParameters()[384]->getCurrentValueAsText();
            (void) p.getParameters()[384 + r.nextInt (259)]->getCurrentValueAsText();
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });

    const auto end = Clock::now() + std::chrono::milliseconds (1500);
    const int input = state.ports->inputIndex + 1, output = state.ports->outputIndex + 1;
    juce::Random r (6);

    for (int i = 0; Clock::now() < end; ++i)
    {
        runMessageLoopFor (5);
        (void) state.takeEvents();
        (void) host.take();
        state.selectProgram (r.nextInt (2), r.nextInt (128), true, true);
        state.appendParameterChange (MidiControlNumbers::pitchBend, r.nextInt (128) * 128);

        if (i % 20 == 0)
            state.selectInputPort (input);
        if (i % 20 == 10)
            state.selectOutputPort (output);
    }

    stop = true;
    for (auto& t : threads)
        t.join();

    runMessageLoopFor (50);
    p.removeListener (&host);

    ASSERT_TRUE (state.ports->inputOpen && state.ports->outputOpen);
    expectStillConnected (state, 78);
}
