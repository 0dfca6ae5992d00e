// The device lists of the ports, kept by name and identifier: rebuilt as virtual devices appear,
// disappear and share names, without losing the ports that are open.
#include "DeviceLinkFixture.h"
#include "core/ports/MIDI_PORTS_Control.h"

using namespace TestSupport;

namespace
{
struct Silent : VirtualMidiDevices::Receiver
{
    void receiveMidi (const juce::uint8*, int) override {}
};

juce::StringArray namesOf (const juce::ReferenceCountedArray<MidiDeviceListEntry>& list)
{
    juce::StringArray names;
    for (auto* e : list)
        names.add (e->info.name);
    return names;
}

// A callback that counts what it is given.
struct CountingCallback : juce::MidiInputCallback
{
    std::atomic<int> received { 0 };
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override { ++received; }
};
} // namespace

class MidiDeviceListTest : public DeviceLinkTest
{
protected:
    Silent silent;

    // The device state of the VST3 plug-in.
    std::unique_ptr<MidiCntrState> makeState() { return std::make_unique<MidiCntrState> (true); }

    // Whether the input still works: a knob turned on the model arrives as a parameter change.
    bool inputHearsModel (MidiCntrState& state, int value)
    {
        model->turnKnob (12, value);
        return waitFor ([&]
        {
            for (auto p : state.takeParameterChanges())
                if (p == ParameterChanges::make (12, value))
                    return true;
            return false;
        });
    }

    // Whether the output still works: a parameter sent arrives at the model.
    bool outputReachesModel (MidiCntrState& state, int value)
    {
        state.sendNrpn (20, value);
        return waitFor ([&] { return model->getEditBuffer()[20] == value; });
    }
};

TEST_F (MidiDeviceListTest, ListsFollowTheDevicesWithNamesAndIdentifiers)
{
    VirtualMidiDevices devs;
    MIDI_PORTS_Control ports (std::shared_ptr<VirtualMidiDevices> (&devs, [] (auto*) {}), MIDI_PORTS_Control::FailedOpen::clearsIndex);

    devs.addInput ("Twin");
    devs.addInput ("Twin");
    devs.addInput ("Solo", "solo-1");

    EXPECT_TRUE (ports.hasDeviceListChanged (devs.getAvailableInputs(), true));
    ports.updateDeviceList (true);
    ASSERT_EQ (ports.inputDevices.size(), 3);
    EXPECT_EQ (namesOf (ports.inputDevices), (juce::StringArray { "Twin", "Twin", "Solo" }));
    EXPECT_NE (ports.inputDevices[0]->info.identifier, ports.inputDevices[1]->info.identifier);
    EXPECT_EQ (ports.inputDevices[2]->info.identifier, "solo-1");
    EXPECT_FALSE (ports.hasDeviceListChanged (devs.getAvailableInputs(), true));
    EXPECT_TRUE (ports.outputDevices.isEmpty());

    // Same names, another identifier at one place: changed.
    auto changed = devs.getAvailableInputs();
    changed.getReference (2).identifier = "solo-2";
    EXPECT_TRUE (ports.hasDeviceListChanged (changed, true));
    changed.remove (2);
    EXPECT_TRUE (ports.hasDeviceListChanged (changed, true));

    // The names the set-up panel lists, refreshed from the devices there now.
    devs.addOutput ("Out", silent);
    devs.removeInput (ports.inputDevices[0]->info.identifier);
    ports.refreshInputNames();
    ports.refreshOutputNames();
    EXPECT_EQ (ports.inputNames, (juce::StringArray { "Twin", "Solo" }));
    EXPECT_EQ (ports.outputNames, (juce::StringArray { "Out" }));
    EXPECT_EQ (ports.inputDevices.size(), 3);   // the list itself waits for the next open
}

