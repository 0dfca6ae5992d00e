#pragma once

// Paces the program dumps of a bank transmit so that a 31,250-baud MIDI cable keeps up with them:
// one dump is due every `intervalMs` counted from a deadline (so that a late timer does not make
// the whole transfer slower), but two dumps never go out closer together than the cable needs
// for one (so that a stalled message thread, catching up, does not overrun the interface).
// Times are milliseconds of any clock that only moves forward.
class TransmitPacer
{
public:
    // A MIDI byte on the cable: a start bit, eight data bits and a stop bit at 31,250 baud.
    static constexpr double wireMsPerByte = 10.0 / 31.25;

    static constexpr double wireTimeMs (int bytes) noexcept { return bytes * wireMsPerByte; }

    // dumpBytes: the size of every dump; marginMs: what is added to the wire time of one dump.
    explicit TransmitPacer (int dumpBytes, double marginMs);

    // The first dump is due at once.
    void start (double nowMs) noexcept;

    bool isDue (double nowMs) const noexcept { return nowMs >= nextDueMs; }

    // A dump went out at nowMs: the next one is due one interval after this one was due, and no
    // sooner than the wire time after nowMs.
    void sent (double nowMs) noexcept;

    double getNextDue() const noexcept { return nextDueMs; }
    double getWireTime() const noexcept { return wireMs; }
    double getInterval() const noexcept { return intervalMs; }

private:
    double wireMs, intervalMs;
    double nextDueMs = 0.0;
};
