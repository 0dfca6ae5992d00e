#pragma once

#include "core/ports/MidiDeviceLayer.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// In-process MIDI devices with names and identifiers, for tests and tools (the plug-in never
// installs them by itself). They behave like a driver's devices:
// - an input device (Source) delivers what is sent into it on a thread of its own, to every port
//   opened on it, in the order sent; stopping a port waits for a callback that is running;
// - an output port passes each message to the device's Receiver on the caller's thread, in
//   sendMessageNow, which returns once the message has gone (at once, or after its time on a
//   31,250-baud line when the device is set to take it, as JUCE's Windows output does for SysEx);
//   a held line keeps what is sent, in order, until it is released; a stalled one does not let
//   the send return until then.
class VirtualMidiDevices final : public MidiDeviceBackend
{
public:
    // Gets what the plug-in sends to an output device: one call per message as it leaves the
    // port (a long SysEx sent in pieces arrives as those pieces). Calls are serialised.
    struct Receiver
    {
        virtual ~Receiver() = default;
        virtual void receiveMidi (const juce::uint8* data, int size) = 0;
    };

    class Source
    {
    public:
        explicit Source (juce::MidiDeviceInfo);
        ~Source();

        const juce::MidiDeviceInfo info;

        // Queues the message's bytes for delivery as one message, delayMs from now.
        void send (const juce::MidiMessage& message, int delayMs = 0);
        void sendRaw (const void* data, int size, int delayMs = 0);

        // Ports that are open and started on this device.
        int getNumListeningPorts() const;

        // Messages queued and not yet delivered.
        int getNumPending() const;

        // Delivery needs at least one started port; with none, messages are dropped when due, as
        // a device drops what nobody listens to. A port is never closed from inside its own
        // callback (stopping it waits for that callback).

        class Port;

    private:
        friend class Port;
        struct Item
        {
            juce::uint32 due;
            std::vector<juce::uint8> bytes;
        };

        mutable std::mutex queueLock;
        std::condition_variable queueChanged;
        std::deque<Item> queue;
        bool quit = false;

        mutable std::recursive_mutex callbackLock;
        std::vector<Port*> listening;

        std::thread thread;
        void run();
    };

    class Destination
    {
    public:
        Destination (juce::MidiDeviceInfo, Receiver&);

        const juce::MidiDeviceInfo info;

        // While held, what is sent stays in the line (a send returns at once); releasing passes it
        // on, in order, on the releasing thread.
        void setHeld (bool shouldHold);

        // Stalls the line while it lives: a send does not return (a driver that does not give its
        // buffer back) until the stall ends, at the latest with this object.
        class Stall
        {
        public:
            explicit Stall (Destination& d) : destination (d) { destination.setStalled (true); }
            ~Stall() { release(); }
            void release() { destination.setStalled (false); }

        private:
            Destination& destination;
            JUCE_DECLARE_NON_COPYABLE (Stall)
        };

        // With this set, a send takes the message's time on a 31,250-baud line before it returns.
        void setSendTakesWireTime (bool shouldTake) { takesWireTime = shouldTake; }

        // After this, nothing more reaches the receiver.
        void detach();

        // A send through a port of this device: waits while the line is stalled (and for the wire
        // time when set), then passes the message on, or leaves it in the held line.
        void send (const juce::uint8* data, int size);

        std::atomic<int> openPorts { 0 };

        // Sends made on JUCE's message thread, and sends that wait now for a stalled line.
        std::atomic<int> sendsOnMessageThread { 0 }, sendsStalled { 0 };

    private:
        std::atomic<bool> held { false }, stalled { false }, takesWireTime { false };
        std::mutex stallLock;
        std::condition_variable stallEnded;

        // Messages kept by the held line, and whether a release is passing them on.
        std::mutex holdLock;
        std::deque<std::vector<juce::uint8>> kept;
        bool passingOn = false;

        std::mutex deliveryLock;
        Receiver* receiver;

        void setStalled (bool shouldStall);
        void deliver (const juce::uint8* data, int size);
    };

    // Adds a device that the plug-in can open as its input, at `position` in the device list (at
    // the end for a negative position or one past the end), as a device plugged in later may
    // come before those already there. Names may repeat; identifiers never do: the default
    // identifier is the name with a prefix of our own, numbered when that is taken.
    std::shared_ptr<Source> addInput (const juce::String& name, const juce::String& identifier = {}, int position = -1);

    // Adds a device that the plug-in can open as its output; what it receives goes to receiver,
    // which must stay alive until removeOutput.
    std::shared_ptr<Destination> addOutput (const juce::String& name, Receiver& receiver, const juce::String& identifier = {},
                                            int position = -1);

    void removeInput (const juce::String& identifier);
    void removeOutput (const juce::String& identifier);

    // While set, every device stays listed but refuses to open, as a driver answers for a device
    // that another program holds.
    void setBusy (bool shouldRefuse) { busy = shouldRefuse; }

    //==============================================================================
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override;
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;

private:
    std::mutex lock;
    std::atomic<bool> busy { false };
    std::vector<std::shared_ptr<Source>> inputs;
    std::vector<std::shared_ptr<Destination>> outputs;
};
