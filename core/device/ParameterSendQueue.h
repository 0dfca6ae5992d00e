#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <functional>
#include <semaphore>
#include <thread>

// Parameter changes waiting to be sent, handed over by threads that must never wait for MIDI
// output (the audio thread). push() neither allocates nor blocks: it writes into a bounded
// lock-free ring (or, while the ring is full, into one slot per parameter that keeps the latest
// value) and wakes a sender thread of its own. The sender thread and every other sender drain
// the queue under the output's send lock, oldest first, so that changes keep their order
// relative to each other and to what is sent after them.
class ParameterSendQueue
{
public:
    // Parameters 0..maxParameters - 1 can be queued.
    static constexpr int maxParameters = 1024;
    static constexpr int capacity = 4096;

    ParameterSendQueue();
    ~ParameterSendQueue();

    // The sender thread calls drainer whenever changes are waiting; it must take the send lock
    // and call drain() under it.
    void startSender (std::function<void()> drainer);
    void stopSender();

    // Any thread; false only for a parameter number out of range.
    bool push (int number, int value) noexcept;

    // Calls send (number, value) for every waiting change, oldest first. Callers serialise
    // (the send lock).
    template <typename Fn>
    void drain (Fn&& send)
    {
        juce::uint32 entry;

        while (pop (entry))
            send ((int) (entry >> 16), (int) (entry & 0xFFFF));

        if (overflowed.exchange (false, std::memory_order_acq_rel))
        {
            for (int i = 0; i < maxParameters; ++i)
            {
                const int v = latest[(size_t) i].exchange (-1, std::memory_order_acq_rel);

                if (v >= 0)
                    send (i, v);
            }
        }
    }

    bool isEmpty() const noexcept;

private:
    struct Cell
    {
        std::atomic<size_t> sequence;
        juce::uint32 entry;
    };

    std::array<Cell, capacity> cells;
    alignas (64) std::atomic<size_t> enqueuePos { 0 };
    alignas (64) std::atomic<size_t> dequeuePos { 0 };

    std::array<std::atomic<int>, maxParameters> latest;
    std::atomic<bool> overflowed { false };

    std::counting_semaphore<> wake { 0 };
    std::atomic<bool> wakePending { false };
    std::atomic<bool> quit { false };
    std::thread sender;

    bool tryPush (juce::uint32 entry) noexcept;
    bool pop (juce::uint32& entry) noexcept;
};
