// The write dialog, the message box, the caption strip and the about box, hosted as the editor
// window hosts them.
#include "DialogHarness.h"

#include "core/texts/ParDes.h"
#include "editor/dialogs/AboutPanel.h"
#include "editor/dialogs/MsgCont.h"
#include "editor/dialogs/WinMovCan.h"
#include "editor/dialogs/WriteSnd.h"

using WidgetTest::ActionRecorder;

namespace
{
// The write dialog as the editor opens it: bank B, program 5 (B:006), category 3, over the area
// below the top bar of a window of height 623 (list height 468, 18 rows).
struct WriteDialog
{
    WriteDialog()
    {
        editor.window.addAndMakeVisible (dialog);
        dialog.layout (1216, 600);
        editor.owner.listenTo ({ dialog.writeButton.get(), dialog.cancelButton.get() });
    }

    DialogHarness::Editor editor;
    WriteSnd dialog { &editor.processor.deviceState, 1, 5, "Warm Brass", 3 };
};
} // namespace

TEST (WriteSnd, OpensOnTheGivenSlotAndLaysOutBelowTheTopBar)
{
    WriteDialog w;
    auto& d = w.dialog;

    EXPECT_EQ (d.display->getNumberText(), "B:006");
    EXPECT_EQ (d.display->nameText, "Warm Brass");
    EXPECT_EQ (d.display->getCategoryText(), ParDes::getCategoryName (3));
    EXPECT_EQ (d.grid->getRowBank (0), 1);
    EXPECT_EQ (d.grid->rowCount, 128);

    // d = (1216 - 350) / 2 = 433; list (600 - 8 + 2 - 113) / 26 * 26 = 468.
    EXPECT_EQ (d.getBounds(), juce::Rectangle<int> (0, 23, 1216, 600));
    EXPECT_EQ (d.getFrame(), juce::Rectangle<int> (43, 2, 1130, 592));
    EXPECT_EQ (d.display->getBounds(), juce::Rectangle<int> (433, 10, 325, 80));
    EXPECT_EQ (d.grid->getBounds(), juce::Rectangle<int> (433, 97, 350, 468));
    EXPECT_EQ (d.bankAButton->getBounds(), juce::Rectangle<int> (333, 103, 70, 18));
    EXPECT_EQ (d.bankBButton->getBounds(), juce::Rectangle<int> (333, 139, 70, 18));
    EXPECT_EQ (d.cancelButton->getBounds(), juce::Rectangle<int> (813, 511, 70, 18));
    EXPECT_EQ (d.writeButton->getBounds(), juce::Rectangle<int> (813, 547, 70, 18));

    // WRITE and CANCEL share their id: the owner tells them apart by the button itself.
    w.editor.click (*d.writeButton);
    w.editor.click (*d.cancelButton);
    EXPECT_EQ (w.editor.owner.take(), (std::vector<KivBut*> { d.writeButton.get(), d.cancelButton.get() }));
}

TEST (WriteSnd, TheListChoosesTheSlotTheDisplayShows)
{
    WriteDialog w;
    auto& d = w.dialog;

    // BANK A lists bank A, but the display keeps B:006 until a row is clicked.
    w.editor.click (*d.bankAButton);
    EXPECT_EQ (d.grid->getRowBank (0), 0);
    EXPECT_EQ (d.display->getNumberText(), "B:006");

    struct Step
    {
        KivBut* bankButton; // pressed before the click, or none
        int rowY;
        bool right;
        const char* shows;
    };

    const Step steps[] = {
        { nullptr, 10, false, "A:001" },
        { nullptr, 26 * 3 + 10, true, "A:004" }, // a right click chooses its row too
        { d.bankBButton.get(), 26 * 17 + 10, false, "B:018" },
    };

    for (const auto& s : steps)
    {
        if (s.bankButton != nullptr)
            w.editor.click (*s.bankButton);

        w.editor.mouse.click (*d.grid, 120, s.rowY, s.right);
        TestSupport::runMessageLoopFor (30);
        EXPECT_EQ (d.display->getNumberText(), s.shows);
    }

    EXPECT_EQ (d.display->bank, 1);
    EXPECT_EQ (d.display->program, 17);

    // Neither the bank buttons nor the list reach the owner.
    EXPECT_TRUE (w.editor.owner.take().empty());
}

TEST (WriteSnd, RenameBoxTakesSixteenCharactersAndCancelKeepsTheName)
{
    WriteDialog w;
    auto& d = w.dialog;

    const auto type = [] (RenameCnt& box, const juce::String& text)
    {
        box.textEditor->grabKeyboardFocus();
        box.textEditor->selectAll();

        for (auto c : text)
            box.textEditor->keyPressed (juce::KeyPress (c, 0, c));
    };

    // Opened with a long name: the first 16 characters, without the blanks around them, over the
    // display's name.
    d.openRename ("  Warm Brass Pad  Layered");
    ASSERT_TRUE (d.isRenameOpen());
    auto* box = d.getRenameBox();
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->isVisible());
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (433 + 72, 10 + 10, 180, 50));
    EXPECT_EQ (box->textEditor->getText(), "Warm Brass Pad");

    // A second click on the name keeps the open box and what was typed.
    type (*box, "Sixteen letters!");
    d.openRename ("Other");
    EXPECT_EQ (d.getRenameBox(), box);

    // A 17th character cannot be typed; OK shows all sixteen.
    type (*box, "Sixteen letters!?");
    EXPECT_EQ (box->textEditor->getText(), "Sixteen letters!");
    w.editor.click (*box->okButton);
    EXPECT_FALSE (d.isRenameOpen());
    EXPECT_EQ (d.getRenameBox(), nullptr);
    EXPECT_EQ (d.display->nameText, "Sixteen letters!");

    // Cancel leaves the name as it was.
    d.openRename (d.display->nameText);
    type (*d.getRenameBox(), "Gone");
    w.editor.click (*d.getRenameBox()->cancelButton);
    EXPECT_FALSE (d.isRenameOpen());
    EXPECT_EQ (d.display->nameText, "Sixteen letters!");
    EXPECT_TRUE (w.editor.owner.take().empty());
}

