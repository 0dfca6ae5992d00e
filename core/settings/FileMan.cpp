/*
 * Runs the file dialogs for programs, banks, libraries and presets, and reads and writes program
 * and bank files as SysEx. browse takes the filter and title from dialogTable, shows either the
 * showDialog hook or a JUCE FileChooser, and hands the pick to handleChosenFile. handleChosenFile
 * sets chosenFile, asking first when an added extension points a save at an existing file, and
 * then calls onDone. The load functions read chosenFile into fileData and parse it with
 * DSI_Program, while the save functions build edit-buffer or program-dump images. A shared flag,
 * alive, lets asynchronous callbacks that arrive after destruction do nothing.
 */
#include "core/settings/FileMan.h"
#include "core/program/Bank_Program.h"
#include "core/settings/PendingNotices.h"
#include "core/settings/SettingsFolder.h"

#include <algorithm>
#include <vector>

namespace
{
// One dialog kind: the action it serves, up to two wildcard patterns (nullptr leaves a place
// empty) and the window title.
struct DialogRow
{
    int action;
    const char* patterns[2];
    const char* title;
};

// Pattern "*" marks the preset extensions, completed from getBankFileExtension and
// getPresetFileExtension.
constexpr DialogRow dialogTable[] = {
    { FileMan::loadProgramAction,    { "*.p_p", "*.syx" }, "Load Single Prophet Program" },
    { FileMan::loadBankAction,       { "*.p_b", "*.syx" }, "Load Prophet Program Bank" },
    { FileMan::loadLibraryAction,    { "*.p_l", "*.p_b" }, "Load Program Library" },
    { FileMan::loadPresetBankAction, { "*fxb", nullptr },  "Load FX Preset Bank" },
    { FileMan::loadPresetAction,     { "*fxp", nullptr },  "Load FX Preset" },
    { FileMan::saveProgramAction,    { "*.p_p", "*.syx" }, "Save Prophet Program" },
    { FileMan::saveBankAction,       { "*.p_b", "*.syx" }, "Save Prophet Program Bank" },
    { FileMan::saveLibraryAction,    { "*.p_l", nullptr }, "Save Prophet Program Library" },
    { FileMan::savePresetBankAction, { "*fxb", nullptr },  "Save FX Preset Bank" },
    { FileMan::savePresetAction,     { "*fxp", nullptr },  "Save FX Preset" },
};

// Turns the marker patterns into the wildcard of a preset file extension; every other pattern is
// returned unchanged.
juce::String patternText (const char* p)
{
    const juce::String s (p);

    if (s == "*fxb") return "*" + getBankFileExtension();
    if (s == "*fxp") return "*" + getPresetFileExtension();
    return s;
}
} // namespace

// askToReplace starts out as the question box below. alive is the flag whose weak copies tell late
// callbacks that this object is gone.
FileMan::FileMan()
    : askToReplace ([this] (const juce::File& file, std::function<void (bool)> answer)
                    { askInQuestionBox (file, std::move (answer)); }),
      alive (std::make_shared<bool> (true))
{
}

FileMan::~FileMan()
{
    // A question still open belongs to a dialog that has no owner any more: it goes unanswered.
    delete replaceQuestion.getComponent();
}

void FileMan::askInQuestionBox (const juce::File& file, std::function<void (bool)> answer)
{
    // The box that AlertWindow::showAsync would show, made here so that this object keeps hold of it.
    auto* box = juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
        "Replace File", "\"" + file.getFileName() + "\" already exists.\nDo you want to replace it?", "Replace", "Cancel", {},
        juce::MessageBoxIconType::QuestionIcon, 2, nullptr);

    // One question at a time: an older one goes unanswered.
    delete replaceQuestion.getComponent();
    replaceQuestion = box;
    // Only a result of 1, from the first button (Replace), answers true; Cancel gives false. The
    // last argument has the box deleted once it is dismissed.
    const auto answered = [answer = std::move (answer)] (int button) { answer (button == 1); };
    box->enterModalState (true, juce::ModalCallbackFunction::create (answered), true);

    if (onWindowShown != nullptr)
        onWindowShown (*box);
}

