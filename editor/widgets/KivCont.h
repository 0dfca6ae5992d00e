#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/KivLookAndFeel.h"
#include "editor/widgets/ScaledImageCache.h"

class XelmarAudioProcessor;

// A control bound to one parameter number: a knob, a toggle or a drop-down, set up from one row
// of a control table. A user change goes to the processor (CableListener) and nothing else; the
// control shows a value only when its owner hands it back through setValueText.
class KivCont : public juce::Component
{
public:
    enum Type
    {
        dropDown = 0,
        toggleLabelRight = 1,
        knob = 3,
        toggleLabelBelow = 101
    };

    // Knob filmstrip: frames of 56 x 56 at a pitch of 58, frames 0..54 in use.
    static constexpr int knobFramePitch = 58, knobFrameSize = 56, lastKnobFrame = 54;

    explicit KivCont (XelmarAudioProcessor* owner);
    ~KivCont() override;

    // One row of a control table. The design bounds are (x, y - 16, w, h).
    void setup (int parameterNumber, const juce::String& label, int x, int y, int w, int h,
                int min, int max, int type, int displayKind);

    void setScale (float s);
    void setPosition (int x, int y);

    // The user path: reports the clamped value to the processor unless it is the shown one.
    void setValue (int value, bool endGestureNow);

    // The external path: shows the value and its text; reports nothing.
    void setValueText (int value, const juce::String& text);

    // Forgets the shown value, so that the next setValueText applies whatever it brings.
    void forgetShownValue() noexcept { shownValue = -1; }

    // Replaces the label (a panel that rearranges its controls may hide one's label).
    void setLabel (const juce::String& text);

    // The record index this control reports: parameter numbers up to 101 follow the layer.
    int getRecordIndex() const;

    // The knob frame of a value (double precision, halves to even), 0..54 for min..max; a value
    // past either end shows that end's frame.
    static int knobFrameFor (int value, int minimum, int range);

    int getShownValue() const noexcept { return shownValue; }
    int getParameterNumber() const noexcept { return parameterNumber; }
    int getMinimum() const noexcept { return minimum; }
    int getMaximum() const noexcept { return maximum; }
    int getType() const noexcept { return type; }
    int getDisplayKind() const noexcept { return displayKind; }
    int getKnobFrame() const noexcept { return knobFrame; }
    const juce::String& getValueText() const noexcept { return valueText; }
    const juce::String& getLabel() const noexcept { return label; }
    juce::Rectangle<float> getDesignBounds() const noexcept { return { x, y, width, height }; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

private:
    XelmarAudioProcessor* owner;

public:
    bool fillBackground = false;
    juce::uint32 backgroundColour = 0xff232323;

private:
    int displayKind = 0;
    int shownValue = -1;
    int givenValue = -1;   // the value setValueText was last given, before clamping
    int parameterNumber = 0;
    int minimum = 0, maximum = 127;

public:
    int sectionIndex = -1;

private:
    juce::String label;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

public:
    bool immediateRepaint = true;
    bool repaintPending = false;

private:
    juce::Image knobStrip, boxImage, arrowImage, frameImage, toggleImage;
    int dragStartValue = 0, dragStartX = 0, dragStartY = 0;
    int tableWidth = 0, tableHeight = 0;
    int type = knob;
    juce::String valueText;
    bool isDragging = false, popupArmed = false;
    int knobFrame = 0;
    int range = 1;
    float scale = 1.0f;

    void applyBounds();
    void showValueMenu();
    void paintToggle (juce::Graphics&, int imageX);

    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;
    juce::SharedResourcePointer<ScaledImageCache> scaledImages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KivCont)
};
