// The device state's side of the VST3 plug-in's MIDI-control host parameters: a host change sent
// to the synthesizer, and the synthesizer's channel messages handed to the host.
#include "core/device/MidiCntrState.h"
#include "core/device/MidiControlNumbers.h"

using namespace MidiControlNumbers;

void MidiCntrState::setMidiControlParameter (int i, int v)
{
    if (! contains (i))
        return;

    const int channel = midiChannel;

    if (i == program)
    {
        // The bank travels with the program, so that the selection sent is the one made now.
        const int bankNow = synthBank;
        takeSynthProgram (bankNow, v);
        queuedSends.push (i, ((bankNow & 0x7F) << 7) | (v & 0x7F));
        return;
    }

    if (i == bank)
    {
        synthBank = v;
        return;
    }

    queuedSends.push (i, v);

    if (i == modWheel)
        postEvent (controllerEvent, (unsigned) channel, 1, (unsigned) v);
    else if (i == pitchBend)
        postEvent (pitchWheelEvent, (unsigned) channel, 0, (unsigned) (v / 128));
}

void MidiCntrState::sendMidiControlLocked (int i, int v)
{
    const int channel = midiChannel;

    if (ports == nullptr || ! ports->outputOpen || channel > 16)
        return;

    // juce::MidiMessage takes channels 1..16.
    const int ch = MIDI_PORTS_Control::statusChannel (channel) + 1;
    juce::MidiBuffer block;

    if (i == program)
    {
        block = programSelectBlock (channel, v >> 7, v & 0x7F);
    }
    else if (i >= controllerBase && i < controllerBase + 128)
    {
        const int controller = i - controllerBase;
        block.addEvent (juce::MidiMessage::controllerEvent (ch, controller, v & 0x7F), 0);

        // The host moved the synthesizer's NRPN selection or data entry: the next parameter
        // sends its whole NRPN again.
        if (controller == 6 || controller == 38 || controller == 98 || controller == 99)
            lastSentParam = -1;
    }
    else if (i >= polyPressureBase && i < polyPressureBase + 128)
    {
        block.addEvent (juce::MidiMessage::aftertouchChange (ch, i - polyPressureBase, v & 0x7F), 0);
    }
    else if (i == pitchBend)
    {
        block.addEvent (juce::MidiMessage::pitchWheel (ch, v & 0x3FFF), 0);
    }
    else if (i == channelPressure)
    {
        block.addEvent (juce::MidiMessage::channelPressureChange (ch, v & 0x7F), 0);
    }

    ports->handToOutput (block);
}

void MidiCntrState::forwardToHost (const juce::MidiMessage& message)
{
    const auto* d = message.getRawData();
    const int n = message.getRawDataSize();

    if (d == nullptr || n <= 0)
        return;

    const auto byte = [d, n] (int k) { return k < n ? (int) (d[k] & 0x7F) : 0; };

    switch (d[0] & 0xF0)
    {
        case 0x80:
        case 0x90: queueHostMidi (message); break;
        case 0xB0: appendParameterChange (controllerBase + byte (1), byte (2)); break;
        case 0xA0: appendParameterChange (polyPressureBase + byte (1), byte (2)); break;
        case 0xD0: appendParameterChange (channelPressure, byte (1)); break;
        case 0xE0: appendParameterChange (pitchBend, byte (2) * 128 + byte (1)); break;
        case 0xC0: appendParameterChange (program, byte (1)); break;
        default: break;
    }
}
