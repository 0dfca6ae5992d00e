/*
 * Lists programs of the device's bank copies as rows. setFilter builds each row as a program
 * number paired with a bank index, and paint draws the rows with names and categories read from
 * those copies under the device state's dataLock. The visible window starts at topRow. Wheel
 * steps, thumb drags and drags past the edges go through setScrollPosition, which clamps the
 * position and hands it to setTopRow; paint then places the thumb from scrollPosition. A click
 * selects a row, stores its program and bank, and broadcasts a change message whose actionCode
 * tells the listener what to do. Painting, hit tests and the visible row count use the size cached
 * by resized.
 */
#include "editor/widgets/KivGrid.h"

#include "editor/widgets/LCD_Comp.h"
#include "core/device/MidiCntrState.h"
#include "core/texts/ParDes.h"

#include <ArtworkData.h>

namespace
{
// Each program record keeps its category in byte 117.
constexpr int categoryByte = 117;

int categoryOf (const Bank_Program& bank, int slot)
{
    // Slot 2 reads byte 2 * recordSize + 117; an offset past the end of the bank's data reads as
    // category 0.
    const auto offset = (size_t) slot * RecordLayout::recordSize + categoryByte;
    return offset < bank.programs.getSize() ? (int) static_cast<const juce::uint8*> (bank.programs.getData())[offset] : 0;
}

// One line with its baseline at (x, baseline) that ends before `right`: a text that is too long is
// squeezed a little, then shortened with an ellipsis.
void drawLineBefore (juce::Graphics& g, const juce::String& text, int x, int baseline, int right)
{
    constexpr int gap = 3;
    // The room ends 3 pixels before the right limit; a text with no room is not drawn at all.
    const float room = (float) (right - gap - x);

    if (room <= 0.0f)
        return;

    auto font = g.getCurrentFont();
    const float width = font.getStringWidthFloat (text);

    if (width > room)
        font.setHorizontalScale (juce::jmax (0.85f, room / width));

    juce::GlyphArrangement line;
    // The text is cut to the room, with an ellipsis, when even the squeezed font is too wide.
    line.addCurtailedLineOfText (font, text, (float) x, (float) baseline, room, true);
    line.draw (g);
}
} // namespace

KivGrid::KivGrid (MidiCntrState* state)
    : deviceState (state),
      backgroundImage (juce::ImageCache::getFromMemory (ArtworkData::list_background_png, ArtworkData::list_background_pngSize)),
      thumbImage (juce::ImageCache::getFromMemory (ArtworkData::list_thumb_png, ArtworkData::list_thumb_pngSize))
{
    // Until a filter is set, the list shows the 128 programs of bank 0.
    for (int p = 0; p < 128; ++p)
    {
        rowPrograms.add (p);
        rowBanks.add (0);
    }

    setWantsKeyboardFocus (true);
}

void KivGrid::setColumns (juce::Array<int> widths)
{
    // New columns drop the selection and return the list to its top.
    selectedRow = -1;
    topRow = 0;
    scrollPosition = 0;
    lastRequestedScroll = 0;
    columnCount = widths.size();
    columnWidths = widths;
}

void KivGrid::setDefaultColours()
{
    rowBackground = 0;
    selectedRowBackground = 0x22038fbe;
    numberColour = 0xff018ef8;
    nameColour = 0xff97cbff;
    categoryColour = 0xffcccccc;
    selectedNumberColour = 0xff67befe;
    selectedNameColour = 0xffd5eaff;
    selectedCategoryColour = 0xffbbbbbb;
}

void KivGrid::setUpProgramList (int bank)
{
    setColumns ({ 50, 140, 100, 0 });
    // The count that setColumns took from the four widths is replaced with 2.
    columnCount = 2;
    rowCount = 128;
    rowHeight = 26;
    fontHeight = 15;
    setDefaultColours();
    scrollBarWidth = 32;
    // setFilter fills the rows and sets rowCount from them, replacing the 128 set above.
    setFilter (0, bank);
}

void KivGrid::setFilter (int mode, int value)
{
    selectedRow = -1;
    filterMode = mode;
    filterValue = value;
    topRow = 0;
    scrollPosition = 0;
    // A refill starts the scroll bar afresh, so the next request is never taken for a repeat.
    lastRequestedScroll = 0;

    // clearQuick empties the rows but keeps their storage for the refill.
    rowPrograms.clearQuick();
    rowBanks.clearQuick();

    // A bank number that names no bank copy lists nothing.
    if (mode == 0 && (value == 0 || value == 1))
    {
        for (int p = 0; p < 128; ++p)
        {
            rowPrograms.add (p);
            rowBanks.add (value);
        }
    }
    else if (mode == 1 && deviceState != nullptr)
    {
        // The bank copies are read under the device lock, as paint also does.
        const juce::ScopedLock sl (deviceState->dataLock);

        // Rows follow bank A, then bank B, each in program order: a category found in program 3 of
        // A and program 10 of B gives rows (3, 0) then (10, 1).
        for (int b = 0; b < 2 && b < deviceState->bankCopies.size(); ++b)
        {
            for (int p = 0; p < 128; ++p)
            {
                if (categoryOf (*deviceState->bankCopies[b], p) == value)
                {
                    rowPrograms.add (p);
                    rowBanks.add (b);
                }
            }
        }
    }

    rowCount = rowPrograms.size();
    repaint();
}

