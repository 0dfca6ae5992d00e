// The synthesizer protocol of the device state: the NRPN send cache and every sender, and the
// receive path that runs on the MIDI input thread.
#include "core/program/DSI_Program.h"
#include "core/device/MidiCntrState.h"
#include "core/device/MidiControlNumbers.h"

namespace
{
constexpr juce::uint8 sysexHeader[] = { 0xF0, ProgramSysex::manufacturerId, ProgramSysex::deviceId };
constexpr juce::uint8 globalDumpCommand = 0x0F;

void addController (juce::MidiBuffer& block, int statusChannel, int controller, int value)
{
    const juce::uint8 bytes[] = { (juce::uint8) (0xB0 | statusChannel), (juce::uint8) (controller & 0x7F), (juce::uint8) (value & 0x7F) };
    block.addEvent (bytes, 3, 0);
}
} // namespace

//==============================================================================
// NRPN send cache

void MidiCntrState::QueuedSendFlusher::flushBeforeSend()
{
    state.queuedSends.drain ([this] (int number, int value) { state.sendQueuedLocked (number, value); });
}

// The queue carries record indexes 0..383 (sent as NRPN) and the MIDI-control parameters 384..642.
void MidiCntrState::sendQueuedLocked (int number, int value)
{
    if (number < RecordLayout::hostParameters)
        sendParameterLocked (number, value);
    else
        sendMidiControlLocked (number, value);
}

void MidiCntrState::sendParameterLocked (int number, int value)
{
    if (! ports->outputOpen)
        return;

    // The synthesizer may no longer have our last 99/98 pair selected.
    if (ports->takeNrpnSelectionLost())
        lastSentParam = -1;

    const int ch = MIDI_PORTS_Control::statusChannel (midiChannel);
    const int m = (value >> 7) & 0x7F;
    const int l = value & 0x7F;
    juce::MidiBuffer block;

    if (number != lastSentParam)
    {
        addController (block, ch, 99, number >> 7);
        addController (block, ch, 98, number);
        addController (block, ch, 6, m);
        addController (block, ch, 38, l);
        lastSentParam = number;
        lastSentMsb = m;
    }
    else if (m == lastSentMsb)
    {
        if (l == lastSentLsb)
            return;

        addController (block, ch, 38, l);
    }
    else
    {
        addController (block, ch, 6, m);
        addController (block, ch, 38, l);
        lastSentMsb = m;
    }

    lastSentLsb = l;
    ports->handToOutput (block);
}

void MidiCntrState::sendFullNrpnLocked (int number, int value)
{
    lastSentParam = -1;

    if (! ports->outputOpen)
        return;

    const int ch = MIDI_PORTS_Control::statusChannel (midiChannel);
    juce::MidiBuffer block;
    addController (block, ch, 99, number >> 7);
    addController (block, ch, 98, number);
    addController (block, ch, 6, value >> 7);
    addController (block, ch, 38, value);
    ports->handToOutput (block);
}

void MidiCntrState::sendParameter (int number, int value)
{
    if (ports == nullptr)
        return;

    const juce::ScopedLock sl (ports->sendLock);
    queuedSendFlusher.flushBeforeSend();
    sendParameterLocked (number, value);
}

void MidiCntrState::queueParameterSend (int number, int value)
{
    queuedSends.push (number, value);
}

void MidiCntrState::sendNrpn (int number, int value)
{
    if (ports == nullptr)
        return;

    const juce::ScopedLock sl (ports->sendLock);
    queuedSendFlusher.flushBeforeSend();
    sendFullNrpnLocked (number, value);
}

//==============================================================================
// Other senders

void MidiCntrState::sendNoteOn (int channel, int note, int velocity)
{
    if (ports == nullptr || note >= 128 || note < 0 || channel > 16)
        return;

    const juce::uint8 bytes[] = { (juce::uint8) (0x90 | MIDI_PORTS_Control::statusChannel (channel)), (juce::uint8) note,
                                  (juce::uint8) juce::jlimit (0, 127, velocity) };
    juce::MidiBuffer block;
    block.addEvent (bytes, 3, 0);
    ports->sendBuffer (block);
}

void MidiCntrState::queueHostBytes (juce::uint8 a, juce::uint8 b, juce::uint8 c, int size)
{
    const juce::uint8 bytes[] = { a, b, c };
    queueHostMidi (juce::MidiMessage (bytes, size));
}

void MidiCntrState::sendPitchWheel (int channel, int value14)
{
    if (channel > 16)
        return;

    queueHostBytes ((juce::uint8) (0xE0 | MIDI_PORTS_Control::statusChannel (channel)), (juce::uint8) (value14 & 0x7F),
                    (juce::uint8) ((value14 >> 7) & 0x7F), 3);

    if (ports != nullptr)
        ports->sendPitchWheel (channel, value14);
}

