#pragma once

#include "editor/widgets/KivBut.h"

// The message box: a line of text (two for a text too long for one) and an OK button (id 999) in
// a box over the darkened area it covers. The owner listens to OK, gives the box the keyboard focus and deletes it when OK is
// pressed.
class MsgCont : public juce::Component
{
public:
    // width, height: the size of the area that the box covers. The box is centred in the
    // component's bounds, also after they change.
    MsgCont (const juce::String& text, int width, int height);
    ~MsgCont() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Return and Escape press OK, the box's only answer.
    bool keyPressed (const juce::KeyPress&) override;

    juce::String getText() const { return label->getText(); }
    juce::Rectangle<int> getBox() const { return { boxX, boxY, boxWidth, boxHeight }; }

    // The text as it is drawn: within the box, clear of its border, however long the text.
    juce::Label& getTextLabel() const { return *label; }

private:
    static constexpr int fullBoxWidth = 460;
    static constexpr int textMargin = 10;
    int boxX = 0, boxHeight = 100, boxY = 0, boxWidth = fullBoxWidth;

public:
    std::unique_ptr<KivBut> okButton;

private:
    std::unique_ptr<juce::Label> label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MsgCont)
};
