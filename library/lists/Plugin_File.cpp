/*
 * Shows the plug-in bank's slots through ProgramListView, reading names and category bytes from
 * deviceState.pluginBank under its dataLock, and tells PlugFileListeners of selections and clicks
 * by a code.
 */
#include "library/lists/Plugin_File.h"

#include "core/device/MidiCntrState.h"

using namespace RecordLayout;

Plugin_File::Plugin_File (MidiCntrState& state) : deviceState (state)
{
}

void Plugin_File::addListener (PlugFileListener* listener)
{
    listeners.add (listener);
}

void Plugin_File::notify (int code)
{
    listeners.call (*this, [code] (PlugFileListener& l) { l.listChanged (code, 0); });
}

void Plugin_File::selectRow (int row)
{
    selectedRow = row;

    // Out of range, selectedRow still moves, but selectedProgram, the repaint and the report stay
    // as they were.
    if (row >= 0 && row < numRows)
    {
        selectedProgram = row;
        repaint();
        notify (65);
    }
}

void Plugin_File::rightClicked (int x)
{
    const int c0 = columnWidths[0], c1 = columnWidths[1];
    // The bounds are strict: with widths 50 and 180, x 30 or 120 gives 90, while x 50 or 250 gives
    // 88.
    const bool onNumberOrName = (x > 0 && x < c0) || (x > c0 && x < c0 + c1);
    notify (onNumberOrName ? 90 : 88);
}

void Plugin_File::doubleClicked()
{
    listeners.call (*this, [] (PlugFileListener& l) { l.listDoubleClicked (0, 0); });
}

void Plugin_File::copyBankIntoPresetBank (const Bank_Program& source, int count)
{
    {
        const juce::ScopedLock sl (deviceState.dataLock);

        // At most programsPerBank slots are copied, all under one hold of dataLock, so getItemName
        // and getItemCategory, which take the same lock, see either none of the copy or all of it.
        for (int i = 0; i < juce::jmin (count, programsPerBank); ++i)
            deviceState.pluginBank->setProgram (i, source.getProgramData (i));
    }

    repaint();
}

juce::String Plugin_File::getItemName (int item) const
{
    const juce::ScopedLock sl (deviceState.dataLock);
    return deviceState.pluginBank->getProgramName (item);
}

int Plugin_File::getItemCategory (int item) const
{
    const juce::ScopedLock sl (deviceState.dataLock);
    const auto& programs = deviceState.pluginBank->programs;
    const size_t at = (size_t) item * recordSize + categoryIndex;
    // An offset past the bank's bytes reads as category 0.
    return at < programs.getSize() ? (int) static_cast<const juce::uint8*> (programs.getData())[at] : 0;
}
