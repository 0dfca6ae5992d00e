#include "editor/main/TransmitPacer.h"

#include <algorithm>

TransmitPacer::TransmitPacer (int dumpBytes, double marginMs)
    : wireMs (wireTimeMs (dumpBytes)), intervalMs (wireMs + marginMs)
{
}

void TransmitPacer::start (double nowMs) noexcept
{
    nextDueMs = nowMs;
}

void TransmitPacer::sent (double nowMs) noexcept
{
    nextDueMs = std::max (nextDueMs + intervalMs, nowMs + wireMs);
}
