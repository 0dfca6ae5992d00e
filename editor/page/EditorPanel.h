#pragma once

#include "editor/page/EditorTables.h"
#include "editor/page/PageControls.h"
#include "editor/widgets/Envel.h"
#include "editor/widgets/KivBut.h"
#include "editor/widgets/KivCont.h"
#include "editor/widgets/KivLabel.h"
#include "editor/widgets/KivLookAndFeel.h"
#include "editor/widgets/LCD_Comp.h"
#include "editor/widgets/ZoneKeyClass.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class XelmarAudioProcessor;

// The program editor page: the edit buffer's values on 104 controls in ten framed sections,
// three envelope editors, the key-zone strip of the split point, the program display, the layer
// letter and the SEQUENCER and layer buttons, in the 1216 x 692 design space times `scale`.
//
// The page sends nothing itself: its controls report to the processor, and values come back
// through updateControl. It reports by actionCode and a change message:
//   100 + s  a right click on the background of section s (0..9)
//   101..103 a right click on envelope editor 0..2
class EditorPanel : public juce::Component,
                    public juce::ChangeListener,
                    public juce::ChangeBroadcaster
{
public:
    static constexpr int designWidth = 1216, designHeight = 692;

    // Button ids: the SEQUENCER button, and the layer button while it offers layer B or A.
    static constexpr int sequencerButtonId = 98, layerBButtonId = 201, layerAButtonId = 200;

    explicit EditorPanel (XelmarAudioProcessor& processor);
    ~EditorPanel() override;

    // Places and sizes every child for scale s (window width / 1216).
    void setScale (float s);

    // Shows a value on one of the page's controls and on the envelope editor or strip that draws
    // the same parameter.
    void updateControl (KivCont* control, int value);

    // Immediate repaint back on for every control and envelope editor, with the repaints that
    // were held back.
    void repaintControls();

    // The section whose frame strictly contains the point (component pixels), -1 for none.
    int findSection (int x, int y) const;

    juce::Rectangle<float> getSectionBounds (int section) const;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    XelmarAudioProcessor& processor;

public:
    float scale = 1.0f;

    // Row r shows row r of editorControlTable.
    juce::OwnedArray<KivCont> controls;

    PageSections sections;

    std::unique_ptr<LCD_Comp> programDisplay;
    PageControls::Envelopes envelopes;
    std::unique_ptr<KivBut> sequencerButton;
    std::unique_ptr<ZoneKeyClass> keyZone;
    std::unique_ptr<KivLabel> layerLetter;
    std::unique_ptr<KivBut> layerButton;

    int actionCode = 0;

private:
    juce::Image pageTile, headingArtwork, lowerArtwork, leftStrip, rightStrip;

    // The page behind its controls (tile, sections, artwork, strips) as drawn for the current
    // size and scale.
    juce::Image background;
    float backgroundScale = 0.0f;

    void paintBackground (juce::Graphics&);
    void buildControlTable();
    void handleEnvelopeChange (Envel& envelope);
    void setLayerLetterHeight (float height);

    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPanel)
};
