#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/KivLookAndFeel.h"

#include <array>

// The editor of one 16-step sequencer track: sixteen bars whose heights are the step values, a
// row of toggle cells above them for the two special values (126 "RST", 127 "OFF"), and value
// labels as numbers or quarter-tone note names.
//
// The mouse never changes a bar by itself (the wheel excepted): presses and drags put
// (code, 120 + step, value) on pendingChanges and send a change message; the page turns them
// into parameter changes, and the bar follows when the value comes back through setStepValue.
class SeqClass : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int numSteps = 16;

    // Step s of track t is record index 120 + 16 t + s of the layer shown.
    static constexpr int firstStepIndex = 120;
    static constexpr int designWidth = 522, designHeight = 155;
    static constexpr int backgroundWidth = 458, backgroundHeight = 155;

    // Step values: 0..125 are the step's value; 126 and 127 are special.
    static constexpr int highestNoteValue = 125, resetValue = 126, offValue = 127;

    // Codes of the change queue.
    static constexpr int stepValueCode = 68, editRequestCode = 69;

    enum ViewMode { onPage = 0, enlarged = 1, thumbnail = 2 };
    enum DrawMode { sliders = 0, pen = 1 };

    explicit SeqClass (int trackIndex);
    ~SeqClass() override;

    // Design bounds (before scaling); the component takes them times the scale last applied.
    void setTrackBounds (int x, int y, int width, int height);
    void setScale (float scale);

    // Values from the program. setStepValue repaints the step's column when the value changed;
    // setAllSteps takes 16 bytes (128 and more read as 127) and repaints the whole track.
    void setStepValue (int step, int value);
    void setAllSteps (const std::array<juce::uint8, numSteps>& bytes);

    // The track's destination decides how the labels read: destinations 1..3 (the oscillator
    // frequencies) show note names.
    void setDestination (int destination);

    // Appends (code, 120 + step, value) to pendingChanges and sends a change message.
    void queueChange (int code, int step, int value);

    // The step under track pixel x: 0..15, or -1 on a boundary between steps or outside them.
    int stepAt (float x) const;

    // The highest value this track's steps take: the "OFF" value 127 exists on the first track
    // only; the others end at 126.
    int getMaximumValue() const noexcept { return maximumValue; }

    // "C0" for 0 ... "D+5" for 125, in quarter tones; the empty text outside 0..125.
    static juce::String noteName (int value);

    // The text of a value label: its note name or its number, by the destination.
    juce::String labelText (int value) const;

    // The pictures of one toggle cell and one value label at the current scales.
    juce::Image renderToggleCell (int value) const;
    juce::Image renderValueLabel (int value, int width, int height) const;

    float getXScale() const noexcept { return xScale; }
    float getYScale() const noexcept { return yScale; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    // The change queue: three parallel arrays, emptied by whoever takes them.
    struct PendingChanges
    {
        juce::Array<int> codes, indices, values;
    };

    std::array<int, numSteps> shownValues {};
    PendingChanges pendingChanges;
    bool showNoteNames = false;
    bool quantize = false;
    int drawMode = sliders;
    const int trackIndex;
    int currentStep = -1;
    int viewMode = onPage;
    int stepWidth = 0;

private:
    float scale = 1.0f;
    juce::Image background;
    int designX = 0, designY = 0, designW = designWidth, designH = designHeight;
    float scaledX = 0.0f, scaledY = 0.0f, scaledHeight = 0.0f, scaledWidth = 0.0f;
    bool dragging = false;
    std::array<int, numSteps> savedValues {}, dragValues {}, sentValues {};
    float xScale = 1.0f, yScale = 1.0f;
    const int maximumValue;

    void applyScale();
    void repaintStep (int step);
    void paintGuides (juce::Graphics&, float w, float h) const;

    // Clamps v to the track's range and applies Quantize (odd values lowered by one) unless it
    // is the value already held.
    int quantized (int v, int held) const;
    void setSentValue (int step, int value);
    void setShownValue (int step, int value);

    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqClass)
};
