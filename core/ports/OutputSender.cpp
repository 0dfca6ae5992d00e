#include "core/ports/OutputSender.h"

#include <algorithm>

//==============================================================================
SendLog::Report SendLog::get (Ticket ticket) const
{
    const std::lock_guard<std::mutex> g (lock);

    if (ticket > done)
        return { false, 0.0, 0.0 };

    double oldestStart = -1.0;

    for (const auto& e : recent)
    {
        if (e.ticket == ticket && ticket != 0)
            return { true, e.startedMs, e.finishedMs };

        if (e.ticket != 0 && (oldestStart < 0.0 || e.startedMs < oldestStart))
            oldestStart = e.startedMs;
    }

    // Dropped, or gone long enough for later blocks to have taken its place: it finished no
    // later than the drop or the start of the oldest block kept.
    const double t = std::max (droppedAtMs, oldestStart);
    return { true, t, t };
}

void SendLog::record (Ticket ticket, double startedMs, double finishedMs)
{
    const std::lock_guard<std::mutex> g (lock);
    recent[(size_t) (ticket % recent.size())] = { ticket, startedMs, finishedMs };
    done = std::max (done, ticket);
}

void SendLog::dropUpTo (Ticket last)
{
    const auto t = now();
    const std::lock_guard<std::mutex> g (lock);

    if (last > done)
    {
        done = last;
        droppedAtMs = t;
    }
}

//==============================================================================
OutputSender::OutputSender (MidiOutputPort& p, SendLog& l) : port (p), log (l)
{
    thread = std::thread ([this] { run(); });
}

OutputSender::~OutputSender()
{
    quit = true;
    wake.signal();
    thread.join();

    // Nobody hands anything over any more: the callers hold the lock that serialises them.
    while (auto* node = pop())
        delete node;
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

        for (;;)
        {
            if (quit)
                return;

            auto* node = pop();

            if (node == nullptr)
                break;

            const double started = log.now();

            for (const auto& m : node->messages)
                port.sendMessageNow (m);

            log.record (node->ticket, started, log.now());
            delete node;
        }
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
