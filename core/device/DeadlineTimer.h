#pragma once

#include <juce_events/juce_events.h>

// A one-shot time-out on the message thread that can be pushed back while it runs and never ends
// before its deadline. JUCE's Timer counts an interval from the timer thread's last wake-up, and
// starting a timer that is already running does not always push its call back, so a timer that
// is simply restarted on every event can fire well before the interval after the last one. Here
// the deadline is kept apart, and a call that comes early waits again for the time that is left.
class DeadlineTimer : private juce::Timer
{
public:
    ~DeadlineTimer() override;

    // The time-out now ends intervalMs from now, whether or not it was running.
    void restartTimeout (int intervalMs);

    void cancelTimeout();

protected:
    // Called once on the message thread when the deadline has passed.
    virtual void timeoutReached() = 0;

private:
    void timerCallback() final;

    double deadlineMs = 0.0;
};
