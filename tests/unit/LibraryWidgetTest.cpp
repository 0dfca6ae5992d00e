// The librarian's widgets driven by the mouse in a real window: LibBut, the prompt box, the
// category selector and the program list view.
#include "LibraryTestSupport.h"
#include "WidgetTestSupport.h"

#include "library/categories/CatContainer.h"
#include "library/common/LibBut.h"
#include "library/common/TextInputCont.h"
#include "library/lists/KivFile.h"
#include "library/lists/Plugin_File.h"

namespace
{
// Writes each LibBut callback into a log shared by several listeners, as "name:event:id", so that
// one vector shows the order in which the listeners were called.
struct ButtonLog : LibButListener
{
    // The log is held by reference: it must outlive the listener.
    ButtonLog (std::vector<juce::String>& l, juce::String n) : log (l), name (std::move (n)) {}
    void libButClicked (LibBut*, int id) override { log.push_back (name + ":click:" + juce::String (id)); }
    void libButEntered (LibBut*, int id) override { log.push_back (name + ":enter:" + juce::String (id)); }
    void libButExited (LibBut*, int id) override { log.push_back (name + ":exit:" + juce::String (id)); }
    std::vector<juce::String>& log;
    juce::String name;
};

// Writes each prompt answer into a shared log, as "name:answer:request/tag", so a test can see
// which listener heard which answer, and in what order.
struct AnswerLog : textmsgListener
{
    AnswerLog (std::vector<juce::String>& l, juce::String n) : log (l), name (std::move (n)) {}
    void textMsgOk (int r, int t) override { log.push_back (name + ":ok:" + juce::String (r) + "/" + juce::String (t)); }
    void textMsgNo (int r, int t) override { log.push_back (name + ":no:" + juce::String (r) + "/" + juce::String (t)); }
    void textMsgCancel (int r, int t) override { log.push_back (name + ":cancel:" + juce::String (r) + "/" + juce::String (t)); }
    std::vector<juce::String>& log;
    juce::String name;
};

// Keeps every reported category index in the order reported. The test adds it twice to show that
// only one report arrives.
struct CategoryLog : CatListener
{
    void categorySelected (int index) override { chosen.push_back (index); }
    std::vector<int> chosen;
};

// Keeps each list-change code in order. A double click goes in as -1, so it stands apart from the
// change codes the tests expect.
struct PlugLog : PlugFileListener
{
    void listChanged (int code, int) override { codes.push_back (code); }
    void listDoubleClicked (int, int) override { codes.push_back (-1); }
    std::vector<int> codes;
};

// Presses the keys on the open menu. The menu opens under the mouse, which may highlight its
// first item: an up key from there, or from no highlight, reaches the last item either way.
void pressMenuKeys (std::initializer_list<int> keys)
{
    // A void helper can use ASSERT_TRUE: on failure it only returns, and the caller goes on
    // without a menu.
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([] { return WidgetTest::findMenuWindow() != nullptr; }));
    auto* menu = WidgetTest::findMenuWindow();

    // Keys go straight to the menu window's keyPressed, so no key focus is needed.
    for (auto key : keys)
        menu->keyPressed (juce::KeyPress (key));

    // Waits for the menu to close, so the caller sees what the chosen item did. Both escape and
    // return close it; the result is not checked.
    TestSupport::runMessageLoopUntil ([] { return WidgetTest::findMenuWindow() == nullptr; });
}
} // namespace

