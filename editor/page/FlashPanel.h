#pragma once

#include "editor/page/EditorTables.h"
#include "editor/page/PageControls.h"
#include "editor/widgets/Envel.h"
#include "editor/widgets/KivCont.h"
#include "editor/widgets/KivLookAndFeel.h"
#include "editor/widgets/ZoneKeyClass.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class XelmarAudioProcessor;

// The section overlay: one section of the program page enlarged by 1.2 over the darkened page,
// with working copies of that section's controls (and its envelope editor, or for the split
// section the key-zone strip at 2.04). Its controls report to the processor like the page's. A
// press outside the enlarged frame sends a change message (the owner then closes the overlay).
class FlashPanel : public juce::Component,
                   public juce::ChangeListener,
                   public juce::ChangeBroadcaster
{
public:
    static constexpr float overlayScale = 1.2f;
    static constexpr float stripScale = overlayScale * 1.7f;
    static constexpr int frameTop = 100;

    explicit FlashPanel (XelmarAudioProcessor& processor);
    ~FlashPanel() override;

    // Shows `section` (0..9; anything else is ignored) centred in `totalWidth`.
    void openSection (int section, int totalWidth);

    // Hands a value to one of the overlay's own controls when it belongs to the section shown.
    void updateFromPage (KivCont* control, int value);

    // Shows a value on one of the overlay's controls and its envelope editor or strip.
    void updateControl (KivCont* control, int value);

    // Reloads the shown controls from the edit buffer.
    void refreshFromProgram();

    // Immediate repaint off for every control and envelope editor, after any held-back repaint.
    void suspendControls();

    // The enlarged section frame, in the overlay's pixels.
    juce::Rectangle<float> getFrameBounds() const;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    XelmarAudioProcessor& processor;

public:
    float scale = overlayScale;

    // Row r is row r of editorControlTable, re-based on its section's corner.
    juce::OwnedArray<KivCont> controls;

    // The page's sections, 5 larger each way; the split section a further 200 x 30.
    PageSections sections;

    PageControls::Envelopes envelopes;
    std::unique_ptr<ZoneKeyClass> keyZone;

    int currentSection = 0;
    juce::Array<int> shownControls;
    int left = 0, top = frameTop;

private:
    void buildControlTable();
    void prepareControls();
    void handleEnvelopeChange (Envel& envelope);

    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlashPanel)
};