TEST (MsgCont, CentredBoxWithTheTextAndItsOk)
{
    DialogHarness::Editor editor;
    MsgCont box ("Bank A received", 1216, 692);
    editor.window.addAndMakeVisible (box);
    editor.owner.listenTo ({ box.okButton.get() });

    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 1216, 692));
    EXPECT_EQ (box.getBox(), juce::Rectangle<int> (378, 296, 460, 100));
    EXPECT_EQ (box.okButton->getBounds(), juce::Rectangle<int> (746, 360, 60, 24));
    EXPECT_EQ (box.okButton->buttonId, 999);
    EXPECT_EQ (box.getText(), "Bank A received");

    editor.click (*box.okButton);
    EXPECT_EQ (editor.owner.take(), std::vector<KivBut*> { box.okButton.get() });
}

TEST (WinMovCan, ReleaseAfterAPressSendsHideWhereverItLands)
{
    struct Log : winToolListener
    {
        Log (std::vector<juce::String>& l, const char* n) : log (l), name (n) {}
        void winToolCommand (WinMovCan*, int command) override { log.push_back (name + juce::String (command)); }
        std::vector<juce::String>& log;
        juce::String name;
    };

    DialogHarness::Editor editor;
    WinMovCan strip;
    strip.setBounds (980, 6, 18, 22);
    editor.window.addAndMakeVisible (strip);

    std::vector<juce::String> log;
    Log first (log, "first:"), second (log, "second:");
    strip.addListener (&first);
    strip.addListener (&second);
    strip.addListener (&first);

    struct { int releaseX, releaseY; } releases[] = { { 8, 8 }, { 300, 200 }, { -500, 40 } };

    for (const auto& r : releases)
    {
        editor.mouse.press (strip, 8, 8);
        EXPECT_TRUE (log.empty());
        editor.mouse.drag (strip, r.releaseX, r.releaseY);
        editor.mouse.release (strip, r.releaseX, r.releaseY);
        EXPECT_EQ (log, (std::vector<juce::String> { "second:122", "first:122" })) << r.releaseX;
        EXPECT_EQ (strip.getLastCommand(), 122);
        log.clear();
    }

    // The window's DONE buttons send through the same listeners, without a press.
    WinMovCan other;
    other.addListener (&first);
    other.addListener (&second);
    other.sendCommand (WinMovCan::hideCommand);
    EXPECT_EQ (log, (std::vector<juce::String> { "second:122", "first:122" }));
    EXPECT_EQ (other.getLastCommand(), 122);
}

namespace
{
struct MessageCount : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

TEST (AboutPanel, ClosesOnAClickOrOnceAfterItsTimeOut)
{
    DialogHarness::Editor editor;

    // Without a time-out it waits for a click anywhere.
    {
        AboutPanel about (0);
        about.setBounds (editor.window.getLocalBounds());
        editor.window.addAndMakeVisible (about);
        EXPECT_FALSE (about.timerRunning);

        MessageCount counter;
        about.addChangeListener (&counter);
        TestSupport::runMessageLoopFor (400);
        EXPECT_EQ (counter.count, 0);
        editor.mouse.click (about, 40, 600);
        TestSupport::runMessageLoopFor (30);
        EXPECT_EQ (counter.count, 1);
        about.removeChangeListener (&counter);
    }

    // With one, it reports once when the time is up, and not before.
    {
        AboutPanel about (300);
        EXPECT_TRUE (about.timerRunning);

        MessageCount counter;
        about.addChangeListener (&counter);
        TestSupport::runMessageLoopFor (100);
        EXPECT_EQ (counter.count, 0);
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return counter.count > 0; }, 3000));
        EXPECT_FALSE (about.timerRunning);
        TestSupport::runMessageLoopFor (800);
        EXPECT_EQ (counter.count, 1);
        about.removeChangeListener (&counter);
    }
}

TEST (AboutPanel, BoxSitsAtItsPlaceAndStaysWholeInASmallerEditor)
{
    // (378, 150) in the full-size editor; centred across and moved up just enough for the picture
    // of the instrument (280 + 162 pixels from the box's top) in the default 0.8 window.
    struct { int width, height; juce::Rectangle<int> box; } cases[] = {
        { 1216, 692, { 378, 150, 460, 260 } },
        { 972, 553, { 256, 103, 460, 260 } },
        { 1459, 830, { 499, 150, 460, 260 } },
    };

    for (const auto& c : cases)
    {
        AboutPanel about (0);
        about.setBounds (0, 0, c.width, c.height);
        EXPECT_EQ (about.getBox(), c.box) << c.width;
    }
}
