// The boxes that stop the editor (message, about, progress) and the librarian's prompts as the
// user meets them: in front of the library window, as is everything else that opens in the editor,
// answered with Return and Escape typed on the display's keyboard, and keeping every key from the
// controls behind them; and the write dialog and its rename box, answered with the same keys.
#include "EditorWindowFixture.h"
#include "LibraryTestSupport.h"
#include "XWindowTree.h"

#include "core/program/DSI_Program.h"
#include "editor/dialogs/AboutPanel.h"
#include "editor/dialogs/BankComp.h"
#include "editor/dialogs/MsgCont.h"
#include "editor/dialogs/WriteSnd.h"
#include "editor/keyboard/KeyBrd.h"
#include "editor/keyboard/KeyPlayClass.h"
#include "editor/page/FlashPanel.h"
#include "editor/setup/MIDI_scan.h"
#include "editor/widgets/ProgBar.h"
#include "library/lists/KivFile.h"
#include "library/lists/LibraryRecords.h"
#include "library/pages/LibClass.h"
#include "library/pages/Plugin_Bank.h"
#include "library/pages/TextSetCurCont.h"
#include "library/window/Lib_Manager_Comp.h"
#include "library/window/Lib_Manager_Win.h"

#include <X11/keysym.h>

namespace
{
unsigned long xWindowOf (juce::Component& c)
{
    return (unsigned long) (juce::pointer_sized_uint) c.getPeer()->getNativeHandle();
}

// The record with another name.
juce::MemoryBlock named (const juce::MemoryBlock& record, const juce::String& name)
{
    DSI_Program p;
    p.setData (record);
    p.setName (name);
    return p.getData();
}

// The record's name, without the blanks that pad it.
juce::String nameOf (const juce::MemoryBlock& record)
{
    DSI_Program p;
    p.setData (record);
    return p.getName().trimEnd();
}
} // namespace

class StoppingBox : public EditorWindowTest
{
protected:
    // Whether the X server shows `c`'s own window at the middle of `c` on the screen, as the
    // user sees it: asked until it does, since JUCE hands its requests to the server when it next
    // talks to it.
    bool inFrontAtItsCentre (juce::Component& c)
    {
        const auto centre = c.getScreenBounds().getCentre();
        const auto expected = xWindowOf (c);
        unsigned long found = 0;
        const bool shown = waitFor ([&] { return (found = XWindowTree::topLevelAt (centre.x, centre.y)) == expected; });
        EXPECT_TRUE (shown) << "window " << found << " at " << centre.toString() << " instead of " << expected;
        return shown;
    }

    Lib_Manager_Win& openLibraryWindow()
    {
        instance->click (*main().appBar->menuIcon);
        return *main().libraryWindow;
    }
};

