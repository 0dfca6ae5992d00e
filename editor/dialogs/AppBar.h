#pragma once

#include "editor/dialogs/AppSetBarBut.h"
#include "editor/widgets/KivBut.h"
#include "editor/widgets/KivLabel.h"

class MidiCntrState;

// The strip across the top of the editor: the menu icon, the command buttons BANKS (99), FILE
// (75), EDIT (73), MIDI (77), Send (701), Recv (71) and WRITE (969), the MIDI channel label and the
// status label. It is 23 pixels high and its contents keep their pixel positions at every editor
// size; the owner only changes its width. It acts on nothing itself: the owner listens to the
// buttons, to the menu icon and to the channel label, and sets the two labels' texts.
class AppBar : public juce::Component,
               public juce::ChangeBroadcaster
{
public:
    explicit AppBar (MidiCntrState& deviceState);
    ~AppBar() override;

    void paint (juce::Graphics&) override;

    static constexpr int barHeight = 23;

    MidiCntrState* const deviceState; // not owned

    std::unique_ptr<AppSetBarBut> menuIcon;
    std::unique_ptr<KivBut> banksButton, fileButton, editButton, sendButton, recvButton, writeButton, midiButton;
    std::unique_ptr<KivLabel> channelLabel, statusLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppBar)
};