// Lists this object's windows on screen, bottom first: the file dialog, the boxes opened over it,
// then the replace question.
juce::Array<juce::Component*> FileMan::getOpenWindows() const
{
    juce::Array<juce::Component*> windows;

    if (auto* dialog = dialogWindow.getComponent(); dialog != nullptr && dialog->isOnDesktop())
    {
        windows.add (dialog);

        // The boxes that the dialog opened over itself are modal after it (the one opened last
        // comes first in the modal list).
        juce::Array<juce::Component*> over;
        auto& modal = *juce::ModalComponentManager::getInstance();

        // Index 0 is the topmost modal component. With the list C, B, dialog, the loop collects C
        // and B and adds them reversed, giving dialog, B, C. If the dialog is not in the list,
        // nothing above it is added.
        for (int i = 0; i < modal.getNumModalComponents(); ++i)
        {
            auto* c = modal.getModalComponent (i);

            if (c == dialog)
            {
                for (int j = over.size(); --j >= 0;)
                    windows.add (over.getUnchecked (j));

                break;
            }

            if (c != nullptr && c->isOnDesktop())
                over.add (c);
        }
    }

    if (auto* question = replaceQuestion.getComponent(); question != nullptr && question->isOnDesktop())
        windows.add (question);

    return windows;
}

// An unknown action leaves wildcards empty and dialogTitle as it was.
void FileMan::setDialog (int action)
{
    wildcards.clear();

    for (const auto& row : dialogTable)
    {
        if (row.action == action)
        {
            for (const auto* p : row.patterns)
                if (p != nullptr)
                    wildcards.add (patternText (p));

            dialogTitle = row.title;
            return;
        }
    }
}

juce::String FileMan::getFilter (int mode) const
{
    // The open filter ends every pattern with a semicolon ("*.p_p;*.syx;"), while the save filter
    // only separates them ("*.p_p;*.syx").
    if (mode == openMode)
    {
        juce::String filter;

        for (const auto& w : wildcards)
            filter << w << ";";

        return filter;
    }

    return wildcards.joinIntoString (";");
}

void FileMan::browse (int mode, int action, const juce::String& defaultName, std::function<void (bool)> onDone)
{
    setDialog (action);

    // Before anything has been written the settings folder does not exist: start in the user's
    // documents then.
    auto start = getSettingsFolder();
    if (! start.isDirectory())
        start = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    int flags = juce::FileBrowserComponent::canSelectFiles;

    if (mode == saveMode)
    {
        // In save mode the dialog starts with defaultName already placed in the start folder.
        start = start.getChildFile (defaultName);
        flags |= juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting;
    }
    else
    {
        flags |= juce::FileBrowserComponent::openMode;
    }

    // Callbacks hold only a weak copy of alive: a dialog that answers after this object is
    // destroyed changes nothing.
    std::weak_ptr<bool> guard = alive;

    // The showDialog hook replaces JUCE's chooser entirely; flags are not passed to it, and
    // dialogWindow is not updated.
    if (showDialog != nullptr)
    {
        showDialog (mode, dialogTitle, start, getFilter (mode), [this, guard, mode, action, onDone] (const juce::File& picked)
        {
            if (! guard.expired())
                handleChosenFile (mode, action, picked, onDone);
        });
        return;
    }

    // Kept in a member so that the chooser outlives this call while its dialog is open.
    chooser = std::make_unique<juce::FileChooser> (dialogTitle, start, getFilter (mode), true);
    auto* modalBefore = juce::Component::getCurrentlyModalComponent();

    chooser->launchAsync (flags, [this, guard, mode, action, onDone = std::move (onDone)] (const juce::FileChooser& fc)
    {
        if (guard.expired())
            return;

        handleChosenFile (mode, action, fc.getResult(), onDone);
    });

    // JUCE's own dialog is a window of its own, modal from the moment it shows.
    auto* shown = juce::Component::getCurrentlyModalComponent();
    // If no new on-desktop modal component appeared, dialogWindow is cleared and onWindowShown is
    // not called.
    dialogWindow = shown != modalBefore && shown != nullptr && shown->isOnDesktop() ? shown : nullptr;

    if (dialogWindow != nullptr && onWindowShown != nullptr)
        onWindowShown (*dialogWindow);
}

