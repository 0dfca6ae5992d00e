// The device state's MIDI ports: choosing, opening and closing them and the port file.
#include "core/device/MidiCntrState.h"
#include "core/ports/PortFile.h"
#include "core/settings/SettingsFolder.h"

void MidiCntrState::openSavedPorts()
{
    // The failed-open policy follows midiControlParameters: with it a port that fails to open
    // clears its index, without it the index is kept.
    ports = std::make_unique<MIDI_PORTS_Control> (MidiDevices::current(),
                                                  midiControlParameters ? MIDI_PORTS_Control::FailedOpen::clearsIndex
                                                                        : MIDI_PORTS_Control::FailedOpen::keepsIndex);
    ports->setSendOrderHook (&queuedSendFlusher);

    // The sender thread drains the queue under the same sendLock that the direct senders take, so
    // queued and direct NRPN sends never interleave inside one 99/98/6/38 group.
    queuedSends.startSender ([this]
    {
        const juce::ScopedLock sl (ports->sendLock);
        queuedSendFlusher.flushBeforeSend();
    });

    // The port file is loaded first, so portNames holds the saved names before they are looked up
    // below.
    syncPortsFile (0);

    const int input = PortFile::findDevice (ports->getInputNames(), portNames[0]);
    const int output = PortFile::findDevice (ports->getOutputNames(), portNames[1]);
    // The positions found are opened as 1-based indexes, as selectInputPort takes them.
    openInputPort (input);
    openOutputPort (output);
}

void MidiCntrState::closePorts()
{
    if (ports == nullptr)
        return;

    // What host threads queued still goes out before the output closes.
    queuedSends.stopSender();
    // By now the sender has stopped, so nothing is handed to the output while it closes.
    ports->closeOutput();
    ports->closeInput();
}

// index1 is 1-based, and 0 means no port. With three inputs, 2 stores names[1] and opens index 1,
// while 0 stores PortFile::noPort. An index past the list leaves the saved name unchanged but is
// still passed on to open.
void MidiCntrState::selectInputPort (int index1)
{
    if (ports == nullptr)
        return;

    const auto names = ports->getInputNames();

    if (index1 == 0)
        portNames.set (0, PortFile::noPort);
    else if (juce::isPositiveAndNotGreaterThan (index1, names.size()))
        portNames.set (0, names[index1 - 1]);

    openInputPort (index1);
}

void MidiCntrState::selectOutputPort (int index1)
{
    if (ports == nullptr)
        return;

    const auto names = ports->getOutputNames();

    if (index1 == 0)
        portNames.set (1, PortFile::noPort);
    else if (juce::isPositiveAndNotGreaterThan (index1, names.size()))
        portNames.set (1, names[index1 - 1]);

    openOutputPort (index1);
}

namespace
{
// Selects the device with this identifier by its 1-based position in `devices` (0 for an empty
// identifier); false when it is not there.
bool selectByIdentifier (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& identifier,
                         const std::function<void (int)>& select)
{
    // An empty identifier selects position 0 (no port) without a search. Otherwise the position
    // stays -1 until a match is found, so with devices {a, b} and "b" it becomes 2.
    int position = identifier.isEmpty() ? 0 : -1;

    for (int i = 0; i < devices.size() && position < 0; ++i)
        if (devices.getReference (i).identifier == identifier)
            position = i + 1;

    if (position >= 0)
        select (position);

    return position >= 0;
}
} // namespace

bool MidiCntrState::selectInputDevice (const juce::String& identifier)
{
    return ports != nullptr && selectByIdentifier (ports->getAvailableInputs(), identifier, [this] (int p) { selectInputPort (p); });
}

bool MidiCntrState::selectOutputDevice (const juce::String& identifier)
{
    return ports != nullptr && selectByIdentifier (ports->getAvailableOutputs(), identifier, [this] (int p) { selectOutputPort (p); });
}

void MidiCntrState::openInputPort (int index1)
{
    // Converts the 1-based index to the 0-based one openInput takes, so 0 (no port) is passed as
    // -1.
    if (ports != nullptr)
        ports->openInput (index1 - 1, *this);
}

void MidiCntrState::openOutputPort (int index1)
{
    if (ports != nullptr)
        ports->openOutput (index1 - 1);
}

//==============================================================================
juce::File MidiCntrState::getPortsFile() const
{
    return getSettingsFolder().getChildFile (PortFile::fileName);
}

void MidiCntrState::syncPortsFile (int mode)
{
    // Pads to three names, so portNames[2] exists for compose even before any file was read.
    while (portNames.size() < 3)
        portNames.add (PortFile::noPort);

    // A FIFO or a folder in the file's place is no missing file: loading sets it aside first.
    if (getFileKind (getPortsFile()) == FileKind::missing)
        savePortsFile();

    // Any mode other than 0 or 1 only makes sure the file exists.
    if (mode == 0)
        loadPortsFile();
    else if (mode == 1)
        savePortsFile();
}

void MidiCntrState::savePortsFile()
{
    while (portNames.size() < 3)
        portNames.add (PortFile::noPort);

    if (portsFileWritable)
        replaceFileContent (PortFile::compose (portNames[0], portNames[1], portNames[2]), getPortsFile());
}

void MidiCntrState::loadPortsFile()
{
    while (portNames.size() < 3)
        portNames.add (PortFile::noPort);

    // Bytes without the separators in their order name no ports.
    juce::MemoryBlock bytes;
    // Bytes that parse as unusable make readOwnFile set the file aside, not hand it back.
    const auto found = readOwnFile (getPortsFile(), bytes, [] (const juce::MemoryBlock& b)
    {
        PortFile::Names ignored;
        return PortFile::parse (b.getData(), b.getSize(), ignored) == PortFile::ParseResult::unusable;
    }, portsFileWritable);

    if (found == OwnFile::setAside)
    {
        // The name is free again, so the current names are written at once.
        savePortsFile();
        return;
    }

    // A missing file, or one that could not be moved aside, leaves the names in memory unchanged.
    if (found != OwnFile::usable)
        return;

    PortFile::Names names;

    switch (PortFile::parse (bytes.getData(), bytes.getSize(), names))
    {
        case PortFile::ParseResult::tooShort:
            // A file that is too short is rewritten from the names in memory.
            savePortsFile();
            break;

        case PortFile::ParseResult::names:
            // Only input and output are taken from the file; the third name stays as it is in
            // memory.
            portNames.set (0, names.input);
            portNames.set (1, names.output);
            break;

        case PortFile::ParseResult::unusable:
            break;
    }
}
