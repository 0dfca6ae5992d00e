#pragma once

#include "library/common/LibListenerList.h"
#include "library/common/LibListeners.h"
#include "library/lists/ProgramListView.h"

class Bank_Program;
class MidiCntrState;

// The list of the plug-in bank's 128 slots on the preset-bank page. A selection reports code 65;
// a right click on a row reports 90 after it on the number or name column, 88 further right.
class Plugin_File : public ProgramListView
{
public:
    explicit Plugin_File (MidiCntrState& deviceState);

    void addListener (PlugFileListener* listener);

    // Selects the row (its slot) and reports 65; a row outside the list only moves the mark.
    void selectRow (int row);

    // Slots 0..count - 1 of the plug-in bank := those of the source bank (at most 128). The
    // edit buffer and the current program are not touched.
    void copyBankIntoPresetBank (const Bank_Program& source, int count);

    int selectedProgram = -1;

protected:
    int getItemForRow (int row) const override { return row; }
    juce::String getItemName (int item) const override;
    int getItemCategory (int item) const override;
    void selectRowByMouse (int row) override { selectRow (row); }
    void rightClicked (int x) override;
    void doubleClicked() override;

private:
    MidiCntrState& deviceState;
    LibListenerList<PlugFileListener> listeners;

    void notify (int code);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_File)
};
