#include "core/device/MidiCntrState.h"
#include "core/settings/SettingsFolder.h"

using namespace RecordLayout;

MidiCntrState::MidiCntrState (bool withMidiControlParameters)
    : midiControlParameters (withMidiControlParameters)
{
    eventQueue.ensureStorageAllocated (maxQueuedEvents);
    buildParameterTables();

    // A host that died while it wrote a file of the settings folder left its temporary file
    // behind (up to the largest library): the first instance that starts after it removes it.
    removeLeftoverTemporaryFiles (getSettingsFolder());

    loadSettingsAtStartUp();
    createBankCopiesAtStartUp();

    pluginBank = std::make_unique<Bank_Program> ("Program Bank");
    pluginBank->initialiseWithDefault();

    // From here on the MIDI input thread may call in: everything it touches exists already.
    openSavedPorts();

    initialiseReservedSettings();
}

MidiCntrState::~MidiCntrState()
{
    saveFilesAtShutdown();

    // After this no input callback runs and nothing is sent: the data can go.
    closePorts();
    settingsSaver.cancelPendingUpdate();
    changeNotifier.cancelPendingUpdate();

    bankCopies.remove (1);
    bankCopies.remove (0);
    pluginBank.reset();
}

//==============================================================================
void MidiCntrState::buildParameterTables()
{
    for (int n = 0; n < ParameterTable::parameterCount; ++n)
    {
        const auto e = ParameterTable::entry (n);
        paramMin[(size_t) n] = (juce::int16) e.minimum;
        paramMax[(size_t) n] = (juce::int16) e.maximum;
        paramMax[(size_t) (n + 200)] = (juce::int16) e.maximum;
        paramDisplayKind[(size_t) n] = (juce::int16) e.displayKind;
        paramNrpn[(size_t) n] = (juce::int16) n;
    }

    for (int n = 0; n < 400; ++n)
        nrpnToIndex[(size_t) n] = (juce::uint8) n;

    nrpnToIndex[102] = 118;
    nrpnToIndex[103] = 119;
}

//==============================================================================
void MidiCntrState::postEvent (unsigned type, unsigned b, unsigned c, unsigned d)
{
    {
        const juce::ScopedLock sl (lock);

        if (eventQueue.size() >= maxQueuedEvents)
            eventQueue.removeRange (0, eventQueue.size() - maxQueuedEvents + 1);

        eventQueue.add (DeviceEvents::make (type, b, c, d));

        for (int i = listeners.size(); --i >= 0;)
            listeners.getUnchecked (i)->midiCntrStateChanged (this);
    }

    // Every whole replacement of the edit buffer posts this event, whoever made it.
    if (type == programReplacedEvent)
        tellEditBufferWatcher();
}

void MidiCntrState::setEditBufferWatcher (EditBufferWatcher* w)
{
    editBufferWatcher = w;

    // A call that loaded the previous watcher before the store is waited for; one that starts
    // after it finds the new one.
    if (w == nullptr)
        while (watcherCallsRunning.load() != 0)
            juce::Thread::yield();
}

void MidiCntrState::tellEditBufferWatcher()
{
    ++watcherCallsRunning;

    if (auto* w = editBufferWatcher.load())
        w->editBufferReplaced();

    --watcherCallsRunning;
}

void MidiCntrState::postKeyCommand (int code)
{
    const juce::ScopedLock sl (lock);

    if (eventQueue.size() >= maxQueuedEvents)
        eventQueue.removeRange (0, eventQueue.size() - maxQueuedEvents + 1);

    eventQueue.add (DeviceEvents::make (keyCommandEvent, 0, 0, (unsigned) code));

    for (int i = stateListeners.size(); --i >= 0;)
        stateListeners.getUnchecked (i)->stateChanged();
}

juce::Array<DeviceEvent> MidiCntrState::takeEvents()
{
    // Copied out rather than swapped, so that the queue keeps its storage and posting (from the
    // audio thread too) does not allocate.
    const juce::ScopedLock sl (lock);
    juce::Array<DeviceEvent> taken (eventQueue);
    eventQueue.clearQuick();
    return taken;
}

void MidiCntrState::appendParameterChange (int index, int value)
{
    {
        const juce::ScopedLock sl (lock);
        incomingParamQueue.add (ParameterChanges::make (index, value));
    }

    changeNotifier.triggerAsyncUpdate();
}

juce::Array<ParameterChange> MidiCntrState::takeParameterChanges()
{
    juce::Array<ParameterChange> taken;
    const juce::ScopedLock sl (lock);
    taken.swapWith (incomingParamQueue);
    return taken;
}

