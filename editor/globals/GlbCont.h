#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/KivLookAndFeel.h"

class MidiCntrState;

// One of the synthesizer's global parameters on the global settings page: global parameter i
// (0..23) is byte i of the device state's global block and goes to the synthesizer as NRPN
// 384 + i. The control keeps no copy of the value: it reads the global block whenever it paints,
// and a change writes the byte there and sends it.
class GlbCont : public juce::Component
{
public:
    enum Kind
    {
        choice = 0,
        switchKind = 1,
        knob = 3
    };

    static constexpr int numControls = 24;
    static constexpr int firstNrpn = 384;

    explicit GlbCont (MidiCntrState& deviceState);
    ~GlbCont() override;

    // Takes the row of global parameter `index` (range, kind, design bounds), loads the kind's
    // images and places the control at its design bounds.
    void setup (int index);

    // Clamps to the range; when the result differs from the stored byte, stores it, sends it and
    // repaints.
    void setValue (int value);

    // The stored byte of this control's global parameter.
    int getStoredValue() const;

    // Repaints when the stored byte is no longer the one last drawn (a global dump arrived).
    void refreshIfChanged();

    // The text of a value of global parameter `index` and the parameter's name; an index outside
    // 0..23 has the empty name and its value as a number.
    static juce::String valueText (int index, int value);
    static juce::String parameterName (int index);

    // The page draws the names of choices and switches to the left of the control by this much;
    // knobs draw their own.
    static int labelOffset (int index);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    MidiCntrState* deviceState;
    int index = 0;
    int minimum = 0;
    int maximum = 0;
    float designX = 0.0f, designY = 0.0f, designWidth = 0.0f, designHeight = 0.0f;

private:
    juce::Image knobStrip;
    juce::Image barImage, arrowImage, overlayImage;
    juce::Image switchImage;

public:
    int dragStartValue = 0;
    int width = 0, height = 0;
    int kind = choice;
    bool dragging = false;
    bool pressed = false;
    int knobFrame = 0;
    int pressY = 0, pressX = 0;

    // The byte drawn by the last paint, -1 before the first.
    int paintedValue = -1;

private:
    void showValueMenu();

    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlbCont)
};
