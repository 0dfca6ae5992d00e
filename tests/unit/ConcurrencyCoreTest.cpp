// The threads that meet in the processor and its device state, all at once for a bounded time:
// a MIDI-input-like thread, a host thread, an audio thread and the message thread.
#include "TestSupport.h"
#include "core/processor/XelmarAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace TestSupport;

namespace
{
// Changes from the synthesizer reach the host from the message thread; the program changes and
// state loads of the host thread (not the thread that made the processor) are told with the
// audio blocks, which this host leaves out.
class MessageThreadHost : public RecordingHost
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value) override
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            RecordingHost::audioProcessorParameterChanged (p, index, value);
    }
};
} // namespace

TEST (ConcurrencyCore, HostAudioMidiAndMessageThreadsTogether)
{
    XelmarAudioProcessor p;
    MessageThreadHost host;
    p.addListener (&host);
    p.prepareToPlay (44100.0, 256);

    constexpr int watchedIndex = 320;  // layer B sequencer step: its changes come only from "MIDI"
    constexpr int changes = 10000;

    // The programs that the MIDI side stores hold a byte past the watched parameter's range there:
    // the host is told the end of the range, 127, which no change of the MIDI side sends.
    constexpr int replacedValue = 127;
    std::atomic<bool> midiDone { false }, stop { false };
    std::atomic<int> hostMidiSeen { 0 };

    std::thread midi ([&] {
        juce::MemoryBlock record (400);

        for (int i = 0; i < changes; ++i)
        {
            p.deviceState.appendParameterChange (watchedIndex, i % replacedValue);
            p.deviceState.postEvent (noteOnEvent, 1, 60, 100);
            p.deviceState.queueHostMidi (juce::MidiMessage::controllerEvent (1, 1, i % 128));

            if (i % 50 == 0)
            {
                record.fillWith ((juce::uint8) (i % 100));
                record[watchedIndex] = (char) 255;
                p.deviceState.storeProgramData (true, (i / 50) % 2, (i / 100) % 128, record);
                p.deviceState.storeProgramData (false, 0, 0, record);
            }

            if (i % 100 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        midiDone = true;
    });

    std::thread hostThread ([&] {
        juce::Random r (1);
        juce::MemoryBlock chunk;

        while (! stop)
        {
            const int index = r.nextInt (100);
            p.getParameters()[index]->setValue (r.nextFloat());
            p.getParameters()[index]->getValue();
            p.getParameters()[index]->getCurrentValueAsText();

            switch (r.nextInt (6))
            {
                case 0: p.setCurrentProgram (r.nextInt (128)); break;
                case 1: p.getStateInformation (chunk); p.setStateInformation (chunk.getData(), (int) chunk.getSize()); break;
                case 2: p.getCurrentProgramStateInformation (chunk); p.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize()); break;
                case 3: p.getProgramName (r.nextInt (128)); break;
                default: break;
            }
        }
    });

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midiBuffer;

        while (! stop)
        {
            buffer.clear();
            p.processBlock (buffer, midiBuffer);
            hostMidiSeen += midiBuffer.getNumEvents();
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    // The MIDI side's values as they reach the host, in order. Between them may come the values
    // that a program change or state load of another thread put there: a replacement tells the
    // host the value a parameter has when it is told.
    int matched = 0, others = 0;
    int eventsTaken = 0;
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;

    while ((! midiDone || matched < changes) && juce::Time::getMillisecondCounter() < deadline)
    {
        runMessageLoopFor (2);
        eventsTaken += p.deviceState.takeEvents().size();

        for (const auto& call : host.take())
        {
            if (call.kind != HostCall::valueChanged || call.index != watchedIndex || call.value >= 1.0f)
                continue;

            if (matched < changes && juce::roundToInt (call.value * 127.0f) == matched % replacedValue)
                ++matched;
            else
                ++others;
        }
    }

    stop = true;
    midi.join();
    hostThread.join();
    audio.join();
    p.removeListener (&host);

    // Every change from the MIDI side reached the host, in order; any other value came with one of
    // the programs that the MIDI side stored (one in 50 changes).
    EXPECT_EQ (matched, changes);
    EXPECT_LE (others, changes / 50);

    EXPECT_GT (eventsTaken, 0);
    EXPECT_GT (hostMidiSeen.load(), 0);
}