void FileMan::handleChosenFile (int mode, int action, const juce::File& picked, std::function<void (bool)> onDone)
{
    const auto report = [&onDone] (bool result)
    {
        if (onDone != nullptr)
            onDone (result);
    };

    // An empty File means the dialog was cancelled: onDone gets false and chosenFile keeps its
    // earlier value.
    filePicked = picked != juce::File();

    if (! filePicked)
    {
        report (false);
        return;
    }

    if (mode != saveMode)
    {
        chosenFile = picked;
        report (true);
        return;
    }

    const auto target = applySaveExtension (action, picked);

    // The dialog asked about the file the user named; a different file that the appended
    // extension now points at has not been confirmed yet.
    if (target != picked && target.exists() && askToReplace != nullptr)
    {
        std::weak_ptr<bool> guard = alive;
        // chosenFile changes only on Replace, and onDone gets the answer, so declining counts as
        // nothing picked. Without an askToReplace function, the target is taken without asking.
        askToReplace (target, [this, guard, target, onDone] (bool replace)
        {
            if (guard.expired())
                return;

            if (replace)
                chosenFile = target;

            if (onDone != nullptr)
                onDone (replace);
        });
        return;
    }

    chosenFile = target;
    report (true);
}

juce::File FileMan::applySaveExtension (int action, const juce::File& picked)
{
    // setDialog refills wildcards for this action, so this works without an earlier browse; it
    // also resets dialogTitle.
    setDialog (action);

    const auto fileName = picked.getFileName();
    const int dot = fileName.lastIndexOfChar ('.');
    // The length counts the dot. For a program save, "song.p_p" gives 4 and is kept, "song.x"
    // gives 2 and becomes "song.x.p_p", and "song" gives 0 and becomes "song.p_p".
    const int extensionLength = dot < 0 ? 0 : fileName.length() - dot;

    if (extensionLength >= 3 || wildcards.isEmpty())
        return picked;

    return juce::File (picked.getFullPathName() + wildcards[0].substring (1));
}

juce::String FileMan::loadedCountText (int loaded, int inFile)
{
    // Example: loaded 3 and inFile 5 give "3 of the 5 programs in this file were loaded."
    return juce::String (loaded) + " of the " + juce::String (inFile) + " programs in this file were loaded.";
}

FileMan::ReadResult FileMan::readWholeFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    return readWholeRegularFile (file, bytes, maximumFileSize);
}

juce::String FileMan::setAsideNotice (const juce::File& file, const juce::File& aside, bool damaged, ReadResult result,
                                     const juce::String& after)
{
    // damaged outranks the read result, so a damaged file is never called too large.
    const bool tooLarge = ! damaged && result == ReadResult::tooLarge;
    juce::String before, name, rest;

    // With no aside file, the notice names the file itself and says that it was left in place;
    // otherwise it names where the file was kept.
    if (aside == juce::File())
    {
        name = getShownFileName (file);
        rest = juce::String (damaged ? " is damaged" : tooLarge ? " is too large to read" : " could not be read") + ": left as it is";
    }
    else
    {
        before = damaged ? "Damaged file kept as " : tooLarge ? "Too large to read: kept as " : "Unreadable file kept as ";
        name = keptAsName (file, aside);
    }

    rest += after;

    // A name too long to leave room for the rest within a notice (a folder of a long name that a
    // link leads to) keeps its start and its end, the file's own name.
    const int room = PendingNotices::maximumNoticeLength - before.length() - rest.length();

    // The result is exactly room characters long. Example: room 10 keeps 4 leading characters, an
    // ellipsis and 5 trailing ones. When room is 1 or less, the name is kept whole.
    if (name.length() > room && room > 1)
        name = name.substring (0, (room - 1) / 2) + juce::String::charToString ((juce::juce_wchar) 0x2026)
             + name.substring (name.length() - room / 2);

    return before + name + rest;
}

