/*
 * Runs the library page. The buttons, the LOAD menu and the prompt box drive edits on libraryList,
 * which holds the records, stages imports and filters by category. Each edit ends by handing the
 * list's edits to defaultLibrary to be written. Reports from that file's thread come back through
 * libraryFileReport, which may replace the list's records. Records read from a chosen file arrive
 * through fileImport and go on in importArrived, or wait in importWaiting while a box or file
 * dialog is open. Texts to the user queue in notices, so only one box shows at a time, and
 * sayNextNotice drains the queue each time a box closes.
 */
#include "library/pages/LibClass.h"

#include "core/program/DSI_Program.h"
#include "core/processor/StateChunks.h"
#include "core/processor/XelmarAudioProcessor.h"
#include "core/settings/SettingsFolder.h"
#include "library/common/LibMenu.h"
#include "library/lists/LibraryRecords.h"

using namespace RecordLayout;

namespace
{
// Name of the default library file in the settings folder, also quoted in the texts shown to the
// user.
constexpr const char* defaultLibraryName = "p08Lib.p_l";
} // namespace

// The base page is given the processor's transfer flag, so the whole page ignores the mouse while
// a transfer runs.
LibClass::LibClass (XelmarAudioProcessor* p) : LibPage (p->deviceState.transferActive), processor (p)
{
    libraryList = std::make_unique<KivFile>();
    addAndMakeVisible (libraryList.get());
    libraryList->addListener (this);
    libraryList->setUpForPage();

    categoryLabel = std::make_unique<SimpleLabel> (16.0f, 0xff373535, juce::Font::bold, juce::Justification::left);

    // In the order of ButtonIndex.
    addButtons ({ { "LOAD", loadId, "Load Library or Bank Files" },
                  { "SAVE", saveId, "Save Library File" },
                  { "CLEAR ALL", clearAllId, "Remove all items from Library" },
                  { "RENAME", renameId, "Rename selected program in the Library" },
                  { "DELETE", deleteId, "Delete selected program from the Library" },
                  { "ADD CURRENT", addCurrentId, "Add the current program to the Library" },
                  { "DONE", doneId, "" } });

    // Sizing the page runs resized, which places the buttons just added; the hint label does not
    // exist yet, and placeHintLabel allows for that.
    setSize (500, 600);
    updateButtons();

    categorySelector = std::make_unique<CatContainer>();
    addAndMakeVisible (categorySelector.get());
    categorySelector->addListener (this);
    categorySelector->layoutButtons();
    categorySelector->setBounds (400, 140, 440, 380);
    categoryLabel->setBounds (400, 16, 200, 20);
    addAndMakeVisible (categoryLabel.get());

    addHintLabel();
    // Comes after the selector is made, because it writes into the selector's count labels.
    refreshCountLabels();
}

LibClass::~LibClass()
{
    // Whatever is not written yet is handed over, and written after the page has gone.
    saveDefaultLibrary();
}

juce::File LibClass::getDefaultLibraryFile()
{
    return getSettingsFolder().getChildFile (defaultLibraryName);
}

juce::String LibClass::cannotWriteLibraryText()
{
    return juce::String (defaultLibraryName) + " could not be written: tried again at the next change";
}

juce::String LibClass::libraryFullText()
{
    // Takes the number from LibraryFile::maxRecords, so the text follows the store's limit.
    return "The library is full (" + juce::String (LibraryFile::maxRecords) + " programs): nothing was added";
}

juce::String LibClass::libraryBusyText()
{
    return juce::String (defaultLibraryName) + " is in use by another instance: written once it is free";
}

juce::String LibClass::changedElsewhereText (const juce::StringArray& names)
{
    // One name is shown as it is; more are given as a count, so three names give "3 programs".
    return "Not changed: another instance has changed or deleted "
           + (names.size() == 1 ? names[0] : juce::String (names.size()) + " programs");
}

void LibClass::saveDefaultLibrary()
{
    // Once the default file could be neither read nor set aside, nothing is handed over again.
    if (defaultLibraryWritable)
        defaultLibrary.write (libraryList->edits);
}

void LibClass::loadDefaultLibrary()
{
    // Set before the read is asked for, so the size label shows "Reading..." at once;
    // libraryFileReport clears it when the current library arrives.
    readingDefaultLibrary = true;
    refreshCountLabels();
    updateButtons();
    defaultLibrary.read();
    // The lambda lets the file be followed only while the page is on screen.
    defaultLibrary.follow ([this] { return isShowing(); });
}

