#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/device/DeadlineTimer.h"

// One envelope drawn as a filled curve with three handles: attack (0), decay and sustain (1)
// and release (2). Holds plain values 0..127 that its owner sets; reports through actionCode and
// a change message: 100 right click, 67 a handle grabbed, 1 a drag changed a value, 66 a tenth
// of a second after the button was released.
class Envel : public juce::Component,
              public juce::ChangeBroadcaster,
              private DeadlineTimer
{
public:
    Envel();
    ~Envel() override;

    // The widget's size on the page at scale 1.
    static constexpr int designWidth = 226, designHeight = 82;

    // Design geometry, in units of the 226 x 82 widget.
    static constexpr float left = 16.0f, top = 16.0f, curveHeight = 54.0f, base = 70.0f;
    static constexpr float unit = 48.0f / 127.0f;
    static constexpr float sustainLength = 100.0f;
    static constexpr int maxValue = 127;

    // Recomputes the corner points and the path from the values and the scale.
    void updateHandles();

    // The handle under a point in component pixels: 0 attack, 1 decay/sustain, 2 release, -1 none.
    int hitTestHandle (int x, int y) const;

    juce::Point<float> getCorner (int i) const { return { cx[i], cy[i] }; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    float attack = 30.0f, decay = 30.0f, sustain = 30.0f, release = 30.0f;
    int envelopeIndex = 0;
    float scale = 1.0f;

    bool immediateRepaint = true;
    bool repaintPending = false;

    int actionCode = 0;

private:
    void timeoutReached() override;

    float cx[5] {}, cy[5] {};
    juce::Path path;

    int grabbedHandle = -1;
    bool dragging = false;
    int pressX = 0, pressY = 0;
    float pressAttack = 0.0f, pressDecay = 0.0f, pressSustain = 0.0f, pressRelease = 0.0f;
    int lastDragX = std::numeric_limits<int>::min(), lastDragY = std::numeric_limits<int>::min();

    juce::Image gridImage, gridOverlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Envel)
};
