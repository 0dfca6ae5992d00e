// The program display, the program list, the progress overlay and the rename box.
#include "WidgetTestSupport.h"

#include "editor/widgets/KivGrid.h"
#include "editor/widgets/LCD_Comp.h"
#include "core/texts/ParDes.h"
#include "editor/widgets/ProgBar.h"
#include "editor/widgets/RenameCnt.h"

#include <ArtworkData.h>

using WidgetTest::ActionRecorder;

TEST (LCD_Comp, NumbersReadBankLetterAndThreeDigits)
{
    struct { int bank, program; const char* text; } cases[] = {
        { 0, 0, "A:001" }, { 0, 98, "A:099" }, { 0, 99, "A:100" }, { 1, 127, "B:128" },
    };

    LCD_Comp display;
    EXPECT_EQ (display.getBounds().getWidth(), 325);
    EXPECT_EQ (display.getBounds().getHeight(), 80);

    for (const auto& c : cases)
    {
        display.setBankProgram (c.bank, c.program);
        EXPECT_EQ (display.getNumberText(), c.text);
    }

    display.setProgram (1, 5, 3, "Glass Pad", ParDes::getCategoryName (3));
    EXPECT_EQ (display.getNumberText(), "B:006");
    EXPECT_EQ (display.nameText, "Glass Pad");
    EXPECT_EQ (display.getCategoryText(), "Strings");
    EXPECT_EQ (display.category, 3);
}

namespace
{
// The contrast ratio of two colours by their relative luminance (1 to 21).
double contrast (juce::Colour a, juce::Colour b)
{
    const auto luminance = [] (juce::Colour c)
    {
        const auto linear = [] (juce::uint8 v)
        {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4);
        };

        return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
    };

    const double la = luminance (a), lb = luminance (b);
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}
} // namespace

TEST (LCD_Comp, TextsStandOutFromTheGlass)
{
    // Each text against the glass behind it, both seen through the glass picture that lies over
    // the display at 70 %: readable everywhere in the text's box.
    const auto background = juce::ImageCache::getFromMemory (ArtworkData::lcd_background_png, ArtworkData::lcd_background_pngSize);
    const auto overlay = juce::ImageCache::getFromMemory (ArtworkData::lcd_overlay_png, ArtworkData::lcd_overlay_pngSize);
    juce::Image glass (juce::Image::ARGB, 325, 80, true);
    juce::Graphics (glass).drawImage (overlay, 0, 0, 325, 80, 0, 0, overlay.getWidth(), overlay.getHeight());

    struct { const char* text; juce::uint32 colour; juce::Rectangle<int> box; double minimum; } texts[] = {
        { "number", 0xffffaeae, { 90, 22, 104, 14 }, 4.5 },
        { "category", 0xffd5a2b5, { 140, 22, 108, 13 }, 4.5 },
        { "name (large, bold)", 0xffffaeae, { 90, 40, 170, 18 }, 3.0 },
    };

    for (const auto& t : texts)
    {
        double worst = 21.0;

        for (int y = t.box.getY(); y < t.box.getBottom(); ++y)
        {
            for (int x = t.box.getX(); x < t.box.getRight(); ++x)
            {
                const auto over = glass.getPixelAt (x, y).withMultipliedAlpha (0.7f);
                const auto behind = juce::Colours::white.overlaidWith (background.getPixelAt (x, y));
                worst = juce::jmin (worst, contrast (behind.overlaidWith (over), juce::Colour (t.colour).overlaidWith (over)));
            }
        }

        EXPECT_GE (worst, t.minimum) << t.text;
    }
}

TEST (LCD_Comp, ClicksReportWhichTextWasHit)
{
    struct { float scale; int x, y, code; } cases[] = {
        { 1.5f, 300, 70, 2 },  // the name, at scale 1.5
        { 1.0f, 300, 70, 0 },  // outside everything at scale 1
        { 1.0f, 150, 30, 3 },  // number and category overlap: the category wins
        { 1.0f, 100, 30, 1 },  // the number
        { 1.0f, 100, 22, 0 },  // the bounds are exclusive
        { 1.0f, 200, 45, 2 },  // the name
        { 0.5f, 100, 23, 2 },  // the name at half size
    };

    WidgetTest::Window window (600, 200);
    WidgetTest::Mouse mouse (window);
    LCD_Comp display;
    window.addAndMakeVisible (display);
    ActionRecorder<LCD_Comp> reports (display);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y) + " at " + juce::String (c.scale));
        display.scale = c.scale;
        display.setBounds (0, 0, (int) (325 * c.scale), (int) (80 * c.scale));
        mouse.click (display, c.x, c.y);
        EXPECT_EQ (reports.take(), c.code == 0 ? std::vector<int>() : std::vector<int> { c.code });
    }
}

