#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/device/MidiCntrStateListener.h"
#include "editor/globals/GlbCont.h"
#include "editor/widgets/KivLookAndFeel.h"

class MidiCntrState;

// Told by the global settings page: code 2222 with value 0 asks the owner to close the page.
class Global_Listener
{
public:
    virtual ~Global_Listener() = default;
    virtual void globalCommand (int code, int value) = 0;
};

// The global settings page: a dark rounded panel titled "Global Settings:" with a close box and
// one GlbCont per global parameter, drawn in pixels at a fixed size. While it exists it follows
// the device state, so that values from a global dump that arrives while it is open are shown.
class Global_Container : public juce::Component,
                         private MidiCntrStateListener,
                         private juce::AsyncUpdater
{
public:
    static constexpr int closeCommand = 2222;

    explicit Global_Container (MidiCntrState& deviceState);
    ~Global_Container() override;

    // Adds the listener unless it is already there; removing it is the owner's duty before it
    // deletes the page.
    void addListener (Global_Listener* listener);
    void removeListener (Global_Listener* listener);

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;
    void paint (juce::Graphics&) override;

    // The page's own drawing (frame, title, the names of choices and switches, close box) for a
    // page of the given size.
    void paintHeader (juce::Graphics&, int w, int h);

private:
    juce::Array<Global_Listener*> listeners;
    juce::CriticalSection listenerLock;

public:
    MidiCntrState* deviceState;
    juce::OwnedArray<GlbCont> controls;

private:
    juce::Image closeImage;
    juce::Image background;

    void midiCntrStateChanged (MidiCntrState*) override;
    void handleAsyncUpdate() override;

    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Global_Container)
};
