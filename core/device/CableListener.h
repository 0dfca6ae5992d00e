#pragma once

// The interface through which controls report a parameter change to the processor.
class CableListener
{
public:
    virtual ~CableListener() = default;

    // index: record index 0..383; value: the new byte (or up to 14 bits from the synthesizer).
    virtual void cableValueChanged (int index, int value, bool endGestureNow, bool sendToSynth, bool notifyEditor) = 0;
};
