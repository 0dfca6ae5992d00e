#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/device/DeadlineTimer.h"
#include "editor/widgets/KivLookAndFeel.h"

// The librarian's scrolling program list: each row a rounded box with the row number, the
// program name and the category name, the selected row drawn brighter, and a scroll bar with a
// draggable thumb while not every row fits. The rows come from a source class (the library
// store, the plug-in bank) through the virtual functions below; everything runs on the message
// thread.
class ProgramListView : public juce::Component,
                        private DeadlineTimer
{
public:
    ProgramListView();
    ~ProgramListView() override;

    // Number of rows that fit: the component's height / rowHeight.
    int getVisibleRows() const noexcept;
    bool hasScrollBar() const noexcept { return getVisibleRows() < numRows; }

    // Scrolls so that the row is the first visible one, as far as the rows allow; a negative row
    // is ignored. The scroll bar's thumb follows.
    void setTopRow (int row);
    int getTopRow() const noexcept { return topRow; }

    // Scrolls to a position 0..numRows - visibleRows; asking for the last requested position
    // again does nothing.
    void setScrollPosition (int position);
    int getScrollPosition() const noexcept { return scrollPosition; }

    // The thumb's top, from the scroll position.
    int getThumbY() const;

    // What the owner sets up (colours as ARGB).
    juce::uint32 backgroundColour = 0xff373535;
    int rowHeight = 34;
    juce::Array<int> columnWidths;
    int columnCount = 0;
    int rowWidth = 242;
    int thumbHeight = 43, scrollBarWidth = 36;
    juce::uint32 trackColour = 0;
    juce::uint32 numberColour = 0xffaaaaaa, nameColour = 0xffcccccc, categoryColour = 0xffbbbbbb;
    juce::uint32 selectedNumberColour = 0xffeeeeee, selectedNameColour = 0xffffffff, selectedCategoryColour = 0xffffffff;
    float numberFontHeight = 14.0f, nameFontHeight = 15.0f, categoryFontHeight = 12.0f;

    // Sets the owner's values that both librarian pages use.
    void setUpForPage();

    int numRows = 0;
    int selectedRow = -1;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    // While the scroll bar's track is held: one row at the press, then one every interval.
    static constexpr int autoScrollIntervalMs = 200;

protected:
    // The source: the item that a row shows, its name and category code.
    virtual int getItemForRow (int row) const = 0;
    virtual juce::String getItemName (int item) const = 0;
    virtual int getItemCategory (int item) const = 0;

    // A press on a row (0..numRows - 1) selects it; a right press then reports (x: where).
    virtual void selectRowByMouse (int row) = 0;
    virtual void rightClicked (int) {}
    virtual void doubleClicked() = 0;

    // Back to the first row, without a selection.
    void resetScroll();

private:
    void timeoutReached() override;

    int topRow = 0;
    int scrollPosition = 0, lastRequestedScroll = 0;
    int autoScrollDirection = 0; // 1 up, 0 down
    int pressX = 0, pressY = 0;
    bool rowDragging = false, thumbDragging = false;
    juce::Image thumbImage;

    float getScrollFactor() const;
    void paintRow (juce::Graphics& g, int row, int y);
    void paintScrollBar (juce::Graphics& g);

    juce::SharedResourcePointer<KivLookAndFeelScope> lookAndFeelScope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramListView)
};
