/*
 * Unit tests of the device state on its own, with no MIDI devices. They cover how events and
 * parameter changes pack into integers, the event queue and its two kinds of listener, and the
 * host MIDI queue with its time stamps, 500 ms pruning and counter wrap. They also cover storing
 * program data into a bank copy or the edit buffer, and the queue of parameter changes. Each test
 * makes its own MidiCntrState and checks it through the same calls the plug-in uses.
 */
#include "core/device/MidiCntrState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace TestSupport;

// Every field given to make comes back unchanged from its getter, and the packed value leaves bits
// 60 and up at zero.
TEST (DeviceEvent, FieldsRoundTrip)
{
    struct Case
    {
        unsigned type, b, c, d;
    };

    // Values such as 399 in the first field and 65535 in the second are included so that each
    // field is tried near the top of what the tests need.
    const Case cases[] = {
        { noteOnEvent, 8, 60, 100 }, { noteOffEvent, 9, 61, 0 }, { controllerEvent, 16, 1, 127 },
        { parameterChangedEvent, 0, 399, 255 }, { bankReceiveProgressEvent, 0, 1, 127 }, { keyCommandEvent, 0, 0, 65535 },
    };

    for (const auto& c : cases)
    {
        const auto e = DeviceEvents::make (c.type, c.b, c.c, c.d);
        EXPECT_EQ (DeviceEvents::type (e), c.type);
        EXPECT_EQ (DeviceEvents::channel (e), c.b);
        EXPECT_EQ (DeviceEvents::first (e), c.c);
        EXPECT_EQ (DeviceEvents::second (e), c.d);
        EXPECT_EQ (e >> 60, 0u);
    }

    // 16383 is the largest 14-bit value, so a full 14-bit value must survive the packing beside
    // the index.
    const auto p = ParameterChanges::make (318, 16383);
    EXPECT_EQ (ParameterChanges::index (p), 318);
    EXPECT_EQ (ParameterChanges::value (p), 16383);
}

namespace
{
struct CountingListener : MidiCntrStateListener, stateListener
{
    std::atomic<int> changed { 0 }, keys { 0 };
    void midiCntrStateChanged (MidiCntrState*) override { ++changed; }
    void stateChanged() override { ++keys; }
};
} // namespace

TEST (DeviceState, EventsQueueOldestFirstAndListenersAreCalled)
{
    MidiCntrState state;
    CountingListener l;

    // The later equality checks show that this post is not replayed to a listener added
    // afterwards.
    state.postEvent (programReplacedEvent, 0, 0, 0);  // no listener yet: waits in the queue
    state.addListener (&l);
    state.addListener (&l);
    state.addStateListener (&l);
    state.postEvent (parameterChangedEvent, 0, 5, 7);
    state.postKeyCommand (3);

    // There is one call each. The second addListener brings no second call, the key command
    // reaches only the state listener, and the parameter event reaches only the MIDI listener.
    EXPECT_EQ (l.changed, 1);
    EXPECT_EQ (l.keys, 1);

    // Taking drains the queue oldest first, so a second take is empty. The key command is stored
    // as a keyCommandEvent carrying its number in the second field.
    const auto events = state.takeEvents();
    ASSERT_EQ (events.size(), 3);
    EXPECT_EQ (DeviceEvents::type (events[0]), (unsigned) programReplacedEvent);
    EXPECT_EQ (DeviceEvents::first (events[1]), 5u);
    EXPECT_EQ (DeviceEvents::type (events[2]), (unsigned) keyCommandEvent);
    EXPECT_EQ (DeviceEvents::second (events[2]), 3u);
    EXPECT_TRUE (state.takeEvents().isEmpty());

    // After removal, neither count moves on further posts.
    state.removeListener (&l);
    state.removeStateListener (&l);
    state.postEvent (parameterChangedEvent, 0, 5, 7);
    state.postKeyCommand (4);
    EXPECT_EQ (l.changed, 1);
    EXPECT_EQ (l.keys, 1);
}