TEST_F (MidiDeviceListTest, SharedNameOpensTheFirstAndEachByItsIdentifier)
{
    // Two inputs named like the model's output come first: the saved name opens the first one.
    model.reset();
    auto first = devices->addInput ("Prophet 08 Model Out", "first");
    model = std::make_unique<SynthModel> (*devices);
    ASSERT_NE (model->out->info.identifier, first->info.identifier);

    auto state = makeState();
    ASSERT_EQ (state->ports->inputDevices.size(), 2);
    EXPECT_TRUE (state->ports->inputOpen);
    EXPECT_EQ (state->ports->inputIndex, 0);
    EXPECT_EQ (first->getNumListeningPorts(), 1);
    EXPECT_EQ (model->out->getNumListeningPorts(), 0);

    // Choosing the second opens that device, not the first of its name.
    state->selectInputPort (2);
    EXPECT_EQ (state->ports->inputIndex, 1);
    EXPECT_EQ (first->getNumListeningPorts(), 0);
    EXPECT_EQ (model->out->getNumListeningPorts(), 1);
    EXPECT_EQ (state->portNames[0], "Prophet 08 Model Out");

    EXPECT_TRUE (inputHearsModel (*state, 42));
}

TEST_F (MidiDeviceListTest, RebuildingAnUnchangedListKeepsEntriesAndPorts)
{
    auto state = makeState();
    auto& ports = *state->ports;
    ASSERT_TRUE (ports.inputOpen && ports.outputOpen);

    const auto* inputEntry = ports.inputDevices[ports.inputIndex].get();
    const auto* outputEntry = ports.outputDevices[ports.outputIndex].get();
    ports.updateDeviceList (true);
    ports.updateDeviceList (false);

    EXPECT_EQ (ports.inputDevices[ports.inputIndex].get(), inputEntry);
    EXPECT_EQ (ports.outputDevices[ports.outputIndex].get(), outputEntry);
    EXPECT_TRUE (ports.inputOpen && ports.outputOpen);
    EXPECT_TRUE (outputReachesModel (*state, 33));
    EXPECT_TRUE (inputHearsModel (*state, 43));
}

// A device plugged in before the open output; then the input is chosen: only the input list is
// rebuilt, and the output keeps its index, its entry and its port.
TEST_F (MidiDeviceListTest, DeviceAppearingBeforeTheOpenOutputLeavesTheOutputAlone)
{
    auto state = makeState();
    auto& ports = *state->ports;
    const int outputIndex = ports.outputIndex;
    const auto* outputEntry = ports.outputDevices[outputIndex].get();

    devices->addOutput ("Plugged In", silent, {}, 0);
    devices->addInput ("Plugged In", {}, 0);
    state->selectInputPort (2);   // the model's output, now second

    EXPECT_EQ (namesOf (ports.inputDevices), (juce::StringArray { "Plugged In", model->outName }));
    EXPECT_EQ (ports.inputIndex, 1);
    EXPECT_TRUE (ports.inputOpen);
    EXPECT_EQ (ports.outputDevices.size(), 1);
    EXPECT_EQ (ports.outputIndex, outputIndex);
    EXPECT_EQ (ports.outputDevices[outputIndex].get(), outputEntry);
    EXPECT_TRUE (outputReachesModel (*state, 44));
    EXPECT_TRUE (inputHearsModel (*state, 44));

    // Rebuilt later, the output list takes the open entry over at its new place.
    ports.updateDeviceList (false);
    EXPECT_EQ (ports.outputIndex, 1);
    EXPECT_EQ (ports.outputDevices[1].get(), outputEntry);
    EXPECT_TRUE (outputReachesModel (*state, 45));
}