class KivGridTest : public ::testing::Test
{
protected:
    XelmarAudioProcessor processor;
    WidgetTest::Window window { 600, 400 };
    WidgetTest::Mouse mouse { window };
    KivGrid grid { &processor.deviceState };

    void SetUp() override
    {
        // The owners' set-up.
        grid.setUpProgramList (0);
        grid.setBounds (0, 0, 350, 338);
        window.addAndMakeVisible (grid);
    }

    void setCategory (int bank, int program, int category)
    {
        auto record = processor.deviceState.bankCopies[bank]->getProgramData (program);
        static_cast<juce::uint8*> (record.getData())[117] = (juce::uint8) category;
        processor.deviceState.bankCopies[bank]->setProgram (program, record);
    }
};

TEST_F (KivGridTest, CategoryFilterListsBankAThenBankBInProgramOrder)
{
    setCategory (1, 3, 21);
    setCategory (0, 100, 21);
    setCategory (1, 0, 21);
    setCategory (0, 7, 21);
    setCategory (1, 127, 21);

    grid.setFilter (1, 21);
    ASSERT_EQ (grid.rowCount, 5);

    const int banks[] = { 0, 0, 1, 1, 1 }, programs[] = { 7, 100, 0, 3, 127 };

    for (int r = 0; r < 5; ++r)
    {
        EXPECT_EQ (grid.getRowBank (r), banks[r]);
        EXPECT_EQ (grid.getRowProgram (r), programs[r]);
    }

    // Dragging below the list and turning the wheel keep the top row at 0; a click below the last
    // row selects the last row.
    ActionRecorder<KivGrid> reports (grid);
    mouse.press (grid, 100, 10);
    mouse.drag (grid, 100, 400);
    mouse.drag (grid, 100, 380);
    mouse.release (grid, 100, 380);
    mouse.wheel (grid, 100, 10, -1.0f);
    EXPECT_EQ (grid.getTopRow(), 0);

    mouse.click (grid, 100, 300);
    EXPECT_EQ (reports.take().back(), 91);
    EXPECT_EQ (grid.selectedRow, 4);
    EXPECT_EQ (grid.selectedBank, 1);
    EXPECT_EQ (grid.selectedProgram, 127);

    // A refill clears the selection and scrolls to the top.
    grid.setFilter (0, 1);
    EXPECT_EQ (grid.rowCount, 128);
    EXPECT_EQ (grid.selectedRow, -1);
    EXPECT_EQ (grid.getRowBank (0), 1);
}

TEST_F (KivGridTest, ClicksSelectAndRightClicksAskForTheirMenu)
{
    struct { int x; bool right; int code; } cases[] = {
        { 20, false, 91 }, { 20, true, 90 }, { 189, true, 90 }, { 190, true, 88 }, { 50, true, 88 }, { 300, true, 88 },
    };

    ActionRecorder<KivGrid> reports (grid);
    grid.setScrollPosition (10);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("x " + juce::String (c.x) + (c.right ? " right" : ""));
        grid.selectedRow = -1;
        mouse.click (grid, c.x, 60, c.right);

        // One callback per press: the right click's two messages arrive as one, with the row
        // already selected.
        EXPECT_EQ (reports.take(), std::vector<int> { c.code });
        EXPECT_EQ (grid.selectedRow, 12);
        EXPECT_EQ (grid.selectedProgram, 12);
        EXPECT_EQ (grid.selectedBank, 0);
    }

    // A press on the scroll bar selects nothing.
    grid.selectedRow = -1;
    mouse.click (grid, 340, 60);
    EXPECT_TRUE (reports.take().empty());
    EXPECT_EQ (grid.selectedRow, -1);
}

