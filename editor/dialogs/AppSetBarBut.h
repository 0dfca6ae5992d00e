#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The menu icon at the left end of the top bar: three grey bars. A release of the mouse on it
// reports actionCode 128 with a change message (the owner opens the library window).
class AppSetBarBut : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    explicit AppSetBarBut (MidiCntrState* deviceState);

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

    static constexpr int libraryCommand = 128;

    MidiCntrState* const deviceState; // not owned
    int actionCode = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSetBarBut)
};