juce::String FileMan::keptAsName (const juce::File& file, const juce::File& aside)
{
    // A file kept elsewhere through a link was set aside there: its folder is named too. That
    // folder's name may be in another encoding than UTF-8, which only the settings folder's own
    // functions take apart in the right places.
    const auto folder = getParentFolder (aside);

    // In the same folder only the kept file's name is shown; otherwise it is the folder's name,
    // the separator and the file's name.
    return folder == getParentFolder (file)
             ? getShownFileName (aside)
             : getShownFileName (folder) + juce::File::getSeparatorString() + getShownFileName (aside);
}

juce::String FileMan::describeRead (ReadResult result, const juce::String& otherwise)
{
    switch (result)
    {
        case ReadResult::tooLarge: return tooLargeText;
        // A file picked in a dialog that is gone when it is read could not be read either.
        case ReadResult::missing:
        case ReadResult::failed:   return cannotReadText;
        case ReadResult::read:     break;
    }

    return otherwise;
}

juce::MemoryBlock FileMan::loadFileAsBytes (const juce::File& file)
{
    // fileData is emptied first so that nothing from an earlier file survives a failed read;
    // lastRead records the outcome.
    fileData.reset();
    juce::MemoryBlock bytes;
    lastRead = readWholeFile (file, bytes);
    return bytes;
}

juce::MemoryBlock FileMan::extractSysexBlock (const juce::MemoryBlock& bytes)
{
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());
    const size_t n = bytes.getSize();
    size_t start = 0;

    // Finds the first F0; with none, start reaches n and the loop below does not run.
    while (start < n && b[start] != ProgramSysex::sysexStart)
        ++start;

    // Returns F0 through the first F7 after it, both included; an F0 with no F7 after it gives an
    // empty block. Later messages in the file are ignored.
    for (size_t end = start + 1; end < n; ++end)
        if (b[end] == ProgramSysex::sysexEnd)
            return juce::MemoryBlock (b + start, end - start + 1);

    return {};
}

void FileMan::loadSingleProgram (std::function<void (bool)> onDone)
{
    // sysexBlock is emptied only here, while loadProgramFile appends to it.
    sysexBlock.reset();

    browse (openMode, loadProgramAction, {}, [this, onDone = std::move (onDone)] (bool picked)
    {
        const bool loaded = picked && loadProgramFile (chosenFile);

        if (onDone != nullptr)
            onDone (loaded);
    });
}

bool FileMan::loadProgramFile (const juce::File& file)
{
    fileData = loadFileAsBytes (file);
    // Set before any check so that each early return leaves a reason: the read failure, or
    // notProgramFileText for a file that was read but holds no usable program.
    refusalText = describeRead (lastRead, notProgramFileText);

    if (fileData.getSize() < (size_t) minimumFileSize)
        return false;

    const auto block = extractSysexBlock (fileData);

    if (block.isEmpty())
        return false;

    sysexBlock.append (block.getData(), block.getSize());
    // A fresh default program. If the block is not 400, 444 or 446 bytes long, it stays the
    // default and false is returned.
    program = std::make_unique<DSI_Program>();

    if (! program->loadFromSysex (block))
        return false;

    refusalText.clear();
    return true;
}

void FileMan::loadProgramBank (std::function<void (bool)> onDone)
{
    browse (openMode, loadBankAction, {}, [this, onDone = std::move (onDone)] (bool picked)
    {
        const bool loaded = picked && loadProgramBankFile (chosenFile);

        if (onDone != nullptr)
            onDone (loaded);
    });
}