// Checks that each listener hears the enter, the click and the exit once, the last listener added
// first.
TEST (LibBut, ReportsPressEnterAndExitToEachListenerOnceLastAddedFirst)
{
    WidgetTest::Window window;
    WidgetTest::Mouse mouse (window);
    std::vector<juce::String> log;
    ButtonLog a (log, "A"), b (log, "B");

    LibBut button ("LOAD", 1319, 12.0f);
    window.addAndMakeVisible (button);
    // placeAt sets only the position. The size is the button's own, 100 x 34.
    button.placeAt (10, 10);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (10, 10, 100, 34));

    button.addListener (&a);
    button.addListener (&b);
    // Adding A a second time leaves it one listener. The log shows A once per event, after B.
    button.addListener (&a);

    // The press and release inside the button give the two enters and the two clicks. The drag to
    // a window point outside the button gives the exits.
    mouse.press (button, 20, 10, true);
    mouse.release (button, 20, 10);
    mouse.drag (window, 300, 300);

    EXPECT_EQ (log, (std::vector<juce::String> { "B:enter:1319", "A:enter:1319", "B:click:1319", "A:click:1319",
                                                  "B:exit:1319", "A:exit:1319" }));
}

//==============================================================================
class PromptBox : public ::testing::Test
{
protected:
    // The box fills a 600 x 400 window, so its centre line is at x 300.
    WidgetTest::Window window { 600, 400 };
    WidgetTest::Mouse mouse { window };
    TextInputCont box;

    void SetUp() override
    {
        window.addAndMakeVisible (box);
        box.setBounds (0, 0, 600, 400);
    }
};