//==============================================================================
namespace
{
// The position of the last event of a buffer, or the lowest int when it is empty.
int lastPositionOf (const juce::MidiBuffer& buffer)
{
    return buffer.isEmpty() ? std::numeric_limits<int>::min() : buffer.getLastEventTime();
}

// Adds one event to a MIDI buffer; `lastPosition` tracks the position of its last event. JUCE's
// addEvent searches the whole buffer for the place of every event, which makes filling a buffer
// in order quadratic; an event that belongs at the end is appended in place instead, which keeps
// the audio callback linear in the number of messages.
void appendInOrder (juce::MidiBuffer& buffer, int& lastPosition, const juce::uint8* bytes, int numBytes, int position)
{
    if (numBytes <= 0 || numBytes > 0xFFFF)
        return;

    if (position < lastPosition)
    {
        buffer.addEvent (bytes, numBytes, position);
        return;
    }

    lastPosition = position;

    // The buffer's storage format: a 32-bit sample position, a 16-bit size, then the bytes.
    const auto pos32 = (juce::int32) position;
    const auto size16 = (juce::uint16) numBytes;
    auto& raw = buffer.data;
    raw.addArray (reinterpret_cast<const juce::uint8*> (&pos32), (int) sizeof (pos32));
    raw.addArray (reinterpret_cast<const juce::uint8*> (&size16), (int) sizeof (size16));
    raw.addArray (bytes, numBytes);
}
} // namespace

void MidiCntrState::queueHostMidi (const juce::MidiMessage& message)
{
    // The counter is read under the lock, so that messages queued by different threads are
    // stamped in the order they join the queue.
    const juce::ScopedLock sl (lock);
    queueHostMidiAt (message, juce::Time::getMillisecondCounter());
}

void MidiCntrState::queueHostMidiAt (const juce::MidiMessage& message, juce::uint32 millisecondCounter)
{
    const juce::ScopedLock sl (lock);

    // The base moves with the queue: an empty queue starts again at 0, and a queue that is never
    // emptied (no audio callbacks) is rebased long before its positions could overflow.
    if (hostMidiOut.isEmpty())
        hostMidiBase = millisecondCounter;

    // Stamps are compared by their signed difference, which holds across the counter's wrap and
    // for a stamp a little older than the queue's base (a thread that read the counter before
    // another but queued after it). A stamp more than 2^30 ms before the base, which no thread
    // holds that long, is placed at that limit so that positions stay within their range.
    auto now = (juce::int32) (millisecondCounter - hostMidiBase);
    now = juce::jmax (now, -hostMidiPositionLimit);

    if (now > hostMidiPositionLimit)
    {
        pruneHostMidi (now);
        juce::MidiBuffer rebased;
        int last = lastPositionOf (rebased);

        for (const auto meta : hostMidiOut)
            appendInOrder (rebased, last, meta.data, meta.numBytes, meta.samplePosition - now);

        hostMidiOut.swapWith (rebased);
        hostMidiBase = millisecondCounter;
        now = 0;
    }

    int last = lastPositionOf (hostMidiOut);
    appendInOrder (hostMidiOut, last, message.getRawData(), message.getRawDataSize(), now);
    pruneHostMidi (now);
    hostMidiCount = hostMidiOut.getNumEvents();
}

void MidiCntrState::pruneHostMidi (int nowRelative)
{
    const int oldestKept = nowRelative - (int) hostMidiMaxAgeMs;

    if (hostMidiOut.isEmpty())
        return;

    const int first = hostMidiOut.getFirstEventTime();

    if (first < oldestKept)
        hostMidiOut.clear (first, oldestKept - first);
}

void MidiCntrState::renderQueuedHostMidi (juce::MidiBuffer& dest, int numSamples)
{
    const juce::ScopedLock sl (lock);

    if (hostMidiOut.isEmpty())
        return;

    const int first = hostMidiOut.getFirstEventTime();
    const int last = hostMidiOut.getLastEventTime();
    const double scale = (double) numSamples / (double) (last - first + 1);
    int destLast = lastPositionOf (dest);

    for (const auto meta : hostMidiOut)
    {
        const int pos = juce::jlimit (0, numSamples - 1, juce::roundToInt ((meta.samplePosition - first) * scale));
        appendInOrder (dest, destLast, meta.data, meta.numBytes, pos);
    }

    hostMidiOut.clear();
    hostMidiCount = 0;
}

