#include "editor/widgets/TextField.h"

#include "core/texts/ParDes.h"

void TextField::mouseDown (const juce::MouseEvent& e)
{
    // The text editor shows its menu from here, when the press asks for one.
    ParDes::adoptMenusShownBy (*this, [this, &e] { juce::TextEditor::mouseDown (e); });
}
