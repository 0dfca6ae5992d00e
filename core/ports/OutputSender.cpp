#include "core/ports/OutputSender.h"

#include <algorithm>

//==============================================================================
SendLog::Report SendLog::get (Ticket ticket) const
{
    const std::lock_guard<std::mutex> g (lock);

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
    auto* node = new Node();
    node->messages = std::move (messages);
    node->ticket = ticket;
    push (node);
    wake.signal();
}

void OutputSender::run()
{
    for (;;)
    {
        wake.wait (-1);

        for (auto* node = pop(); node != nullptr; node = pop())
        {
            // Once stopping, what is left never goes.
            if (quit)
            {
                const double dropped = log.now();
                log.record (node->ticket, dropped, dropped);
            }
            else
            {
                const double started = log.now();

                for (const auto& m : node->messages)
                    port.sendMessageNow (m);

                log.record (node->ticket, started, log.now());
            }

            delete node;
        }

        if (quit)
            return;
    }
}

void OutputSender::push (Node* node) noexcept
{
    node->next.store (nullptr, std::memory_order_relaxed);
    auto* previous = head.exchange (node, std::memory_order_acq_rel);
    previous->next.store (node, std::memory_order_release);
}

OutputSender::Node* OutputSender::pop() noexcept
{
    auto* t = tail;
    auto* next = t->next.load (std::memory_order_acquire);

    if (t == &stub)
    {
        if (next == nullptr)
            return nullptr;

        tail = next;
        t = next;
        next = next->next.load (std::memory_order_acquire);
    }

    if (next != nullptr)
    {
        tail = next;
        return t;
    }

    // A push that has taken `head` but not yet linked its node: its signal follows.
    if (t != head.load (std::memory_order_acquire))
        return nullptr;

    push (&stub);
    next = t->next.load (std::memory_order_acquire);

    if (next != nullptr)
    {
        tail = next;
        return t;
    }

    return nullptr;
}
