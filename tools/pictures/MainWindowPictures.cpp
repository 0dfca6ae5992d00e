// The whole editor window as the host shows it, in each of its views and with each of its
// dialogs, at the full design size and at 1.5 times that.
#include "Pictures.h"
#include "PictureEditor.h"

#include "editor/dialogs/AppBar.h"
#include "editor/setup/MIDI_Setup.h"

static const PictureSet mainWindowPictures ("mainwindow", [] (PictureContext& pictures)
{
    struct View
    {
        const char* name;
        std::function<void (MainComp&)> open;
    };

    const View views[] = {
        { "program", [] (MainComp&) {} },
        { "sequencer", [] (MainComp& m) { m.handleCommand (MainComp::sequencerView); } },
        { "bank", [] (MainComp& m) { m.showBankPanel (true); } },
        { "setup", [] (MainComp& m) { m.showMidiSetup (true); m.handleAsyncUpdate(); } },
        { "globals", [] (MainComp& m) { m.showMidiSetup (true); m.handleAsyncUpdate(); m.midiSetup->openGlobalsPage(); } },
        { "write", [] (MainComp& m) { m.showWritePanel (true); } },
        { "about", [] (MainComp& m) { m.showAboutPanel (true, 0); } },
        { "message", [] (MainComp& m) { m.showMessage (MainComp::notBankFileText); } },
        { "message_no_answer", [] (MainComp& m) { m.showMessage (MainComp::noAnswerText); } },
        { "message_device_gone", [] (MainComp& m)
          { m.showMessage (juce::String ("Studio Interface MIDI 2 (Port B)") + MainComp::deviceGoneText); } },
        { "message_file_kept", [] (MainComp& m)
          { m.showMessage ("Too large to read: kept as prop8plports unreadable.dat"); } },
        { "transfer", [] (MainComp& m) { m.startBankTransfer (0, 1); m.showTransferProgress (1, 41); } },
    };

    for (const float scale : { 1.0f, 1.5f })
    {
        for (const auto& view : views)
        {
            PictureEditor window (pictures.processor, scale);
            view.open (window.main());
            pictures.write (*window.editor, juce::String ("window_") + view.name + "_" + juce::String (scale, 1));
            window.main().finishBankTransfer();
        }
    }
});
