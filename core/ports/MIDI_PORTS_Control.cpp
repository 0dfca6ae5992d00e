#include "core/ports/MIDI_PORTS_Control.h"

namespace
{
juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& infos)
{
    juce::StringArray names;

    for (const auto& i : infos)
        names.add (i.name);

    return names;
}

bool touchesNrpnSelection (const juce::MidiBuffer& block)
{
    for (const auto meta : block)
    {
        if (meta.numBytes >= 3 && (meta.data[0] & 0xF0) == 0xB0)
        {
            const auto cc = meta.data[1];

            if (cc == 6 || cc == 38 || cc == 98 || cc == 99)
                return true;
        }
    }

    return false;
}

juce::MidiBuffer single (juce::uint8 a, juce::uint8 b, juce::uint8 c, int size)
{
    const juce::uint8 bytes[] = { a, b, c };
    juce::MidiBuffer block;
    block.addEvent (bytes, size, 0);
    return block;
}
} // namespace

MIDI_PORTS_Control::MIDI_PORTS_Control (std::shared_ptr<MidiDeviceBackend> d) : devices (std::move (d)) {}

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    closeOutput();
    closeInput();
}

juce::StringArray MIDI_PORTS_Control::getInputNames() const { return namesOf (devices->getAvailableInputs()); }
juce::StringArray MIDI_PORTS_Control::getOutputNames() const { return namesOf (devices->getAvailableOutputs()); }

void MIDI_PORTS_Control::openInput (int index, juce::MidiInputCallback& callback)
{
    closeInput();

    if (index < 0)
        return;

    inputIndex = index;
    const auto available = devices->getAvailableInputs();

    if (! juce::isPositiveAndBelow (index, available.size()))
        return;

    if (auto port = devices->openInput (available[index].identifier, callback))
    {
        input = std::move (port);
        input->start();
        inputOpen = true;
    }
}

void MIDI_PORTS_Control::closeInput()
{
    inputOpen = false;
    inputIndex = -1;

    if (input != nullptr)
    {
        input->stop();
        input.reset();
    }
}

void MIDI_PORTS_Control::openOutput (int index)
{
    closeOutput();

    if (index < 0)
        return;

    // The device list is read outside the lock: enumerating a driver's devices can take a while.
    const auto available = devices->getAvailableOutputs();

    const juce::ScopedLock sl (sendLock);
    outputIndex = index;

    if (! juce::isPositiveAndBelow (index, available.size()))
        return;

    if (auto port = devices->openOutput (available[index].identifier))
    {
        output = std::move (port);
        output->startBackgroundThread();
        outputOpen = true;
        nrpnSelectionLost = true;
    }
}

void MIDI_PORTS_Control::closeOutput()
{
    const juce::ScopedLock sl (sendLock);
    outputOpen = false;
    outputIndex = -1;
    nrpnSelectionLost = true;

    if (output != nullptr)
    {
        output->stopBackgroundThread();
        output.reset();
    }
}

void MIDI_PORTS_Control::setSendOrderHook (SendOrderHook* hook)
{
    const juce::ScopedLock sl (sendLock);
    sendOrderHook = hook;
}

void MIDI_PORTS_Control::flushLocked()
{
    if (sendOrderHook != nullptr)
        sendOrderHook->flushBeforeSend();
}

//==============================================================================
void MIDI_PORTS_Control::handToOutput (const juce::MidiBuffer& block)
{
    if (outputOpen && output != nullptr && ! block.isEmpty())
        output->sendBlockOfMessages (block, (double) juce::Time::getMillisecondCounter(), 1000.0);
}

bool MIDI_PORTS_Control::takeNrpnSelectionLost()
{
    const bool lost = nrpnSelectionLost;
    nrpnSelectionLost = false;
    return lost;
}

void MIDI_PORTS_Control::sendBuffer (const juce::MidiBuffer& block)
{
    const juce::ScopedLock sl (sendLock);
    flushLocked();

    if (! outputOpen)
        return;

    if (touchesNrpnSelection (block))
        nrpnSelectionLost = true;

    handToOutput (block);
}

void MIDI_PORTS_Control::sendController (int channel, int controller, int value)
{
    if (channel > 16)
        return;

    sendBuffer (single ((juce::uint8) (0xB0 | statusChannel (channel)), (juce::uint8) (controller & 0x7F), (juce::uint8) (value & 0x7F), 3));
}

void MIDI_PORTS_Control::sendNoteOff (int channel, int note)
{
    if (channel > 16)
        return;

    sendBuffer (single ((juce::uint8) (0x80 | statusChannel (channel)), (juce::uint8) (note & 0x7F), 0, 3));
}

void MIDI_PORTS_Control::sendPitchWheel (int channel, int value14)
{
    if (channel > 16)
        return;

    sendBuffer (single ((juce::uint8) (0xE0 | statusChannel (channel)), (juce::uint8) (value14 & 0x7F), (juce::uint8) ((value14 >> 7) & 0x7F), 3));
}

void MIDI_PORTS_Control::sendProgramChange (int channel, int program)
{
    if (program >= 128 || program < 0)
        return;

    sendBuffer (single ((juce::uint8) (0xC0 | statusChannel (channel)), (juce::uint8) program, 0, 2));
}

void MIDI_PORTS_Control::sendSysex (const void* data, int size)
{
    if (size <= 0)
        return;

    const juce::ScopedLock sl (sendLock);
    flushLocked();

    if (! outputOpen || output == nullptr)
        return;

    if (size <= sysexPieceSize)
    {
        juce::MidiBuffer block;
        block.addEvent (data, size, 0);
        handToOutput (block);
        return;
    }

    // What was still waiting in the background thread is dropped, possibly the 99/98 pair that
    // the send cache counts on.
    output->clearAllPendingMessages();
    nrpnSelectionLost = true;
    output->stopBackgroundThread();

    const auto* bytes = static_cast<const juce::uint8*> (data);

    for (int offset = 0; offset < size; offset += sysexPieceSize)
        output->sendMessageNow (juce::MidiMessage (bytes + offset, juce::jmin (sysexPieceSize, size - offset)));

    output->startBackgroundThread();
}
