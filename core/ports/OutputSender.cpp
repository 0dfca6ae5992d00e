/*
 * Records when each ticketed block finished, and runs the thread that sends an output's blocks.
 * Callers queue blocks with send. run takes them in order, sends every message, and writes the
 * times to SendLog, which keeps the 32 most recent results in a ring indexed by ticket. stop sets
 * quit and wakes the thread, which then logs the rest as dropped; the destructor joins it.
 */
#include "core/ports/OutputSender.h"

#include <algorithm>

//==============================================================================
SendLog::Report SendLog::get (Ticket ticket) const
{
    const std::lock_guard<std::mutex> g (lock);

    // A ticket above the highest recorded one has not finished, whether it waits or is being sent.
    if (ticket > done)
        return { false, 0.0, 0.0 };

    const Entry* oldest = nullptr;

    for (const auto& e : recent)
    {
        if (e.ticket == ticket && ticket != 0)
            return { true, e.startedMs, e.finishedMs };

        if (e.ticket != 0 && (oldest == nullptr || e.ticket < oldest->ticket))
            oldest = &e;
    }

    // Gone long enough for later blocks to have taken its place: it finished no later than the
    // oldest block kept started.
    const double t = oldest != nullptr ? oldest->startedMs : 0.0;
    return { true, t, t };
}

void SendLog::record (Ticket ticket, double startedMs, double finishedMs)
{
    const std::lock_guard<std::mutex> g (lock);
    // Ticket 33 lands in slot 1 and overwrites ticket 1.
    recent[(size_t) (ticket % recent.size())] = { ticket, startedMs, finishedMs };
    done = std::max (done, ticket);
}

//==============================================================================
OutputSender::OutputSender (MidiOutputPort& p, SendLog& l) : port (p), log (l)
{
    thread = std::thread ([this] { run(); });
}

OutputSender::~OutputSender()
{
    // Nobody hands anything over meanwhile: the callers hold the lock that serialises them.
    stop();
    thread.join();
}

void OutputSender::stop()
{
    quit = true;
    wake.signal();
}

void OutputSender::send (std::vector<juce::MidiMessage> messages, Ticket ticket)
{
    {
        const std::lock_guard<std::mutex> g (queueLock);
        queue.push_back ({ std::move (messages), ticket });
    }

    wake.signal();
}

bool OutputSender::take (Block& block)
{
    const std::lock_guard<std::mutex> g (queueLock);

    if (queue.empty())
        return false;

    block = std::move (queue.front());
    queue.pop_front();
    return true;
}

void OutputSender::run()
{
    for (;;)
    {
        // One signal may stand for several sends; the inner loop drains the whole queue before
        // waiting again.
        wake.wait (-1);

        for (Block block; take (block);)
        {
            // Once stopping, what is left never goes.
            if (quit)
            {
                const double dropped = log.now();
                log.record (block.ticket, dropped, dropped);
                continue;
            }

            const double started = log.now();

            for (const auto& m : block.messages)
                port.sendMessageNow (m);

            log.record (block.ticket, started, log.now());
        }

        // quit is checked only after the queue is drained, so blocks queued before stop are still
        // logged as dropped.
        if (quit)
            return;
    }
}
