#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/KivLookAndFeel.h"

// The program display: a 325 x 80 backlit panel with the bank and number (A:001), the name and
// the category of a program. A click on one of the three texts reports 1 (number), 2 (name) or
// 3 (category) in actionCode with a change message.
class LCD_Comp : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    LCD_Comp();

    void setProgram (int bank, int program, int category, const juce::String& name, const juce::String& categoryText);
    void setBankProgram (int bank, int program);
    void setCategory (int category, const juce::String& categoryText);

    // "A:001" for bank 0 program 0, "B:128" for bank 1 program 127.
    static juce::String formatNumber (int bank, int program);

    // The click code of a point in component pixels, 0 outside the three texts.
    int hitTestText (int x, int y) const;

    const juce::String& getNumberText() const noexcept { return numberText; }
    const juce::String& getCategoryText() const noexcept { return categoryText; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    float scale = 1.0f;
    juce::String nameText;

private:
    juce::String numberText;
    juce::String categoryText;

public:
    int program = 0, bank = 0, category = 0;
    int actionCode = 0;

private:
    juce::Image overlayImage, backgroundImage;
    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCD_Comp)
};