TEST_F (MidiDeviceListTest, DeviceDisappearingTakesItsPortAlong)
{
    auto state = makeState();
    auto& ports = *state->ports;
    devices->addInput ("Other");
    devices->addOutput ("Other", silent);

    // The open input's device is gone when the list is rebuilt: its entry and port go with it.
    const auto id = model->out->info.identifier;
    devices->removeInput (id);
    ports.updateDeviceList (true);
    EXPECT_FALSE (ports.inputOpen);
    EXPECT_EQ (ports.inputIndex, -1);
    EXPECT_EQ (namesOf (ports.inputDevices), (juce::StringArray { "Other" }));
    EXPECT_EQ (model->out->getNumListeningPorts(), 0);

    // The same for the output.
    devices->removeOutput (model->in->info.identifier);
    ports.updateDeviceList (false);
    EXPECT_FALSE (ports.outputOpen);
    EXPECT_EQ (ports.outputIndex, -1);
    EXPECT_EQ (model->in->openPorts.load(), 0);
    EXPECT_EQ (namesOf (ports.outputDevices), (juce::StringArray { "Other" }));
}

TEST_F (MidiDeviceListTest, ChoosingOutputsClosesTheOldOneFirstAndNoneStopsSending)
{
    auto state = makeState();
    auto& ports = *state->ports;
    auto other = devices->addOutput ("Other Synth", silent);

    state->selectOutputPort (ports.getOutputNames().indexOf ("Other Synth") + 1);
    EXPECT_EQ (model->in->openPorts.load(), 0);
    EXPECT_EQ (other->openPorts.load(), 1);
    EXPECT_EQ (state->portNames[1], "Other Synth");

    state->selectOutputPort (ports.getOutputNames().indexOf (model->inName) + 1);
    EXPECT_EQ (other->openPorts.load(), 0);
    EXPECT_TRUE (outputReachesModel (*state, 46));

    state->selectOutputPort (0);
    EXPECT_FALSE (ports.outputOpen);
    EXPECT_EQ (ports.outputIndex, -1);
    EXPECT_EQ (model->in->openPorts.load(), 0);
    const int before = model->getNumMessagesReceived();
    state->sendNrpn (20, 1);
    state->selectProgram (0, 3, true, false);
    state->setMidiControlParameter (392, 5);
    runMessageLoopFor (50);
    EXPECT_EQ (model->getNumMessagesReceived(), before);
}

// In the VST3 plug-in a device that cannot be opened, or a position past the list, shows as none;
// the VST 2 plug-in keeps the chosen position.
TEST_F (MidiDeviceListTest, FailedOpenLeavesNoIndexInTheVst3PlugIn)
{
    struct Case
    {
        bool vst3;
        int expectedIndex;   // -2: the chosen position
    };

    for (const auto c : { Case { true, -1 }, Case { false, -2 } })
    {
        MidiCntrState state (c.vst3);
        const int in = state.ports->getInputNames().indexOf (model->outName);
        const int out = state.ports->getOutputNames().indexOf (model->inName);

        devices->setBusy (true);
        state.selectInputPort (in + 1);
        state.selectOutputPort (out + 1);
        devices->setBusy (false);

        EXPECT_FALSE (state.ports->inputOpen);
        EXPECT_FALSE (state.ports->outputOpen);
        EXPECT_EQ (state.ports->inputIndex, c.expectedIndex == -2 ? in : -1) << c.vst3;
        EXPECT_EQ (state.ports->outputIndex, c.expectedIndex == -2 ? out : -1) << c.vst3;

        state.ports->openOutput (7);
        EXPECT_EQ (state.ports->outputIndex, c.expectedIndex == -2 ? 7 : -1) << c.vst3;
        EXPECT_FALSE (state.ports->outputOpen);
    }

    // A callback of a closed input is never called again.
    CountingCallback callback;
    MIDI_PORTS_Control ports (devices, MIDI_PORTS_Control::FailedOpen::clearsIndex);
    ports.openInput (ports.getInputNames().indexOf (model->outName), callback);
    ASSERT_TRUE (ports.inputOpen);
    model->playNote (60, 1);
    ASSERT_TRUE (waitFor ([&] { return callback.received == 1; }));
    ports.closeInput();
    model->playNote (61, 1);
    runMessageLoopFor (50);
    EXPECT_EQ (callback.received.load(), 1);
}
