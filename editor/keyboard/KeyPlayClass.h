#pragma once

#include "core/device/DeadlineTimer.h"
#include "editor/keyboard/KeyPlayListener.h"
#include "editor/widgets/KivLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class MidiCntrState;

// A thin strip that plays the synthesizer from the computer keyboard while it has the keyboard
// focus: Z S X D C V G B H N J M play the twelve semitones above the octave base, I and U raise
// and lower the velocity by 5, O and P lower and raise the octave, the space bar turns every note
// off. What a key did shows as a status text for 750 ms. Keys it does not use pass on to the
// parent components and the host.
//
// Each held key remembers the note it started and releases that note when the key comes up, when
// the strip loses the focus and when the strip is destroyed, so a note never keeps sounding
// because the octave changed under a held key. A held key starts its note once: auto-repeat
// plays nothing.
//
// The strip is also a drag handle: its mouse presses, drags and releases go to its listeners.
// Mode 100 is the strip of the keyboard panel, 101 the one of the library window; in those modes
// the digit keys post key commands. Message thread only.
class KeyPlayClass : public juce::Component,
                     private DeadlineTimer
{
public:
    KeyPlayClass (MidiCntrState& state, int mode);
    ~KeyPlayClass() override;

    // Adds a listener of the mouse, unless it is already there. The strip has no removal: its
    // listeners own it.
    void addListener (KeyPlayListener* listener);

    // Acts on a command by its lower-case letter code (the space bar is 64); true when the code is
    // one of the strip's keys.
    bool handleKeyCommand (int lowerCaseCode);

    // Set by the owner.
    juce::uint32 backgroundColour = 0xFF000000;
    juce::uint32 textColour = 0xFFFFFFFF;
    float fontHeight = 12.0f;

    const int mode;

    int getVelocity() const noexcept { return velocity; }
    int getOctaveBase() const noexcept { return octaveBase; }
    const juce::String& getStatusText() const noexcept { return statusText; }

    // True while the strip has sent a note on for `note` that it has not released.
    bool isNoteOn (int note) const noexcept { return juce::isPositiveAndBelow (note, 128) && noteFlags[(size_t) note] != 0; }

    static constexpr int statusTimeMs = 750;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override;

private:
    MidiCntrState& state;
    juce::Array<KeyPlayListener*> listeners;
    juce::CriticalSection listenerLock;

    int velocity = 100;
    int octaveBase = 36;
    juce::String statusText;
    std::array<juce::uint8, 128> noteFlags {};

    // The note each of the twelve note keys started and holds, -1 for a key that holds none.
    std::array<int, 12> heldNotes;

    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    void playSemitone (int semitone);
    void releaseNote (int note);
    void releaseHeldNotes();
    void showStatus (const juce::String& text);
    void timeoutReached() override;

    template <typename Callback>
    void forwardMouse (const juce::MouseEvent& e, Callback callback);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyPlayClass)
};
