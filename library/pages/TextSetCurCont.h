#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/TextField.h"
#include "library/common/LibBut.h"

#include <memory>

class XelmarAudioProcessor;

// Told when the user confirms or cancels storing the edited program into a slot.
class textSetCurListener
{
public:
    virtual ~textSetCurListener() = default;
    virtual void textSetCurOk (int slot) = 0;
    virtual void textSetCurCancel() = 0;
};

// The box of the preset-bank page that stores the program being edited into a slot of the
// plug-in bank under a new name: a name entry, the target slot (a click on it offers all 128),
// OK and CANCEL.
class TextSetCurCont : public juce::Component,
                       public LibButListener,
                       public juce::ChangeBroadcaster
{
public:
    explicit TextSetCurCont (XelmarAudioProcessor* processor);
    ~TextSetCurCont() override;

    void addListener (textSetCurListener* listener);

    // The edit buffer's name ("Untitled" for an empty or "---" name) in the entry, the current
    // program as the target slot.
    void prepare();

    // The slot menu's answer: item 1000 + i is slot i; anything else changes nothing.
    void chooseSlotItem (int item);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    // Return presses OK and Escape CANCEL, from the box or its entry line.
    bool keyPressed (const juce::KeyPress&) override;

    void libButClicked (LibBut* source, int id) override;
    void libButEntered (LibBut*, int) override {}
    void libButExited (LibBut*, int) override {}

    enum ButtonId { okId = 1201, cancelId = 1202 };
    static constexpr int slotBoxY = 140, slotBoxWidth = 280, slotBoxHeight = 30;

    juce::Rectangle<int> getSlotBox() const { return { slotBoxX, slotBoxY, slotBoxWidth, slotBoxHeight }; }

    XelmarAudioProcessor* processor;
    std::unique_ptr<TextField> textEditor;
    juce::uint32 backgroundColour = 0xff191919;
    int targetSlot = 0;
    std::unique_ptr<LibBut> okButton, cancelButton;
    juce::String slotText;

private:
    LibListenerList<textSetCurListener> listeners;
    int slotBoxX = 0;

    juce::String slotLine (int slot) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextSetCurCont)
};
