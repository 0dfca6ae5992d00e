/*
 * Builds a fixed 180 x 50 rename box, with a one-line TextField on top, Cancel at the lower left
 * and OK at the lower right, and sends Return and Escape to those buttons.
 */
#include "editor/widgets/RenameCnt.h"

#include "editor/widgets/BoxKeys.h"

RenameCnt::RenameCnt (int x, int y, const juce::String& text)
{
    textEditor = std::make_unique<TextField>();
    textEditor->setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    textEditor->setMultiLine (false);
    textEditor->setReadOnly (false);
    textEditor->setCaretVisible (true);
    textEditor->setScrollbarsShown (true);
    textEditor->setPopupMenuEnabled (true);
    textEditor->setReturnKeyStartsNewLine (false);
    // Return and Escape answer the box (keyPressed).
    textEditor->setEscapeAndReturnKeysConsumed (false);
    // Focusing the editor selects the old name, so typing replaces it.
    textEditor->setSelectAllWhenFocused (true);
    // The editor refuses characters beyond maxNameLength, which is 16.
    textEditor->setInputRestrictions (maxNameLength);
    textEditor->setColour (juce::TextEditor::highlightColourId, juce::Colour (0x40ffffff));
    textEditor->setText (text, false);
    textEditor->setBounds (0, 0, 180, 24);
    addAndMakeVisible (*textEditor);

    cancelButton = std::make_unique<KivBut> ("Cancel", 1113, 140);
    addAndMakeVisible (*cancelButton);
    cancelButton->setBoundsAndStyle (0, 26, 50, 18, true);

    okButton = std::make_unique<KivBut> ("OK", 1111, 140);
    addAndMakeVisible (*okButton);
    // 130 + 50 puts OK's right edge at 180, flush with the editor's right edge.
    okButton->setBoundsAndStyle (130, 26, 50, 18, true);

    setBounds (x, y, 180, 50);
}

RenameCnt::~RenameCnt() = default;

void RenameCnt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff221414));
}

// Both keys act through press(), so the owner sees them as ordinary button clicks.
bool RenameCnt::keyPressed (const juce::KeyPress& key)
{
    // The owner's answer to a button deletes the box.
    return BoxKeys::keyPressed (key, [this] { okButton->press(); }, [this] { cancelButton->press(); });
}