void MidiCntrState::queueHostController (int channel, int controller, int value)
{
    if (channel > 16 || controller >= 128 || controller < 0)
        return;

    queueHostBytes ((juce::uint8) (0xB0 | MIDI_PORTS_Control::statusChannel (channel)), (juce::uint8) controller,
                    (juce::uint8) (value & 0x7F), 3);
}

void MidiCntrState::queueHostProgramChange (int channel, int program)
{
    if (channel > 16 || program >= 128 || program < 0)
        return;

    queueHostBytes ((juce::uint8) (0xC0 | MIDI_PORTS_Control::statusChannel (channel)), (juce::uint8) program, 0, 2);
}

juce::MidiBuffer MidiCntrState::programSelectBlock (int channel, int bank, int program)
{
    const int ch = MIDI_PORTS_Control::statusChannel (channel);
    juce::MidiBuffer block;
    addController (block, ch, 32, bank);

    if (juce::isPositiveAndBelow (program, 128))
    {
        const juce::uint8 pc[] = { (juce::uint8) (0xC0 | ch), (juce::uint8) program };
        block.addEvent (pc, 2, 0);
    }

    return block;
}

void MidiCntrState::takeSynthProgram (int bank, int program)
{
    synthBank = bank;
    synthProgram = program;

    if ((bank == 0 || bank == 1) && juce::isPositiveAndBelow (program, RecordLayout::programsPerBank))
    {
        {
            const juce::ScopedLock sl (dataLock);
            pluginBank->setEditBuffer (bankCopies[bank]->getProgram (program));
        }

        postEvent (programReplacedEvent, 0, 0, 0);
    }
}

void MidiCntrState::selectProgram (int bank, int program, bool toPort, bool toHost)
{
    takeSynthProgram (bank, program);

    const int channel = midiChannel;

    if (toHost)
    {
        if (midiControlParameters)
        {
            appendParameterChange (MidiControlNumbers::bank, bank);
            appendParameterChange (MidiControlNumbers::program, program);
        }
        else
        {
            queueHostController (channel, 32, bank);
            queueHostProgramChange (channel, program);
        }
    }

    if (toPort && ports != nullptr)
        ports->sendBuffer (programSelectBlock (channel, bank, program));
}

void MidiCntrState::requestGlobals()
{
    globalsReceived = false;
    postEvent (synthOfflineEvent, 0, 0, 0);
    sendDumpRequest (14, 0, 0);
}

void MidiCntrState::sendDumpRequest (int kind, int bank, int program)
{
    if (ports == nullptr)
        return;

    if (kind == 5)
    {
        // Known before the request leaves, so that its answer always finds it.
        awaitedSlot = programSlot (bank, program);
        sendProgramRequest (bank, program);
    }
    else if (kind == 6 || kind == 14)
    {
        const juce::uint8 request[] = { 0xF0, 0x01, 0x23, (juce::uint8) kind, 0xF7 };
        ports->sendSysex (request, (int) sizeof (request));
    }
}

void MidiCntrState::startBankReceive (int mode, int bank)
{
    transferMode = mode;
    transferBank = bank;
    transferProgram = 0;

    // The first answer is awaited before the receive counts as running: the input thread, once it
    // sees the receive running, takes no other dump for that answer (the late answer of a
    // cancelled receive). The answer that a cancelled receive still awaits is kept aside as it is
    // replaced, so that it is still ignored when it comes before the receive runs.
    const int first = programSlot (bank, 0);
    int owed = awaitedSlot.load();

    do
        lateSlot = owed;
    while (! awaitedSlot.compare_exchange_weak (owed, first));

    if (receiveStartSeam != nullptr)
        receiveStartSeam();

    transferActive = true;
    bankReceiving = true;

    if (ports != nullptr)
        sendProgramRequest (bank, 0);
}

MIDI_PORTS_Control::Ticket MidiCntrState::sendEditBufferDump (const juce::MemoryBlock& record)
{
    if (ports == nullptr)
        return 0;

    const auto dump = ProgramSysex::makeEditBufferDump (record.getData(), record.getSize());
    return ports->sendSysex (dump.getData(), (int) dump.getSize());
}

MIDI_PORTS_Control::Ticket MidiCntrState::sendProgramDump (int bank, int program, const juce::MemoryBlock& record)
{
    if (ports == nullptr)
        return 0;

    const auto dump = ProgramSysex::makeProgramDump (bank, program, record.getData(), record.getSize());
    return ports->sendSysex (dump.getData(), (int) dump.getSize());
}

int MidiCntrState::programSlot (int bank, int program)
{
    return (bank & 0x7F) * RecordLayout::programsPerBank + (program & 0x7F);
}

