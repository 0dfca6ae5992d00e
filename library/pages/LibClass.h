#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "library/categories/CatContainer.h"
#include "library/categories/SimpleLabel.h"
#include "library/lists/KivFile.h"
#include "library/lists/LibraryFileImport.h"
#include "library/lists/SharedLibraryFile.h"
#include "library/pages/LibPage.h"

#include <functional>
#include <memory>

class XelmarAudioProcessor;

// The LIBRARY page: the program library as a list with a category selector, and the buttons
// that load, save, clear, rename, delete and add programs. Selecting a program makes it the
// current program of the plug-in. Imports pass through the store's staging block and go in at
// once into an empty library, else after the "Append Programs?" question. A file chosen for an
// import is read and staged on the settings files' thread (LibraryFileImport): meanwhile the page
// says that it is reading and takes clicks as ever, and the import goes on when the records are
// there (once the box or file dialog then open has closed). Another import chosen meanwhile (a
// bank, or another file: a dialog cancelled chooses none) replaces it.
//
// The default library file is read and written on the settings files' thread (see
// SharedLibraryFile), never on the message thread. Once asked to read it, the page says that it
// is reading until the library arrives. Each change of the library is handed over to be written
// as it happens (also one made before the library arrived), with what other instances wrote there
// since kept; a library that changed so is shown when it comes back, the selected row kept (not
// applied again). While the page is on screen it follows the file: what another instance wrote
// there is shown within a moment, read on the settings files' thread. A rename or deletion of a
// program that another instance has changed or deleted since it was shown is refused with a
// short message, and the page shows the library as it now is. A write that fails is said (once
// until a write succeeds) and tried again with the next change and when the page is destroyed;
// what the page leaves to be written is written after it has gone. An empty library
// writes nothing, and nothing is written once that file could not be read and could not be set
// aside either. What the file's thread has to say while a box of the page is open waits until
// the box closes.
class LibClass : public LibPage,
                 public KivFileListener,
                 public CatListener,
                 private SharedLibraryFile::Listener
{
public:
    explicit LibClass (XelmarAudioProcessor* processor);
    ~LibClass() override;

    enum ButtonIndex { loadIndex, saveIndex, clearIndex, renameIndex, deleteIndex, addCurrentIndex, doneIndex, numButtons };

    enum ButtonId
    {
        loadId = 1319,
        saveId = 1209,
        clearAllId = 1205,
        renameId = 1203,
        deleteId = 1204,
        addCurrentId = 1207,
        doneId = 1201
    };

    // The prompt's questions (request code and tag).
    enum Request
    {
        appendRequest = 256, appendTag = 5, saveFirstTag = 6,
        clearRequest = 768,
        deleteRequest = 1024,
        renameRequest = 1280,
        addCurrentRequest = 1536,
        messageRequest = 0
    };

    // Items of the LOAD menu; bank copy i is fromBankCopy + i.
    enum LoadItem { fromBankCopy = 100, fromLibraryFile = 200, fromProgramBankFile = 300, fromPresetBank = 777 };

    static juce::File getDefaultLibraryFile();

    // What the user is told when the default library could not be written, when an addition
    // would take the library past the most records it holds, and when another instance keeps the
    // library's lock for long.
    static juce::String cannotWriteLibraryText();
    static juce::String libraryFullText();
    static juce::String libraryBusyText();

    // What the user is told when a rename or deletion was refused: another instance had changed
    // or deleted the programs so named.
    static juce::String changedElsewhereText (const juce::StringArray& names);

    // Asks for the default library to be read; the store takes it when it arrives. A file that
    // cannot be read (or is too large to) is renamed with "unreadable" in its name and the user
    // is told.
    void loadDefaultLibrary();

    // The default library was asked for and has not arrived yet.
    bool isReadingDefaultLibrary() const { return readingDefaultLibrary; }

    // Nothing of the default library is being read or written for this page, and everything the
    // file's thread had to say has arrived.
    bool isDefaultLibraryIdle() const { return defaultLibrary.isIdle(); }

    // A file chosen for an import is being read.
    bool isReadingImport() const { return fileImport.isReading(); }

    void updateButtons();
    void applySelected();
    void refreshList();
    void showLoadMenu();
    void handleLoadChoice (int id);
    void loadFromLibraryFile();
    void loadFromProgramBankFile();
    void loadFromBank (int bankCopy);
    void importFromPresetBank();
    void commitOrAsk();

    // The save dialog, then the library written to the chosen file; `then` learns whether the
    // library was written.
    void saveLibraryAs (std::function<void (bool saved)> then = nullptr);
    void clearAll();
    void askRename();
    void renameSelected();
    void askDelete();
    void deleteSelected();
    void askAddCurrent();
    void addCurrent();
    void showTextPrompt (const juce::String& title, const juce::String& text, int category,
                         const juce::String& cancelText, const juce::String& okText, int requestCode);
    void showQuestion (const juce::String& title, const juce::String& cancelText, const juce::String& okText,
                       const juce::String& noText, int requestCode, int tag);
    void hidePrompt();

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    void libButClicked (LibBut* source, int id) override;
    void textMsgOk (int requestCode, int tag) override;
    void textMsgNo (int requestCode, int tag) override;
    void textMsgCancel (int requestCode, int tag) override;
    void listChanged (int code, int value) override;
    void listDoubleClicked (int, int) override;
    void categorySelected (int index) override;

    XelmarAudioProcessor* processor;
    std::unique_ptr<KivFile> libraryList;
    std::unique_ptr<CatContainer> categorySelector;
    std::unique_ptr<SimpleLabel> categoryLabel;

    // False once the default library could be neither read nor set aside: it is then never
    // written.
    bool defaultLibraryWritable = true;

private:
    SharedLibraryFile defaultLibrary { getDefaultLibraryFile(), *this };
    bool readingDefaultLibrary = false;
    bool takingLibrary = false;        // a library handed back is being taken: nothing is applied
    juce::StringArray notices;         // waiting for the open box to close
    juce::MemoryBlock askedAbout;      // the program that the rename or delete question is about

    LibraryFileImport fileImport;
    std::unique_ptr<LibraryFileImport::Result> importWaiting;   // arrived while a box was open

    // Hands the changes of the library over to be written to the default library file.
    void saveDefaultLibrary();
    void libraryFileReport (SharedLibraryFile::Report& report) override;

    // Says the text now, or once the box that is open has closed.
    void say (const juce::String& text);
    void sayNextNotice();

    // Whether the program that the open question is about is still the one selected: the page
    // may have taken another instance's library meanwhile. Said when it is not.
    bool askedAboutIsSelected();

    // A new import: the one being read, or waiting, is dropped.
    void startImport();

    // The page's file dialog; once it is answered, an import that arrived meanwhile goes on. The
    // answer is not called when the page has gone.
    void browse (int mode, int action, const juce::String& defaultName, std::function<void (const juce::File&)> onChosen);
    void readImport (const juce::File& file, LibraryFileImport::Kind kind);
    void importArrived (LibraryFileImport::Result& result);

    void commitImport (bool append);
    void clearLibrary();
    void refreshCountLabels();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibClass)
};
