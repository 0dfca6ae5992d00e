/*
 * Provides in-process MIDI devices that a program lists and opens like real ones. A Source is an
 * input: sendRaw queues timed messages, and the Source's own thread delivers them in queue order
 * to every started Port opened on it, holding callbackLock. A Destination is an output: each send
 * through a VirtualOutputPort runs on the sender's thread, can be stalled, slowed to cable speed
 * or held back, and ends in the Receiver's receiveMidi. The registry keeps both lists under lock,
 * gives each device a unique identifier, and refuses every open while busy is set.
 */
#include "tools/virtualmidi/VirtualMidiDevices.h"

#include <algorithm>
#include <chrono>

namespace
{
juce::uint32 nowMs() { return juce::Time::getMillisecondCounter(); }

// Compares by signed difference so the millisecond counter's wraparound is handled. With due
// 0xFFFFFFF0 and now 0x10 the difference is 32, so the item is due; with now 5 ms before due it is
// -5, so it is not.
bool isDue (juce::uint32 due, juce::uint32 now) { return (juce::int32) (now - due) >= 0; }
} // namespace

//==============================================================================
class VirtualMidiDevices::Source::Port final : public MidiInputPort
{
public:
    // The port holds a reference to its Source, so the Source and its thread live on after removal
    // from the registry for as long as the port exists.
    Port (std::shared_ptr<Source> s, juce::MidiInputCallback& cb) : source (std::move (s)), callback (cb) {}
    ~Port() override { stop(); }

    // A port receives nothing until start, and starting it twice adds it only once.
    void start() override
    {
        const std::lock_guard<std::recursive_mutex> g (source->callbackLock);

        if (std::find (source->listening.begin(), source->listening.end(), this) == source->listening.end())
            source->listening.push_back (this);
    }

    // The delivery thread holds callbackLock for the whole of a callback, so taking it here waits
    // for a running one.
    void stop() override
    {
        const std::lock_guard<std::recursive_mutex> g (source->callbackLock);
        source->listening.erase (std::remove (source->listening.begin(), source->listening.end(), this), source->listening.end());
    }

    // Runs on the Source's delivery thread with callbackLock held; the recursive lock lets a
    // callback start or stop ports on that thread without blocking itself.
    void deliver (const juce::MidiMessage& m) { callback.handleIncomingMidiMessage (nullptr, m); }

private:
    std::shared_ptr<Source> source;
    juce::MidiInputCallback& callback;
};

VirtualMidiDevices::Source::Source (juce::MidiDeviceInfo i) : info (std::move (i))
{
    // The delivery thread starts with the Source and waits on queueChanged until something is
    // queued or quit is set.
    thread = std::thread ([this] { run(); });
}

