#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "library/lists/Plugin_File.h"
#include "library/pages/LibPage.h"
#include "library/pages/TextSetCurCont.h"

#include <functional>

#include <memory>

class Bank_Program;
class XelmarAudioProcessor;

// The PRESET BANK page: the plug-in bank's 128 programs (the host's program list). Selecting a
// slot makes it the current program; the page renames a slot and sets its category, stores the
// edited program into a slot under a new name, fills the bank from preset, preset-bank and
// program-bank files and from the bank copies, and saves the current program or the whole bank
// as preset files (the processor's own state chunks, written raw).
//
// Preset files are the processor's chunks as they are, without anything the host's state adds
// after the 128 programs: a loaded preset bank replaces the 128 programs and leaves the current
// program and the edit buffer alone. Program-bank files and the bank copies replace slots
// too, and the edit buffer then follows the current slot when it was among them, so that no later
// commit of the edit buffer writes the old program back over it.
class Plugin_Bank : public LibPage,
                    public PlugFileListener,
                    public juce::ChangeBroadcaster,
                    public textSetCurListener
{
public:
    explicit Plugin_Bank (XelmarAudioProcessor& processor);
    ~Plugin_Bank() override;

    enum ButtonIndex { loadIndex, saveIndex, applyIndex, renameIndex, setCurrentIndex, doneIndex, numButtons };

    enum ButtonId
    {
        loadId = 1211,
        saveId = 1209,
        applyId = 1206,
        renameId = 1203,
        setCurrentId = 1316,
        doneId = 1201
    };

    // Items of the LOAD and SAVE menus; bank copy i is fromBankCopy + i.
    enum MenuItem
    {
        loadPresetBankItem = 10,
        loadPresetItem = 11,
        loadProgramBankItem = 14,
        fromBankCopy = 100,
        saveBankItem = 20,
        savePresetItem = 21
    };

    static constexpr int renameRequest = 1203;
    static constexpr int doneActionCode = 1113;

    void updateButtons();
    void showLoadMenu();
    void handleLoadChoice (int id);
    void showSaveMenu();
    void handleSaveChoice (int id);
    void loadPresetFile();
    void loadPresetBankFile();
    void loadProgramBankFile();
    void loadFromBankCopy (int bankCopy);
    void saveBankAs();
    void savePresetAs();
    void askRename();
    void showRenamePrompt (const juce::String& title, const juce::String& text, int category, int slot);
    void applyRename (int slot);
    void showSetCurrent();
    juce::Component* openBox() const override;

    // The first item of the SAVE menu: "Save " + the current program's name + " Preset as".
    juce::String getSavePresetItemText() const;

    void resized() override;

    void libButClicked (LibBut* source, int id) override;
    void textMsgOk (int requestCode, int tag) override;
    void textMsgNo (int requestCode, int tag) override;
    void textMsgCancel (int requestCode, int tag) override;
    void listChanged (int code, int value) override;
    void listDoubleClicked (int, int) override;
    void textSetCurOk (int slot) override;
    void textSetCurCancel() override;

    XelmarAudioProcessor* processor;
    std::unique_ptr<TextSetCurCont> setCurrentBox;
    std::unique_ptr<Plugin_File> presetList;
    int actionCode = 0;

private:
    // After the plug-in bank's slots 0..count - 1 were replaced: the edit buffer follows the
    // current slot when it was among them, and the host learns the new names.
    void slotsReplaced (int count);
    void programNamesChanged();

    // The open dialog for the action, then the chosen file's bytes to `use`, which tells whether
    // it took them; a file not read or not taken is refused with refusalText (or why it could
    // not be read).
    void openFile (int action, const juce::String& refusalText, std::function<bool (const juce::MemoryBlock&)> use);

    // The save dialog for the action, then `makeChunk`'s bytes written to the chosen file; the
    // user is told when they could not be.
    void saveChunk (int action, const juce::String& defaultName, std::function<juce::MemoryBlock()> makeChunk);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_Bank)
};
