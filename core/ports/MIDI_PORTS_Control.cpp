/*
 * Keeps the plug-in's MIDI input and output device lists and opens, closes and sends through one
 * port of each direction. Each list holds reference-counted entries that own any open port, and
 * rebuild lets surviving entries keep their ports while the ones it drops close theirs once
 * released. Output work (opening, closing, composing and handing blocks over) happens under
 * sendLock, and OutputSender's thread does the sending. Each block gets a ticket whose outcome
 * SendLog reports. Input ports are stopped and released outside sendLock, because their callbacks
 * may be waiting on it.
 */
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

// Looks only at control-change messages of at least three bytes. It returns true at the first one
// whose controller is 6, 38, 98 or 99, on any channel.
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

// Builds a one-event buffer at sample 0; with size 2 the third byte is never copied, as for a
// program change.
juce::MidiBuffer single (juce::uint8 a, juce::uint8 b, juce::uint8 c, int size)
{
    const juce::uint8 bytes[] = { a, b, c };
    juce::MidiBuffer block;
    block.addEvent (bytes, size, 0);
    return block;
}
} // namespace

MIDI_PORTS_Control::MIDI_PORTS_Control (std::shared_ptr<MidiDeviceBackend> d, FailedOpen f)
    : devices (std::move (d)), failedOpen (f)
{
}

// The output closes before the input, and the output list is cleared under sendLock as the header
// requires. The input list is cleared outside it, because destroying an input entry stops its
// port.
MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    closeOutput();
    closeInput();

    {
        const juce::ScopedLock sl (sendLock);
        outputDevices.clear();
    }

    inputDevices.clear();
}

juce::StringArray MIDI_PORTS_Control::getInputNames() const { return namesOf (devices->getAvailableInputs()); }
juce::StringArray MIDI_PORTS_Control::getOutputNames() const { return namesOf (devices->getAvailableOutputs()); }

void MIDI_PORTS_Control::refreshInputNames() { inputNames = getInputNames(); }
void MIDI_PORTS_Control::refreshOutputNames() { outputNames = getOutputNames(); }

//==============================================================================
bool MIDI_PORTS_Control::hasDeviceListChanged (const juce::Array<juce::MidiDeviceInfo>& available, bool isInput) const
{
    const auto& list = isInput ? inputDevices : outputDevices;

    if (available.size() != list.size())
        return true;

    // The comparison goes position by position, so the same devices in a new order count as a
    // change and cause a rebuild.
    for (int i = 0; i < available.size(); ++i)
    {
        const auto& entry = list.getObjectPointerUnchecked (i)->info;

        if (available.getReference (i).name != entry.name || available.getReference (i).identifier != entry.identifier)
            return true;
    }

    return false;
}

// Each available device takes the first old entry with equal info that the new list does not yet
// hold. Entries come out in the driver's order, and old entries nobody matched are returned rather
// than destroyed here.
juce::ReferenceCountedArray<MidiDeviceListEntry> MIDI_PORTS_Control::rebuild (juce::ReferenceCountedArray<MidiDeviceListEntry>& list,
                                                                              const juce::Array<juce::MidiDeviceInfo>& available)
{
    juce::ReferenceCountedArray<MidiDeviceListEntry> rebuilt;

    for (const auto& info : available)
    {
        MidiDeviceListEntry::Ptr entry;

        for (auto* existing : list)
        {
            // The contains check keeps two identical devices apart: with two equal infos, the
            // first takes the first old entry and the second takes the next one, or a new entry.
            if (existing->info == info && ! rebuilt.contains (existing))
            {
                entry = existing;
                break;
            }
        }

        rebuilt.add (entry != nullptr ? entry : MidiDeviceListEntry::Ptr (new MidiDeviceListEntry (info)));
    }

    juce::ReferenceCountedArray<MidiDeviceListEntry> dropped;

    for (auto* existing : list)
        if (! rebuilt.contains (existing))
            dropped.add (existing);

    // After the swap, `rebuilt` holds the old array, so the dropped entries stay alive through
    // `dropped` until the caller lets it go.
    list.swapWith (rebuilt);
    return dropped;
}