void LibClass::libraryFileReport (SharedLibraryFile::Report& report)
{
    // Texts are gathered first and said only after the list has taken any new records, so each box
    // opens over the library as it now is.
    juce::StringArray texts;

    // A file that could be neither read nor set aside is never written.
    if (report.unreadable && report.setAside == juce::File())
        defaultLibraryWritable = false;

    // An unreadable or damaged file's text takes the place of the write-failure text, so a write
    // failure is told only for a file that was read.
    if (report.unreadable || report.damaged)
        texts.add (SharedLibraryFile::setAsideText (defaultLibrary.getFile(), report));
    else if (report.writeFailed)
        texts.add (cannotWriteLibraryText());

    if (report.lockBusy)
        texts.add (libraryBusyText());

    if (report.refused > 0)
        texts.add (libraryFullText());

    if (! report.changedElsewhere.isEmpty())
        texts.add (changedElsewhereText (report.changedElsewhere));

    // Changes made on the store directly are handed over first: a library without them is not
    // the library now.
    saveDefaultLibrary();

    // A report that is not current still has its texts said and its edits handed over, but its
    // library is not taken.
    if (defaultLibrary.isCurrent (report))
    {
        readingDefaultLibrary = false;
        // While this is true, listChanged, called as the records are replaced, does not load the
        // selected program into the processor.
        const juce::ScopedValueSetter<bool> taking (takingLibrary, true);
        // The library replaced goes back in the report, to be freed off the message thread.
        report.library = libraryList->takeRecords (std::move (report.library), std::move (report.categories));
    }

    for (const auto& text : texts)
        say (text);

    refreshCountLabels();
    updateButtons();
}

bool LibClass::askedAboutIsSelected()
{
    // Moved out and reset, so each answer checks it only once and a later question starts from an
    // empty record.
    const auto asked = std::move (askedAbout);
    askedAbout.reset();

    // An empty record, as when no program was asked about, passes; otherwise the selected row's
    // bytes must equal the ones kept when the question was asked.
    if (asked.isEmpty() || (libraryList->hasValidSelection() && getLibraryRecord (libraryList->records, libraryList->selectedRecord) == asked))
        return true;

    // The name comes from the kept record, since that program may no longer be at the selected
    // row.
    say (changedElsewhereText ({ getLibraryRecordName (asked, 0).trimEnd() }));
    return false;
}

void LibClass::say (const juce::String& text)
{
    notices.add (text);
    // Shown at once when no box is open, otherwise it waits in notices.
    sayNextNotice();
}

void LibClass::sayNextNotice()
{
    // Nothing shows while a box is open; every handler that closes a box calls this again.
    if (openBox() != nullptr)
        return;

    if (! notices.isEmpty())
    {
        // Notices come out first in, first out, one per box.
        const auto text = notices[0];
        notices.remove (0);
        showMessage (text);
        return;
    }

    // An import that arrived while a box or a file dialog was open goes on now.
    if (importWaiting != nullptr && ! fileDialog.isOpen())
    {
        // Moved out before the call, because importArrived may store a new waiting import in
        // importWaiting.
        const auto waiting = std::move (importWaiting);
        importArrived (*waiting);
    }
}

//==============================================================================
void LibClass::resized()
{
    const int w = getWidth(), h = getHeight();

    // The list is always 15 of its own rows high.
    libraryList->setBounds (20, 10, 334, 15 * libraryList->rowHeight);
    libraryList->rowWidth = 302;

    // Places follow ButtonIndex: LOAD, SAVE and CLEAR ALL at the top, RENAME, DELETE and ADD
    // CURRENT stacked upward from 130 above the bottom, DONE 40 above it. At 500 by 600, RENAME
    // sits at (380, 470).
    const juce::Point<int> places[] = { { w - 120, 10 }, { w - 120, 50 }, { w - 120, 90 }, { w - 120, h - 130 },
                                        { w - 120, h - 170 }, { w - 120, h - 210 }, { w - 120, h - 40 } };

    for (int i = 0; i < numButtons; ++i)
        buttons[i]->placeAt (places[i].x, places[i].y);

    updateButtons();
    placeHintLabel();
}

void LibClass::mouseDown (const juce::MouseEvent&)
{
    // A click on the page itself rebuilds the list in its current filter.
    refreshList();
}