// The library window lies over the editor in a window of its own: whatever opens in the editor
// would open behind it, so it steps aside, and comes back where it was once that has closed.
TEST_F (StoppingBox, WhatOpensInTheEditorLiesInFrontOfTheLibraryWindowWhichComesBackWhenItHasClosed)
{
    auto& m = main();
    model->setSilent (true);   // a receive waits for its programs, the connection check scans on

    struct Case
    {
        const char* what;
        std::function<juce::Component*()> open;
        std::function<void()> answer;
    };

    // The message last: it closes the output.
    const Case cases[] = {
        { "write dialog (WRITE)", [&] { instance->click (*m.appBar->writeButton); return (juce::Component*) m.writePanel.get(); },
          [&] { instance->click (*m.writePanel->cancelButton); } },
        { "bank panel (BANKS)", [&] { instance->click (*m.appBar->banksButton); return (juce::Component*) m.bankPanel.get(); },
          [&] { instance->click (*m.bankPanel->okButton); } },
        { "set-up panel (MIDI)", [&] { instance->click (*m.appBar->midiButton); return (juce::Component*) m.midiSetup.get(); },
          [&] { instance->click (*m.midiSetup->okButton); } },
        { "section overlay", [&] { m.openFlashSection (101); return (juce::Component*) m.sectionOverlay.get(); },
          [&] { instance->mouse->click (*m.sectionOverlay, 2, 2); EditorInstance::settle(); } },
        { "connection check", [&] { m.showConnectionCheck (true); return (juce::Component*) m.connectionCheck.get(); },
          [&] { instance->click (*m.connectionCheck); } },
        { "about box (FILE > About)", [&] { pickFromMenu (*m.appBar->fileButton, 3); return (juce::Component*) m.aboutPanel.get(); },
          [&] { instance->click (*m.aboutPanel); } },
        { "progress (Receive Program Bank A)", [&] { m.midiBankMenuChosen (1); return (juce::Component*) m.progressBar.get(); },
          [&] { instance->click (*m.progressBar->cancelButton); } },
        { "message (Send > Current Preset off-line)",
          [&] { state().selectOutputPort (0); pickFromMenu (*m.appBar->sendButton, 1); return (juce::Component*) m.messageBox.get(); },
          [&] { instance->click (*m.messageBox->okButton); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& window = openLibraryWindow();
        ASSERT_TRUE (inFrontAtItsCentre (window));
        const auto position = window.getPosition();

        juce::Component::SafePointer<juce::Component> box (c.open());
        ASSERT_NE (box, nullptr);
        ASSERT_TRUE (box->isVisible());
        EXPECT_TRUE (inFrontAtItsCentre (*box));
        ASSERT_NE (box, nullptr) << "the box is still open";

        c.answer();
        EditorInstance::settle();
        EXPECT_TRUE (box == nullptr || ! box->isVisible());
        EXPECT_TRUE (window.isShowing());
        EXPECT_EQ (window.getPosition(), position);
        EXPECT_TRUE (inFrontAtItsCentre (window));
    }

    // Two boxes: the window comes back only when both have gone.
    auto& window = openLibraryWindow();
    m.showAboutPanel (true, 0);
    m.showMessage ("Hello");
    instance->click (*m.messageBox->okButton);
    EXPECT_FALSE (window.isVisible());
    instance->click (*m.aboutPanel);
    EditorInstance::settle();
    EXPECT_TRUE (window.isShowing());
}

// Asked for again while a panel is open, the library window comes in front of it; while the write
// dialog, which takes the keys, is open it waits until the dialog has closed, so that Return never
// writes from a dialog that cannot be seen.
TEST_F (StoppingBox, LibraryWindowAskedForComesOverAPanelButWaitsForTheWriteDialog)
{
    auto& m = main();

    struct Case
    {
        const char* what;
        std::function<juce::Component*()> open;
        std::function<void()> close;
        bool waits;
    };

    const Case cases[] = {
        { "bank panel", [&] { instance->click (*m.appBar->banksButton); return (juce::Component*) m.bankPanel.get(); },
          [&] { instance->click (*m.bankPanel->okButton); }, false },
        { "set-up panel", [&] { instance->click (*m.appBar->midiButton); return (juce::Component*) m.midiSetup.get(); },
          [&] { instance->click (*m.midiSetup->okButton); }, false },
        { "write dialog", [&] { instance->click (*m.appBar->writeButton); return (juce::Component*) m.writePanel.get(); },
          [&] { instance->click (*m.writePanel->cancelButton); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& window = openLibraryWindow();
        juce::Component::SafePointer<juce::Component> box (c.open());
        ASSERT_NE (box, nullptr);
        EXPECT_FALSE (window.isVisible());

        openLibraryWindow();
        EXPECT_EQ (window.isVisible(), ! c.waits);

        if (c.waits)
            EXPECT_TRUE (inFrontAtItsCentre (*m.writePanel->writeButton));
        else
            EXPECT_TRUE (inFrontAtItsCentre (window));

        ASSERT_TRUE (box != nullptr && box->isVisible());
        c.close();
        EditorInstance::settle();
        EXPECT_TRUE (window.isShowing());
        EXPECT_TRUE (inFrontAtItsCentre (window));
    }
}

TEST_F (StoppingBox, ReturnAndEscapeAnswerItAndNoKeyReachesTheControlsBehind)
{
    model->setSilent (true);
    const int output = state().ports->outputIndex + 1;

    enum Opened { message, about, progress };

    struct Case
    {
        const char* what;
        Opened box;
        bool libraryWindowOpen;
        unsigned long key;
        bool answered;
    };

    const Case cases[] = {
        { "message, Return", message, false, XK_Return, true },
        { "message, Escape", message, false, XK_Escape, true },
        { "message over the library window, Return", message, true, XK_Return, true },
        { "about box, Return", about, false, XK_Return, true },
        { "about box over the library window, Escape", about, true, XK_Escape, true },
        { "progress, Return", progress, false, XK_Return, false },
        { "progress over the library window, Escape", progress, true, XK_Escape, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // The keyboard goes before the editor's window.
        {
            auto& m = main();
            KeyboardTest::Keyboard keys (*instance->window);
            auto& notePlayer = *m.keyboard->keyPlayer;

            if (c.libraryWindowOpen)
                openLibraryWindow();

            // The note player behind the box had the keys; the box opens as the user opens it.
            instance->mouse->click (notePlayer, 20, 5);
            ASSERT_TRUE (notePlayer.hasKeyboardFocus (false));
            const auto status = notePlayer.getStatusText();
            juce::Component::SafePointer<juce::Component> box;

            if (c.box == message)
            {
                state().selectOutputPort (0);
                pickFromMenu (*m.appBar->sendButton, 1);
                box = m.messageBox.get();
                state().selectOutputPort (output);
            }
            else if (c.box == about)
            {
                pickFromMenu (*m.appBar->fileButton, 3);
                box = m.aboutPanel.get();
            }
            else
            {
                m.midiBankMenuChosen (1);
                box = m.progressBar.get();
            }

            ASSERT_NE (box, nullptr);

            // Tab does not hand the keys on, and a note key plays nothing.
            keys.type (XK_Tab);
            keys.type (XK_z);
            keys.sync();
            EXPECT_EQ (notePlayer.getStatusText(), status);
            EXPECT_TRUE (box != nullptr && box->hasKeyboardFocus (true));

            keys.type (c.key);

            // The library window comes back in front once the box has gone, and takes the keys
            // (as when it was first shown): the box's answer is what to wait for then.
            if (c.libraryWindowOpen)
                keys.waitUntil ([&] { return box == nullptr; });
            else
                keys.sync();

            EditorInstance::settle();
            EXPECT_EQ (box == nullptr, c.answered);
            EXPECT_EQ (WidgetTest::findMenuWindow(), nullptr) << "no menu opened behind the box";
            EXPECT_EQ (state().transferActive.load(), c.box == progress && ! c.answered);
            EXPECT_TRUE (model->takeShortMessages().empty());
        }

        instance->close();
        instance->open();
    }
}

TEST_F (StoppingBox, RenameBoxOfTheWriteDialogAnswersReturnWithOkAndEscapeWithCancel)
{
    auto& m = main();

    struct Case
    {
        const char* what;
        unsigned long key; // typed after the name, or none
        const char* shown; // on the dialog's display once the key is handled
    };

    // WRITE with the box still open writes the name the display shows, as a click on neither
    // button leaves it.
    const Case cases[] = {
        { "Return is OK", XK_Return, "organ" },
        { "Escape is Cancel", XK_Escape, "Glass Pad" },
        { "WRITE with the box still open", 0, "Glass Pad" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        state().storeProgramData (false, 0, 0, named (editBuffer(), "Glass Pad"));
        EditorInstance::settle();
        KeyboardTest::Keyboard keys (*instance->window);

        instance->click (*m.appBar->writeButton);
        ASSERT_NE (m.writePanel, nullptr);
        auto& dialog = *m.writePanel;

        // A click on the display's name opens the box with the name selected: what is typed
        // replaces it.
        instance->mouse->click (*dialog.display, 150, 46);
        EditorInstance::settle (20);
        ASSERT_TRUE (dialog.isRenameOpen());

        for (auto k : { XK_o, XK_r, XK_g, XK_a, XK_n })
            keys.type (k);

        keys.sync();
        EXPECT_EQ (dialog.getRenameBox()->textEditor->getText(), "organ");

        if (c.key != 0)
        {
            keys.type (c.key);
            keys.sync();
            EXPECT_FALSE (dialog.isRenameOpen());
        }

        EXPECT_EQ (dialog.display->nameText.trimEnd(), juce::String (c.shown));
        const int bank = dialog.display->bank, slot = dialog.display->program;
        instance->click (*dialog.writeButton);
        EXPECT_EQ (m.writePanel, nullptr);
        EXPECT_EQ (nameOf (bankRecord (bank, slot)), c.shown);
        EXPECT_EQ (nameOf (editBuffer()), c.shown);
    }
}

// The write dialog as the other boxes: Return is WRITE and Escape CANCEL, also after a category
// was chosen from its menu. While its rename box is open the keys are the box's only, also when a
// row of the list was clicked meanwhile; once the box has gone, they are the dialog's again.
TEST_F (StoppingBox, WriteDialogAnswersReturnWithWriteAndEscapeWithCancelUnlessItsRenameBoxIsOpen)
{
    auto& m = main();

    enum Before { nothing, renameOpen, renameOpenThenRowClicked, categoryChosen };

    struct Case
    {
        const char* what;
        Before before;
        unsigned long key;       // typed once the dialog is open and `before` done
        const char* shown;       // the name on the dialog's display after it, when the dialog stays
        unsigned long thenKey;   // typed next, or none
        const char* slotHolds;   // the name in the chosen slot once the dialog has gone
    };

    const Case cases[] = {
        { "Return is WRITE", nothing, XK_Return, nullptr, 0, "Glass Pad" },
        { "Escape is CANCEL", nothing, XK_Escape, nullptr, 0, "Old Slot" },
        { "a category chosen from its menu: Return is WRITE", categoryChosen, XK_Return, nullptr, 0, "Glass Pad" },
        { "rename box open: Return is its OK, then WRITE", renameOpen, XK_Return, "organ", XK_Return, "organ" },
        { "rename box open: Escape is its Cancel, then CANCEL", renameOpen, XK_Escape, "Glass Pad", XK_Escape, "Old Slot" },
        { "rename box open, a row clicked: Return is its OK, then WRITE", renameOpenThenRowClicked, XK_Return, "organ", XK_Return,
          "organ" },
        { "rename box open, a row clicked: Escape is its Cancel, then WRITE", renameOpenThenRowClicked, XK_Escape, "Glass Pad",
          XK_Return, "Glass Pad" },
    };

    constexpr int slot = 3;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        state().storeProgramData (true, 0, slot, named (editBuffer(), "Old Slot"));
        state().storeProgramData (false, 0, 0, named (editBuffer(), "Glass Pad"));
        EditorInstance::settle();
        KeyboardTest::Keyboard keys (*instance->window);

        instance->click (*m.appBar->writeButton);
        ASSERT_NE (m.writePanel, nullptr);
        auto& dialog = *m.writePanel;
        ASSERT_EQ (dialog.display->nameText.trimEnd(), "Glass Pad");
        instance->clickRow (*dialog.grid, slot);
        ASSERT_EQ (dialog.display->program, slot);

        if (c.before == categoryChosen)
        {
            // The display's category: its menu's seventh item is category 6.
            instance->mouse->click (*dialog.display, 200, 30);
            chooseFromMenu ({ 7 });
            ASSERT_EQ (dialog.display->category, 6);
        }
        else if (c.before != nothing)
        {
            instance->mouse->click (*dialog.display, 150, 46);
            EditorInstance::settle (20);
            ASSERT_TRUE (dialog.isRenameOpen());

            for (auto k : { XK_o, XK_r, XK_g, XK_a, XK_n })
                keys.type (k);

            keys.sync();
            ASSERT_EQ (dialog.getRenameBox()->textEditor->getText(), "organ");

            if (c.before == renameOpenThenRowClicked)
            {
                instance->clickRow (*dialog.grid, slot);
                ASSERT_TRUE (dialog.isRenameOpen());
                ASSERT_FALSE (dialog.getRenameBox()->hasKeyboardFocus (true));
            }
        }

        keys.type (c.key);
        keys.sync();

        if (c.shown != nullptr)
        {
            ASSERT_NE (m.writePanel, nullptr) << "the dialog stays";
            EXPECT_FALSE (dialog.isRenameOpen());
            EXPECT_EQ (dialog.display->nameText.trimEnd(), juce::String (c.shown));
            EXPECT_EQ (nameOf (bankRecord (0, slot)), "Old Slot");
            keys.type (c.thenKey);
            keys.sync();
        }

        EXPECT_EQ (m.writePanel, nullptr);
        EXPECT_EQ (nameOf (bankRecord (0, slot)), juce::String (c.slotHolds));

        if (c.before == categoryChosen)
        {
            EXPECT_EQ (static_cast<const juce::uint8*> (bankRecord (0, slot).getData())[117], 6);
        }

        if (m.writePanel != nullptr)
            m.showWritePanel (false);
    }
}

TEST_F (StoppingBox, LibrarianPromptsAnswerReturnAndEscapeAndKeepKeysFromTheListBehind)
{
    LibClass::getDefaultLibraryFile().deleteFile();
    auto& window = openLibraryWindow();
    auto& comp = *window.managerComp;
    WidgetTest::Mouse mouse (window);
    KeyboardTest::KeyRecorder recorder (window);
    KeyboardTest::Keyboard keys (window, recorder.keysReceived);
    const auto clickCentre = [&] (juce::Component& c) { mouse.click (c, c.getWidth() / 2, c.getHeight() / 2); EditorInstance::settle (20); };

    clickCentre (*comp.tabs[1]);
    ASSERT_NE (comp.libraryPage, nullptr);
    ASSERT_TRUE (LibraryTest::settle (*comp.libraryPage));
    auto& page = *comp.libraryPage;
    auto& list = *page.libraryList;

    for (const auto* name : { "Keys1", "Pad1", "Bass1" })
        list.addProgram (name, LibraryTest::makeRecord (name, 3));

    const auto names = [&]
    {
        std::vector<juce::String> out;
        for (int i = 0; i < list.getNumRecords(); ++i)
            out.push_back (getLibraryRecordName (list.records, i).trimEnd());
        return out;
    };

    const auto promptOpen = [&] { return page.prompt != nullptr && page.prompt->isVisible(); };

    // A row clicked gives the list the keys; the question about it takes them.
    mouse.click (list, 100, 34 + 10);
    ASSERT_EQ (list.selectedRecord, 1);
    clickCentre (*page.buttons[LibClass::deleteIndex]);
    ASSERT_TRUE (promptOpen());
    EXPECT_EQ (page.prompt->getTitle(), "Delete Pad1 ?");

    keys.type (XK_Down);
    keys.type (XK_Tab);
    keys.type (XK_Escape);
    keys.sync();
    EXPECT_FALSE (promptOpen()) << "Escape is CANCEL";
    EXPECT_EQ (names(), (std::vector<juce::String> { "Keys1", "Pad1", "Bass1" }));
    EXPECT_EQ (list.selectedRecord, 1);

    clickCentre (*page.buttons[LibClass::deleteIndex]);
    keys.type (XK_Return);
    keys.sync();
    EXPECT_FALSE (promptOpen()) << "Return is YES";
    EXPECT_EQ (names(), (std::vector<juce::String> { "Keys1", "Bass1" }));

    // A name typed into the entry line, confirmed with Return.
    mouse.click (list, 100, 10);
    clickCentre (*page.buttons[LibClass::renameIndex]);
    ASSERT_TRUE (promptOpen());
    page.prompt->textEditor->setText ("Organ");
    keys.type (XK_Return);
    keys.sync();
    EXPECT_FALSE (promptOpen());
    EXPECT_EQ (names(), (std::vector<juce::String> { "Organ", "Bass1" }));

    // A message with its one button: Return answers it. The program clicked last is the one
    // being edited, already in the library.
    mouse.click (list, 100, 34 + 10);
    clickCentre (*page.buttons[LibClass::addCurrentIndex]);
    ASSERT_TRUE (promptOpen());
    EXPECT_EQ (page.prompt->getTitle(), "Bass1 Program already exists in the library.");
    keys.type (XK_Return);
    keys.sync();
    EXPECT_FALSE (promptOpen());
    EXPECT_EQ (list.getNumRecords(), 2);

    // The preset bank page's box that stores the program being edited: Escape leaves it.
    clickCentre (*comp.tabs[0]);
    auto& bankPage = *comp.presetBankPage;
    clickCentre (*bankPage.buttons[Plugin_Bank::setCurrentIndex]);
    ASSERT_TRUE (bankPage.setCurrentBox != nullptr && bankPage.setCurrentBox->isVisible());
    keys.type (XK_Escape);
    keys.sync();
    EXPECT_FALSE (bankPage.setCurrentBox->isVisible());
}
