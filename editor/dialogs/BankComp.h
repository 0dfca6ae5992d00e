#pragma once

#include "editor/widgets/KivBut.h"
#include "editor/widgets/KivGrid.h"
#include "editor/widgets/SwitchLED.h"

class MidiCntrState;

// The bank panel over the program editor: a translucent veil with a rounded panel that holds
// BANK A and BANK B, the FILE, MIDI and PRESETS menus, the "Use Loaded Data" switch, the category
// buttons and the program list of the bank copies. A category button lists that category of both
// banks; everything else is reported through actionCode and a change message:
//   200 BANK A or BANK B (the list already shows that bank), 201 PRESETS, 890 FILE, 891 MIDI,
//   206 the "Use Loaded Data" switch was clicked.
// The owner listens to the list and to OK itself.
class BankComp : public juce::Component,
                 public kivbutChangeListener,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster
{
public:
    explicit BankComp (MidiCntrState& deviceState);
    ~BankComp() override;

    // Places everything for the area below the top bar: `width` the editor's width, `height` the
    // keyboard panel's top - 24. Positions follow the editor scale (MidiCntrState::uiScale) only
    // through the panel's margins; buttons and list keep their pixel sizes.
    void layoutPanel (int width, int height);

    void paint (juce::Graphics&) override;
    void kivbutClicked (KivBut* source) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::Rectangle<int> getPanelRectangle() const { return { panelX, panelY, panelWidth, panelHeight }; }

    enum ActionCodes
    {
        bankChosen = 200,
        presetsMenu = 201,
        useLoadedDataClicked = 206,
        fileMenu = 890,
        midiMenu = 891
    };

    static constexpr int categoryButtonCount = 28, shownCategoryCount = 26;

    MidiCntrState* const deviceState; // not owned
    std::unique_ptr<KivBut> okButton, bankAButton, bankBButton, fileButton, midiButton, presetsButton;
    std::unique_ptr<KivGrid> grid;
    std::unique_ptr<SwitchLED> useLoadedSwitch;
    int actionCode = 0;

    // Index = category code. Declared last, so destroyed first.
    juce::OwnedArray<KivBut> categoryButtons;

private:
    int panelX = 0, panelY = 0, panelWidth = 0, panelHeight = 0;

    void report (int code);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankComp)
};