void MidiCntrState::sendProgramRequest (int bank, int program)
{
    const juce::uint8 request[] = { 0xF0, 0x01, 0x23, 0x05, (juce::uint8) (bank & 0x7F), (juce::uint8) (program & 0x7F), 0xF7 };
    ports->sendSysex (request, (int) sizeof (request));
}

void MidiCntrState::requestNextProgram (int bank, int program)
{
    if (ports == nullptr)
        return;

    // A receive started meanwhile awaits its own first answer, and only that one counts now: the
    // request this answer would have led to is not made.
    int none = -1;

    if (! awaitedSlot.compare_exchange_strong (none, programSlot (bank, program)))
        return;

    transferBank = bank;
    transferProgram = program;
    sendProgramRequest (bank, program);
}

void MidiCntrState::cancelBankReceive()
{
    // The guard is in place before the flags fall, so that the input thread, once it sees no
    // receive running, also sees that the answer to the last request is to be ignored.
    lateDumpDeadlineMs = juce::Time::getMillisecondCounterHiRes() + lateDumpGraceMs;
    transferActive = false;
    bankReceiving = false;
    transferMode = -1;
}

bool MidiCntrState::isLateDumpOfCancelledReceive (int slot)
{
    if (juce::Time::getMillisecondCounterHiRes() >= lateDumpDeadlineMs)
        return false;

    // The request is looked up when its answer comes, not when the receive was cancelled: the
    // input thread may have asked for the next program since, and a receive started since has
    // kept it aside. Its answer is ignored once.
    int kept = slot;
    return lateSlot.compare_exchange_strong (kept, -1) || awaitedSlot.compare_exchange_strong (slot, -1);
}

//==============================================================================
// Receive path (MIDI input thread)

void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto* d = message.getRawData();
    const int n = message.getRawDataSize();

    if (d == nullptr || n <= 0)
        return;

    const auto byte = [d, n] (int i) -> int { return i < n ? d[i] : 0; };
    const int s = d[0];
    const unsigned channel = (unsigned) (s & 0x0F) + 1;

    if (s == 0xF8)
        return;

    // The VST3 plug-in also hands the synthesizer's channel messages to the host.
    const bool forward = midiControlParameters;

    switch (s & 0xF0)
    {
        case 0x90:
            if (forward)
                forwardToHost (message);

            if (byte (2) > 0)
                postEvent (noteOnEvent, channel, (unsigned) byte (1), (unsigned) byte (2));
            else
                postEvent (noteOffEvent, channel, (unsigned) byte (1), 0);
            return;

        case 0x80:
            if (forward)
                forwardToHost (message);

            postEvent (noteOffEvent, channel, (unsigned) byte (1), 0);
            return;

        case 0xE0:
            if (forward)
                forwardToHost (message);

            postEvent (pitchWheelEvent, channel, 0, (unsigned) ((byte (2) * 128 + byte (1)) / 128));
            return;

        case 0xC0:
            if (forward)
                forwardToHost (message);

            synthProgram = byte (1) & 0x7F;
            selectProgram (synthBank, synthProgram, false, false);
            return;

        case 0xA0:
        case 0xD0:
            // Pressure is the host's alone; without the host parameters it is not a message of
            // ours and may only continue a SysEx being joined (below).
            if (forward)
            {
                forwardToHost (message);
                return;
            }
            break;

        case 0xB0:
        {
            const int v = byte (2);

            switch (byte (1))
            {
                case 1:
                    if (forward)
                        forwardToHost (message);

                    postEvent (controllerEvent, channel, 1, (unsigned) v);
                    break;

                case 6:  receivedDataMsb = (juce::uint8) v; break;
                case 98: receivedNrpnLsb = (juce::uint8) v; break;
                case 99: receivedNrpnMsb = (juce::uint8) v; break;

                case 32:
                    if (forward)
                    {
                        // The host selects the program with parameter 384 when it wants one.
                        synthBank = v;
                        forwardToHost (message);
                    }
                    else if (v != synthBank)
                    {
                        synthBank = v;
                        selectProgram (v, synthProgram, false, false);
                    }
                    break;

                case 38:
                {
                    receivedDataLsb = (juce::uint8) v;
                    const int number = receivedNrpnMsb * 128 + receivedNrpnLsb;

                    if (number < 380)
                    {
                        const int index = number < 200 ? nrpnToIndex[(size_t) number] : nrpnToIndex[(size_t) (number - 200)] + 200;
                        appendParameterChange (index, receivedDataMsb * 128 + v);
                    }
                    break;
                }

                default: break;
            }

            return;
        }

        default: break;
    }

    if (s == 0xF0)
    {
        sysexBuffer.clear();

        // A whole message, as drivers deliver most: dispatched as it is, without a copy.
        if (n >= 2 && d[n - 1] == 0xF7)
        {
            dispatchSysex (d, (size_t) n);
            return;
        }

        if ((size_t) n <= maxSysexJoinSize)
            sysexBuffer.assign (d, d + n);

        return;
    }

    // Anything else continues a SysEx being joined, or is dropped when none is.
    if (sysexBuffer.empty())
        return;

    // A message that never ends is dropped once it outgrows every dump it could be.
    if (sysexBuffer.size() + (size_t) n > maxSysexJoinSize)
    {
        sysexBuffer.clear();
        return;
    }

    sysexBuffer.insert (sysexBuffer.end(), d, d + n);

    if (sysexBuffer.size() >= 2 && sysexBuffer.front() == 0xF0 && sysexBuffer.back() == 0xF7)
    {
        dispatchSysex (sysexBuffer.data(), sysexBuffer.size());
        sysexBuffer.clear();
    }
}

