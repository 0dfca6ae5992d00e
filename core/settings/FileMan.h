#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/program/DSI_Program.h"
#include "core/settings/SettingsFolder.h"

#include <functional>
#include <memory>

class Bank_Program;

// The open and save dialogs (title and file patterns by action code, starting in the settings
// folder) and the loaders of single-program and program-bank files. Used on the message thread.
//
// The dialogs are asynchronous (a nested message loop is fragile inside a host): browse and the
// two dialog loaders report through a callback once the user has chosen. handleChosenFile is the
// part that runs after the dialog and can be driven directly.
class FileMan
{
public:
    FileMan();
    ~FileMan();

    enum Mode
    {
        openMode = 98,
        saveMode = 99
    };

    enum Action
    {
        loadProgramAction = 1,
        loadBankAction = 3,
        loadLibraryAction = 4,
        loadPresetBankAction = 10,
        loadPresetAction = 11,
        saveProgramAction = 101,
        saveBankAction = 103,
        saveLibraryAction = 104,
        savePresetBankAction = 110,
        savePresetAction = 111
    };

    static constexpr int minimumFileSize = 10;

    // No reader takes a file larger than this, far more than any library of programs could be
    // (some 80,000 records); such a file is refused before anything of it is read.
    static constexpr juce::int64 maximumFileSize = 32 * 1024 * 1024;

    // What the user is told when a file is refused or cannot be read or written.
    static constexpr const char* notProgramFileText = "This file holds no Prophet '08 program.";
    static constexpr const char* notBankFileText = "This file holds no Prophet '08 program bank.";
    static constexpr const char* cannotWriteText = "The file could not be written.";
    static constexpr const char* cannotReadText = "The file could not be read.";
    static constexpr const char* tooLargeText = "This file is too large to read: more than 32 MB.";

    // "n of the m programs in this file were loaded.": a file that held more programs than the
    // bank it went into takes.
    static juce::String loadedCountText (int loaded, int inFile);

    // read, missing, tooLarge (larger than maximumFileSize: not read) or failed (see
    // WholeFileRead).
    using ReadResult = WholeFileRead;

    // Reads the whole file into bytes (emptied first): readWholeRegularFile within
    // maximumFileSize. A file that another instance replaces while it is read is read whole, in
    // its old or its new form.
    static ReadResult readWholeFile (const juce::File& file, juce::MemoryBlock& bytes);

    // The text that tells why a file was not read: cannotReadText (also for a file that is not
    // there: one that a dialog offered has gone since), tooLargeText, or `otherwise` for a file
    // that was read.
    static juce::String describeRead (ReadResult result, const juce::String& otherwise);

    // The notice, for the editor's message box, of a file of the settings folder that could not be
    // used: damaged, or not read (`result`). It was set aside as `aside`, or left as it is when
    // `aside` is an empty File. The new name is its longest part. A file set aside in another
    // folder (beside the file that a link leads to) is named with that folder's name. `after`
    // ends the notice: what else the user is to know of the file. The notice fits within
    // PendingNotices::maximumNoticeLength: a name too long for that is shortened in its middle.
    static juce::String setAsideNotice (const juce::File& file, const juce::File& aside, bool damaged, ReadResult result,
                                        const juce::String& after = {});

    // The name under which `file` was set aside as `aside`: with its folder's name when that is
    // another folder (beside the file that a link leads to).
    static juce::String keptAsName (const juce::File& file, const juce::File& aside);

    juce::File chosenFile;                  // the file picked in the last dialog
    bool filePicked = false;                // the last dialog was answered with a file, not cancelled
    juce::MemoryBlock fileData;             // the last file loaded; after a bank load, its dumps
    juce::MemoryBlock sysexBlock;           // the first SysEx block of the last single-program file
    std::unique_ptr<DSI_Program> program;   // made by the last load
    juce::String refusalText;               // why the last load failed (empty after a success)
    juce::String dialogTitle;
    juce::StringArray wildcards;

    // Sets wildcards and title from the dialog table; an unknown action empties the wildcards and
    // keeps the title.
    void setDialog (int action);

    // The chooser's filter: open lists every pattern followed by ";", save joins them with ";".
    juce::String getFilter (int mode) const;

    // Shows the dialog. onDone (true) when a file was picked: it is then in chosenFile. Cancelling
    // reports false and leaves chosenFile unchanged.
    void browse (int mode, int action, const juce::String& defaultName, std::function<void (bool)> onDone);

