#include "core/device/ParameterSendQueue.h"

#include <chrono>

ParameterSendQueue::ParameterSendQueue()
{
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i].sequence.store (i, std::memory_order_relaxed);

    for (auto& l : latest)
        l.store (-1, std::memory_order_relaxed);
}

ParameterSendQueue::~ParameterSendQueue()
{
    stopSender();
}

void ParameterSendQueue::startSender (std::function<void()> drainer)
{
    stopSender();
    quit = false;

    sender = std::thread ([this, drainer = std::move (drainer)]
    {
        while (! quit.load (std::memory_order_acquire))
        {
            // Timed, so that a wake-up lost to a race costs a few milliseconds at most.
            (void) wake.try_acquire_for (std::chrono::milliseconds (20));
            wakePending.store (false, std::memory_order_release);

            if (! isEmpty())
                drainer();
        }

        drainer();
    });
}

void ParameterSendQueue::stopSender()
{
    if (! sender.joinable())
        return;

    quit = true;
    wake.release();
    sender.join();
}

bool ParameterSendQueue::push (int number, int value) noexcept
{
    if (! juce::isPositiveAndBelow (number, maxParameters))
        return false;

    const auto v = value & 0xFFFF;

    if (overflowed.load (std::memory_order_acquire) || ! tryPush (((juce::uint32) number << 16) | (juce::uint32) v))
    {
        // The ring is full (or was, and has not been drained since): keep the latest value of
        // this parameter; the drain sends these after the ring, so nothing newer is overtaken.
        latest[(size_t) number].store (v, std::memory_order_release);
        overflowed.store (true, std::memory_order_release);
    }

    if (! wakePending.exchange (true, std::memory_order_acq_rel))
        wake.release();

    return true;
}

bool ParameterSendQueue::isEmpty() const noexcept
{
    return enqueuePos.load (std::memory_order_acquire) == dequeuePos.load (std::memory_order_acquire)
           && ! overflowed.load (std::memory_order_acquire);
}

// A bounded multi-producer queue after Dmitry Vyukov's design: each cell's sequence number says
// whether it is free for the position that a producer or the consumer claims.
bool ParameterSendQueue::tryPush (juce::uint32 entry) noexcept
{
    auto pos = enqueuePos.load (std::memory_order_relaxed);

    for (;;)
    {
        auto& cell = cells[pos % capacity];
        const auto seq = cell.sequence.load (std::memory_order_acquire);
        const auto diff = (std::ptrdiff_t) seq - (std::ptrdiff_t) pos;

        if (diff == 0)
        {
            if (enqueuePos.compare_exchange_weak (pos, pos + 1, std::memory_order_relaxed))
            {
                cell.entry = entry;
                cell.sequence.store (pos + 1, std::memory_order_release);
                return true;
            }
        }
        else if (diff < 0)
        {
            return false;
        }
        else
        {
            pos = enqueuePos.load (std::memory_order_relaxed);
        }
    }
}

bool ParameterSendQueue::pop (juce::uint32& entry) noexcept
{
    auto pos = dequeuePos.load (std::memory_order_relaxed);

    for (;;)
    {
        auto& cell = cells[pos % capacity];
        const auto seq = cell.sequence.load (std::memory_order_acquire);
        const auto diff = (std::ptrdiff_t) seq - (std::ptrdiff_t) (pos + 1);

        if (diff == 0)
        {
            if (dequeuePos.compare_exchange_weak (pos, pos + 1, std::memory_order_relaxed))
            {
                entry = cell.entry;
                cell.sequence.store (pos + capacity, std::memory_order_release);
                return true;
            }
        }
        else if (diff < 0)
        {
            return false;
        }
        else
        {
            pos = dequeuePos.load (std::memory_order_relaxed);
        }
    }
}
