#pragma once

// Stands in for the editor's main component where it meets the MIDI set-up panel and the
// connection check: it opens and closes them, turns the panel's requests into port changes and
// saves, closes the check on its change message, and shows the on-line state of the device
// events on the panel's status line, as the main component does. It talks to the panel and the
// check only through their public members, so the tests exercise what the main component will
// use.
#include "DeviceLinkFixture.h"
#include "WidgetTestSupport.h"

#include "core/device/MidiCntrState.h"
#include "core/setup/MIDI_Setup.h"
#include "core/setup/MIDI_scan.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SetupHarness : public juce::Component,
                     public juce::ChangeListener,
                     public MidiCntrStateListener,
                     private juce::AsyncUpdater
{
public:
    static constexpr const char* onLineText = "DSI:  PROPHET'08 ON-LINE";
    static constexpr const char* offLineText = "OFF-LINE";

    explicit SetupHarness (MidiCntrState& s) : state (s)
    {
        setSize (1216, 692);
        state.addListener (this);
    }

    ~SetupHarness() override
    {
        state.removeListener (this);
        cancelPendingUpdate();
        midiSetup.reset();
        connectionCheck.reset();
    }

    void showMidiSetup (bool show)
    {
        setupShown = show;

        if (show)
        {
            midiSetup = std::make_unique<MIDI_Setup> (state);
            addChildComponent (*midiSetup);
            midiSetup->addChangeListener (this);
            midiSetup->setDeviceLists (state.ports->getInputNames(), state.ports->getOutputNames());
            midiSetup->inputIndex = state.ports->inputIndex + 1;
            midiSetup->outputIndex = state.ports->outputIndex + 1;
            midiSetup->thirdIndex = state.ports->thirdIndex + 1;
            midiSetup->inputOpen = state.ports->inputOpen;
            midiSetup->outputOpen = state.ports->outputOpen;
            midiSetup->toFront (false);
            midiSetup->setEditorSize (getWidth(), getHeight());
            state.requestGlobals();
        }
        else if (midiSetup != nullptr)
        {
            state.syncPortsFile (1);
            midiSetup->setVisible (false);
            midiSetup.reset();
        }
    }

    void showConnectionCheck (bool show)
    {
        state.scanOverlayOn = show;

        if (show)
        {
            connectionCheck = std::make_unique<MIDI_scan> (state);
            addChildComponent (*connectionCheck);
            connectionCheck->addChangeListener (this);
            connectionCheck->setAlwaysOnTop (true);
            connectionCheck->setVisible (true);
        }
        else if (connectionCheck != nullptr)
        {
            connectionCheck->setVisible (false);
            connectionCheck.reset();
        }
    }

    void handleSetupCommand (int code, int value)
    {
        ++setupCommandsHandled;

        if (code == MIDI_Setup::okRequest)
        {
            setupShown = false;
            state.requestGlobals();
            state.syncSettingsFile (1);
            state.syncPortsFile (1);
            midiSetup->setVisible (false);
            midiSetup.reset();
            return;
        }

        if (code == MIDI_Setup::inputRequest)
        {
            state.selectInputPort (value);
            midiSetup->inputIndex = value;
            midiSetup->inputOpen = state.ports->inputOpen;
        }
        else if (code == MIDI_Setup::outputRequest)
        {
            state.selectOutputPort (value);
            midiSetup->outputIndex = value;
            midiSetup->outputOpen = state.ports->outputOpen;
        }
        else
        {
            return;
        }

        midiSetup->repaint (40, 20, 750, 250);
        state.requestGlobals();
        state.syncSettingsFile (1);
    }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        if (midiSetup != nullptr && source == midiSetup.get())
            handleSetupCommand (midiSetup->actionCode, midiSetup->actionValue);
        else if (connectionCheck != nullptr && source == connectionCheck.get())
            showConnectionCheck (false);
    }

    void midiCntrStateChanged (MidiCntrState*) override { triggerAsyncUpdate(); }

    MidiCntrState& state;
    std::unique_ptr<MIDI_Setup> midiSetup;
    bool setupShown = false;
    std::unique_ptr<MIDI_scan> connectionCheck;

    // What the top bar's status label would show.
    juce::String statusText;

    int setupCommandsHandled = 0;

private:
    void handleAsyncUpdate() override
    {
        for (auto e : state.takeEvents())
        {
            const auto type = DeviceEvents::type (e);

            if (type != synthOnlineEvent && type != synthOfflineEvent)
                continue;

            statusText = type == synthOnlineEvent ? onLineText : offLineText;

            if (setupShown && midiSetup != nullptr)
                midiSetup->statusLine->setText (statusText);
        }
    }
};

// The device state on the model's ports, and an editor-sized window on the display that holds
// the harness; the mouse goes through the window.
class SetupWindowTest : public DeviceLinkTest
{
protected:
    std::unique_ptr<MidiCntrState> state;
    std::unique_ptr<WidgetTest::Window> window;
    std::unique_ptr<WidgetTest::Mouse> mouse;
    std::unique_ptr<SetupHarness> harness;

    void SetUp() override
    {
        DeviceLinkTest::SetUp();
        window = std::make_unique<WidgetTest::Window> (1216, 692);
        mouse = std::make_unique<WidgetTest::Mouse> (*window);
        openEditor();
    }

    void TearDown() override
    {
        closeEditor();
        mouse.reset();
        window.reset();
        DeviceLinkTest::TearDown();
    }

    // A new plug-in instance (which opens the ports the port file names) and its editor.
    void openEditor()
    {
        state = std::make_unique<MidiCntrState>();
        harness = std::make_unique<SetupHarness> (*state);
        window->addAndMakeVisible (*harness);
    }

    void closeEditor()
    {
        harness.reset();
        state.reset();
    }
};
