/*
 * Computes when the next bank-transmit dump may go, from the previous dump's reported start and
 * finish times.
 */
#include "editor/main/TransmitPacer.h"

#include <algorithm>

TransmitPacer::TransmitPacer (int dumpBytes, double margin) : wireMs (wireTimeMs (dumpBytes)), marginMs (margin)
{
}

double TransmitPacer::nextDue (const SendLog::Report& previous) const noexcept
{
    return std::max (previous.startedMs + getInterval(), previous.finishedMs + marginMs);
}