TEST_F (KivGridTest, TextsStayInTheirRows)
{
    // Between the rows' right end (294 with these columns) and the scroll bar's outline the list
    // looks the same with its texts as without them, the selected row's bold texts included.
    for (int r = 0; r < 13; ++r)
        setCategory (0, r, 0);

    grid.selectedRow = 2;
    const auto withTexts = grid.createComponentSnapshot (grid.getLocalBounds());
    grid.setFilter (2, 0);
    const auto withoutRows = grid.createComponentSnapshot (grid.getLocalBounds());

    int differing = 0;

    for (int y = 0; y < 338; ++y)
        for (int x = 294; x < 350 - 32 - 1; ++x)
            differing += withTexts.getPixelAt (x, y) != withoutRows.getPixelAt (x, y) ? 1 : 0;

    EXPECT_EQ (differing, 0);
}

TEST_F (KivGridTest, ScrollingStopsAtTheLastFullPage)
{
    ASSERT_EQ (grid.getVisibleRows(), 13);

    for (int i = 0; i < 200; ++i)
        mouse.wheel (grid, 100, 100, -1.0f);

    EXPECT_EQ (grid.getScrollPosition(), 115);
    EXPECT_EQ (grid.getTopRow(), 115);

    mouse.wheel (grid, 100, 100, -1.0f);
    EXPECT_EQ (grid.getScrollPosition(), 115);

    mouse.wheel (grid, 100, 100, 1.0f);
    EXPECT_EQ (grid.getTopRow(), 114);

    // The thumb dragged to the bottom and back to the top.
    mouse.press (grid, 340, 20);
    mouse.drag (grid, 340, 500);
    EXPECT_EQ (grid.getScrollPosition(), 115);
    mouse.drag (grid, 340, 0);
    mouse.release (grid, 340, 0);
    EXPECT_EQ (grid.getTopRow(), 0);

    // Dragging a row below the list scrolls one row per drag event.
    mouse.press (grid, 100, 100);
    mouse.drag (grid, 100, 350);
    mouse.release (grid, 100, 350);
    EXPECT_EQ (grid.getTopRow(), 1);

    // After a refill the first wheel step scrolls again, although it asks for the same position
    // as the last request before the refill.
    grid.setFilter (0, 0);
    EXPECT_EQ (grid.getTopRow(), 0);
    mouse.wheel (grid, 100, 100, -1.0f);
    EXPECT_EQ (grid.getTopRow(), 1);

    // A program shown by the owner: selected and brought to the top as far as possible.
    grid.selectedRow = 120;
    grid.setTopRow (120);
    EXPECT_EQ (grid.getTopRow(), 115);
    grid.setTopRow (-3);
    EXPECT_EQ (grid.getTopRow(), 115);

    // The scroll bar shows it, and scrolling goes on from there.
    grid.setTopRow (40);
    EXPECT_EQ (grid.getScrollPosition(), 40);
    mouse.wheel (grid, 100, 100, -1.0f);
    EXPECT_EQ (grid.getTopRow(), 41);
    grid.setTopRow (40);
    mouse.wheel (grid, 100, 100, 1.0f);
    EXPECT_EQ (grid.getTopRow(), 39);
}

TEST (ProgBar, FillsThreePixelsPerStepWithinItsRange)
{
    ProgBar bar (1216, 692);
    EXPECT_EQ (bar.getTrackBounds(), juce::Rectangle<int> (408, 326, 384, 24));
    EXPECT_EQ (bar.cancelButton->getBounds(), juce::Rectangle<int> (727, 366, 60, 24));
    EXPECT_EQ (bar.cancelButton->buttonId, 682);

    struct { int value, fill; } cases[] = { { 200, 381 }, { -5, 0 }, { 127, 381 }, { 10, 30 } };

    for (const auto& c : cases)
    {
        bar.setProgress (c.value, "Receiving " + juce::String (c.value));
        EXPECT_EQ (bar.getFillBounds(), juce::Rectangle<int> (408, 326, c.fill, 24)) << c.value;
        EXPECT_EQ (bar.getText(), "Receiving " + juce::String (c.value));
    }
}

TEST (RenameCnt, TakesSixteenCharactersAtMost)
{
    WidgetTest::Window window;
    RenameCnt box (20, 30, "Init");
    window.addAndMakeVisible (box);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (20, 30, 180, 50));
    EXPECT_EQ (box.okButton->buttonId, 1111);
    EXPECT_EQ (box.cancelButton->buttonId, 1113);

    box.textEditor->grabKeyboardFocus();
    box.textEditor->selectAll();

    for (auto c : juce::String ("Seventeen letters"))
        box.textEditor->keyPressed (juce::KeyPress (c, 0, c));

    EXPECT_EQ (box.textEditor->getText(), "Seventeen letter");
}