TEST_F (PromptBox, ButtonsAndChooserFollowTheQuestion)
{
    struct Case
    {
        const char* what;
        const char* cancel;
        const char* ok;
        const char* no;
        int category;
        // All visible buttons share y in a case.
        int okX, noX, cancelX, y;    // -1: hidden
        juce::String chooserText;
    };

    // Each button is 100 wide, and every row is centred on x 300. Three answers span 130..470, a
    // pair spans 190..410, and one button sits at 250..350. A category chooser moves the row from
    // y 116 down to y 136.
    const Case cases[] = {
        { "three answers", "CANCEL", "YES", "NO", -1, 130, 250, 370, 116, {} },
        { "two answers, centred as a pair", "CANCEL", "OK", "", -1, 190, -1, 310, 116, {} },
        { "a category moves the buttons down", "CANCEL", "OK", "", 3, 190, -1, 310, 136, ParDes::getCategoryName (3).toUpperCase() },
        { "only a message button", "", "", "OK", -1, -1, 250, -1, 116, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The last two arguments are the request and the tag that every answer carries (see the
        // answer test).
        box.showPrompt ("Title", {}, c.cancel, c.ok, c.no, c.category, 1, 0);

        // A button is visible only when the case gives it an x. Only then are its bounds and text
        // checked.
        const auto check = [&] (LibBut& b, int x, const char* text)
        {
            EXPECT_EQ (b.isVisible(), x >= 0);
            if (x >= 0)
            {
                EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (x, c.y, 100, 34));
                EXPECT_EQ (b.getText(), juce::String (text));
            }
        };

        check (*box.okButton, c.okX, c.ok);
        check (*box.noButton, c.noX, c.no);
        check (*box.cancelButton, c.cancelX, c.cancel);
        // The chooser shows only when the category is 0 or more. Its text is that category's name
        // in upper case.
        EXPECT_EQ (box.isChooserShown(), c.category >= 0);
        if (c.category >= 0)
        {
            EXPECT_EQ (box.getCategoryText(), c.chooserText);
        }
    }
}

TEST_F (PromptBox, CategoryChooserMenu)
{
    // Without a chooser, a press where it would be opens nothing.
    box.showPrompt ("Rename", "Pad", "CANCEL", "OK", {}, -1, 1280, 0);
    // x 300, y 108 lies inside the chooser's area of the next prompt (160..440 by 94..124).
    mouse.click (box, 300, 108);
    // 50 ms gives a menu time to open, so its absence means nothing was opened.
    TestSupport::runMessageLoopFor (50);
    EXPECT_EQ (WidgetTest::findMenuWindow(), nullptr);

    box.showPrompt ("Rename", "Pad", "CANCEL", "OK", {}, 3, 1280, 0);
    ASSERT_EQ (box.getChooserBounds(), juce::Rectangle<int> (160, 94, 280, 30));

    // The edge of the box is not inside it.
    mouse.click (box, 160, 108);
    TestSupport::runMessageLoopFor (50);
    EXPECT_EQ (WidgetTest::findMenuWindow(), nullptr);

    // A dismissed menu keeps the category; the 26th item is category 25.
    mouse.click (box, 300, 108);
    // Escape closes the menu without a choice, so the chosen category stays 3.
    pressMenuKeys ({ juce::KeyPress::escapeKey });
    EXPECT_EQ (box.chosenCategory, 3);

    mouse.click (box, 300, 108);
    // Return takes the highlighted item. The chooser's text follows the new category.
    pressMenuKeys ({ juce::KeyPress::upKey, juce::KeyPress::returnKey });
    EXPECT_EQ (box.chosenCategory, 25);
    EXPECT_EQ (box.getCategoryText(), ParDes::getCategoryName (25).toUpperCase());
}

TEST_F (PromptBox, AnswersCarryRequestAndTagToEveryListenerLastFirst)
{
    std::vector<juce::String> log;
    AnswerLog a (log, "A"), b (log, "B");
    box.addListener (&a);
    box.addListener (&b);
    // The duplicate is ignored, as with LibBut: each answer reaches A once, after B.
    box.addListener (&a);

    box.showPrompt ("Append Programs?", {}, "CANCEL", "YES", "NO", -1, 1280, 7);
    // x 50, y 17 is the middle of a 100 x 34 button.
    mouse.click (*box.okButton, 50, 17);
    mouse.click (*box.noButton, 50, 17);
    mouse.click (*box.cancelButton, 50, 17);

    EXPECT_EQ (log, (std::vector<juce::String> { "B:ok:1280/7", "A:ok:1280/7", "B:no:1280/7", "A:no:1280/7",
                                                  "B:cancel:1280/7", "A:cancel:1280/7" }));
    EXPECT_TRUE (box.isVisible()) << "the listener hides the box, not the box itself";
}

//==============================================================================
TEST (CatContainer, ReleaseInsideOrOnTheEdgeSelectsAfterTheMouseHandling)
{
    WidgetTest::Window window { 500, 400 };
    WidgetTest::Mouse mouse (window);
    CatContainer selector;
    CategoryLog log;
    window.addAndMakeVisible (selector);
    // The second add is a duplicate. Every case expects at most one report, so the duplicate is
    // not reported twice.
    selector.addListener (&log);
    selector.addListener (&log);
    selector.layoutButtons();
    selector.setBounds (10, 10, 440, 380);

    // 27 buttons: index 0 is "-----" and index 26 is "LIST ALL".
    EXPECT_EQ (selector.buttons[0]->text, "-----");
    EXPECT_EQ (selector.buttons[26]->text, "LIST ALL");
    EXPECT_EQ (selector.buttons[26]->getBounds(), juce::Rectangle<int> (330, 276, 100, 18));
    // The count label sits right under its 18-pixel button: 276 + 18 = 294.
    EXPECT_EQ (selector.countLabels[26]->getPosition(), juce::Point<int> (330, 294));
    EXPECT_EQ (selector.buttons[5]->getPosition(), juce::Point<int> (110, 46));

    struct Case
    {
        int button;
        int releaseX, releaseY;
        std::vector<int> chosen;
    };

    // Every press is at 50, 9 inside a 100 x 18 button. A release at x 100 or y 18 still counts. A
    // release at x 101 or y -1 selects nothing.
    const Case cases[] = {
        { 26, 50, 9, { 26 } },
        { 0, 50, 9, { 0 } },
        { 5, 100, 18, { 5 } },   // right and bottom edges included
        { 5, 101, 9, {} },       // released outside
        { 5, 50, -1, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        auto& button = *selector.buttons[c.button];
        mouse.press (button, 50, 9);
        EXPECT_TRUE (button.pressed);
        mouse.release (button, c.releaseX, c.releaseY);
        // The release only posts the report, so nothing has arrived yet.
        EXPECT_TRUE (log.chosen.empty()) << "reported only after the mouse handling";
        // 30 ms of message loop lets the posted report arrive.
        TestSupport::runMessageLoopFor (30);

        EXPECT_EQ (log.chosen, c.chosen);
        // The pressed look is cleared whether or not a category was chosen.
        EXPECT_FALSE (button.pressed);
        log.chosen.clear();
    }
}

//==============================================================================
class ListView : public ::testing::Test
{
protected:
    WidgetTest::Window window { 400, 560 };
    WidgetTest::Mouse mouse { window };
    // The processor exists only to give the list its deviceState.
    XelmarAudioProcessor processor;
    Plugin_File list { processor.deviceState };
    PlugLog log;

    void SetUp() override
    {
        window.addAndMakeVisible (list);
        list.setUpForPage();
        // Rows are 302 wide, and the scroll bar lies to their right (x 320).
        list.rowWidth = 302;
        list.numRows = 128;
        list.addListener (&log);
    }
};

TEST_F (ListView, ScrollBarRange)
{
    // 15 of 128 rows show, so the last top row is 128 - 15 = 113.
    ASSERT_EQ (list.getVisibleRows(), 15);
    ASSERT_TRUE (list.hasScrollBar());

    // Dragging the thumb past the top gives 0, past the bottom the last position, 113.
    const int thumbX = 320;
    // The press lands 20 px below the thumb's top, so the drag starts on the thumb.
    mouse.press (list, thumbX, list.getThumbY() + 20);
    mouse.drag (list, thumbX, 600);
    EXPECT_EQ (list.getScrollPosition(), 113);
    EXPECT_EQ (list.getTopRow(), 113);
    mouse.drag (list, thumbX, -50);
    EXPECT_EQ (list.getScrollPosition(), 0);
    mouse.release (list, thumbX, -50);

    // A wheel step at the top changes nothing; down moves one row.
    mouse.wheel (list, 100, 100, 1.0f);
    EXPECT_EQ (list.getTopRow(), 0);
    mouse.wheel (list, 100, 100, -1.0f);
    EXPECT_EQ (list.getTopRow(), 1);

    // The list clamps 200 to its last top row, 113.
    list.setTopRow (200);
    EXPECT_EQ (list.getTopRow(), 113);
    // At the last top row the thumb is at its lowest, y 467.
    EXPECT_EQ (list.getThumbY(), 510 - 43) << "the thumb follows the top row";
    mouse.wheel (list, 100, 100, -1.0f);
    EXPECT_EQ (list.getTopRow(), 113);
}

TEST_F (ListView, PressBelowTheThumbScrollsUntilReleased)
{
    // One row at the press, then one per interval, each no sooner than the interval after the
    // one before (a short click moves one row); the release stops it.
    constexpr int interval = ProgramListView::autoScrollIntervalMs;
    // The time is taken before the press, so each row's earliest time counts from no later than
    // the press.
    const auto pressedAt = juce::Time::getMillisecondCounterHiRes();
    // At top row 0 the thumb is near the top, so y 300 on the bar is below it.
    mouse.press (list, 320, 300);
    EXPECT_EQ (list.getTopRow(), 1) << "one row at once";

    for (int row = 2; row <= 3; ++row)
    {
        // timeFirstSeen gives the time the condition first held, or 0 if it never held within 3 s.
        // Row 2 may not come before one interval, and row 3 not before two.
        const auto seenAt = TestSupport::timeFirstSeen ([&] { return list.getTopRow() >= row; }, 3000);
        ASSERT_GT (seenAt, 0.0) << "row " << row;
        EXPECT_GE (seenAt, pressedAt + (row - 1) * interval) << "row " << row;
    }

    mouse.release (list, 320, 300);
    const int top = list.getTopRow();
    // Over two intervals pass with no new row, which shows the release stopped the repeat.
    TestSupport::runMessageLoopFor (2 * interval + 100);
    EXPECT_EQ (list.getTopRow(), top);
    EXPECT_TRUE (log.codes.empty()) << "the scroll bar selects nothing";
}

TEST_F (ListView, RowDragsPastAnEdgeAndPressesAboveTheThumbScroll)
{
    // A row dragged past the bottom edge scrolls one row down per drag event, past the top edge
    // one row up; inside the list nothing; the press alone selects.
    mouse.press (list, 100, 10);
    EXPECT_EQ (list.selectedRow, 0);
    // Two drag events below the list give two rows: top row 2.
    mouse.drag (list, 100, 600);
    mouse.drag (list, 100, 620);
    EXPECT_EQ (list.getTopRow(), 2);
    mouse.drag (list, 100, 300);
    EXPECT_EQ (list.getTopRow(), 2);
    // One drag event above the top edge gives one row up.
    mouse.drag (list, 100, -5);
    EXPECT_EQ (list.getTopRow(), 1);
    mouse.release (list, 100, -5);
    EXPECT_EQ (list.selectedRow, 0);
    // Only the press reported a change. The drags and the release reported nothing.
    EXPECT_EQ (log.codes, (std::vector<int> { 65 }));

    // A press on the scroll bar above the thumb: one row up at once.
    list.setTopRow (60);
    const int thumbY = list.getThumbY();
    ASSERT_GT (thumbY, 10);
    mouse.press (list, 320, thumbY - 5);
    EXPECT_EQ (list.getTopRow(), 59);
    mouse.release (list, 320, thumbY - 5);
    EXPECT_EQ (list.selectedRow, 0) << "the scroll bar selects nothing";
}

TEST_F (ListView, ClicksSelectAndRightClicksReportTheColumn)
{
    struct Case
    {
        int x;
        bool right;
        std::vector<int> codes;
    };

    // A left click reports one code. A right click adds a second code that depends on x: the same
    // code at x 20 and x 100, another at x 250.
    const Case cases[] = { { 100, false, { 65 } }, { 100, true, { 65, 90 } }, { 20, true, { 65, 90 } }, { 250, true, { 65, 88 } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        log.codes.clear();
        // With rows 34 high and top row 0, y 146 is in row 4.
        mouse.click (list, c.x, 4 * 34 + 10, c.right);
        EXPECT_EQ (log.codes, c.codes);
        EXPECT_EQ (list.selectedProgram, 4);
        EXPECT_EQ (list.selectedRow, 4);
    }
}

TEST (KivFileView, ShortListHasNoScrollBarAndDoesNotScroll)
{
    WidgetTest::Window window { 400, 560 };
    WidgetTest::Mouse mouse (window);
    KivFile list;
    window.addAndMakeVisible (list);
    list.setUpForPage();
    list.rowWidth = 302;

    // An empty list: a click selects nothing.
    list.rebuildFilter (0);
    mouse.click (list, 100, 10);
    // -1 means no row is selected.
    EXPECT_EQ (list.selectedRow, -1);

    juce::MemoryBlock five;
    for (int i = 0; i < 5; ++i)
        five.append (LibraryTest::makeRecord ("P" + juce::String (i), i).getData(), 400);

    list.stageRecords (five, 0);
    list.commitImport (false);
    // Five rows fit in the view, so no scroll bar is made.
    EXPECT_FALSE (list.hasScrollBar());

    // Dragging a row below the list leaves the first row at the top.
    mouse.press (list, 100, 10);
    mouse.drag (list, 100, 600);
    mouse.drag (list, 100, 700);
    mouse.release (list, 100, 700);
    // With every row shown there is nowhere to scroll, so dragging past the edge leaves the top
    // row at 0.
    EXPECT_EQ (list.getTopRow(), 0);
    EXPECT_EQ (list.selectedRecord, 0);

    mouse.wheel (list, 100, 10, -1.0f);
    EXPECT_EQ (list.getTopRow(), 0);
}