void MIDI_PORTS_Control::updateDeviceList (bool isInput)
{
    // The devices are enumerated outside the lock: asking a driver can take a while.
    if (isInput)
    {
        const auto available = devices->getAvailableInputs();

        if (! hasDeviceListChanged (available, true))
            return;

        // Holding a reference before rebuild lets the open entry be found again by pointer. Its
        // old index may now name another device.
        auto openEntry = inputOpen ? inputDevices[inputIndex] : nullptr;
        auto dropped = rebuild (inputDevices, available);

        if (openEntry != nullptr)
        {
            // If the device vanished, indexOf gives -1, so the input reads as closed. Its port
            // closes when `dropped` and `openEntry` go out of scope.
            inputIndex = inputDevices.indexOf (openEntry.get());
            inputOpen = inputIndex >= 0;
        }

        // Released here, outside sendLock: an input that goes with its entry is stopped, which
        // waits for a callback that may itself be waiting for sendLock.
        return;
    }

    const auto available = devices->getAvailableOutputs();
    // The output list is changed only under sendLock, so a sender never sees it half rebuilt.
    const juce::ScopedLock sl (sendLock);

    if (! hasDeviceListChanged (available, false))
        return;

    auto openEntry = outputOpen ? outputDevices[outputIndex] : nullptr;
    auto dropped = rebuild (outputDevices, available);

    if (openEntry != nullptr)
    {
        outputIndex = outputDevices.indexOf (openEntry.get());

        // The port goes with its entry: its sending thread stops first.
        if (outputIndex < 0)
        {
            outputOpen = false;
            nrpnSelectionLost = true;
            stopSender();
        }
    }
}

//==============================================================================
void MIDI_PORTS_Control::openInput (int index, juce::MidiInputCallback& callback)
{
    closeInput();
    refreshInputNames();

    if (index < 0)
        return;

    updateDeviceList (true);

    // With keepsIndex the chosen position is recorded before the lookup, so it survives a missing
    // device or a failed open. With clearsIndex it stays at the -1 that closeInput set.
    if (failedOpen == FailedOpen::keepsIndex)
        inputIndex = index;

    // ReferenceCountedArray yields nullptr for an index past the end, so a stale index simply
    // opens nothing.
    auto entry = inputDevices[index];

    if (entry == nullptr)
        return;

    if (auto port = devices->openInput (entry->info.identifier, callback))
    {
        entry->input = std::move (port);
        // The port is stored in its entry before start, so closeInput can always find it to stop
        // it.
        entry->input->start();
        inputIndex = index;
        inputOpen = true;
    }
}

void MIDI_PORTS_Control::closeInput()
{
    inputOpen = false;
    inputIndex = -1;

    for (auto* entry : inputDevices)
    {
        if (entry->input != nullptr)
        {
            entry->input->stop();
            entry->input.reset();
        }
    }
}

void MIDI_PORTS_Control::openOutput (int index)
{
    closeOutput();
    refreshOutputNames();

    if (index < 0)
        return;

    updateDeviceList (false);

    // The lock is taken only after updateDeviceList, which takes sendLock itself for outputs.
    const juce::ScopedLock sl (sendLock);

    if (failedOpen == FailedOpen::keepsIndex)
        outputIndex = index;

    auto entry = outputDevices[index];

    if (entry == nullptr)
        return;

    if (auto port = devices->openOutput (entry->info.identifier))
    {
        entry->output = std::move (port);
        // The sending thread starts here and uses the port owned by the entry. A fresh port may
        // carry any NRPN selection, so it is marked as lost.
        sender = std::make_unique<OutputSender> (*entry->output, sendLog);
        outputIndex = index;
        outputOpen = true;
        nrpnSelectionLost = true;
    }
}