//==============================================================================
void LibClass::updateButtons()
{
    bool wanted[numButtons] = {};
    // LOAD, ADD CURRENT and DONE are always shown; SAVE and CLEAR ALL need a row in the list, and
    // RENAME and DELETE also need a valid selection.
    wanted[loadIndex] = wanted[addCurrentIndex] = wanted[doneIndex] = true;

    if (libraryList->numRows > 0)
    {
        wanted[saveIndex] = wanted[clearIndex] = true;

        if (libraryList->hasValidSelection())
            wanted[renameIndex] = wanted[deleteIndex] = true;
    }

    setButtonsVisible (wanted);
}

void LibClass::applySelected()
{
    if (! libraryList->hasValidSelection())
        return;

    // The selected record is wrapped as a program chunk and loaded as the processor's current
    // program.
    const auto record = getLibraryRecord (libraryList->records, libraryList->selectedRecord);
    const auto chunk = StateChunks::makeProgramChunk (record);
    processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());

    // The current slot now holds the library program, and with it its name.
    processor->updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
    updateButtons();
}

void LibClass::refreshList()
{
    // filterMode 1 keeps the one category shown; any other mode shows all records.
    categorySelected (libraryList->filterMode == 1 ? libraryList->filterCategory : CatContainer::listAllIndex);
}

void LibClass::refreshCountLabels()
{
    // Each category label shows its count, blank for zero; the label at listAllIndex is the size
    // label, set below.
    for (int i = 0; i < CatContainer::listAllIndex; ++i)
    {
        const int count = libraryList->categoryCounts[(size_t) i];
        categorySelector->countLabels[i]->text = count > 0 ? juce::String (count) : juce::String();
        categorySelector->countLabels[i]->repaint();
    }

    auto* sizeLabel = categorySelector->countLabels[CatContainer::listAllIndex];
    // Shows "Reading..." while either the default library or an imported file is being read,
    // otherwise the number of records.
    sizeLabel->text = readingDefaultLibrary || fileImport.isReading() ? juce::String ("Reading...") : "Size: " + juce::String (libraryList->getNumRecords());
    sizeLabel->repaint();
}

//==============================================================================
void LibClass::showLoadMenu()
{
    juce::PopupMenu menu;
    menu.addItem (fromLibraryFile, "From Library File");
    menu.addItem (fromProgramBankFile, "From Program Bank File");
    menu.addSeparator();

    {
        // The bank copies are listed while holding dataLock.
        const juce::ScopedLock sl (processor->deviceState.dataLock);
        const auto& copies = processor->deviceState.bankCopies;

        for (int i = 0; i < copies.size(); ++i)
            menu.addItem (fromBankCopy + i, copies[i]->bankName);
    }

    menu.addSeparator();
    menu.addItem (fromPresetBank, "Import from FX Preset Bank");

    // The menu answers later; the SafePointer drops the choice if the page has gone by then.
    juce::Component::SafePointer<LibClass> self (this);
    showLibMenu (menu, *buttons[loadIndex], [self] (int id)
    {
        if (self != nullptr)
            self->handleLoadChoice (id);
    });
}

void LibClass::handleLoadChoice (int id)
{
    // Ids from fromBankCopy to fromBankCopy + 99 are bank copies, so 102 loads copy 2; the range
    // ends before fromLibraryFile at 200.
    if (id >= fromBankCopy && id < fromBankCopy + 100)
        loadFromBank (id - fromBankCopy);
    else if (id == fromLibraryFile)
        loadFromLibraryFile();
    else if (id == fromProgramBankFile)
        loadFromProgramBankFile();
    else if (id == fromPresetBank)
        importFromPresetBank();

    updateButtons();
}

void LibClass::startImport()
{
    // Cancels the file being read, drops a waiting import and empties the staging block, so only
    // the newest import reaches commitOrAsk.
    fileImport.cancel();
    importWaiting.reset();
    libraryList->stagedRecords.reset();

    // No longer reading the file that was.
    refreshCountLabels();
}

void LibClass::browse (int mode, int action, const juce::String& defaultName, std::function<void (const juce::File&)> onChosen)
{
    juce::Component::SafePointer<LibClass> self (this);

    // The answer arrives later: the page is checked before calling it, and again after, before a
    // waiting import goes on.
    fileDialog.browse (mode, action, defaultName, [self, onChosen = std::move (onChosen)] (const juce::File& file)
    {
        if (self == nullptr)
            return;

        onChosen (file);

        // An import that arrived while the dialog was open goes on, unless the answer replaced it.
        if (self != nullptr)
            self->sayNextNotice();
    });
}

