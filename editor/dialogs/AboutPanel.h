#pragma once

#include "editor/widgets/KivLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <ProjectVersion.h>

// The about box: the about picture with the plug-in's version and build date, and a picture of the
// instrument below it, over the darkened editor. A click anywhere on it, Return, Escape or the end
// of its time-out sends one change message; the owner then closes and deletes it. The owner gives
// it the bounds of the whole editor. The pictures keep their pixel sizes: at the full design size
// (1216 x 692) the box sits at (378, 150); in a smaller editor it stays centred across and moves up
// so that the picture of the instrument still fits.
class AboutPanel : public juce::Component,
                   public juce::ChangeBroadcaster,
                   public juce::Timer
{
public:
    // With timeoutMs above 0 the box reports once after that time; with 0 it waits for a click.
    explicit AboutPanel (int timeoutMs);
    ~AboutPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void timerCallback() override;
    bool keyPressed (const juce::KeyPress&) override;

    juce::Rectangle<int> getBox() const { return { boxX, boxY, boxWidth, boxHeight }; }

    static constexpr const char* versionText = ProjectVersion::text;
    static constexpr const char* buildDateText = " - December 20, 2023";

private:
    int boxX = 378, boxHeight = 260, boxY = 150, boxWidth = 460;

public:
    bool timerRunning = false;

    // Set when the time-out, not a click, sent the change message.
    bool timedOut = false;

private:
    juce::Image aboutPicture, secondPicture;
    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