bool FileMan::loadProgramBankFile (const juce::File& file)
{
    // program is replaced before reading, so after a failure it holds a default program and
    // fileData stays empty.
    program = std::make_unique<DSI_Program>();
    fileData.reset();

    if (! readProgramBankFile (file, *program, refusalText))
        return false;

    // fileData gets only the 446-byte dumps that were found, back to back, not the file's other
    // bytes.
    fileData = program->data;
    return true;
}

bool FileMan::readProgramBankFile (const juce::File& file, DSI_Program& dumps, juce::String& refusal)
{
    juce::MemoryBlock bytes;
    const auto result = readWholeFile (file, bytes);

    // Success needs at least one complete dump; the read result matters only for the refusal text.
    if (bytes.getSize() >= (size_t) minimumFileSize && dumps.splitProgramDumps (bytes) > 0)
    {
        refusal.clear();
        return true;
    }

    refusal = describeRead (result, notBankFileText);
    return false;
}

juce::MemoryBlock FileMan::dumpsForBank (const juce::MemoryBlock& dumps, int bank)
{
    using namespace ProgramSysex;
    constexpr size_t dumpSize = (size_t) programDumpSize;
    constexpr int bankByte = 4, programByte = 5;

    const auto* bytes = static_cast<const juce::uint8*> (dumps.getData());
    // A trailing part shorter than 446 bytes is ignored.
    const size_t count = dumps.getSize() / dumpSize;

    std::vector<const juce::uint8*> named;
    bool namesA = false, namesB = false;

    for (size_t i = 0; i < count; ++i)
    {
        const auto* d = bytes + i * dumpSize;
        // F0 and F7 were checked by splitProgramDumps; here the header bytes, bank 0 or 1 and a
        // program below 128 are checked.
        const bool usable = d[1] == manufacturerId && d[2] == deviceId && d[3] == programDataCommand
                         && d[bankByte] < 2 && d[programByte] < RecordLayout::programsPerBank;

        // A single dump that does not fit makes the whole input come back unchanged.
        if (! usable)
            return dumps;

        (d[bankByte] == 0 ? namesA : namesB) = true;

        if (d[bankByte] == bank)
            named.push_back (d);
    }

    // Dumps are filtered only when the file holds both banks; a one-bank file is returned whole
    // whatever bank is asked for. A bank other than 0 or 1 then matches nothing and gives an empty
    // block.
    if (! (namesA && namesB))
        return dumps;

    // The sort is stable, so two dumps for the same program keep their file order. Example: dumps
    // B5, A0, B2 with bank 1 give B2, B5.
    std::stable_sort (named.begin(), named.end(), [] (const juce::uint8* a, const juce::uint8* b)
    {
        return a[programByte] < b[programByte];
    });

    juce::MemoryBlock selected;

    for (const auto* d : named)
        selected.append (d, dumpSize);

    return selected;
}

juce::MemoryBlock FileMan::makeProgramFileImage (const juce::MemoryBlock& record)
{
    // A single-program file is one 444-byte edit-buffer dump.
    return ProgramSysex::makeEditBufferDump (record.getData(), record.getSize());
}

juce::MemoryBlock FileMan::makeBankFileImage (const Bank_Program& bank, int bankNumber)
{
    juce::MemoryBlock image;

    // 128 program dumps of 446 bytes, 57088 bytes in all, each tagged with bankNumber and its own
    // slot.
    for (int slot = 0; slot < RecordLayout::programsPerBank; ++slot)
    {
        const auto record = bank.getProgramData (slot);
        const auto dump = ProgramSysex::makeProgramDump (bankNumber, slot, record.getData(), record.getSize());
        image.append (dump.getData(), dump.getSize());
    }

    return image;
}

bool FileMan::saveProgramFile (const juce::File& file, const juce::MemoryBlock& record)
{
    return replaceFileAtomically (file, makeProgramFileImage (record));
}

bool FileMan::saveBankFile (const juce::File& file, const Bank_Program& bank, int bankNumber)
{
    return replaceFileAtomically (file, makeBankFileImage (bank, bankNumber));
}
