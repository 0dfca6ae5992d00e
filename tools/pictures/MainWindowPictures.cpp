// The whole editor window as the host shows it, in each of its views and with each of its
// dialogs, at the full design size and at 1.5 times that.
#include "Pictures.h"
#include "PictureEditor.h"

#include "core/device/MidiCntrState.h"
#include "core/settings/FileMan.h"
#include "core/settings/PendingNotices.h"
#include "core/settings/SettingsFolder.h"
#include "editor/dialogs/AppBar.h"
#include "editor/setup/MIDI_Setup.h"
#include "editor/setup/MIDI_scan.h"
#include "library/lists/SharedLibraryFile.h"
#include "library/pages/LibClass.h"

static const PictureSet mainWindowPictures ("mainwindow", [] (PictureContext& pictures)
{
    struct View
    {
        const char* name;
        std::function<void (MainComp&)> open;
    };

    // Notice `index` of a library's last changes kept in a file of their own: a few beside the
    // library, or many beside a link to a library in another folder.
    const auto libraryKept = [] (int index, bool many)
    {
        return [index, many] (MainComp& m)
        {
            SharedLibraryFile::Report report;
            report.writeFailed = true;
            auto library = LibClass::getDefaultLibraryFile();

            if (many)
            {
                library = juce::File ("/home/musician/Sync Folder/p08Lib.p_l");
                report.keptAs = juce::File ("/home/musician/.config/ZadoDattings/p08Lib unsaved.p_l");

                for (int i = 0; i < 128; ++i)
                {
                    report.kept.add ("Bank A " + juce::String (i + 1));
                    report.notDeleted.add ("Old Lead " + juce::String (i + 1));
                }
            }
            else
            {
                report.keptAs = library.getSiblingFile ("p08Lib unsaved (2).p_l");
                report.kept = { "Glass Pad 2", "Brass Stab" };
                report.notDeleted = { "Old Sweep" };
            }

            m.showMessage (SharedLibraryFile::noticesWithoutPage (library, report)[index]);
        };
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
        { "message_stored_not_sent", [] (MainComp& m) { m.showMessage (MainComp::storedNotSentText); } },
        { "message_loaded_not_sent", [] (MainComp& m) { m.showMessage (MainComp::loadedNotSentText); } },
        { "check_not_connected", [] (MainComp& m)
          {
              // The start-up check of an editor with no synthesizer, once it has given up.
              m.deviceState.postEvent (synthOfflineEvent, 0, 0, 0);
              m.handleAsyncUpdate();
              m.showConnectionCheck (true);
              m.connectionCheck->stopTimer();
              m.connectionCheck->rounds = MIDI_scan::roundLimit;
              m.connectionCheck->timerCallback();
          } },
        { "message_file_kept", [] (MainComp& m)
          { m.showMessage ("Too large to read: kept as prop8plports unreadable.dat"); } },
        { "message_library_lost", [] (MainComp& m)
          {
              // The library's last changes, left to be written when its page had gone.
              SharedLibraryFile::Report report;
              report.writeFailed = true;
              m.showMessage (SharedLibraryFile::noticesWithoutPage (LibClass::getDefaultLibraryFile(), report)[0]);
          } },
        // The library's last changes, kept in a file of their own when the closing could not write
        // them (an added and a renamed program, and a deletion): one box after the other.
        { "message_library_kept_1", libraryKept (0, false) },
        { "message_library_kept_2", libraryKept (1, false) },
        { "message_library_kept_3", libraryKept (2, false) },
        // Many changes kept beside a link to a library in another folder: the most names that fit,
        // and the folder.
        { "message_library_kept_elsewhere_1", libraryKept (0, true) },
        { "message_library_kept_elsewhere_2", libraryKept (1, true) },
        { "message_library_kept_elsewhere_3", libraryKept (2, true) },
        { "message_library_not_deleted", [] (MainComp& m)
          {
              // Deletions alone that the closing could not write.
              SharedLibraryFile::Report report;
              report.writeFailed = true;
              report.notDeleted = { "Old Sweep", "Test Bass" };
              m.showMessage (SharedLibraryFile::noticesWithoutPage (LibClass::getDefaultLibraryFile(), report)[0]);
          } },
        { "message_kept_beside_link", [] (MainComp& m)
          {
              // A damaged bank-copy file behind a link, set aside in the folder the link leads to.
              const auto file = getSettingsFolder().getChildFile ("P08_data.dat");
              const auto aside = juce::File ("/home/musician/Sync Folder/P08_data damaged.dat");
              m.showMessage (FileMan::setAsideNotice (file, aside, true, FileMan::ReadResult::read));
          } },
        { "message_banks_from_damaged_file", [] (MainComp& m)
          {
              // A bank-copy file behind a link that gave both banks but was not as the plug-in
              // writes it, set aside at the end beside an earlier one.
              const auto file = getSettingsFolder().getChildFile ("P08_data.dat");
              const auto aside = juce::File ("/home/musician/Sync Folder/P08_data damaged (2).dat");
              m.showMessage (FileMan::setAsideNotice (file, aside, true, FileMan::ReadResult::read, MidiCntrState::banksFromFileText));
          } },
        { "message_longest_notice", [] (MainComp& m)
          {
              // A notice at the most that the notices' file keeps.
              juce::String text;

              while (text.length() < PendingNotices::maximumNoticeLength - 1)
                  text << "Unreadable file kept as a long name ";

              m.showMessage (text.substring (0, PendingNotices::maximumNoticeLength - 1) + juce::String::charToString ((juce::juce_wchar) 0x2026));
          } },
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
