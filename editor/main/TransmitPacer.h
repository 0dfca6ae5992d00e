#pragma once

#include "core/ports/OutputSender.h"

// Paces the program dumps of a bank transmit so that a 31,250-baud MIDI cable, and the synthesizer
// that stores each program as it arrives, keep up with them. A dump goes only once the one before
// it has finished sending, as the output's sending thread reports it, and no sooner than the wire
// time of a dump plus a margin after that one started, nor sooner than the margin after it
// finished: an output that returns once the bytes are out (JUCE's Windows output) reaches both at
// the same time, one that returns at once is held to the wire's rate, and one that stalled gets
// its margin after the stall. Time lost to a late tick or a stall is never made up with dumps
// closer together.
class TransmitPacer
{
public:
    // A MIDI byte on the cable: a start bit, eight data bits and a stop bit at 31,250 baud.
    static constexpr double wireMsPerByte = 10.0 / 31.25;

    static constexpr double wireTimeMs (int bytes) noexcept { return bytes * wireMsPerByte; }

    // dumpBytes: the size of every dump; marginMs: what the synthesizer gets after each.
    TransmitPacer (int dumpBytes, double marginMs);

    // Whether the next dump may go at nowMs after the one `previous` reports on.
    bool isDue (double nowMs, const SendLog::Report& previous) const noexcept
    {
        return previous.finished && nowMs >= nextDue (previous);
    }

    double nextDue (const SendLog::Report& previous) const noexcept;

    double getWireTime() const noexcept { return wireMs; }
    double getMargin() const noexcept { return marginMs; }
    double getInterval() const noexcept { return wireMs + marginMs; }

private:
    double wireMs, marginMs;
};
