// The library window on a real processor: the page it opens on, the default library read once,
// DONE and double clicks hiding it through the caption strip's listeners, dragging by the title
// strip and the note-player strip, its place on the desktop, and how it goes off screen with the
// editor.
#include "EditorWindowFixture.h"
#include "LibraryPageHarness.h"
#include "XWindowTree.h"

#include "core/settings/SettingsFolder.h"
#include "library/lists/LibraryRecords.h"
#include "library/pages/LibClass.h"
#include "library/pages/Plugin_Bank.h"
#include "library/window/Lib_Manager_Comp.h"
#include "library/window/Lib_Manager_Win.h"

using LibraryTest::concat;
using LibraryTest::makeRecord;

namespace
{
// Does what the main component does with command 122: hides the window.
struct Hider : winToolListener
{
    explicit Hider (juce::Component& w) : window (w) {}

    void winToolCommand (WinMovCan*, int command) override
    {
        commands.push_back (command);

        if (command == WinMovCan::hideCommand)
            window.setVisible (false);
    }

    juce::Component& window;
    std::vector<int> commands;
};

// The mouse, as the platform reports it to a top-level window.
struct WindowMouse
{
    explicit WindowMouse (juce::Component& w) : window (w) {}

    void press (juce::Component& c, int x, int y) { send (c, x, y, juce::ModifierKeys::leftButtonModifier); }
    void drag (juce::Component& c, int x, int y) { send (c, x, y, juce::ModifierKeys::leftButtonModifier); }
    void release (juce::Component& c, int x, int y) { send (c, x, y, 0); }

    void click (juce::Component& c, int x, int y)
    {
        press (c, x, y);
        release (c, x, y);
        time += 1000;
    }

    juce::Component& window;
    static inline juce::int64 time = juce::Time::currentTimeMillis();

private:
    void send (juce::Component& c, int x, int y, int buttons)
    {
        const auto at = window.getLocalPoint (&c, juce::Point<int> (x, y)).toFloat();
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (buttons),
                                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                            time += 20);
    }
};
} // namespace

class LibraryWindow : public ::testing::Test
{
protected:
    XelmarAudioProcessor processor;
    std::unique_ptr<Lib_Manager_Win> window;
    std::unique_ptr<Hider> hider;
    std::unique_ptr<WindowMouse> mouse;

    Lib_Manager_Comp& comp() { return *window->managerComp; }
    LibBut& tab (int index) { return *comp().tabs[index]; }

    // What the main component does on first use.
    void open()
    {
        window = std::make_unique<Lib_Manager_Win> (&processor);
        window->setSize (1000, 620);
        comp().setSize (1000, 620);
        window->setTopLeftPosition (60, 60);
        hider = std::make_unique<Hider> (*window);
        comp().windowButtons->addListener (hider.get());
        window->setVisible (true);
        mouse = std::make_unique<WindowMouse> (*window);
    }

    void clickCentre (juce::Component& c) { mouse->click (c, c.getWidth() / 2, c.getHeight() / 2); }

    void TearDown() override { window.reset(); }
};

TEST_F (LibraryWindow, OpensOnThePresetBankShowingTheCurrentProgram)
{
    processor.setCurrentProgram (120);
    open();

    EXPECT_EQ (comp().title, "PRESET BANK");
    EXPECT_EQ (comp().libraryPage, nullptr) << "the library page is made on first use";
    ASSERT_NE (comp().presetBankPage, nullptr);
    EXPECT_EQ (comp().presetBankPage->getBounds(), juce::Rectangle<int> (0, 50, 1000, 528));
    EXPECT_EQ (comp().windowButtons->getBounds(), juce::Rectangle<int> (980, 6, 18, 22));
    EXPECT_EQ (tab (0).getBounds(), juce::Rectangle<int> (20, 22, 100, 34));
    EXPECT_EQ (tab (1).getBounds(), juce::Rectangle<int> (130, 22, 100, 34));

    auto& list = *comp().presetBankPage->presetList;
    EXPECT_EQ (list.selectedRow, 120);
    EXPECT_EQ (list.getTopRow(), 113) << "as far as the list allows";

    // Choosing PRESET BANK again while the current program is the selected row leaves the list's
    // scroll position alone.
    list.setScrollPosition (50);
    clickCentre (tab (0));
    EXPECT_EQ (list.getTopRow(), 50);
}