void LibClass::loadFromLibraryFile()
{
    // The import under way goes on unless another file is chosen.
    browse (FileMan::openMode, FileMan::loadLibraryAction, {}, [this] (const juce::File& file)
    {
        // A cancelled dialog gives an empty File, so no read starts.
        if (file != juce::File())
            readImport (file, LibraryFileImport::Kind::libraryOrBank);
    });
}

void LibClass::loadFromProgramBankFile()
{
    browse (FileMan::openMode, FileMan::loadBankAction, {}, [this] (const juce::File& file)
    {
        if (file != juce::File())
            readImport (file, LibraryFileImport::Kind::programBank);
    });
}

void LibClass::readImport (const juce::File& file, LibraryFileImport::Kind kind)
{
    startImport();

    // The page goes before the import does (a member): the callback never finds it gone.
    fileImport.start (file, kind, [this] (LibraryFileImport::Result& result) { importArrived (result); });
    // Refreshed after start, so the size label shows "Reading...".
    refreshCountLabels();
}

void LibClass::importArrived (LibraryFileImport::Result& result)
{
    refreshCountLabels();

    // The question, or what the page has to say, waits for the box or the file dialog that is
    // open: a file chosen there replaces this import.
    if (openBox() != nullptr || fileDialog.isOpen())
    {
        // Kept until sayNextNotice finds the box and the dialog closed, unless startImport drops
        // it first.
        importWaiting = std::make_unique<LibraryFileImport::Result> (std::move (result));
        return;
    }

    libraryList->stageDistinctRecords (std::move (result.records), std::move (result.categories));

    // With nothing staged and no refusal text, the import ends without a word.
    if (libraryList->getNumStaged() > 0)
        commitOrAsk();
    else if (result.refusal.isNotEmpty())
        showMessage (result.refusal);

    updateButtons();
}

void LibClass::loadFromBank (int bankCopy)
{
    startImport();

    {
        const juce::ScopedLock sl (processor->deviceState.dataLock);
        const auto& copies = processor->deviceState.bankCopies;

        // A copy index out of range returns here with nothing staged and nothing committed.
        if (! juce::isPositiveAndBelow (bankCopy, copies.size()))
            return;

        // Staged while the lock is held; commitOrAsk runs after the lock is released.
        libraryList->stageBank (*copies[bankCopy], programsPerBank);
    }

    commitOrAsk();
}

void LibClass::importFromPresetBank()
{
    startImport();

    {
        const juce::ScopedLock sl (processor->deviceState.dataLock);
        libraryList->stageBank (*processor->deviceState.pluginBank, programsPerBank);
    }

    commitOrAsk();
}

void LibClass::commitOrAsk()
{
    // An empty library takes the staged records without a question. Otherwise YES appends, NO asks
    // whether to save before replacing, and CANCEL leaves the records staged.
    if (libraryList->getNumRecords() == 0)
    {
        commitImport (false);
        return;
    }

    showQuestion ("Append Programs?", "CANCEL", "YES", "NO", appendRequest, appendTag);
}

//==============================================================================
void LibClass::saveLibraryAs (std::function<void (bool)> then)
{
    // "Untitled" is the name the dialog suggests; then gets false for a cancelled dialog or a
    // failed write.
    browse (FileMan::saveMode, FileMan::saveLibraryAction, "Untitled", [this, then] (const juce::File& file)
    {
        const bool picked = file != juce::File();
        const bool saved = picked && libraryList->saveToFile (file);
        updateButtons();

        // An empty library has nothing to write; anything else not written is a failure.
        if (picked && ! saved && libraryList->getNumRecords() > 0)
            showMessage (FileMan::cannotWriteText);

        if (then != nullptr)
            then (saved);
    });
}

void LibClass::commitImport (bool append)
{
    // A false return from the list is told with the full-library text; the edits are handed over
    // either way.
    if (! libraryList->commitImport (append))
        showMessage (libraryFullText());

    saveDefaultLibrary();
    updateButtons();
}

void LibClass::clearLibrary()
{
    libraryList->clearRecords();
    // Clearing is handed over like any other change.
    saveDefaultLibrary();
}

