#include "core/device/DeadlineTimer.h"

#include <cmath>

DeadlineTimer::~DeadlineTimer()
{
    stopTimer();
}

void DeadlineTimer::restartTimeout (int intervalMs)
{
    const auto newDeadline = juce::Time::getMillisecondCounterHiRes() + intervalMs;
    const bool sooner = newDeadline < deadlineMs;
    deadlineMs = newDeadline;

    // A running timer that would call later than the new deadline is started afresh; one that
    // calls sooner finds the deadline ahead and waits again.
    if (! isTimerRunning() || sooner)
    {
        stopTimer();
        startTimer (juce::jmax (1, intervalMs));
    }
}

void DeadlineTimer::cancelTimeout()
{
    stopTimer();
}

void DeadlineTimer::timerCallback()
{
    const auto remaining = deadlineMs - juce::Time::getMillisecondCounterHiRes();

    // stopTimer first: a running timer is not reliably restarted by startTimer.
    stopTimer();

    if (remaining > 0.0)
    {
        startTimer (juce::jmax (1, (int) std::ceil (remaining)));
        return;
    }

    timeoutReached();
}