    // What follows the dialog: for a save, the extension rule and, when the name so changed to
    // one of an existing file, the question whether to replace it. An empty file means cancelled.
    void handleChosenFile (int mode, int action, const juce::File& picked, std::function<void (bool)> onDone);

    // The save path for a picked file: when the extension (from the last "." of the file name,
    // the "." included) is shorter than 3 characters, the action's first pattern from its second
    // character on is appended to the whole path.
    juce::File applySaveExtension (int action, const juce::File& picked);

    // Shows the dialog (mode, title, start file, filter) and calls back with the file picked, or
    // an empty file when cancelled. Empty: JUCE's file chooser. Replaceable so that an owner's
    // tests can answer for the user.
    std::function<void (int, const juce::String&, const juce::File&, const juce::String&, std::function<void (const juce::File&)>)> showDialog;

    // Asks whether an existing file may be replaced, answering through the callback. Replaceable
    // so that the owner can use its own message box (and tests can answer). By default a "Replace
    // File" question box that this object holds: it goes, unanswered, when this object goes.
    std::function<void (const juce::File&, std::function<void (bool)>)> askToReplace;

    // Called with each window of its own that this object puts on the desktop (JUCE's own file
    // dialog, where the platform offers none, and the replace question) once it shows, so that
    // the owner can keep it in front of the window it belongs to.
    std::function<void (juce::Component& window)> onWindowShown;

    // The windows of its own on the desktop now, from the bottom up: the file dialog with the
    // boxes that it opened over itself (its overwrite and new-folder questions), and the replace
    // question. A platform's own dialog, another program's window, is none of them.
    juce::Array<juce::Component*> getOpenWindows() const;

    // The whole content of the file, empty when it is absent, too large or unreadable; fileData
    // is emptied first.
    juce::MemoryBlock loadFileAsBytes (const juce::File& file);

    // The first block from a byte F0 to the first F7 after it, both included; empty when none.
    static juce::MemoryBlock extractSysexBlock (const juce::MemoryBlock& bytes);

    // Dialog (action 1) then loadProgramFile; onDone (true) when a program was loaded.
    void loadSingleProgram (std::function<void (bool)> onDone);

    // A single-program file: its first SysEx block holds a 444- or 446-byte dump or a 400-byte
    // record. On true, program holds it; on false, refusalText says why.
    bool loadProgramFile (const juce::File& file);

    // Dialog (action 3) then loadProgramBankFile.
    void loadProgramBank (std::function<void (bool)> onDone);

    // A program-bank file: 446-byte program dumps anywhere in it. On true, program holds the
    // dumps back to back and their number, and fileData holds the same dumps; on false,
    // refusalText says why.
    bool loadProgramBankFile (const juce::File& file);

    // The same, for any thread: on true, dumps holds the file's program dumps back to back and
    // their number; on false, refusal says why.
    static bool readProgramBankFile (const juce::File& file, DSI_Program& dumps, juce::String& refusal);

    // The dumps of a program-bank file (as loadProgramBankFile collects them) that go into bank
    // copy `bank` (0 = A, 1 = B). A file that holds both banks (every dump a program dump of this
    // synthesizer naming bank A or B and program 0..127, and both banks named) gives the dumps
    // that name `bank`, ordered by their program numbers; any other file gives all its dumps in
    // file order, whatever they name.
    static juce::MemoryBlock dumpsForBank (const juce::MemoryBlock& dumps, int bank);

    // The files the save features write: one edit-buffer dump; 128 program dumps, slot 0 first,
    // each carrying bankNumber and its slot.
    static juce::MemoryBlock makeProgramFileImage (const juce::MemoryBlock& record);
    static juce::MemoryBlock makeBankFileImage (const Bank_Program& bank, int bankNumber);

    static bool saveProgramFile (const juce::File& file, const juce::MemoryBlock& record);
    static bool saveBankFile (const juce::File& file, const Bank_Program& bank, int bankNumber);

private:
    ReadResult lastRead = ReadResult::missing;
    std::unique_ptr<juce::FileChooser> chooser;
    std::shared_ptr<bool> alive;
    juce::Component::SafePointer<juce::AlertWindow> replaceQuestion;
    juce::Component::SafePointer<juce::Component> dialogWindow;

    void askInQuestionBox (const juce::File& file, std::function<void (bool)> answer);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileMan)
};
