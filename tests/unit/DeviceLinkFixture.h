#pragma once

// Tests of the device link run against the synthesizer model through virtual MIDI devices: the
// fixture installs the devices, puts the model on them and writes the port file that names the
// model's ports, so that every device state made afterwards opens them at start-up.
#include "core/ports/PortFile.h"
#include "tools/synthmodel/SynthModel.h"
#include "TestSupport.h"
#include "tools/virtualmidi/VirtualMidiDevices.h"
#include "core/processor/XelmarAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// A processor as the given plug-in wrapper creates it (the VST3 one has the MIDI-control
// parameters).
inline std::unique_ptr<XelmarAudioProcessor> makeProcessorOfWrapper (juce::AudioProcessor::WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto p = std::make_unique<XelmarAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return p;
}

class DeviceLinkTest : public ::testing::Test
{
protected:
    std::shared_ptr<VirtualMidiDevices> devices = std::make_shared<VirtualMidiDevices>();
    std::unique_ptr<SynthModel> model;

    void SetUp() override
    {
        MidiDevices::install (devices);
        model = std::make_unique<SynthModel> (*devices);
        writePortFile (model->outName, model->inName);
    }

    void TearDown() override
    {
        model.reset();
        MidiDevices::install (nullptr);
    }

    static juce::File portFile()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("ZadoDattings")
            .getChildFile (PortFile::fileName);
    }

    static void writePortFile (const juce::String& input, const juce::String& output)
    {
        const auto bytes = PortFile::compose (input, output, "NONE");
        portFile().getParentDirectory().createDirectory();
        portFile().replaceWithData (bytes.getData(), bytes.getSize());
    }

    static bool waitFor (const std::function<bool()>& done, int timeoutMs = 5000)
    {
        return TestSupport::runMessageLoopUntil (done, timeoutMs);
    }

    // Waits until the model has heard `count` controllers (or the time is up) and returns them.
    std::vector<SynthModel::Controller> controllersHeard (size_t count, int settleMs = 30)
    {
        std::vector<SynthModel::Controller> heard;
        waitFor ([&]
        {
            for (auto c : model->takeControllers())
                heard.push_back (c);
            return heard.size() >= count;
        });

        // Anything more that comes is a fault too.
        TestSupport::runMessageLoopFor (settleMs);
        for (auto c : model->takeControllers())
            heard.push_back (c);

        return heard;
    }

    // Sends bytes from the model, then a note as a marker, and returns the events that the device
    // state posted before the marker arrived: everything that the bytes caused.
    std::vector<DeviceEvent> eventsCausedBy (MidiCntrState& state, const std::vector<juce::uint8>& bytes)
    {
        model->sendRaw (bytes);
        model->playNote (1, 1);
        std::vector<DeviceEvent> events;
        const bool marked = waitFor ([&]
        {
            for (auto e : state.takeEvents())
                events.push_back (e);
            return ! events.empty() && DeviceEvents::type (events.back()) == noteOnEvent;
        });

        EXPECT_TRUE (marked) << "the marker note never arrived";
        if (marked)
            events.pop_back();
        return events;
    }

    static std::vector<DeviceEvent> eventsOfType (std::vector<DeviceEvent>& all, unsigned type)
    {
        std::vector<DeviceEvent> out;
        for (auto e : all)
            if (DeviceEvents::type (e) == type)
                out.push_back (e);
        return out;
    }

    static juce::MemoryBlock recordOf (const SynthModel::Record& r) { return juce::MemoryBlock (r.data(), r.size()); }

public:
    // The link's clock, driven by the test: MIDI_PORTS_Control::setClock (&LinkClock::read). The
    // output's thread reads it too, so it moves only between sends that the test waited for.
    struct LinkClock
    {
        static inline std::atomic<double> nowMs { 0.0 };
        static double read() { return nowMs.load(); }
    };

    // Puts the link's clock of `state` in the test's hand, at startMs; returns its ports.
    static MIDI_PORTS_Control& driveLinkClock (MidiCntrState& state, double startMs)
    {
        LinkClock::nowMs = startMs;
        state.ports->setClock (&LinkClock::read);
        return *state.ports;
    }

    // Waits on this thread, without running the message loop, until the output's thread reports
    // the block as gone.
    static bool waitUntilSent (const MIDI_PORTS_Control& ports, MIDI_PORTS_Control::Ticket ticket)
    {
        const auto end = juce::Time::getMillisecondCounter() + 5000;

        while (! ports.getSendReport (ticket).finished)
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            std::this_thread::yield();
        }

        return true;
    }
};
