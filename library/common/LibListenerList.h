#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The listener list of a librarian component. A listener is added once, under the list's lock;
// the calls run on the message thread without the lock, from the last added listener to the
// first. Listeners outlive the components they listen to, so there is no removal.
template <typename Listener>
class LibListenerList
{
public:
    void add (Listener* listener)
    {
        if (listener == nullptr)
            return;

        const juce::ScopedLock sl (lock);
        listeners.addIfNotAlreadyThere (listener);
    }

    // Calls fn (listener) on every listener, the last added first. A listener may delete `owner`
    // (the component that reports); the listeners after it are then not called.
    template <typename Fn>
    void call (juce::Component& owner, Fn&& fn) const
    {
        juce::Array<Listener*> toCall;

        {
            const juce::ScopedLock sl (lock);
            toCall = listeners;
        }

        juce::Component::SafePointer<juce::Component> alive (&owner);

        for (int i = toCall.size(); --i >= 0;)
        {
            fn (*toCall.getUnchecked (i));

            if (alive == nullptr)
                return;
        }
    }

    int size() const
    {
        const juce::ScopedLock sl (lock);
        return listeners.size();
    }

private:
    juce::Array<Listener*> listeners;
    juce::CriticalSection lock;
};
