#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/KivLookAndFeel.h"

class MidiCntrState;

// The program list of the two bank copies: the 128 programs of one bank, or every program of one
// category in both banks, with a scroll bar and a selection. Reports with a change message:
// actionCode 91 a row was selected, 90 the program menu is wanted (right click on the number or
// name), 88 the category menu is wanted (right click further right on a row); the listener reads
// selectedBank and selectedProgram.
class KivGrid : public juce::Component,
                public juce::ChangeBroadcaster
{
public:
    explicit KivGrid (MidiCntrState* deviceState);

    void setColumns (juce::Array<int> widths);
    void setDefaultColours();

    // The set-up that the bank panel and the write dialog share: columns 50, 140, 100 (two
    // clickable), 128 rows of 26 pixels, text 15, default colours, scroll bar 32, showing `bank`.
    void setUpProgramList (int bank);

    // mode 0: one bank (value = bank); mode 1: one category (value) across bank A then bank B.
    void setFilter (int mode, int value);

    // Shows `row` at the top as far as the list allows (a negative row is ignored); the scroll
    // bar moves with it.
    void setTopRow (int row);
    void setScrollPosition (int position);

    int getVisibleRows() const noexcept;
    int getTopRow() const noexcept { return topRow; }
    int getScrollPosition() const noexcept { return scrollPosition; }
    int getRowProgram (int row) const { return rowPrograms[row]; }
    int getRowBank (int row) const { return rowBanks[row]; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    MidiCntrState* deviceState;
    int width = 0, height = 0;

public:
    int selectedRow = -1;
    int rowCount = 128, columnCount = 0;
    int selectedProgram = -1, selectedBank = -1; // the last row selected by a click; -1 none yet
    int actionCode = 0;

private:
    juce::Array<int> rowPrograms, rowBanks;

public:
    int filterMode = 0, filterValue = 0;

private:
    int thumbHeight = 31;

public:
    int scrollBarWidth = 18;

private:
    juce::Image backgroundImage, thumbImage;
    juce::uint32 rowBackground = 0, selectedRowBackground = 0, numberColour = 0xffffffff, nameColour = 0xffffffff,
                 categoryColour = 0xffffffff, selectedNumberColour = 0xffffffff, selectedNameColour = 0xffffffff,
                 selectedCategoryColour = 0xffffffff;
    int topRow = 0;

public:
    int rowHeight = 26;

private:
    float rowsPerPixel = 0.0f;
    int lastRequestedScroll = 0, scrollPosition = 0;

public:
    int fontHeight = 15;

private:
    juce::Array<int> columnWidths;
    bool rowDragging = false, thumbDragging = false;

    int columnWidth (int i) const { return juce::isPositiveAndBelow (i, columnWidths.size()) ? columnWidths[i] : 0; }

    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KivGrid)
};
