#include "core/device/ParameterSendQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

TEST (ParameterSendQueue, KeepsOrderAndWhenFullTheLatestValueOfEachParameter)
{
    ParameterSendQueue queue;   // no sender thread: drained by hand
    const int pushed = ParameterSendQueue::capacity + 500;

    for (int i = 0; i < pushed; ++i)
        ASSERT_TRUE (queue.push (i % 300, i & 0x3FFF));

    EXPECT_FALSE (queue.push (ParameterSendQueue::maxParameters, 1));
    EXPECT_FALSE (queue.push (-1, 1));

    std::vector<std::pair<int, int>> sent;
    queue.drain ([&] (int n, int v) { sent.emplace_back (n, v); });
    EXPECT_TRUE (queue.isEmpty());

    // The ring's entries in order, then one entry per parameter that overflowed.
    ASSERT_GE (sent.size(), (size_t) ParameterSendQueue::capacity);
    for (int i = 0; i < ParameterSendQueue::capacity; ++i)
        ASSERT_EQ (sent[(size_t) i], std::make_pair (i % 300, i)) << i;

    std::map<int, int> last;
    for (auto [n, v] : sent)
        last[n] = v;

    for (int p = 0; p < 300; ++p)
    {
        int expected = -1;
        for (int i = 0; i < pushed; ++i)
            if (i % 300 == p)
                expected = i;
        EXPECT_EQ (last[p], expected) << p;
    }

    EXPECT_EQ (sent.size() - (size_t) ParameterSendQueue::capacity, 300u);
}

TEST (ConcurrencyParameterSendQueue, SenderThreadDrainsWhatManyThreadsPush)
{
    ParameterSendQueue queue;
    std::mutex lock;
    std::vector<int> perProducer[4];

    queue.startSender ([&]
    {
        const std::lock_guard<std::mutex> g (lock);
        queue.drain ([&] (int n, int v) { perProducer[n].push_back (v); });
    });

    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t)
        producers.emplace_back ([&queue, t] { for (int i = 0; i < 2000; ++i) queue.push (t, i); });

    for (auto& p : producers)
        p.join();

    queue.stopSender();   // drains what is left

    for (int t = 0; t < 4; ++t)
    {
        // Each producer's changes arrive in its order, none lost; overflow may only skip to a
        // later value of the same parameter.
        ASSERT_FALSE (perProducer[t].empty());
        EXPECT_EQ (perProducer[t].back(), 1999);
        EXPECT_TRUE (std::is_sorted (perProducer[t].begin(), perProducer[t].end()));
    }
}