int KivGrid::getVisibleRows() const noexcept
{
    // Only whole rows count, so a height of 200 with rows of 26 shows 7.
    return rowHeight > 0 ? height / rowHeight : 0;
}

void KivGrid::setTopRow (int row)
{
    if (row < 0)
        return;

    // The top stops where the last page is full. With 128 rows and 7 visible, row 125 becomes 121,
    // and a list shorter than the window stays at 0.
    topRow = juce::jmax (0, juce::jmin (row, rowCount - 1, rowCount - getVisibleRows()));

    // The scroll bar follows, so that the thumb shows this row and the next wheel step or drag
    // continues from it.
    scrollPosition = lastRequestedScroll = topRow;
}

void KivGrid::setScrollPosition (int position)
{
    // The raw request is remembered, not the clamped one, so a thumb held past the end that asks
    // for the same position again changes nothing.
    if (position == lastRequestedScroll)
        return;

    lastRequestedScroll = position;
    // The position is clamped to 0..rowCount - visibleRows, then setTopRow sets topRow,
    // scrollPosition and lastRequestedScroll to the same row.
    scrollPosition = juce::jlimit (0, juce::jmax (0, rowCount - getVisibleRows()), position);
    setTopRow (scrollPosition);
    repaint();
}

void KivGrid::resized()
{
    // These are cached for paint, the hit tests and getVisibleRows, which all see 0 until the
    // first resize.
    width = getWidth();
    height = getHeight();
}

void KivGrid::paint (juce::Graphics& g)
{
    const int visibleRows = getVisibleRows();
    // A row spans the first three columns plus 4; the program list gives 50 + 140 + 100 + 4 = 294.
    const int rowWidth = columnWidth (0) + columnWidth (1) + columnWidth (2) + 4;
    const juce::Rectangle<int> glass (0, 0, width - scrollBarWidth - 15, height);

    // The background is drawn at a quarter opacity under the rows and again over them at the end,
    // so it also tints the text.
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.drawImage (backgroundImage, glass.toFloat());

    const juce::Font plain ("Arial", (float) fontHeight, juce::Font::plain);
    const juce::Font bold ("Arial", (float) fontHeight, juce::Font::bold);

    if (deviceState != nullptr)
    {
        const juce::ScopedLock sl (deviceState->dataLock);

        // At most one window of rows is drawn, stopping early where the list runs out.
        for (int i = 0; i < juce::jmin (rowCount, visibleRows); ++i)
        {
            const int r = topRow + i;
            const int y = i * rowHeight;

            if (! juce::isPositiveAndBelow (r, rowPrograms.size()))
                break;

            g.setColour (juce::Colour (0xff555555));
            g.drawRect (0, y, rowWidth, 1);

            const bool selected = r == selectedRow;

            if (selected && selectedRowBackground != 0)
            {
                g.setColour (juce::Colour (selectedRowBackground));
                // The selected fill reaches 3 pixels into the next row.
                g.fillRect (0, y, rowWidth, rowHeight + 3);
            }
            else if (! selected && rowBackground != 0)
            {
                g.setColour (juce::Colour (rowBackground));
                g.fillRect (0, y, rowWidth, rowHeight);
            }

            const int program = rowPrograms[r], bankIndex = rowBanks[r];
            // A row whose bank index names no copy shows its number only.
            const Bank_Program* bank = juce::isPositiveAndBelow (bankIndex, deviceState->bankCopies.size())
                                           ? deviceState->bankCopies[bankIndex] : nullptr;
            // Row 2, with rows of 26 and text of 15, has its baseline at 52 + 15 + 4 = 71.
            const int baseline = y + fontHeight + 4;

            // Each text stays in its column (the last one in the row), also in the bold font of
            // the selected row.
            const int nameLeft = columnWidth (0), categoryLeft = nameLeft + columnWidth (1);
            g.setFont (selected ? bold : plain);
            g.setColour (juce::Colour (selected ? selectedNumberColour : numberColour));
            drawLineBefore (g, LCD_Comp::formatNumber (bankIndex, program), 7, baseline, nameLeft);

            if (bank != nullptr)
            {
                g.setColour (juce::Colour (selected ? selectedNameColour : nameColour));
                drawLineBefore (g, bank->getProgramName (program), nameLeft + 6, baseline, categoryLeft);
                g.setColour (juce::Colour (selected ? selectedCategoryColour : categoryColour));
                drawLineBefore (g, ParDes::getCategoryName (categoryOf (*bank, program)), categoryLeft + 6, baseline, rowWidth);
            }
        }
    }

    // Scroll bar.
    const int x0 = width - scrollBarWidth;
    // This is rows per pixel of the track. 128 rows, 7 visible, a height of 200 and a thumb of 31
    // give 121 / 169, about 0.72, so scrollPosition 121 puts the thumb at 169, the bottom.
    rowsPerPixel = height - thumbHeight != 0 ? (float) (rowCount - visibleRows) / (float) (height - thumbHeight) : 0.0f;
    const juce::Rectangle<int> bar (x0, 0, scrollBarWidth - 2, visibleRows * rowHeight);

    if (rowBackground != 0)
    {
        g.setColour (juce::Colour (rowBackground));
        g.fillRect (bar);
    }

    // Track and thumb show only when the list is longer than the window.
    if (rowCount * rowHeight > visibleRows * rowHeight)
    {
        g.setColour (juce::Colour (0xff1f2224));
        g.fillRoundedRectangle (bar.toFloat(), 2.0f);
        g.setColour (juce::Colour (0x55808040));
        g.drawRoundedRectangle (bar.toFloat(), 2.0f, 1.0f);

        // With no track to move in, the thumb stays at the top.
        const int thumbY = rowsPerPixel > 0.0f ? (int) ((float) scrollPosition / rowsPerPixel) : 0;
        g.setOpacity (0.8f);
        g.drawImage (thumbImage, x0 + scrollBarWidth / 18, thumbY, scrollBarWidth, thumbHeight, 0, 0, 14, 31);
    }

    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.drawImage (backgroundImage, glass.toFloat());
}