TEST (DeviceState, EventQueueDropsOldestAtItsBound)
{
    MidiCntrState state;

    // Ten more events than the bound are posted, carrying their index as the value, so the
    // surviving range shows which ones were dropped.
    for (int i = 0; i < MidiCntrState::maxQueuedEvents + 10; ++i)
        state.postEvent (parameterChangedEvent, 0, 0, (unsigned) i);

    const auto events = state.takeEvents();
    ASSERT_EQ (events.size(), MidiCntrState::maxQueuedEvents);
    // The first ten, with values 0 to 9, are dropped, so the queue holds values 10 through
    // maxQueuedEvents + 9.
    EXPECT_EQ (DeviceEvents::second (events.getFirst()), 10u);
    EXPECT_EQ (DeviceEvents::second (events.getLast()), (unsigned) MidiCntrState::maxQueuedEvents + 9);
}

TEST (DeviceState, HostMidiPrunedAfter500Ms)
{
    struct Case
    {
        juce::uint32 gap;
        int kept;
    };

    // Gaps of 600 and 501 ms prune the older message, while 500 and 400 keep both, so only a gap
    // over 500 ms prunes.
    for (const auto c : { Case { 600, 1 }, Case { 501, 1 }, Case { 500, 2 }, Case { 400, 2 } })
    {
        MidiCntrState state;
        state.queueHostMidiAt (juce::MidiMessage::controllerEvent (1, 1, 10), 1000);
        state.queueHostMidiAt (juce::MidiMessage::controllerEvent (1, 1, 20), 1000 + c.gap);
        EXPECT_EQ (state.getNumQueuedHostMidi(), c.kept) << c.gap;
    }
}

TEST (DeviceState, HostMidiStampsAcrossCounterWrap)
{
    MidiCntrState state;
    const juce::uint32 nearWrap = 0xFFFFFFFFu - 5;
    state.queueHostMidiAt (juce::MidiMessage::controllerEvent (1, 1, 10), nearWrap);
    // The stamps are counted as 10 ms apart across the wrap, not as a jump of about four billion
    // backwards, so nothing is pruned.
    state.queueHostMidiAt (juce::MidiMessage::controllerEvent (1, 1, 20), nearWrap + 10);  // wraps to 4

    EXPECT_EQ (state.getNumQueuedHostMidi(), 2);

    juce::MidiBuffer out;
    state.renderHostMidi (out, 512);

    std::vector<int> positions;
    for (const auto m : out)
        positions.push_back (m.samplePosition);

    // The wrapped stamp renders later in the block than the one before the wrap.
    EXPECT_EQ (positions, (std::vector<int> { 0, 465 }));
}

// Two threads may read the counter in one order and queue in the other: a message stamped before
// the ones already queued is kept with them, in stamp order, also across the counter's wrap.
TEST (DeviceState, HostMidiQueuedOutOfStampOrderIsKept)
{
    struct Case
    {
        juce::uint32 first, second;
    };

    const Case cases[] = {
        { 1001, 1000 }, { 1000, 1001 },
        { 0, 0xFFFFFFFFu }, { 0xFFFFFFFFu, 0 },
        { 1400, 1000 },   // 400 ms earlier: kept
    };

    for (const auto& c : cases)
    {
        MidiCntrState state;
        state.queueHostMidiAt (juce::MidiMessage::controllerEvent (1, 1, 10), c.first);
        state.queueHostMidiAt (juce::MidiMessage::controllerEvent (1, 1, 20), c.second);
        ASSERT_EQ (state.getNumQueuedHostMidi(), 2) << c.first << " then " << c.second;

        juce::MidiBuffer out;
        state.renderHostMidi (out, 512);
        std::vector<int> values;
        for (const auto m : out)
            values.push_back (m.getMessage().getControllerValue());

        // The signed difference decides the order. With 0xFFFFFFFF then 0, the difference is 1, so
        // the second is later. With 0 then 0xFFFFFFFF, it is −1, so the second is earlier.
        const bool secondIsEarlier = (juce::int32) (c.second - c.first) < 0;
        EXPECT_EQ (values, secondIsEarlier ? (std::vector<int> { 20, 10 }) : (std::vector<int> { 10, 20 })) << c.first << " then " << c.second;
    }

    // Later messages still prune by their own stamp.
    MidiCntrState state;
    // The stamp 1501 is 501 ms after 1000 but only 500 ms after 1001, so only the message stamped
    // 1000 is pruned, leaving two.
    state.queueHostMidiAt (juce::MidiMessage::controllerEvent (1, 1, 10), 1001);
    state.queueHostMidiAt (juce::MidiMessage::controllerEvent (1, 1, 20), 1000);
    state.queueHostMidiAt (juce::MidiMessage::controllerEvent (1, 1, 30), 1501);
    EXPECT_EQ (state.getNumQueuedHostMidi(), 2);
}

