#pragma once

#include "editor/widgets/KivBut.h"
#include "editor/widgets/KivGrid.h"
#include "editor/widgets/LCD_Comp.h"
#include "editor/widgets/RenameCnt.h"

class MidiCntrState;

// The write dialog: the user picks the synthesizer slot for the program being edited (BANK A or
// BANK B, then a row of the list), may rename it (a click on the display's name, at most 16
// characters) and change its category (a click on the display's category; the owner's menu sets
// it), then confirms with WRITE or leaves with CANCEL. The dialog only gathers the choice: the
// owner listens to WRITE, CANCEL and the display, reads the display's bank, program, name and
// category, performs the write and deletes the dialog. The owner gives the dialog the keyboard
// focus when it opens: Return presses WRITE and Escape CANCEL, except while the rename box is
// open, whose keys they then are.
class WriteSnd : public juce::Component,
                 public kivbutChangeListener,
                 public juce::ChangeListener
{
public:
    // The slot, name and category to start from; the list shows `bank`.
    WriteSnd (MidiCntrState* deviceState, int bank, int program, const juce::String& name, int category);
    ~WriteSnd() override;

    // Places everything for the area below the top bar (`width` the editor's width, `height` the
    // keyboard panel's top - 23) and shows it.
    void layout (int width, int height);

    // Opens the rename box over the display with (at most 16 characters of) `name`. While a box
    // is open, a second call keeps it as it is, with what the user has typed so far.
    void openRename (const juce::String& name);

    // The name its display shows (not the component's own name, which JUCE's setName sets).
    void setProgramName (const juce::String& text);

    bool isRenameOpen() const noexcept { return renameOpen; }
    RenameCnt* getRenameBox() const noexcept { return renameBox.get(); }
    juce::Rectangle<int> getFrame() const { return { frameX, frameY, frameWidth, frameHeight }; }

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void kivbutClicked (KivBut* source) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    static constexpr int writeId = 999, cancelId = 999;

private:
    MidiCntrState* deviceState; // not owned

public:
    std::unique_ptr<KivBut> bankAButton, bankBButton;

private:
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;

public:
    std::unique_ptr<KivGrid> grid;
    std::unique_ptr<KivBut> writeButton, cancelButton;
    std::unique_ptr<LCD_Comp> display;

private:
    bool renameOpen = false;
    std::unique_ptr<RenameCnt> renameBox;
    juce::String nameBuffer;

    void closeRename();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WriteSnd)
};