void LibClass::clearAll()
{
    // With records, the user is first asked to save: YES clears only once the save has succeeded,
    // NO clears at once.
    if (libraryList->getNumRecords() > 0)
        showQuestion ("Save Current Library?", "CANCEL", "YES", "NO", clearRequest, saveFirstTag);
    else
        clearLibrary();

    updateButtons();
}

void LibClass::askRename()
{
    if (! libraryList->hasValidSelection())
        return;

    const int r = libraryList->selectedRecord;
    const auto name = getLibraryRecordName (libraryList->records, r);
    // The record's bytes are kept, so the answer can check that the same program is still
    // selected.
    askedAbout = getLibraryRecord (libraryList->records, r);
    showTextPrompt ("Rename " + name.trimEnd() + ":", name, getLibraryRecordCategory (libraryList->records, r), "CANCEL", "OK", renameRequest);
}

void LibClass::renameSelected()
{
    const auto text = prompt->textEditor->getText();

    // An empty name leaves the record unchanged.
    if (text.isNotEmpty() && libraryList->hasValidSelection())
    {
        libraryList->changeRecord (libraryList->selectedRecord, text, prompt->chosenCategory);
        libraryList->repaint();
        // Rebuilt because a new category may move the row out of the category shown.
        refreshList();
        saveDefaultLibrary();
    }

    updateButtons();
}

void LibClass::askDelete()
{
    if (libraryList->hasValidSelection())
    {
        askedAbout = getLibraryRecord (libraryList->records, libraryList->selectedRecord);
        showQuestion ("Delete " + getLibraryRecordName (libraryList->records, libraryList->selectedRecord).trimEnd() + " ?",
                      "CANCEL", "OK", {}, deleteRequest, 0);
    }

    updateButtons();
}

void LibClass::deleteSelected()
{
    if (libraryList->hasValidSelection())
    {
        libraryList->deleteSelected();
        saveDefaultLibrary();
    }

    updateButtons();
}

void LibClass::askAddCurrent()
{
    juce::String name;
    juce::MemoryBlock editBuffer;

    {
        const juce::ScopedLock sl (processor->deviceState.dataLock);
        name = processor->deviceState.pluginBank->getEditBufferName();
        editBuffer = processor->deviceState.pluginBank->copyEditBuffer();
    }

    // The category is the edit buffer's byte at categoryIndex, read unsigned, or 0 when the buffer
    // is shorter; an empty buffer gives 0.
    const int category = editBuffer.getSize() > (size_t) categoryIndex ? (int) static_cast<juce::uint8> (editBuffer[categoryIndex]) : 0;

    // A program already in the library is only told in a box with an OK button; a full library is
    // told so; otherwise the user names the program.
    if (libraryList->containsProgram (editBuffer))
        showQuestion (name.trimEnd() + " Program already exists in the library.", {}, {}, "OK", messageRequest, 0);
    else if (! libraryList->canTake (1))
        showMessage (libraryFullText());
    else
        showTextPrompt ("Program name:", name.trimEnd(), category, "CANCEL", "OK", addCurrentRequest);
}

void LibClass::addCurrent()
{
    juce::MemoryBlock record;

    {
        const juce::ScopedLock sl (processor->deviceState.dataLock);
        // Read again at OK rather than reusing the copy made when asking, so the current edit
        // buffer is what gets added.
        record = processor->deviceState.pluginBank->copyEditBuffer();
    }

    // The category chosen in the prompt overwrites the buffer's category byte.
    if (record.getSize() > (size_t) categoryIndex)
        record[categoryIndex] = (char) prompt->chosenCategory;

    const auto text = prompt->textEditor->getText();

    // An empty name is stored as "Untitled".
    if (libraryList->addProgram (text.isEmpty() ? juce::String ("Untitled") : text, record))
        saveDefaultLibrary();
    else
        showMessage (libraryFullText());

    updateButtons();
}

//==============================================================================
void LibClass::showTextPrompt (const juce::String& title, const juce::String& text, int category,
                               const juce::String& cancelText, const juce::String& okText, int requestCode)
{
    showPromptBox (true);
    prompt->showPrompt (title.trimEnd(), text, cancelText, okText, {}, category, requestCode, 0);
}

void LibClass::showQuestion (const juce::String& title, const juce::String& cancelText, const juce::String& okText,
                             const juce::String& noText, int requestCode, int tag)
{
    showPromptBox (false);
    // A question has no entry line and passes -1 as the category.
    prompt->showPrompt (title.trimEnd(), {}, cancelText, okText, noText, -1, requestCode, tag);
}

