/*
 * Draws the program panel from two embedded images and three texts laid out in 325 x 80 design
 * units multiplied by scale, and maps clicks on those texts back to codes. The setters store the
 * strings and repaint, and the two that take a bank and program rebuild numberText from them. A
 * click inside a text stores its code in actionCode before broadcasting, so listeners read it when
 * the change message arrives.
 */
#include "editor/widgets/LCD_Comp.h"

#include <ArtworkData.h>

LCD_Comp::LCD_Comp()
    : overlayImage (juce::ImageCache::getFromMemory (ArtworkData::lcd_overlay_png, ArtworkData::lcd_overlay_pngSize)),
      backgroundImage (juce::ImageCache::getFromMemory (ArtworkData::lcd_background_png, ArtworkData::lcd_background_pngSize))
{
    setSize (325, 80);
}

juce::String LCD_Comp::formatNumber (int bankIndex, int programIndex)
{
    // 65 is 'A', so bank 2 program 9 gives "C:010".
    return juce::String::charToString ((juce::juce_wchar) (65 + bankIndex)) + ":"
           + juce::String (programIndex + 1).paddedLeft ('0', 3);
}

void LCD_Comp::setProgram (int newBank, int newProgram, int newCategory, const juce::String& name, const juce::String& newCategoryText)
{
    bank = newBank;
    program = newProgram;
    category = newCategory;
    nameText = name;
    categoryText = newCategoryText;
    numberText = formatNumber (bank, program);
    repaint();
}

void LCD_Comp::setBankProgram (int newBank, int newProgram)
{
    bank = newBank;
    program = newProgram;
    numberText = formatNumber (bank, program);
    repaint();
}

void LCD_Comp::setCategory (int newCategory, const juce::String& newCategoryText)
{
    category = newCategory;
    categoryText = newCategoryText;
    repaint();
}

void LCD_Comp::paint (juce::Graphics& g)
{
    const float s = scale;
    // Each area is a design-unit rectangle times scale; at scale 2 the name box becomes x 180, y
    // 80, 340 x 24.
    const auto area = [s] (float x, float y, float w, float h) { return juce::Rectangle<float> (x * s, y * s, w * s, h * s); };

    g.fillAll (juce::Colour (0xffffffff));
    g.drawImage (backgroundImage, area (0.0f, 0.0f, 325.0f, 80.0f));

    g.setFont (juce::Font ("Arial", 13.0f * s, juce::Font::plain));
    g.setColour (juce::Colour (0xffffaeae));
    g.drawText (numberText, area (90.0f, 22.0f, 104.0f, 14.0f), juce::Justification::left, true);
    g.setColour (juce::Colour (0xffd5a2b5));
    g.drawText (categoryText, area (140.0f, 22.0f, 108.0f, 13.0f), juce::Justification::left, true);

    g.setFont (juce::Font ("Arial", 18.0f * s, juce::Font::bold));
    g.setColour (juce::Colour (0xffffaeae));
    g.drawText (nameText, area (90.0f, 40.0f, 170.0f, 12.0f), juce::Justification::left, true);

    g.setOpacity (0.7f);
    g.drawImage (overlayImage, area (0.0f, 0.0f, 325.0f, 80.0f));
}

int LCD_Comp::hitTestText (int x, int y) const
{
    const float s = scale, fx = (float) x, fy = (float) y;

    if (fy > 40.0f * s && fy < 52.0f * s && fx > 90.0f * s && fx < 260.0f * s)
        return 2;

    // The category box is tested before the number box, so where they overlap (x 140..194)
    // category wins; at scale 1 the point (150, 35) misses category, which needs y below 35, and
    // gives 1.
    if (fy > 22.0f * s)
    {
        if (fy < 35.0f * s && fx > 140.0f * s && fx < 248.0f * s)
            return 3;

        if (fy < 36.0f * s && fx > 90.0f * s && fx < 194.0f * s)
            return 1;
    }

    return 0;
}

void LCD_Comp::mouseDown (const juce::MouseEvent& e)
{
    const int code = hitTestText (e.x, e.y);

    if (code == 0)
        return;

    actionCode = code;
    sendChangeMessage();
}