void MIDI_PORTS_Control::closeOutput()
{
    const juce::ScopedLock sl (sendLock);

    // Nothing starts any more once the output reads as closed.
    if (sender != nullptr)
        sender->stop();

    outputOpen = false;
    outputIndex = -1;
    nrpnSelectionLost = true;
    // This joins the sending thread before the ports below are destroyed, since the thread may
    // still be inside sendMessageNow.
    stopSender();

    for (auto* entry : outputDevices)
        entry->output.reset();
}

void MIDI_PORTS_Control::stopSender()
{
    // The thread takes no lock of ours, so it can be stopped under sendLock; that waits for a
    // block being sent (at most its time on the line).
    sender.reset();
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
MIDI_PORTS_Control::Ticket MIDI_PORTS_Control::handOver (std::vector<juce::MidiMessage> messages)
{
    // The ticket counter moves only when a block is really handed over, so tickets stay 1, 2, 3
    // ... with no gaps, and 0 always means nothing went.
    if (! outputOpen || sender == nullptr || messages.empty())
        return 0;

    sender->send (std::move (messages), ++lastTicket);
    return lastTicket;
}

MIDI_PORTS_Control::Ticket MIDI_PORTS_Control::handToOutput (const juce::MidiBuffer& block)
{
    std::vector<juce::MidiMessage> messages;

    for (const auto meta : block)
        messages.push_back (meta.getMessage());

    return handOver (std::move (messages));
}

bool MIDI_PORTS_Control::takeNrpnSelectionLost()
{
    // Read and clear happen together: after a true, the next call gives false until something
    // marks the selection lost again.
    const bool lost = nrpnSelectionLost;
    nrpnSelectionLost = false;
    return lost;
}

void MIDI_PORTS_Control::sendBuffer (const juce::MidiBuffer& block)
{
    const juce::ScopedLock sl (sendLock);
    // The hook runs before the closed-output check, so sends it has waiting are handed over ahead
    // of this block whenever one is handed over.
    flushLocked();

    if (! outputOpen)
        return;

    // A block from outside that touches these controllers makes the send cache's view of the
    // selection unreliable.
    if (touchesNrpnSelection (block))
        nrpnSelectionLost = true;

    handToOutput (block);
}

void MIDI_PORTS_Control::sendController (int channel, int controller, int value)
{
    if (channel > 16)
        return;

    // For channel 1, controller 7 and value 100, statusChannel gives 0, so the bytes are B0 07 64.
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

    // The 14-bit value is split low 7 bits first. For example, 8192 becomes 00 then 40 (64), the
    // pitch wheel's centre.
    sendBuffer (single ((juce::uint8) (0xE0 | statusChannel (channel)), (juce::uint8) (value14 & 0x7F), (juce::uint8) ((value14 >> 7) & 0x7F), 3));
}

void MIDI_PORTS_Control::sendProgramChange (int channel, int program)
{
    if (program >= 128 || program < 0)
        return;

    // A program change is two bytes, so `single` is told size 2 and its third argument is ignored.
    sendBuffer (single ((juce::uint8) (0xC0 | statusChannel (channel)), (juce::uint8) program, 0, 2));
}

MIDI_PORTS_Control::Ticket MIDI_PORTS_Control::sendSysex (const void* data, int size)
{
    if (size <= 0)
        return 0;

    const juce::ScopedLock sl (sendLock);
    flushLocked();

    if (! outputOpen)
        return 0;

    // A long message is one block of pieces, so that nothing comes between them; only the
    // first piece starts with F0 and only the last ends with F7.
    const auto* bytes = static_cast<const juce::uint8*> (data);
    std::vector<juce::MidiMessage> pieces;

    // For 600 bytes the pieces are 256, 256 and 88 bytes, all in one block with one ticket.
    for (int offset = 0; offset < size; offset += sysexPieceSize)
        pieces.emplace_back (bytes + offset, juce::jmin (sysexPieceSize, size - offset));

    return handOver (std::move (pieces));
}