VirtualMidiDevices::Source::~Source()
{
    {
        const std::lock_guard<std::mutex> g (queueLock);
        quit = true;
    }

    queueChanged.notify_all();

    // If the last reference is dropped on the delivery thread itself, such as by a port destroyed
    // inside a callback, join would wait on the calling thread forever, so the thread is detached
    // instead.
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

void VirtualMidiDevices::Source::send (const juce::MidiMessage& message, int delayMs)
{
    sendRaw (message.getRawData(), message.getRawDataSize(), delayMs);
}

void VirtualMidiDevices::Source::sendRaw (const void* data, int size, int delayMs)
{
    // A zero or negative size sends nothing, and a negative delay counts as 0. The bytes are
    // copied, so the caller may reuse its buffer at once.
    if (size <= 0)
        return;

    const auto* p = static_cast<const juce::uint8*> (data);

    {
        const std::lock_guard<std::mutex> g (queueLock);
        // Items keep their send order because run only looks at the front, so a message sent with
        // delay 0 after one with delay 100 also waits those 100 ms.
        queue.push_back ({ nowMs() + (juce::uint32) juce::jmax (0, delayMs), std::vector<juce::uint8> (p, p + size) });
    }

    queueChanged.notify_all();
}

int VirtualMidiDevices::Source::getNumListeningPorts() const
{
    const std::lock_guard<std::recursive_mutex> g (callbackLock);
    return (int) listening.size();
}

int VirtualMidiDevices::Source::getNumPending() const
{
    const std::lock_guard<std::mutex> g (queueLock);
    return (int) queue.size();
}

void VirtualMidiDevices::Source::run()
{
    for (;;)
    {
        Item item;

        {
            std::unique_lock<std::mutex> g (queueLock);

            for (;;)
            {
                // quit is checked first, so messages still queued at destruction are never
                // delivered.
                if (quit)
                    return;

                if (! queue.empty())
                {
                    const auto now = nowMs();

                    if (isDue (queue.front().due, now))
                        break;

                    // Wakes at the front item's due time, or earlier when a send or quit notifies,
                    // and then rechecks.
                    queueChanged.wait_for (g, std::chrono::milliseconds (queue.front().due - now));
                }
                else
                {
                    queueChanged.wait (g);
                }
            }

            item = std::move (queue.front());
            queue.pop_front();
        }

        // The timestamp is the high-resolution counter converted to seconds.
        const juce::MidiMessage message (item.bytes.data(), (int) item.bytes.size(), juce::Time::getMillisecondCounterHiRes() * 0.001);

        const std::lock_guard<std::recursive_mutex> g (callbackLock);
        // Delivers to a copy of the list, and the lock stays held through every callback, which is
        // what stop relies on.
        const auto ports = listening;

        for (auto* port : ports)
            port->deliver (message);
    }
}

//==============================================================================
VirtualMidiDevices::Destination::Destination (juce::MidiDeviceInfo i, Receiver& r) : info (std::move (i)), receiver (&r) {}

// Holding keeps each arriving message in kept; releasing replays them in order on the calling
// thread through deliver.
void VirtualMidiDevices::Destination::setHeld (bool shouldHold)
{
    {
        const std::lock_guard<std::mutex> g (holdLock);
        held = shouldHold;

        // Only one thread replays at a time: passingOn makes a second release return at once and
        // makes concurrent sends join the back of kept.
        if (shouldHold || kept.empty() || passingOn)
            return;

        passingOn = true;
    }

    // What is sent meanwhile waits behind what the line kept.
    for (;;)
    {
        std::vector<juce::uint8> message;
        {
            const std::lock_guard<std::mutex> g (holdLock);

            // This is rechecked for each message, so holding again during a replay stops it and
            // leaves the rest kept.
            if (held || kept.empty())
            {
                passingOn = false;
                return;
            }

            message = std::move (kept.front());
            kept.pop_front();
        }

        deliver (message.data(), (int) message.size());
    }
}

// While stalled, every send blocks before delivery until setStalled (false) wakes it; sendsStalled
// counts the blocked senders.
void VirtualMidiDevices::Destination::setStalled (bool shouldStall)
{
    {
        const std::lock_guard<std::mutex> g (stallLock);
        stalled = shouldStall;
    }

    stallEnded.notify_all();
}

void VirtualMidiDevices::Destination::detach()
{
    // Taking deliveryLock waits for any receiveMidi in progress; afterwards deliver drops
    // everything.
    const std::lock_guard<std::mutex> g (deliveryLock);
    receiver = nullptr;
}

void VirtualMidiDevices::Destination::send (const juce::uint8* data, int size)
{
    // Runs entirely on the caller's thread: stall wait, then with takesWireTime 320 µs per byte (a
    // 3-byte note-on takes 960 µs), then keeping or delivery. Sends made from the JUCE message
    // thread are counted.
    if (juce::MessageManager::existsAndIsCurrentThread())
        ++sendsOnMessageThread;

    {
        std::unique_lock<std::mutex> g (stallLock);

        if (stalled)
        {
            ++sendsStalled;
            stallEnded.wait (g, [this] { return ! stalled.load(); });
            --sendsStalled;
        }
    }

    // A byte on the line: a start bit, eight data bits and a stop bit at 31,250 baud.
    if (takesWireTime)
        std::this_thread::sleep_for (std::chrono::microseconds (size * 320));

    {
        const std::lock_guard<std::mutex> g (holdLock);

        // Messages wait in kept both while held and while a replay runs, so they cannot overtake
        // kept ones.
        if (held || passingOn)
        {
            kept.emplace_back (data, data + size);
            return;
        }
    }

    deliver (data, size);
}

void VirtualMidiDevices::Destination::deliver (const juce::uint8* data, int size)
{
    // The lock serializes deliveries, so a Receiver sees only one receiveMidi at a time from this
    // Destination.
    const std::lock_guard<std::mutex> g (deliveryLock);

    if (receiver != nullptr && size > 0)
        receiver->receiveMidi (data, size);
}

namespace
{
class VirtualOutputPort final : public MidiOutputPort
{
public:
    // Keeps the Destination alive and counts itself in openPorts for as long as the port exists.
    explicit VirtualOutputPort (std::shared_ptr<VirtualMidiDevices::Destination> d) : destination (std::move (d))
    {
        ++destination->openPorts;
    }

    ~VirtualOutputPort() override { --destination->openPorts; }

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        destination->send (message.getRawData(), message.getRawDataSize());
    }

private:
    std::shared_ptr<VirtualMidiDevices::Destination> destination;
};

// A given identifier, or the name with the prefix, numbered until no device has it.
template <typename Devices>
juce::String makeIdentifier (const Devices& devices, const juce::String& prefix, const juce::String& name, const juce::String& identifier)
{
    // The first input named Prophet 08 gets virtual-in:Prophet 08 and the next gets
    // virtual-in:Prophet 08 #2. Only the same list is searched, and a given identifier is used as
    // it is.
    if (identifier.isNotEmpty())
        return identifier;

    const auto taken = [&devices] (const juce::String& id)
    {
        return std::any_of (devices.begin(), devices.end(), [&id] (const auto& d) { return d->info.identifier == id; });
    };

    auto id = prefix + name;

    for (int n = 2; taken (id); ++n)
        id = prefix + name + " #" + juce::String (n);

    return id;
}

template <typename Devices, typename Device>
void insertAt (Devices& devices, Device device, int position)
{
    // A negative position, or one not below the size, appends; 0 puts the device first in the
    // lists that getAvailableInputs and getAvailableOutputs return.
    const auto at = juce::isPositiveAndBelow (position, (int) devices.size()) ? devices.begin() + position : devices.end();
    devices.insert (at, std::move (device));
}
} // namespace

