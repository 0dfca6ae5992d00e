#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class MainComp;
class XelmarAudioProcessor;

// The editor window that the host opens: the main component over the whole area, a resize corner
// limited to 452..1459 x 150..1036, and the tooltips of this window. The processor keeps the size
// for the next editor.
class XelmarAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::ChangeListener
{
public:
    explicit XelmarAudioProcessorEditor (XelmarAudioProcessor& owner);
    ~XelmarAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    static constexpr int minimumWidth = 452, maximumWidth = 1459, minimumHeight = 150, maximumHeight = 1036;
    static constexpr int tooltipDelayMs = 200, cornerSize = 16;

    MainComp& getMainComp() const noexcept { return *mainComp; }

private:
    XelmarAudioProcessor& processor;

    // A child of this window, so that each editor has its own and none lives on the desktop.
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    juce::ComponentBoundsConstrainer constrainer;
    std::unique_ptr<MainComp> mainComp;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XelmarAudioProcessorEditor)
};