void LibClass::hidePrompt()
{
    // Does nothing before the box has first been made.
    if (prompt != nullptr)
        hideBox (*prompt);
}

void LibClass::textMsgOk (int requestCode, int tag)
{
    if (requestCode == addCurrentRequest)
    {
        // Hidden first: adding may have something to say.
        hidePrompt();
        addCurrent();
        sayNextNotice();
        return;
    }

    hidePrompt();

    // Taken because saveLibraryAs answers later, after its dialog.
    juce::Component::SafePointer<LibClass> self (this);

    if (requestCode == appendRequest && tag == appendTag)
    {
        commitImport (true);
    }
    else if (requestCode == appendRequest && tag == saveFirstTag)
    {
        // The library is replaced only once it is safely in a file: a cancelled or failed save
        // keeps it as it is.
        saveLibraryAs ([self] (bool saved)
        {
            if (self != nullptr && saved)
                self->commitImport (false);
        });
    }
    else if (requestCode == clearRequest)
    {
        saveLibraryAs ([self] (bool saved)
        {
            if (self != nullptr && saved)
            {
                self->clearLibrary();
                self->updateButtons();
            }
        });
    }
    else if ((requestCode == deleteRequest || requestCode == renameRequest) && ! askedAboutIsSelected())
    {
        updateButtons();
    }
    else if (requestCode == deleteRequest)
    {
        deleteSelected();
    }
    else if (requestCode == renameRequest)
    {
        renameSelected();
    }

    // Append and clear can change which buttons apply; the other branches update them themselves.
    if (requestCode == appendRequest || requestCode == clearRequest)
        updateButtons();

    sayNextNotice();
}

void LibClass::textMsgNo (int requestCode, int tag)
{
    hidePrompt();

    // NO to append asks whether to save before replacing, NO to that replaces at once, and NO to
    // the save question before clearing clears. A box whose only button is OK also lands here
    // through its no button and just closes.
    if (requestCode == appendRequest && tag == appendTag)
    {
        showQuestion ("Save the Current Library?", "CANCEL", "YES", "NO", appendRequest, saveFirstTag);
    }
    else if (requestCode == appendRequest && tag == saveFirstTag)
    {
        commitImport (false);
    }
    else if (requestCode == clearRequest && tag == saveFirstTag)
    {
        clearLibrary();
        updateButtons();
    }

    sayNextNotice();
}

void LibClass::textMsgCancel (int, int)
{
    // Cancel only closes the box; staged records stay until the next import empties the staging
    // block.
    hidePrompt();
    sayNextNotice();
}

//==============================================================================
void LibClass::libButClicked (LibBut* source, int id)
{
    if (! ownsButton (source))
        return;

    switch (id)
    {
        case loadId:       showLoadMenu(); break;
        case saveId:       saveLibraryAs(); break;
        case clearAllId:   clearAll(); break;
        case renameId:     askRename(); break;
        case deleteId:     askDelete(); break;
        case addCurrentId: askAddCurrent(); break;
        default: break; // DONE: the window listens to it too
    }
}

void LibClass::listChanged (int code, int value)
{
    // Only code 202 with value 100 also refreshes the category counts.
    if (code == 202 && value == 100)
        refreshCountLabels();

    updateButtons();

    // Every list change loads the selected program into the processor, unless a library from the
    // file's thread is being taken.
    if (! takingLibrary)
        applySelected();
}

void LibClass::listDoubleClicked (int, int)
{
    // Clicked as if by the user, so a double click acts exactly like DONE for all of DONE's
    // listeners.
    buttons[doneIndex]->clickOnBehalfOfUser();
}

void LibClass::categorySelected (int index)
{
    // The listAllIndex choice clears the label and shows every record with filter mode 0.
    if (index == CatContainer::listAllIndex)
    {
        categoryLabel->text = {};
        categoryLabel->repaint();
        libraryList->rebuildFilter (0);
        return;
    }

    // Indices outside 0 to listAllIndex - 1 are ignored.
    if (! juce::isPositiveAndBelow (index, CatContainer::listAllIndex))
        return;

    categoryLabel->text = ParDes::getCategoryName (index);
    categoryLabel->repaint();
    // Set before rebuildFilter (1), which shows this category.
    libraryList->filterCategory = index;
    libraryList->rebuildFilter (1);
}