TEST_F (LibraryWindow, LibraryTabReadsTheDefaultLibraryOnceAndWritesOnlyItsChanges)
{
    const auto file = LibClass::getDefaultLibraryFile();
    const auto two = concat ({ makeRecord ("A", 1), makeRecord ("B", 2) });
    ASSERT_TRUE (replaceFileAtomically (file, LibraryFile::makeImage (two)));

    open();
    clickCentre (tab (1));
    ASSERT_NE (comp().libraryPage, nullptr);
    ASSERT_TRUE (LibraryTest::settle (*comp().libraryPage));
    EXPECT_EQ (comp().title, "LIBRARY");
    EXPECT_EQ (comp().libraryPage->libraryList->records, two);
    EXPECT_FALSE (comp().presetBankPage->isVisible());
    EXPECT_EQ (comp().presetBankPage->getBounds(), juce::Rectangle<int> (-1000, -1000, 20, 20));

    // Switching back and forth reads the file no more.
    ASSERT_TRUE (replaceFileAtomically (file, LibraryFile::makeImage (makeRecord ("C", 3))));
    clickCentre (tab (0));
    clickCentre (tab (1));
    EXPECT_EQ (comp().libraryPage->libraryList->records, two);

    // A change is written as it happens, on the library as the file now holds it (another
    // instance wrote "C"); deleting the window then writes nothing more.
    comp().libraryPage->libraryList->selectRow (0);
    comp().libraryPage->deleteSelected();
    ASSERT_TRUE (LibraryTest::settle (*comp().libraryPage));
    EXPECT_EQ (comp().libraryPage->libraryList->records, makeRecord ("C", 3));
    ASSERT_TRUE (replaceFileAtomically (file, LibraryFile::makeImage (concat ({ makeRecord ("C", 3), makeRecord ("D", 4) }))));
    window.reset();
    LibraryTest::waitForSettingsFiles();
    juce::MemoryBlock image;
    file.loadFileAsData (image);
    EXPECT_EQ (LibraryFile::readRecords (image), concat ({ makeRecord ("C", 3), makeRecord ("D", 4) }));
}

TEST_F (LibraryWindow, DoneAndDoubleClicksHideTheWindowWhichReopensOnTheSamePage)
{
    ASSERT_TRUE (replaceFileAtomically (LibClass::getDefaultLibraryFile(), LibraryFile::makeImage (makeRecord ("A", 1))));
    open();

    clickCentre (*comp().presetBankPage->buttons[Plugin_Bank::doneIndex]);
    EXPECT_EQ (hider->commands, (std::vector<int> { 122 }));
    EXPECT_FALSE (window->isVisible());

    window->setVisible (true);
    clickCentre (tab (1));
    ASSERT_TRUE (LibraryTest::settle (*comp().libraryPage));
    clickCentre (*comp().libraryPage->buttons[LibClass::doneIndex]);
    EXPECT_FALSE (window->isVisible());

    window->setVisible (true);
    EXPECT_EQ (comp().title, "LIBRARY");
    auto& list = *comp().libraryPage->libraryList;
    mouse->press (list, 100, 10);
    mouse->release (list, 100, 10);
    mouse->press (list, 100, 10);
    mouse->release (list, 100, 10);
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (hider->commands, (std::vector<int> { 122, 122, 122 }));

    // The caption strip's own button does the same.
    window->setVisible (true);
    clickCentre (*comp().windowButtons);
    EXPECT_FALSE (window->isVisible());
}

