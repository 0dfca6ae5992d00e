#pragma once

#include "editor/widgets/Envel.h"
#include "editor/widgets/KivBut.h"
#include "editor/widgets/KivCont.h"
#include "editor/widgets/KivGrid.h"
#include "editor/widgets/KivLabel.h"
#include "editor/widgets/LCD_Comp.h"
#include "editor/widgets/ProgBar.h"
#include "editor/widgets/RenameCnt.h"
#include "editor/widgets/SwitchLED.h"
#include "core/processor/XelmarAudioProcessor.h"
#include "editor/widgets/ZoneKeyClass.h"

// A page of every editor widget, laid out in design units and drawn at one scale on the page
// background, with the values shown as the editor would show them.
class WidgetSheet : public juce::Component
{
public:
    WidgetSheet (XelmarAudioProcessor& processor, float scale);

    void paint (juce::Graphics&) override;

    // Each widget by name, for pictures of one widget at a time.
    std::vector<std::pair<juce::String, juce::Component*>> namedWidgets() const;

    static constexpr int designWidth = 1000, designHeight = 640, fixedBandHeight = 124;

private:
    float scale;
    juce::OwnedArray<KivCont> controls;
    juce::OwnedArray<KivBut> buttons;
    std::unique_ptr<KivLabel> label;
    std::unique_ptr<SwitchLED> led, ledOn;
    std::unique_ptr<LCD_Comp> display;
    std::unique_ptr<KivGrid> grid;
    std::unique_ptr<Envel> envelope;
    std::unique_ptr<ZoneKeyClass> zone;
    std::unique_ptr<ProgBar> progress;
    std::unique_ptr<RenameCnt> rename;
    juce::Image tile, sideLeft, sideRight, heading;

    void place (juce::Component& c, int x, int y, int w, int h);
};
