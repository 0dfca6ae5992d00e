#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <optional>

#if ! JUCE_WINDOWS
 #include <csignal>
 #include <sys/resource.h>
#endif

namespace TestSupport
{
// Runs the message loop until `done` holds or the time runs out; returns `done()`.
inline bool runMessageLoopUntil (const std::function<bool()>& done, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

inline void runMessageLoopFor (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// Runs the message loop until the millisecond counter (high resolution) reaches `untilMs`.
inline void runMessageLoopUntilTime (double untilMs)
{
    for (double now; (now = juce::Time::getMillisecondCounterHiRes()) < untilMs;)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jmax (1, (int) (untilMs - now)));
}

// Runs the message loop until `seen` holds and returns the high-resolution millisecond counter
// read right after it was first seen to hold, or a negative value when it did not within
// timeoutMs. Whatever made it hold happened no later than the time returned, so a time below a
// deadline proves that it came early, on a loaded machine too (where a late look only loses the
// proof, never makes a false one).
inline double timeFirstSeen (const std::function<bool()>& seen, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    for (;;)
    {
        const bool holds = seen();
        const auto now = juce::Time::getMillisecondCounterHiRes();

        if (holds)
            return now;

        if (now > end)
            return -1.0;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
}

// What a host sees through the processor's listener interface, in the order it happened, with
// the high-resolution millisecond counter at the time (not compared).
struct HostCall
{
    enum Kind { valueChanged, gestureBegin, gestureEnd } kind;
    int index;
    float value;
    double atMs = 0.0;

    bool operator== (const HostCall& o) const { return kind == o.kind && index == o.index && value == o.value; }
};

class RecordingHost : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        const juce::ScopedLock sl (lock);
        calls.push_back ({ HostCall::valueChanged, index, value, juce::Time::getMillisecondCounterHiRes() });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        const juce::ScopedLock sl (lock);
        calls.push_back ({ HostCall::gestureBegin, index, 0.0f, juce::Time::getMillisecondCounterHiRes() });
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        const juce::ScopedLock sl (lock);
        calls.push_back ({ HostCall::gestureEnd, index, 0.0f, juce::Time::getMillisecondCounterHiRes() });
    }

    std::vector<HostCall> take()
    {
        const juce::ScopedLock sl (lock);
        auto out = calls;
        calls.clear();
        return out;
    }

private:
    juce::CriticalSection lock;
    std::vector<HostCall> calls;
};

#if ! JUCE_WINDOWS
// A full disk, for root too: while this object lives, no file of this process may grow beyond
// `bytes` (a write past that fails, as on a full disk, instead of ending the process).
class FullDisk
{
public:
    explicit FullDisk (rlim_t bytes)
    {
        if (getrlimit (RLIMIT_FSIZE, &before) != 0)
            return;

        handler = std::signal (SIGXFSZ, SIG_IGN);
        auto limited = before;
        limited.rlim_cur = bytes;
        active = setrlimit (RLIMIT_FSIZE, &limited) == 0;
    }

    ~FullDisk()
    {
        if (active)
            setrlimit (RLIMIT_FSIZE, &before);

        if (handler != SIG_ERR)
            std::signal (SIGXFSZ, handler);
    }

    // False when the limit could not be set (the test then proves nothing).
    bool isActive() const noexcept { return active; }

private:
    rlimit before {};
    void (*handler) (int) = SIG_ERR;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE (FullDisk)
};
#endif
} // namespace TestSupport