TEST_F (LibraryWindow, DraggedByTheTitleStripAndTheNotePlayerOnly)
{
    open();

    struct Case
    {
        const char* what;
        bool onNotePlayer;
        int x, y;
        bool moves;
    };

    const Case cases[] = {
        { "title strip", false, 600, 10, true },
        { "background below the strip", false, 600, 35, false },
        { "note-player strip", true, 10, 10, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Component& target = c.onNotePlayer ? static_cast<juce::Component&> (*comp().keyPlayer) : comp();
        const auto before = window->getPosition();

        mouse->press (target, c.x, c.y);
        mouse->drag (target, c.x + 30, c.y + 15);
        const auto moved = window->getPosition() - before;
        mouse->release (*window, 0, 0);

        EXPECT_EQ (moved, c.moves ? juce::Point<int> (30, 15) : juce::Point<int>());
    }
}

TEST_F (LibraryWindow, PagesTakeNoClicksWhileABankTransferRuns)
{
    const auto libraryProgram = makeRecord ("Lib", 1, 7);
    ASSERT_TRUE (replaceFileAtomically (LibClass::getDefaultLibraryFile(), LibraryFile::makeImage (libraryProgram)));
    processor.setCurrentProgram (3);
    open();

    for (const bool running : { true, false })
    {
        SCOPED_TRACE (running ? "transfer running" : "no transfer");
        processor.deviceState.transferActive = running;
        const auto editBefore = processor.deviceState.pluginBank->getEditBuffer();

        // The tabs still switch pages.
        clickCentre (tab (0));
        auto& presets = *comp().presetBankPage->presetList;
        const int secondRow = presets.getTopRow() + 1;
        mouse->click (presets, 100, 34 + 10);
        EXPECT_EQ (processor.getCurrentProgram(), running ? 3 : secondRow);

        clickCentre (tab (1));
        ASSERT_TRUE (LibraryTest::settle (*comp().libraryPage));
        mouse->click (*comp().libraryPage->libraryList, 100, 10);
        EXPECT_EQ (processor.deviceState.pluginBank->getEditBuffer() == libraryProgram, ! running);

        if (running)
        {
            EXPECT_EQ (processor.deviceState.pluginBank->getEditBuffer(), editBefore);
        }
    }
}

TEST_F (LibraryWindow, WithoutAnEditorCentredOnTheScreenWithoutATaskbarEntry)
{
    open();
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    EXPECT_EQ (peer->getStyleFlags() & juce::ComponentPeer::windowAppearsOnTaskbar, 0);
}

//==============================================================================
// The window as the editor opens it, on the desktop beside the host's window that holds the
// editor (a WidgetTest window here).
namespace
{
unsigned long xWindowOf (juce::Component& c)
{
    return (unsigned long) (juce::pointer_sized_uint) c.getPeer()->getNativeHandle();
}

int libraryWindowsOnTheDesktop()
{
    int n = 0;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        n += dynamic_cast<Lib_Manager_Win*> (desktop.getComponent (i)) != nullptr ? 1 : 0;

    return n;
}
} // namespace

TEST (LibraryWindowOnTheDesktop, PlacedOverTheSmallestEditorWithinTheScreenInFrontOfTheHostsWindow)
{
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    constexpr int w = MainComp::libraryWidth, h = MainComp::libraryHeight;
    constexpr int editorW = XelmarAudioProcessorEditor::minimumWidth, editorH = XelmarAudioProcessorEditor::minimumHeight;

    struct Case
    {
        const char* what;
        juce::Point<int> editorAt, windowAt;
    };

    const auto middle = area.getCentre() - juce::Point<int> (editorW / 2, editorH / 2);
    const Case cases[] = {
        { "editor at the top left", area.getTopLeft() + juce::Point<int> (20, 20), area.getTopLeft() },
        { "editor in the middle", middle, middle + juce::Point<int> (editorW / 2 - w / 2, editorH / 2 - h / 2) },
        { "editor at the bottom right", area.getBottomRight() - juce::Point<int> (editorW + 20, editorH + 20), area.getBottomRight() - juce::Point<int> (w, h) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorInstance instance;
        instance.editor->setSize (editorW, editorH);
        instance.window->setSize (editorW, editorH);
        instance.window->setTopLeftPosition (c.editorAt);

        auto& m = instance.main();
        m.showAboutPanel (false, 0);   // the first editor's about box, closed as the user would
        m.showLibraryWindow();
        ASSERT_NE (m.libraryWindow, nullptr);
        auto& window = *m.libraryWindow;
        ASSERT_TRUE (window.isShowing());

        // A window of its own on the desktop, not one inside the editor's, without a taskbar
        // entry, and kept in front of the host's window.
        EXPECT_TRUE (window.isOnDesktop());
        EXPECT_EQ (XWindowTree::parentOf (xWindowOf (window)), XWindowTree::parentOf (xWindowOf (*instance.window)));
        EXPECT_EQ (XWindowTree::transientFor (xWindowOf (window)), xWindowOf (*instance.window));
        EXPECT_EQ (window.getPeer()->getStyleFlags() & juce::ComponentPeer::windowAppearsOnTaskbar, 0);

        // Over the editor as far as the screen allows, with the hide button and DONE on it.
        EXPECT_EQ (window.getScreenBounds(), juce::Rectangle<int> (c.windowAt.x, c.windowAt.y, w, h));
        auto& comp = *window.managerComp;
        ASSERT_NE (comp.presetBankPage, nullptr);
        EXPECT_TRUE (area.contains (comp.windowButtons->getScreenBounds()));
        EXPECT_TRUE (area.contains (comp.presetBankPage->buttons[Plugin_Bank::doneIndex]->getScreenBounds()));
    }
}

TEST (LibraryWindowOnTheDesktop, GoesWithTheEditorWhicheverWindowTheHostRemovesFirst)
{
    for (const bool hostWindowFirst : { false, true })
    {
        SCOPED_TRACE (hostWindowFirst ? "the host's window first (VST3 on Windows)" : "the editor first");
        const auto file = LibClass::getDefaultLibraryFile();
        file.deleteFile();

        EditorInstance instance;
        auto& m = instance.main();
        m.showAboutPanel (false, 0);
        m.showLibraryWindow();
        auto& comp = *m.libraryWindow->managerComp;
        comp.showLibraryPage();
        ASSERT_TRUE (LibraryTest::settle (*comp.libraryPage));
        comp.libraryPage->libraryList->addProgram ("Kept", makeRecord ("Kept", 4));
        const auto libraryWindow = xWindowOf (*m.libraryWindow);

        if (hostWindowFirst)
        {
            // The host's window, and the editor's with it, goes while the editor still exists.
            instance.window->removeFromDesktop();
            EXPECT_NE (XWindowTree::parentOf (libraryWindow), 0ul) << "the library window lives on its own";
            EXPECT_TRUE (m.libraryWindow->isOnDesktop());
        }

        instance.processor->editorBeingDeleted (instance.editor);
        delete instance.editor;
        instance.editor = nullptr;

        // Gone with the editor, before the host's window goes.
        EXPECT_EQ (libraryWindowsOnTheDesktop(), 0);
        EXPECT_EQ (XWindowTree::parentOf (libraryWindow), 0ul);
        EXPECT_EQ (instance.window->isOnDesktop(), ! hostWindowFirst);
        instance.window.reset();
        LibraryTest::waitForSettingsFiles();

        juce::MemoryBlock image;
        file.loadFileAsData (image);
        EXPECT_EQ (LibraryFile::readRecords (image), makeRecord ("Kept", 4));
    }
}

// A host may hide its window and keep the editor (one does when its window's close button is
// pressed): the windows of the editor's own go with it, the library window and the file dialogs
// and questions still waiting for their answer, its menus closed; they come back as they were,
// dialogs in front of the library window, when the host shows its window again.
TEST (LibraryWindowOnTheDesktop, GoesOffScreenWithTheEditorWithWhatItHasOpenAndComesBackAsItWas)
{
    const auto folder = juce::File::createTempFile ("").getParentDirectory().getChildFile ("cantrelle-offscreen");
    folder.deleteRecursively();
    folder.createDirectory();
    folder.getChildFile ("sound.p_p").replaceWithText ("kept");

    struct Case
    {
        const char* what;
        std::function<void (MainComp&)> open;
        bool libraryWindowShown, dialogOpen;
    };

    const auto libraryPage = [] (MainComp& m) -> LibClass&
    {
        auto& comp = *m.libraryWindow->managerComp;
        comp.showLibraryPage();
        EXPECT_TRUE (LibraryTest::settle (*comp.libraryPage));
        return *comp.libraryPage;
    };

    const Case cases[] = {
        { "its file dialog (LOAD > From Library File)", [&] (MainComp& m) { libraryPage (m).loadFromLibraryFile(); }, true, true },
        { "its menu (LOAD)", [&] (MainComp& m) { libraryPage (m).showLoadMenu(); }, true, false },
        { "the editor's file dialog (FILE > Load Single Program)", [] (MainComp& m) { m.fileMenuChosen (1); }, true, true },
        { "the editor's question whether to replace a file (FILE > Save)", [&] (MainComp& m)
          {
              m.fileMan.showDialog = [&] (int, const juce::String&, const juce::File&, const juce::String&,
                                          std::function<void (const juce::File&)> done) { done (folder.getChildFile ("sound")); };
              m.fileMenuChosen (2);
          }, true, true },
        { "the library window hidden with its button", [] (MainComp& m)
          { m.winToolCommand (m.libraryWindow->managerComp->windowButtons.get(), WinMovCan::hideCommand); }, false, false },
    };

    // The windows of this process that the platform shows now.
    const auto shownWindows = []
    {
        std::vector<juce::Component*> shown;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c->getPeer() != nullptr && XWindowTree::isViewable (xWindowOf (*c)))
                shown.push_back (c);

        return shown;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XWindowTree::HostWindow host (1300, 800);
        host.map();
        EditorInstance instance { EditorInstance::NotOpened() };
        instance.openIn (host.id());
        auto& m = instance.main();
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return m.shownOnScreen; }));
        m.showAboutPanel (false, 0);

        m.showLibraryWindow();
        auto& library = *m.libraryWindow;
        const auto position = library.getPosition();
        c.open (m);
        EditorInstance::settle();
        const auto title = library.managerComp->title;
        auto* const dialog = c.dialogOpen ? juce::Component::getCurrentlyModalComponent() : nullptr;
        ASSERT_EQ (dialog != nullptr, c.dialogOpen);

        // What shows before the host hides its window; a menu does not come back.
        auto before = shownWindows();
        ASSERT_EQ (std::count (before.begin(), before.end(), &library), c.libraryWindowShown ? 1 : 0);
        before.erase (std::remove_if (before.begin(), before.end(), [] (auto* w) { return w->getName() == "menu"; }), before.end());

        host.unmap();
        EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return shownWindows().empty(); }));
        EXPECT_EQ (WidgetTest::findMenuWindow(), nullptr);

        host.map();
        EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return shownWindows() == before; }));
        EXPECT_EQ (library.getPosition(), position);
        EXPECT_EQ (library.managerComp->title, title);

        // A dialog is still waiting for its answer, in front of the library window.
        if (dialog != nullptr)
        {
            EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), dialog);
            EXPECT_EQ (XWindowTree::transientFor (xWindowOf (*dialog)), xWindowOf (library));
        }
    }

    folder.deleteRecursively();
}
