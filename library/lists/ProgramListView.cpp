/*
 * Draws numRows rows from topRow down with a scroll bar, and turns presses, drags, wheel turns and
 * the track's repeating timeout into row selections or scroll moves. Every scroll goes through
 * setScrollPosition and then setTopRow, which clamps the row and sets topRow, scrollPosition and
 * lastRequestedScroll to it, so the thumb placed by getThumbY follows the rows shown. Rows, names
 * and categories come from the subclass's virtual functions.
 */
#include "library/lists/ProgramListView.h"

#include "core/texts/ParDes.h"

#include <ArtworkData.h>

ProgramListView::ProgramListView()
    : thumbImage (juce::ImageCache::getFromMemory (ArtworkData::liblist_thumb_png, ArtworkData::liblist_thumb_pngSize))
{
    setWantsKeyboardFocus (true);
}

ProgramListView::~ProgramListView()
{
    // Stops any pending auto-scroll timeout before the view goes.
    cancelTimeout();
}

void ProgramListView::setUpForPage()
{
    columnWidths = { 50, 180, 0, 0 };
    columnCount = 2;
    rowHeight = 34;
    trackColour = 0;
    numberFontHeight = 14.0f;
    nameFontHeight = 15.0f;
    categoryFontHeight = 12.0f;
    numberColour = 0xffaaaaaa;
    nameColour = 0xffcccccc;
    categoryColour = 0xffbbbbbb;
    selectedNumberColour = 0xffeeeeee;
    selectedNameColour = 0xffffffff;
    selectedCategoryColour = 0xffffffff;
    backgroundColour = 0xff373535;
    // Fifteen rows of 34 px make the height 510, so getVisibleRows gives 15 and a scroll bar
    // appears once numRows passes 15.
    setBounds (20, 10, 334, 15 * rowHeight);
}

int ProgramListView::getVisibleRows() const noexcept
{
    // Whole rows only: a height of 520 at rowHeight 34 still gives 15, and a zero rowHeight gives
    // 0 instead of a division by zero.
    return rowHeight > 0 ? getHeight() / rowHeight : 0;
}

void ProgramListView::setTopRow (int row)
{
    if (row < 0)
        return;

    // Example with 128 rows and 15 visible: row 200 becomes min (200, 127, 113) = 113, the last
    // top row that still fills the view; with 10 rows the bound is negative and jmax pulls it to
    // 0.
    topRow = juce::jmax (0, juce::jmin (row, numRows - 1, numRows - getVisibleRows()));

    // The thumb shows where the list stands, however it got there.
    scrollPosition = topRow;
    lastRequestedScroll = topRow;
    repaint();
}

void ProgramListView::setScrollPosition (int position)
{
    // setTopRow sets lastRequestedScroll to the clamped row, so this skips only a request for the
    // row already at the top; a request past either end still goes through, clamps and repaints.
    if (position == lastRequestedScroll)
        return;

    lastRequestedScroll = position;
    setTopRow (juce::jmax (0, juce::jmin (position, numRows - getVisibleRows())));
}

void ProgramListView::resetScroll()
{
    // Nothing is repainted here; the caller must ask for it.
    topRow = 0;
    scrollPosition = 0;
    lastRequestedScroll = 0;
}

float ProgramListView::getScrollFactor() const
{
    // Rows scrolled per pixel of thumb travel: a 510 px view with a 43 px thumb travels 467 px,
    // and 128 rows less 15 visible gives 113 / 467, about 0.24. It is zero when the thumb cannot
    // travel.
    const int travel = getHeight() - thumbHeight;
    return travel > 0 ? (float) (numRows - getVisibleRows()) / (float) travel : 0.0f;
}

int ProgramListView::getThumbY() const
{
    const float factor = getScrollFactor();
    // Position 113 over a factor of 0.24 puts the thumb's top at 467 and its bottom at the view's
    // bottom; a factor of zero or less, when every row fits, keeps the thumb at 0.
    return factor > 0.0f ? (int) ((float) scrollPosition / factor) : 0;
}

//==============================================================================
void ProgramListView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));

    const int shown = juce::jmin (numRows, getVisibleRows());

    for (int i = 0; i < shown; ++i)
        if (topRow + i < numRows)
            paintRow (g, topRow + i, i * rowHeight);

    if (hasScrollBar())
        paintScrollBar (g);
}

void ProgramListView::paintRow (juce::Graphics& g, int row, int y)
{
    // The saved state restores the clip and origin after each row, so the next row's setOrigin is
    // not added onto this one.
    const juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (0, y, rowWidth - 4, rowHeight);
    g.setOrigin (0, y);

    const bool selected = row == selectedRow;
    const int item = getItemForRow (row);
    const auto box = juce::Rectangle<int> (0, 4, rowWidth - 4, rowHeight - 8).toFloat();

    g.setColour (juce::Colour (selected ? 0xff7b7f95 : 0xff3b3b43));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (box, 4.0f, 2.0f);

    const int style = selected ? juce::Font::bold : juce::Font::plain;
    const int n = (int) numberFontHeight;

    g.setFont (juce::Font ("Arial", numberFontHeight, style));
    g.setColour (juce::Colour (selected ? selectedNumberColour : numberColour));
    // Numbers are 1-based: row 0 shows 1.
    g.drawSingleLineText (juce::String (row + 1), 7, n + 4);

    g.setFont (juce::Font ("Arial", nameFontHeight, style));
    g.setColour (juce::Colour (selected ? selectedNameColour : nameColour));
    g.drawSingleLineText (getItemName (item), 44, n + 8);

    g.setFont (juce::Font ("Arial", categoryFontHeight, style));
    g.setColour (juce::Colour (selected ? selectedCategoryColour : categoryColour));
    g.drawText (ParDes::getCategoryName (getItemCategory (item)), 0, n - 8, rowWidth - 20, 20,
                juce::Justification::bottomRight, true);
}