TEST (DeviceState, HostMidiFromTwoThreadsIsNeverLost)
{
    constexpr int perThread = 100;

    for (int round = 0; round < 20; ++round)
    {
        MidiCntrState state;
        std::atomic<int> ready { 0 };

        // Stamps 1 ms apart, interleaved between the threads; which thread queues first varies.
        const auto queueFrom = [&] (int thread)
        {
            // This spin barrier makes both threads start queueing at about the same moment, so
            // their calls overlap.
            ++ready;
            while (ready.load() < 2) {}

            // Stamps run from 5000 to 5199, well within 500 ms, so no pruning is expected. Any
            // missing message is therefore one lost to the race.
            for (int k = 0; k < perThread; ++k)
                state.queueHostMidiAt (juce::MidiMessage::controllerEvent (1 + thread, 1, k), (juce::uint32) (5000 + 2 * k + (round % 2 == 0 ? thread : 1 - thread)));
        };

        std::thread a (queueFrom, 0), b (queueFrom, 1);
        a.join();
        b.join();

        ASSERT_EQ (state.getNumQueuedHostMidi(), 2 * perThread) << "round " << round;
    }
}

TEST (DeviceState, StoreProgramData)
{
    MidiCntrState state;
    juce::MemoryBlock rec (400);
    rec.fillWith (42);

    // Storing into a bank copy posts bankCopyChangedEvent and then programReplacedEvent, in that
    // order.
    state.storeProgramData (true, 1, 5, rec);
    EXPECT_EQ (state.bankCopies[1]->getProgramData (5), rec);

    auto events = state.takeEvents();
    ASSERT_EQ (events.size(), 2);
    EXPECT_EQ (DeviceEvents::type (events[0]), (unsigned) bankCopyChangedEvent);
    EXPECT_EQ (DeviceEvents::type (events[1]), (unsigned) programReplacedEvent);

    // With false, the record goes to the plugin bank's edit buffer instead of a bank copy.
    state.storeProgramData (false, 0, 0, rec);
    EXPECT_EQ (state.pluginBank->getEditBuffer(), rec);

    const auto bankA = state.bankCopies[0]->programs;
    const auto bankB = state.bankCopies[1]->programs;
    // The queue is emptied here so that the check below sees only the events of the next call.
    state.takeEvents();
    // Bank copy 2 is out of range: both copies stay as they were and no event is posted.
    state.storeProgramData (true, 2, 5, juce::MemoryBlock (400, true));
    EXPECT_EQ (state.bankCopies[0]->programs, bankA);
    EXPECT_EQ (state.bankCopies[1]->programs, bankB);
    EXPECT_TRUE (state.takeEvents().isEmpty());
}

TEST (DeviceState, ParameterChangesAreTakenInOrder)
{
    MidiCntrState state;
    // Changes come back in the order they were appended, each packed with ParameterChanges::make,
    // and taking them empties the queue.
    state.appendParameterChange (10, 5);
    state.appendParameterChange (210, 300);

    const auto changes = state.takeParameterChanges();
    ASSERT_EQ (changes.size(), 2);
    EXPECT_EQ (changes[0], ParameterChanges::make (10, 5));
    EXPECT_EQ (changes[1], ParameterChanges::make (210, 300));
    EXPECT_TRUE (state.takeParameterChanges().isEmpty());
}
