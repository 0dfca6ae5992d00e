#pragma once

#include "editor/keyboard/PianoKey.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MidiCntrState;

// The transparent layer over the keys that takes the mouse and plays them. A press plays the key
// under the mouse. Dragging glides over the keys in two steps per key: the first drag event on a
// new key releases the key that sounds, the next one plays the new key, so a glissando sounds
// each key in turn. Letting go releases every key.
class KeyOverlay : public juce::Component
{
public:
    explicit KeyOverlay (const std::vector<std::unique_ptr<PianoKey>>& keys);

    // The key at (x, y) in pixels, -1 for none: in the upper part, where the black keys are, by
    // the keys' hit starts; below it by the white keys alone.
    int keyAt (int x, int y) const;

    int keyCount = 0;
    int dragKey = -1;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    const std::vector<std::unique_ptr<PianoKey>>& keys;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyOverlay)
};

// The on-screen keyboard: 65 keys from C (38 white keys), played through its overlay.
class PianoPad : public juce::Component
{
public:
    explicit PianoPad (MidiCntrState& state);
    ~PianoPad() override;

    static constexpr int numKeys = 65, numWhiteKeys = 38;

    // Key type (0 white, 1 black) and the x of a black key in its octave, by semitone.
    static constexpr int keyTypes[12] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
    static constexpr int blackKeyOffsets[12] = { 25, 15, 25, 44, 25, 25, 90, 25, 116, 25, 142, 25 };

    void setScale (float s);

    PianoKey& getKey (int index) { return *keys[(size_t) index]; }
    KeyOverlay& getOverlay() { return *overlay; }

    void paint (juce::Graphics&) override;

private:
    std::vector<std::unique_ptr<PianoKey>> keys;
    std::unique_ptr<KeyOverlay> overlay;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoPad)
};