void ProgramListView::paintScrollBar (juce::Graphics& g)
{
    const int height = getHeight();
    // With the defaults, the track starts at 242 + 36 / 18 = 244.
    const int x0 = rowWidth + scrollBarWidth / 18;
    const auto track = juce::Rectangle<int> (x0 + 1, 0, scrollBarWidth - 12, height).toFloat();

    g.setColour (juce::Colour (0x50323030));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colour (0x5a4b4f57));
    g.drawRoundedRectangle (track, 3.0f, 2.1f);

    if (trackColour != 0)
    {
        g.setColour (juce::Colour (trackColour));
        // The fill stops at the last whole row: jmax keeps the modulo off zero, and a 520 px view
        // with 34 px rows fills 510.
        g.fillRect (rowWidth, 0, scrollBarWidth - 2, height - height % juce::jmax (1, rowHeight));
    }

    g.drawImage (thumbImage, x0, getThumbY(), scrollBarWidth, thumbHeight, 0, 0, thumbImage.getWidth(), thumbImage.getHeight());
}

//==============================================================================
void ProgramListView::mouseDown (const juce::MouseEvent& e)
{
    rowDragging = false;
    thumbDragging = false;
    grabKeyboardFocus();
    pressX = e.x;
    pressY = e.y;

    // The row area ends 30 px short of rowWidth, at 212 with the defaults; a press exactly at x 0
    // or at rowWidth - 30 does nothing.
    if (e.x > 0 && e.x < rowWidth - 30)
    {
        rowDragging = true;

        if (numRows > 0)
        {
            // Example: y 80 with rows of 34 and topRow 10 selects row 12; jlimit keeps a press
            // below the last row on the last one.
            const int row = juce::jlimit (0, numRows - 1, e.y / juce::jmax (1, rowHeight) + topRow);
            selectRowByMouse (row);
            repaint();

            // A right press selects the row first, so the report of the click comes after the
            // report of the selection.
            if (e.mods.isRightButtonDown())
                rightClicked (e.x);
        }
    }
    else if (e.x > rowWidth - 30 && hasScrollBar())
    {
        const int thumbY = getThumbY();

        if (e.y > thumbY && e.y < thumbY + thumbHeight)
        {
            thumbDragging = true;
        }
        else
        {
            // A press at or above the thumb's top scrolls up, and one below it scrolls down;
            // calling timeoutReached at once moves the first row at the press and starts the
            // repeat.
            autoScrollDirection = e.y <= thumbY ? 1 : 0;
            timeoutReached();
        }
    }
}

void ProgramListView::timeoutReached()
{
    // Each row after the first waits the full interval: a short click moves one row.
    setScrollPosition (scrollPosition + (autoScrollDirection == 1 ? -1 : 1));
    // This repeats until mouseUp cancels the timeout.
    restartTimeout (autoScrollIntervalMs);
}

void ProgramListView::mouseDrag (const juce::MouseEvent& e)
{
    if (thumbDragging)
    {
        const int visibleRows = getVisibleRows();
        // The travel here comes from whole rows, not the component's height; with 15 rows of 34 px
        // and a 43 px thumb, both give 467.
        const int travel = rowHeight * visibleRows - thumbHeight;

        if (travel <= 0)
            return;

        const float factor = (float) (numRows - visibleRows) / (float) travel;
        // The pointer's y is shifted by 20 - thumbHeight, which is -23 with the defaults: y 100
        // gives p 77 and, at a factor of 0.24, position 18. setScrollPosition clamps whatever
        // results.
        int p = juce::jmax (0, e.y + 20 - thumbHeight);

        if (p > travel)
            p = travel + 1;

        setScrollPosition ((int) ((float) p * factor));
    }
    else if (rowDragging)
    {
        // One row per drag event past the list's top or bottom edge.
        if (e.y > getHeight())
            setScrollPosition (topRow + 1);
        else if (e.y < 0)
            setScrollPosition (topRow - 1);
    }
}

void ProgramListView::mouseUp (const juce::MouseEvent&)
{
    cancelTimeout();
}

void ProgramListView::mouseDoubleClick (const juce::MouseEvent&)
{
    doubleClicked();
}

void ProgramListView::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! hasScrollBar())
        return;

    // One row moves per wheel event, whatever the delta's size; a negative deltaY moves down the
    // list.
    if (wheel.deltaY < 0.0f)
        setScrollPosition (scrollPosition + 1);
    else if (wheel.deltaY > 0.0f)
        setScrollPosition (scrollPosition - 1);
}
