#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/KivLookAndFeel.h"

#include <memory>

class MidiCntrState;

// The connection check: an overlay that asks the synthesizer for its global settings a few times
// and then says whether it answered and whether the settings the editor needs are right.
//
// It starts when it is made: the timer asks up to tryLimit times a round, pauses one period
// between rounds, and gives up after roundLimit rounds (about 4.5 s with no answer) with
// "NOT CONNECTED!" and a link to the help page installed with the plug-ins (HelpPage), which it
// opens in the system's browser. When the global dump arrives it tests
// the global bytes the editor relies on; with nothing wrong it sends a change message, on which
// the owner closes it, otherwise it lists the settings to change. A press on it sends the change
// message too.
class MIDI_scan : public juce::Component,
                  public juce::ChangeBroadcaster,
                  public juce::Timer
{
public:
    static constexpr int timerPeriodMs = 500;
    static constexpr int tryLimit = 3;
    static constexpr int roundLimit = 2;

    static constexpr int overlayWidth = 520;
    static constexpr int scanningHeight = 46;
    static constexpr int notConnectedHeight = 90;

    explicit MIDI_scan (MidiCntrState& deviceState);
    ~MIDI_scan() override;

    void timerCallback() override;

    // Collects the warnings from the global bytes; with none, stops and asks to be closed.
    void checkGlobalSettings();

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void parentSizeChanged() override;

    MidiCntrState* deviceState;
    std::unique_ptr<juce::HyperlinkButton> hostSettingsLink;

    bool scanning = false;
    bool notConnected = false;
    juce::StringArray warnings;
    int rounds = 0;
    int tries = 0;

private:
    // Centred across the parent, at a fixed height so that it does not move when it grows.
    void placeInParent();

    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_scan)
};
