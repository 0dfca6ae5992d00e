#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "library/common/LibBut.h"
#include "library/common/LibFileDialog.h"
#include "library/common/TextInputCont.h"

#include <atomic>
#include <memory>

// What the librarian's two pages share: their buttons made from a table, the hint label that
// shows the hint of the button under the mouse, the prompt box made on first use, the file
// dialogs, and the page's background with its dark line at the top. While a bank transfer runs
// (transferRunning, the device state's flag) the page takes no clicks, as the rest of the editor
// takes none then.
class LibPage : public juce::Component,
                public LibButListener,
                public textmsgListener
{
public:
    explicit LibPage (const std::atomic<bool>& transferRunning);
    ~LibPage() override;

    struct ButtonRow
    {
        const char* text;
        int id;
        const char* hint;
    };

    void paint (juce::Graphics&) override;
    bool hitTest (int x, int y) override;

    // Focus that comes into the page while one of its boxes is open goes to that box; the rest of
    // the window (tabs, title strip) is not under the box.
    void focusOfChildComponentChanged (FocusChangeType) override;

    void libButEntered (LibBut* source, int id) override;
    void libButExited (LibBut* source, int id) override;

    // A message in the prompt box, with the single button OK (the NO button, request code 0):
    // the page's answer to NO hides it.
    void showMessage (const juce::String& text);

    juce::OwnedArray<LibBut> buttons;
    std::unique_ptr<juce::Label> hintLabel;
    std::unique_ptr<TextInputCont> prompt;

    // The open and save dialogs; tests answer them through fileDialog.chooser.
    LibFileDialog fileDialog;

protected:
    // One button per row, shown, with this page as its listener.
    void addButtons (std::initializer_list<ButtonRow> rows);

    // The hint label: empty, font height 15, centred left, 400 x 24.
    void addHintLabel();
    void placeHintLabel();

    // The prompt box covering the whole page, made on first use, with or without its text entry;
    // it takes the keyboard focus (its entry line, when shown).
    TextInputCont& showPromptBox (bool withTextEntry);

    // The box that covers the page now, if any.
    virtual juce::Component* openBox() const;

    // Hides a box of the page and moves it out of the way.
    static void hideBox (juce::Component& box);

    bool ownsButton (const LibBut* button) const { return buttons.contains (button); }

    // Shows or hides each button as wanted (a button already right is left alone).
    void setButtonsVisible (const bool* wanted);

private:
    const std::atomic<bool>& transferRunning;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibPage)
};