void KivGrid::mouseDown (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    rowDragging = false;
    thumbDragging = false;

    // Only presses strictly left of the scroll bar hit rows, and presses right of it start a thumb
    // drag; a press exactly on the edge does neither.
    if (e.x > 0 && e.x < width - scrollBarWidth)
    {
        rowDragging = true;
        int row = (rowHeight > 0 ? e.y / rowHeight : 0) + topRow;
        // A press below the last row selects the last row. An empty list clamps to row 0, which
        // rowHit then rejects.
        row = juce::jmax (0, juce::jmin (row, rowCount - 1));
        const bool rowHit = row < rowCount;

        if (rowHit)
        {
            selectedRow = row;
            selectedProgram = rowPrograms[row];
            selectedBank = rowBanks[row];
            actionCode = 91;
            // sendChangeMessage is asynchronous, and calls still pending together become one
            // callback. After a right click, the listener therefore reads the later actionCode,
            // with the selection already stored.
            sendChangeMessage();
        }

        repaint();

        // The menus act on the selected program: a right click that hits no row (an empty list)
        // asks for none.
        if (rowHit && e.mods.isRightButtonDown())
        {
            const int c0 = columnWidth (0), c1 = columnWidth (1);
            // The number and name columns ask for the program menu (90); from the category column
            // on, the menu code is 88. A press exactly on the first column edge also gives 88.
            const bool programColumns = (e.x > 0 && e.x < c0) || (e.x > c0 && e.x < c0 + c1);
            actionCode = programColumns ? 90 : 88;
            sendChangeMessage();
        }
    }
    else if (e.x > width - scrollBarWidth)
    {
        thumbDragging = true;
    }
}

void KivGrid::mouseDrag (const juce::MouseEvent& e)
{
    const int visibleRows = getVisibleRows();

    if (thumbDragging)
    {
        // The thumb's track is the window's rows less the thumb; with no room, the drag does
        // nothing.
        const int track = rowHeight * visibleRows - thumbHeight;

        if (track <= 0)
            return;

        rowsPerPixel = (float) (rowCount - visibleRows) / (float) track;
        // With rows of 26, 7 visible and 128 rows, the track is 151 at about 0.80 rows per pixel,
        // so a pointer at 100 gives 69 pixels and row 55.
        int p = juce::jmax (0, e.y - thumbHeight);

        // A pointer below the track asks for one pixel past it, which setScrollPosition clamps to
        // the last top row.
        if (p > track)
            p = track + 1;

        setScrollPosition ((int) ((float) p * rowsPerPixel));
    }
    else if (rowDragging)
    {
        // Dragging rows past the bottom or top edge scrolls one row per drag event.
        if (e.y > height)
            setScrollPosition (topRow + 1);
        else if (e.y < 0)
            setScrollPosition (topRow - 1);
    }
}

void KivGrid::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Wheel events with the pointer above the component are ignored; a downward turn moves one row
    // on.
    if (e.y < 0)
        return;

    if (wheel.deltaY < 0.0f)
        setScrollPosition (scrollPosition + 1);
    else if (wheel.deltaY > 0.0f)
        setScrollPosition (scrollPosition - 1);
}