//==============================================================================
std::shared_ptr<VirtualMidiDevices::Source> VirtualMidiDevices::addInput (const juce::String& name, const juce::String& identifier, int position)
{
    const std::lock_guard<std::mutex> g (lock);
    // The Source, and so its delivery thread, starts while the registry lock is held.
    auto s = std::make_shared<Source> (juce::MidiDeviceInfo (name, makeIdentifier (inputs, "virtual-in:", name, identifier)));
    insertAt (inputs, s, position);
    return s;
}

std::shared_ptr<VirtualMidiDevices::Destination> VirtualMidiDevices::addOutput (const juce::String& name, Receiver& receiver,
                                                                                const juce::String& identifier, int position)
{
    const std::lock_guard<std::mutex> g (lock);
    auto d = std::make_shared<Destination> (juce::MidiDeviceInfo (name, makeIdentifier (outputs, "virtual-out:", name, identifier)), receiver);
    insertAt (outputs, d, position);
    return d;
}

void VirtualMidiDevices::removeInput (const juce::String& identifier)
{
    std::shared_ptr<Source> removed;   // released outside the lock: its thread is joined then
    {
        const std::lock_guard<std::mutex> g (lock);

        // Only the first device with the identifier is removed, and an unknown identifier changes
        // nothing.
        for (auto it = inputs.begin(); it != inputs.end(); ++it)
        {
            if ((*it)->info.identifier == identifier)
            {
                // Open ports hold their own reference, so the Source's thread keeps running until
                // the last of them closes.
                removed = *it;
                inputs.erase (it);
                break;
            }
        }
    }
}

void VirtualMidiDevices::removeOutput (const juce::String& identifier)
{
    std::shared_ptr<Destination> removed;
    {
        const std::lock_guard<std::mutex> g (lock);

        for (auto it = outputs.begin(); it != outputs.end(); ++it)
        {
            if ((*it)->info.identifier == identifier)
            {
                removed = *it;
                outputs.erase (it);
                break;
            }
        }
    }

    // Detaching happens after the registry lock is released, so waiting for a running receiveMidi
    // does not hold up other registry calls.
    if (removed != nullptr)
        removed->detach();
}

juce::Array<juce::MidiDeviceInfo> VirtualMidiDevices::getAvailableInputs()
{
    const std::lock_guard<std::mutex> g (lock);
    juce::Array<juce::MidiDeviceInfo> result;

    for (auto& s : inputs)
        result.add (s->info);

    return result;
}

juce::Array<juce::MidiDeviceInfo> VirtualMidiDevices::getAvailableOutputs()
{
    const std::lock_guard<std::mutex> g (lock);
    juce::Array<juce::MidiDeviceInfo> result;

    for (auto& d : outputs)
        result.add (d->info);

    return result;
}

std::unique_ptr<MidiInputPort> VirtualMidiDevices::openInput (const juce::String& identifier, juce::MidiInputCallback& callback)
{
    const std::lock_guard<std::mutex> g (lock);

    // While busy, every open returns nullptr.
    if (busy)
        return nullptr;

    // Each open makes a new Port, so the same input may be opened more than once, and the port
    // gets nothing until start.
    for (auto& s : inputs)
        if (s->info.identifier == identifier)
            return std::make_unique<Source::Port> (s, callback);

    return nullptr;
}

std::unique_ptr<MidiOutputPort> VirtualMidiDevices::openOutput (const juce::String& identifier)
{
    const std::lock_guard<std::mutex> g (lock);

    if (busy)
        return nullptr;

    // A port keeps working after its device is removed, but once removeOutput has detached the
    // Destination its sends reach no receiver.
    for (auto& d : outputs)
        if (d->info.identifier == identifier)
            return std::make_unique<VirtualOutputPort> (d);

    return nullptr;
}