void MidiCntrState::clearHostMidi()
{
    const juce::ScopedLock sl (lock);
    hostMidiOut.clear();
    hostMidiCount = 0;
}

int MidiCntrState::getNumQueuedHostMidi() const
{
    const juce::ScopedLock sl (lock);
    return hostMidiOut.getNumEvents();
}

//==============================================================================
int MidiCntrState::getNumListeners() const
{
    const juce::ScopedLock sl (lock);
    return listeners.size();
}

int MidiCntrState::getNumStateListeners() const
{
    const juce::ScopedLock sl (lock);
    return stateListeners.size();
}

void MidiCntrState::addListener (MidiCntrStateListener* l)
{
    const juce::ScopedLock sl (lock);
    listeners.addIfNotAlreadyThere (l);
}

void MidiCntrState::removeListener (MidiCntrStateListener* l)
{
    const juce::ScopedLock sl (lock);
    listeners.removeFirstMatchingValue (l);
}

void MidiCntrState::addStateListener (stateListener* l)
{
    const juce::ScopedLock sl (lock);
    stateListeners.addIfNotAlreadyThere (l);
}

void MidiCntrState::removeStateListener (stateListener* l)
{
    const juce::ScopedLock sl (lock);
    stateListeners.removeFirstMatchingValue (l);
}

void MidiCntrState::addCableListener (CableListener* l)
{
    const juce::ScopedLock sl (lock);
    cableListeners.addIfNotAlreadyThere (l);
}

void MidiCntrState::removeCableListener (CableListener* l)
{
    const juce::ScopedLock sl (lock);
    cableListeners.removeFirstMatchingValue (l);
}

//==============================================================================
void MidiCntrState::loadCurrentProgram()
{
    {
        const juce::ScopedLock sl (dataLock);
        pluginBank->setEditBuffer (pluginBank->getProgramData (currentProgram));
    }

    postEvent (programReplacedEvent, 0, 0, 0);
}

void MidiCntrState::storeProgramData (bool toBankCopy, int bank, int slot, const juce::MemoryBlock& bytes)
{
    if (toBankCopy)
    {
        if (bank != 0 && bank != 1)
            return;

        {
            const juce::ScopedLock sl (dataLock);
            bankCopies[bank]->setProgram (slot, bytes);
        }

        postEvent (bankCopyChangedEvent, 0, 0, 0);
    }
    else
    {
        const juce::ScopedLock sl (dataLock);
        pluginBank->setEditBuffer (bytes);
    }

    postEvent (programReplacedEvent, 0, 0, 0);
}

void MidiCntrState::storeEditBufferAgain (const juce::MemoryBlock& record)
{
    {
        const juce::ScopedLock sl (dataLock);
        pluginBank->storeEditBufferAgain (record);
    }

    postEvent (programReplacedEvent, 0, 0, 0);
}

void MidiCntrState::loadFromBankCopy (int bank, int slot)
{
    if ((bank != 0 && bank != 1) || ! juce::isPositiveAndBelow (slot, RecordLayout::programsPerBank))
        return;

    {
        const juce::ScopedLock sl (dataLock);
        pluginBank->setEditBuffer (bankCopies[bank]->getProgramData (slot));
        pluginBank->editBufferSourceBank = bank;
        pluginBank->editBufferSourceSlot = slot;
    }

    postEvent (programReplacedEvent, 0, 0, 0);
}

int MidiCntrState::getEditBufferByte (int index) const
{
    const juce::ScopedLock sl (dataLock);

    if (index < 0 || (size_t) index >= pluginBank->editBuffer.getSize())
        return 0;

    return (juce::uint8) pluginBank->editBuffer[(size_t) index];
}

bool MidiCntrState::setEditBufferByte (int index, int value)
{
    const juce::ScopedLock sl (dataLock);

    if (index < 0 || (size_t) index >= pluginBank->editBuffer.getSize())
        return false;

    const auto byte = (char) (juce::uint8) (value & 0xFF);

    if (pluginBank->editBuffer[(size_t) index] == byte)
        return false;

    pluginBank->editBuffer[(size_t) index] = byte;
    return true;
}

//==============================================================================
void MidiCntrState::requestSettingsSave()
{
    settingsSaver.triggerAsyncUpdate();
}

void MidiCntrState::ChangeNotifier::handleAsyncUpdate()
{
    state.sendSynchronousChangeMessage();
}

void MidiCntrState::SettingsSaver::handleAsyncUpdate()
{
    state.syncSettingsFile (1);
}
