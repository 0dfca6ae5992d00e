#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/device/DeadlineTimer.h"
#include "editor/globals/Global_Container.h"
#include "editor/widgets/KivBut.h"
#include "editor/widgets/KivLabel.h"
#include "editor/widgets/KivLookAndFeel.h"

#include <memory>

class MidiCntrState;

// The MIDI set-up panel: the input and output port towards the synthesizer (each chosen from
// "NONE" and the present devices, with a lamp that is lit while the port is open), the status
// line, the fixed text of the global settings the synthesizer needs, OK and GLOBALS, and the
// global settings page inside it. Laid out in pixels; it does not follow the editor scale.
//
// It changes no port itself: each request goes to its owner as actionCode and actionValue with a
// change message (203 OK; 300 input chosen, 302 output chosen, with the position in the list,
// 0 = "NONE"; 304 a port field pressed with no device to choose, with 300 or 302), and the owner
// opens the port and fills in the indices and open flags.
class MIDI_Setup : public juce::Component,
                   private DeadlineTimer,
                   public juce::ChangeBroadcaster,
                   public kivbutChangeListener,
                   public Global_Listener
{
public:
    enum Request
    {
        okRequest = 203,
        inputRequest = 300,
        outputRequest = 302,
        noDevicesRequest = 304
    };

    static constexpr int okButtonId = 1111, globalsButtonId = 999;

    explicit MIDI_Setup (MidiCntrState& deviceState);
    ~MIDI_Setup() override;

    // Each list becomes "NONE" followed by the names of the given devices in their order; the
    // devices' identifiers are kept beside them, so that a choice names its device even after the
    // devices present have changed.
    void setDeviceLists (const juce::Array<juce::MidiDeviceInfo>& inputs, const juce::Array<juce::MidiDeviceInfo>& outputs);

    // Lays the panel out below the top bar of an editor of the given size and shows it.
    void setEditorSize (int width, int height);

    // GLOBALS: opens the global settings page, or closes it when it is open.
    void openGlobalsPage();
    void closeGlobalsPage();

    // The list of ports for a request (300 input, 302 output) as a menu at the mouse.
    void showDevicePopup (int which);

    void kivbutClicked (KivBut* button) override;

    // 2222 from the page closes it 100 ms later (after the last such request), once the page's
    // own mouse handler has returned.
    void globalCommand (int code, int value) override;
    static constexpr int closeDelayMs = 100;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    MidiCntrState* deviceState;
    int actionCode = 0, actionValue = 0;
    std::unique_ptr<juce::Label> instructions;
    std::unique_ptr<Global_Container> globalsPage;
    bool globalsPageOpen = false;
    std::unique_ptr<KivLabel> statusLine;
    bool inputOpen = false;
    bool outputOpen = false;
    juce::StringArray inputNames { "NONE" };
    juce::StringArray outputNames { "NONE" };

    // The identifier of the device at each position of the lists above; empty for "NONE".
    juce::StringArray inputIdentifiers { juce::String() };
    juce::StringArray outputIdentifiers { juce::String() };
    int inputIndex = 0;
    int outputIndex = 0;

    // The third port selection that the owner fills in with the others; no third port is
    // offered, so it is never shown.
    int thirdIndex = 0;

    std::unique_ptr<KivBut> okButton;
    std::unique_ptr<KivBut> globalsButton;

    static const char* const instructionsText;

private:
    void paintPortField (juce::Graphics&, int top, const juce::StringArray& names, int position, bool open);
    void timeoutReached() override;

    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Setup)
};
