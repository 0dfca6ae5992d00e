#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/KivBut.h"
#include "editor/widgets/TextField.h"

// A small rename box: a one-line editor of at most 16 characters with OK (id 1111) and Cancel
// (id 1113). The owner listens to the buttons and reads the editor's text on OK. Return, typed in
// the box, presses OK and Escape presses Cancel (BoxKeys).
class RenameCnt : public juce::Component
{
public:
    RenameCnt (int x, int y, const juce::String& text);
    ~RenameCnt() override;

    static constexpr int maxNameLength = 16;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    std::unique_ptr<KivBut> okButton, cancelButton;
    std::unique_ptr<TextField> textEditor;

private:
    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameCnt)
};
