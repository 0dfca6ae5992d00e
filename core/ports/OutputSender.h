#pragma once

#include "core/ports/MidiDeviceLayer.h"

#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// What became of the blocks handed to an output, by ticket (1, 2, 3 ... in the order they were
// handed over; 0 stands for nothing handed over), with the times on the link's clock at which
// each started and finished sending. The clock can be replaced, so that tests can drive it.
class SendLog
{
public:
    using Ticket = juce::uint64;
    using Clock = double (*)();

    struct Report
    {
        bool finished = true;
        double startedMs = 0.0, finishedMs = 0.0;
    };

    static double systemClock() { return juce::Time::getMillisecondCounterHiRes(); }

    void setClock (Clock c) noexcept { clock.store (c != nullptr ? c : &systemClock); }
    double now() const noexcept { return clock.load()(); }

    // Not finished while the block waits or is being sent. A block that never went (its output
    // closed first) counts as finished when it was dropped.
    Report get (Ticket ticket) const;

    // The sending thread: the block went (or was dropped) between these times. Tickets come in
    // order.
    void record (Ticket ticket, double startedMs, double finishedMs);

private:
    struct Entry
    {
        Ticket ticket = 0;
        double startedMs = 0.0, finishedMs = 0.0;
    };

    std::atomic<Clock> clock { &systemClock };

    // Taken only for a short copy, by the sending thread and by readers, never together with
    // another lock (never under the send lock of MIDI_PORTS_Control).
    mutable std::mutex lock;
    Ticket done = 0;
    std::array<Entry, 32> recent {};
};

// The sending thread of one open output: sends the blocks handed to it one after the other, in
// the order handed over, each message with the port's sendMessageNow. Handing a block over never
// waits for the line: the queue's lock is held only to add or take a block, never while one is
// sent, so no caller is held for as long as the output takes; a block's messages go together,
// nothing comes between them.
//
// Whoever hands blocks over serialises the calls (the send lock of MIDI_PORTS_Control); the
// thread itself takes no lock of its callers, so they may stop it while holding theirs, and the
// stopping takes no lock but the join.
class OutputSender
{
public:
    using Ticket = SendLog::Ticket;

    OutputSender (MidiOutputPort& port, SendLog& log);

    // Stops the thread: a block being sent is finished first, the blocks still waiting are dropped
    // (and logged as such by the thread).
    ~OutputSender();

    void send (std::vector<juce::MidiMessage> messages, Ticket ticket);

    // From now on nothing more starts; returns at once (the destructor waits for the thread).
    void stop();

private:
    struct Block
    {
        std::vector<juce::MidiMessage> messages;
        Ticket ticket = 0;
    };

    MidiOutputPort& port;
    SendLog& log;

    std::mutex queueLock;
    std::deque<Block> queue;

    juce::WaitableEvent wake;
    std::atomic<bool> quit { false };
    std::thread thread;

    // The oldest block waiting, taken from the queue; false when none waits.
    bool take (Block& block);
    void run();

    JUCE_DECLARE_NON_COPYABLE (OutputSender)
};
