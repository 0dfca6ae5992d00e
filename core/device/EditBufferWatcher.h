#pragma once

// Told of every replacement of the edit buffer as a whole (a program selected, received, loaded,
// pasted or restored, the current program renamed): whatever code replaced it, the device state
// posts its program-replaced event, and calls the watcher right after that, on the same thread,
// holding none of its locks. Any thread; calls may overlap.
class EditBufferWatcher
{
public:
    virtual ~EditBufferWatcher() = default;
    virtual void editBufferReplaced() = 0;
};
