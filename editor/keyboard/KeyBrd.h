#pragma once

#include "editor/keyboard/KeyPlayClass.h"
#include "editor/keyboard/OctaveKeyClass.h"
#include "editor/keyboard/PianoPad.h"
#include "editor/keyboard/VelIndClass.h"
#include "editor/keyboard/WheelCnt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiCntrState;

// The slide-up performance panel at the bottom of the editor: velocity indicator, pitch and
// modulation wheels, octave selector, a 65-key keyboard and the computer-keyboard player strip.
// At rest only its 20-unit handle shows below the pages; dragging the handle (or the strip) pulls
// it up, and letting go snaps it back to rest when less than half of it is in view, or up to its
// shown position when more is, and leaves it where it is higher than that.
//
// Positions are design units of the 1216 x 692 editor times the scale. The panel sends a change
// message after every snap, so that its owner can keep it in front. Message thread only.
class KeyBrd : public juce::Component,
               public KeyPlayListener,
               public juce::ChangeBroadcaster
{
public:
    explicit KeyBrd (MidiCntrState& state);
    ~KeyBrd() override;

    // Lays the panel out for scale s and puts it back at rest, in front of its siblings.
    void setScale (float s);

    // Snaps the panel to rest, to its shown position or leaves it, by its top edge; then sends the
    // change message.
    void snapPosition();

    static constexpr int designWidth = 1216, restTop = 692, shownTop = 540, designHeight = 172;
    static constexpr int handleHeight = 20;

    // Nothing may pull the panel over the top bar, which is this high at every scale.
    static constexpr int topBarHeight = 23;

    float scale = 1.0f;
    int dragStartY = 0;
    bool dragging = false;

    std::unique_ptr<VelIndClass> velocityIndicator;
    std::unique_ptr<PianoPad> pianoPad;
    std::unique_ptr<WheelCnt> pitchWheel;
    std::unique_ptr<WheelCnt> modWheel;
    std::unique_ptr<OctaveKeyClass> octaveSelector;
    std::unique_ptr<KeyPlayClass> keyPlayer;

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void keyPlayMouseDown (int x, int y) override;
    void keyPlayMouseUp (int x, int y) override;
    void keyPlayMouseDrag (int x, int y) override;

private:
    MidiCntrState& state;
    juce::Image handleImage, wheelWellImage;

    void dragTo (int y);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBrd)
};