void MidiCntrState::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double)
{
    changeNotifier.triggerAsyncUpdate();
}

void MidiCntrState::dispatchSysex (const juce::uint8* data, size_t size)
{
    if (size < 4 || data[2] != sysexHeader[2])
        return;

    const auto command = data[3];

    if (command == ProgramSysex::programDataCommand || command == ProgramSysex::editBufferDataCommand)
        receiveProgramDump (data, size);
    else if (command == globalDumpCommand)
        receiveGlobalDump (data, size);
}

void MidiCntrState::receiveProgramDump (const juce::uint8* data, size_t size)
{
    if (size == (size_t) ProgramSysex::editBufferDumpSize)
    {
        const auto record = ProgramSysex::unpack (data + ProgramSysex::editBufferDataOffset, ProgramSysex::packedRecordSize);

        {
            const juce::ScopedLock sl (dataLock);
            pluginBank->setEditBuffer (record);
        }

        postEvent (programReplacedEvent, 0, 0, 0);
        return;
    }

    if (size != (size_t) ProgramSysex::programDumpSize)
        return;

    const int bank = data[4];
    const int program = data[5];
    const auto record = ProgramSysex::unpack (data + ProgramSysex::programDumpDataOffset, ProgramSysex::packedRecordSize);

    // A slot number past the bank (never sent by the synthesizer, whose data bytes are 7-bit)
    // would make the bank copy grow with every such dump.
    const bool toBankCopy = (bank == 0 || bank == 1) && program < RecordLayout::programsPerBank;
    const int slot = bank * RecordLayout::programsPerBank + program;

    if (bankReceiving)
    {
        // Only the answer to the request in flight belongs to the receive: any other dump (the
        // late answer of a cancelled receive, a program sent from the synthesizer's panel) is
        // neither stored nor followed by a request.
        int answered = slot;

        if (! awaitedSlot.compare_exchange_strong (answered, -1))
            return;

        if (toBankCopy)
        {
            const juce::ScopedLock sl (dataLock);
            bankCopies[bank]->setProgram (program, record);
        }

        if (! transferActive)
            return;

        postEvent (bankReceiveProgressEvent, 0, (unsigned) bank, (unsigned) program);

        if (program <= 126)
        {
            requestNextProgram (bank, program + 1);
        }
        else if (transferMode != 7 || bank == 1)
        {
            postEvent (bankCopyChangedEvent, 0, 0, 0);
            postEvent (bankReceiveFinishedEvent, 0, 0, 0);
        }
        else
        {
            requestNextProgram (bank + 1, 0);
        }

        return;
    }

    if (isLateDumpOfCancelledReceive (slot))
        return;

    synthBank = bank;
    synthProgram = program;

    if (toBankCopy)
    {
        {
            const juce::ScopedLock sl (dataLock);
            bankCopies[bank]->setProgram (program, record);
        }

        postEvent (bankCopyChangedEvent, 0, 0, 0);
    }

    {
        const juce::ScopedLock sl (dataLock);
        pluginBank->setEditBuffer (record);
    }

    postEvent (programReplacedEvent, 0, 0, 0);
}

void MidiCntrState::receiveGlobalDump (const juce::uint8* data, size_t size)
{
    {
        const juce::ScopedLock sl (dataLock);

        // Two nibbles per value, low first, up to the F7. A value whose high nibble would be the
        // F7 itself (a dump of an odd number of nibbles) is incomplete and not stored.
        for (size_t i = 0; 5 + 2 * i < size - 1 && i < globalData.size(); ++i)
            globalData[i] = (juce::uint8) (data[4 + 2 * i] + 16 * data[5 + 2 * i]);
    }

    globalsReceived = true;

    if (scanOverlayOn)
        requestSettingsSave();

    postEvent (synthOnlineEvent, 0, 0, 0);
}
