#pragma once

#include "core/device/DeviceEvent.h"
#include "core/device/MidiCntrStateListener.h"
#include "core/settings/FileMan.h"
#include "editor/dialogs/WinMovCan.h"
#include "editor/main/TransmitPacer.h"
#include "editor/widgets/KivBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class AboutPanel;
class AppBar;
class BankComp;
class DSI_Program;
class EditorPanel;
class FlashPanel;
class KeyBrd;
class KivGrid;
class Lib_Manager_Win;
class MIDI_Setup;
class MIDI_scan;
class MidiCntrState;
class MsgCont;
class OnScreenWatcher;
class ProgBar;
class SeqPanel;
class WriteSnd;
class XelmarAudioProcessor;

// The whole editor window: builds and owns every panel, takes the device state's events on the
// message thread, routes the buttons and change messages of its children to actions, and runs the
// menus, the clipboard, program and bank files, bank transfers and the dialogs.
//
// Files: MainComp.cpp (structure, layout, events, commands and routing), MainComp_Menus.cpp (every
// menu, the clipboard and the files), MainComp_Transfer.cpp (bank receive and transmit),
// MainComp_Dialogs.cpp (bank panel, write dialog, message and about boxes, set-up and connection
// check).
//
// The boxes that must stop the rest of the editor (progress, message, about) cover the whole
// component and keep the keyboard focus while they are open; none enters JUCE's modal state,
// which would also block the editors of every other plug-in instance in the host. The library
// window, a window of its own in front of the editor's, steps aside for whatever opens in the
// editor (see raiseDialogs), and goes off screen with the editor.
class MainComp : public juce::Component,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster,
                 public stateListener,
                 public kivbutChangeListener,
                 public MidiCntrStateListener,
                 public winToolListener,
                 public juce::Timer,
                 public juce::AsyncUpdater
{
public:
    explicit MainComp (XelmarAudioProcessor& processor);
    ~MainComp() override;

    static constexpr int designWidth = 1216, designHeight = 692;
    static constexpr int programView = 97, sequencerView = 98;

    static juce::String getVersionString();

    // The texts of the status label.
    static constexpr const char* onLineText = "DSI:  PROPHET'08 ON-LINE";
    static constexpr const char* offLineText = "OFF-LINE";

    //==============================================================================
    // Structure, events and routing (MainComp.cpp)
    void resized() override;
    void layoutChildren();

    void midiCntrStateChanged (MidiCntrState*) override;
    void stateChanged() override;
    void handleAsyncUpdate() override;
    void handleStateEvent (DeviceEvent event);

    void showParameter (int index, int value);
    void refreshFromProgram();
    void handleCommand (int commandId);
    void selectLayer (int layer);

    void kivbutClicked (KivBut* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void handleLcdClick (int code);
    void handleGridAction (KivGrid& grid);
    void handleBankPanelAction (int code);
    void handleSequencerAction (int code, int value);
    void openFlashSection (int code);
    void handleSetupCommand (int code, int value);

    //==============================================================================
    // Menus, clipboard and files (MainComp_Menus.cpp). Each menu is made by make...Menu, shown
    // asynchronously by show...Menu and acted on by ...MenuChosen with the id picked (0: the menu
    // was dismissed, nothing happens).
    juce::PopupMenu makeEditMenu() const;
    juce::PopupMenu makeFileMenu() const;
    juce::PopupMenu makeSendMenu() const;
    juce::PopupMenu makeChannelMenu() const;
    juce::PopupMenu makeProgramPicker() const;
    juce::PopupMenu makeCategoryMenu() const;
    juce::PopupMenu makeProgramMenu (int bank, int program) const;
    juce::PopupMenu makeBankFileMenu() const;
    juce::PopupMenu makeMidiBankMenu() const;
    juce::PopupMenu makeFactoryMenu() const;

    void showEditMenu();
    void showFileMenu();
    void showSendMenu();
    void showChannelMenu();
    void showProgramPicker();
    void showCategoryMenu (int target, int bank, int program);
    void showProgramMenu (int bank, int program);
    void showBankFileMenu();
    void showMidiBankMenu();
    void showFactoryMenu();

    void editMenuChosen (int id);
    void fileMenuChosen (int id);
    void sendMenuChosen (int id);
    void channelMenuChosen (int id);
    void programPickerChosen (int id);
    void categoryMenuChosen (int id, int target, int bank, int program);
    void programMenuChosen (int id, int bank, int program);
    void bankFileMenuChosen (int id);
    void midiBankMenuChosen (int id);
    void factoryMenuChosen (int id, int bank);

    void copyProgram();
    void pasteProgram (bool toBankCopy, int bank, int program);
    void sendCurrentProgram();

    // Open dialog, then the bank file into bank copy `bank`; onDone (true) when the bank changed.
    void loadBankFile (int bank, std::function<void (bool)> onDone = nullptr);

    // The bank that the bank panel's grid shows, -1 when it shows a category or no bank.
    int getGridBank() const;

    // The default name of a saved program bank.
    static juce::String defaultBankFileName (int bank);

    // The default name of a saved program: the program's name as a legal file name.
    static juce::String defaultProgramFileName (const juce::String& programName);

    //==============================================================================
    // Bank transfers (MainComp_Transfer.cpp)
    void startBankTransfer (int mode, int bank);
    void finishBankTransfer();
    void showTransferProgress (int bank, int program);
    void timerCallback() override;

    // Ends a running receive so that no half-open transfer is left behind.
    void cancelBankReceive();

    // Bank transmit pacing: one 446-byte program dump every ~147 ms, handed to the output's own
    // thread (the message thread never waits for the line) once the one before has gone. The
    // timer looks that often whether the next may go; the times come from the link's clock
    // (MIDI_PORTS_Control::now), which tests drive.
    static constexpr int transmitTimerMs = 2;
    static constexpr double transmitMarginMs = 4.0;
    TransmitPacer transmitPacer;
    int transmitBank = 0, transmitSlot = 0;
    SendLog::Ticket transmitTicket = 0;

    // A receive that has had no answer for receiveTimeoutMs (on the link's clock) ends with a
    // message; the timer looks every receiveTimerMs.
    static constexpr int receiveTimerMs = 100;
    static constexpr double receiveTimeoutMs = 3000.0;
    int receivePosition = -1;
    double lastAnswerMs = 0.0;

    //==============================================================================
    // Panels and dialogs (MainComp_Dialogs.cpp)
    void showBankPanel (bool show);
    void showWritePanel (bool show);
    void writeProgram();
    void showMessage (const juce::String& text);
    void closeMessage();
    // The next notice that no editor has said yet (a file of the settings folder that could not
    // be used and was set aside), in the message box; nothing when none is left, when this editor
    // is not on screen or while the message box is open. When another instance holds the notices
    // a moment, it asks again a little later.
    void showNextFileNotice();

    // Each time this editor comes on screen. The first time, what the first sight of an editor
    // shows: the about box (the instance's first editor on screen only) and the connection check;
    // every time, the windows that went off screen with it, as they were, and the next notice. An
    // editor that a host builds and deletes unseen takes none of them.
    void cameOnScreen();
    bool shownOnScreen = false;

    // Each time the platform stops showing this editor's window (a host may hide its window and
    // keep the editor): the windows of the editor's own go with it, the library window and the
    // file dialogs and questions of both, unanswered; their menus close.
    void wentOffScreen();
    bool offScreen = false;
    void showAboutPanel (bool show, int timeoutMs);
    void showMidiSetup (bool show);
    void showConnectionCheck (bool show);
    void showLibraryWindow();
    void winToolCommand (WinMovCan* source, int command) override;

    // The one rule of which box lies over which, applied after anything opened, closed or was
    // laid out. From the bottom: the pages (in the sequencer view the reduced program page over
    // the sequencer page); the keyboard panel; the panels that commands open over the pages (bank
    // panel, section overlay, connection check, set-up panel, write dialog), the one opened last
    // in front; the boxes that stop the rest of the editor (message box, about box, progress
    // bar), the one opened last in front.
    //
    // The library window, a window of its own, lies in front of the editor's: nothing of the
    // editor can come in front of it there. So it steps aside, hidden where it was, for whatever
    // opens in the editor while it is open, and comes back when the last of those has closed. A
    // panel that opened stays behind it once the musician asks for the library window again; a
    // box that takes the keys (write dialog, message, about, progress) never does: while one is
    // open the library window waits, so that the keys never go to a box that cannot be seen. The
    // editor's own windows (menus, file dialogs, questions) come in front of it instead.
    void raiseDialogs();

    // The box that stops the editor opened last and still open; null when none is.
    juce::Component* topStoppingBox() const;

    // Focus that comes into the editor, or leaves it for the window that holds it, while a box
    // stops it goes to that box.
    void focusOfChildComponentChanged (FocusChangeType) override;

    // Texts of the message box.
    static constexpr const char* cannotWriteText = FileMan::cannotWriteText;
    static constexpr const char* notProgramFileText = FileMan::notProgramFileText;
    static constexpr const char* notBankFileText = FileMan::notBankFileText;
    static constexpr const char* deviceGoneText = " is no longer connected.";   // after the device's name
    static constexpr const char* noOutputText = "No MIDI output port is open.";
    static constexpr const char* storedNotSentText = "Stored in the bank, not sent: no MIDI output port is open.";
    static constexpr const char* loadedNotSentText = "Loaded for editing, not sent: no MIDI output port is open.";
    static constexpr const char* noAnswerText = "Nothing answered: the synthesizer sent no program.";
    static constexpr const char* noInputDevicesText = "There is no MIDI input device to choose.";
    static constexpr const char* noOutputDevicesText = "There is no MIDI output device to choose.";

    // Whether the output port towards the synthesizer is open; the second says so in the message
    // box when it is not.
    bool isOutputOpen() const;
    bool outputOpenOrSaySo();

    //==============================================================================
    XelmarAudioProcessor* const processor;
    MidiCntrState& deviceState;

    // Created on first use, only hidden when closed, deleted with this component. Open from the
    // menu icon until its hide command; shown while it is open, unless the editor is off screen
    // or it steps aside (raiseDialogs).
    std::unique_ptr<Lib_Manager_Win> libraryWindow;
    bool libraryOpen = false;
    static constexpr int libraryWidth = 1000, libraryHeight = 620;

    // A dialog closes by being hidden (so that the editor repaints where it was) and deleted.
    template <typename Dialog>
    static void hideAndDelete (std::unique_ptr<Dialog>& dialog)
    {
        if (dialog != nullptr)
            dialog->setVisible (false);

        dialog.reset();
    }

    std::unique_ptr<BankComp> bankPanel;
    bool bankPanelShown = false;
    std::unique_ptr<EditorPanel> editorPage;
    std::unique_ptr<FlashPanel> sectionOverlay;
    std::unique_ptr<MIDI_Setup> midiSetup;
    bool setupShown = false;
    std::unique_ptr<MIDI_scan> connectionCheck;
    std::unique_ptr<SeqPanel> sequencerPage;
    std::unique_ptr<AppBar> appBar;
    std::unique_ptr<AboutPanel> aboutPanel;
    bool aboutShown = false;
    FileMan fileMan;
    std::unique_ptr<WriteSnd> writePanel;
    bool writeShown = false;
    std::unique_ptr<ProgBar> progressBar;
    std::unique_ptr<KeyBrd> keyboard;
    std::unique_ptr<DSI_Program> clipboard;
    bool clipboardFull = false;
    std::unique_ptr<MsgCont> messageBox;
    bool messageShown = false;
    int viewMode = programView;

private:
    // Shows a menu in the pop-up look, at `target` or (null) at the mouse; `chosen` runs with a
    // picked id, and only while this component exists.
    void showPopup (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> chosen);

    // Opens the save dialog and writes what `image` makes into the file picked.
    void saveWithDialog (int action, const juce::String& defaultName, std::function<juce::MemoryBlock()> image);

    // The edit buffer's record and name, read under the data lock.
    juce::MemoryBlock editBufferRecord() const;
    juce::String editBufferName() const;
    int keyboardTop() const;
    void rescaleKeyboard();

    // The bank panel's list reads its rows again, keeping its selection and scroll position.
    void rereadBankList();
    void advanceTransmit();
    void watchReceive();
    void sendNextDump();
    void closeAboutBox();
    void closeMidiSetup();

    // A window of the editor's own (a file dialog, a question) kept in front of the library
    // window when that shows, else of the host's window.
    void keepDialogInFront (juce::Component& window);

    // Shows or hides the library window by the rule of raiseDialogs.
    void updateLibraryWindow();

    // The boxes open now, in the order they were opened (see raiseDialogs); those of them that the
    // library window stepped aside for.
    juce::Array<juce::Component::SafePointer<juce::Component>> openingOrder, libraryGaveWayTo;

    // The windows hidden when the editor went off screen, with their places, shown again there
    // when it comes back.
    std::vector<std::pair<juce::Component::SafePointer<juce::Component>, juce::Rectangle<int>>> hiddenOffScreen;

    std::unique_ptr<OnScreenWatcher> onScreenWatcher;

    // Asks for the next notice again while another instance held them.
    struct NoticeRetry final : juce::Timer
    {
        explicit NoticeRetry (MainComp& m) : owner (m) {}
        void timerCallback() override;
        MainComp& owner;
    };

    NoticeRetry noticeRetry { *this };
    static constexpr int noticeRetryMs = 100;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
