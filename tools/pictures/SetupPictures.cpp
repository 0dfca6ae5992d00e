// The MIDI set-up panel, the global settings page inside it, and the three outcomes of the
// connection check, each over an editor-sized backdrop as the musician sees them.
#include "Pictures.h"
#include "WidgetSheet.h"

#include "editor/setup/MIDI_Setup.h"
#include "editor/setup/MIDI_scan.h"

namespace
{
constexpr int editorWidth = 1216, editorHeight = 692, topBarHeight = 23;

// Stands in for the editor window: a dark top bar and the widget sheet below it, so that the
// panel's dimming and the overlay's box show against what they cover.
class Backdrop : public juce::Component
{
public:
    explicit Backdrop (XelmarAudioProcessor& processor) : sheet (processor, 1.0f)
    {
        setSize (editorWidth, editorHeight);
        sheet.setTopLeftPosition (0, topBarHeight);
        addAndMakeVisible (sheet);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff1b1d20));
        g.setColour (juce::Colour (0xff2b2f33));
        g.fillRect (0, 0, getWidth(), topBarHeight);
    }

private:
    WidgetSheet sheet;
};

// Global settings as a synthesizer set up for the editor holds them, with a few changed.
void fillGlobals (MidiCntrState& state)
{
    constexpr int values[GlbCont::numControls] = { 14, 47, 0, 0, 3, 1, 0, 0, 1, 1, 1, 1, 2, 0, 1, 0, 0, 1, 0, 7, 0, 0, 12, 0 };
    const juce::ScopedLock sl (state.dataLock);

    for (int i = 0; i < GlbCont::numControls; ++i)
        state.globalData[(size_t) i] = (juce::uint8) values[i];
}

// The panel as the main component opens it, with ports and status as given.
std::unique_ptr<MIDI_Setup> openPanel (Backdrop& backdrop, MidiCntrState& state, int input, bool inputOpen,
                                       int output, bool outputOpen, const juce::String& status)
{
    auto panel = std::make_unique<MIDI_Setup> (state);
    backdrop.addChildComponent (*panel);
    using Device = juce::MidiDeviceInfo;
    panel->setDeviceLists ({ Device ("Prophet '08 USB MIDI Out", "in-1"), Device ("Desk Keyboard", "in-2"),
                             Device ("Studio Interface MIDI 2 (Port B, long name for the field)", "in-3") },
                           { Device ("Prophet '08 USB MIDI In", "out-1"), Device ("Drum Machine", "out-2") });
    panel->inputIndex = input;
    panel->inputOpen = inputOpen;
    panel->outputIndex = output;
    panel->outputOpen = outputOpen;
    panel->setEditorSize (editorWidth, editorHeight);
    panel->statusLine->setText (status);
    return panel;
}
} // namespace

static const PictureSet setupPictures ("setup", [] (PictureContext& pictures)
{
    auto& state = pictures.processor.deviceState;
    fillGlobals (state);

    {
        Backdrop backdrop (pictures.processor);
        auto panel = openPanel (backdrop, state, 1, true, 1, true, "DSI:  PROPHET'08 ON-LINE");
        pictures.write (backdrop, "setup_panel");
    }

    {
        // An input that could not be opened (long name, dark lamp) and no output.
        Backdrop backdrop (pictures.processor);
        auto panel = openPanel (backdrop, state, 3, false, 0, false, "OFF-LINE");
        pictures.write (backdrop, "setup_panel_offline");
    }

    {
        Backdrop backdrop (pictures.processor);
        auto panel = openPanel (backdrop, state, 1, true, 1, true, "DSI:  PROPHET'08 ON-LINE");
        panel->openGlobalsPage();
        fillGlobals (state);   // as the answer to the page's request would
        pictures.write (backdrop, "setup_globals");
        pictures.write (*panel->globalsPage, "globals_page");
    }

    // The check, stepped by hand through its timer: scanning, given up, and answered with wrong
    // settings.
    const auto writeCheck = [&pictures] (MIDI_scan& check, Backdrop& backdrop, const juce::String& name)
    {
        pictures.write (backdrop, check.getBounds().expanded (12), name);
    };

    {
        Backdrop backdrop (pictures.processor);
        MIDI_scan check (state);
        check.stopTimer();
        backdrop.addAndMakeVisible (check);
        check.timerCallback();
        writeCheck (check, backdrop, "check_scanning");

        check.rounds = MIDI_scan::roundLimit;
        check.timerCallback();
        writeCheck (check, backdrop, "check_not_connected");
        pictures.write (backdrop, "check_not_connected_editor");
    }

    {
        Backdrop backdrop (pictures.processor);
        MIDI_scan check (state);
        check.stopTimer();
        backdrop.addAndMakeVisible (check);

        {
            const juce::ScopedLock sl (state.dataLock);
            state.globalData[6] = 1;
            state.globalData[7] = 2;
            state.globalData[10] = 0;
        }

        state.globalsReceived = true;
        check.timerCallback();
        writeCheck (check, backdrop, "check_warnings");
        fillGlobals (state);
    }
});
