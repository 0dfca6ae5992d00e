#pragma once

class MidiCntrState;

// Told on the posting thread right after the device state queued an event; the only work an
// implementation may do is trigger an asynchronous update.
class MidiCntrStateListener
{
public:
    virtual ~MidiCntrStateListener() = default;
    virtual void midiCntrStateChanged (MidiCntrState* source) = 0;
};

// Told right after a key command was queued.
class stateListener
{
public:
    virtual ~stateListener() = default;
    virtual void stateChanged() = 0;
};
