#pragma once

// The editor as a host opens it: a real processor on the synthesizer model's virtual ports, its
// editor made through createEditorIfNeeded and put in a real window on the display, driven by the
// mouse through that window. File dialogs are answered by the test (FileMan::showDialog).
#include "DeviceLinkFixture.h"
#include "KeyboardTestSupport.h"
#include "WidgetTestSupport.h"

#include "editor/dialogs/AppBar.h"
#include "editor/main/MainComp.h"
#include "editor/setup/MIDI_Setup.h"
#include "editor/shell/XelmarAudioProcessorEditor.h"
#include "editor/widgets/KivGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One plug-in instance with its editor window.
struct EditorInstance
{
    // An editor that is made and works but is on no window, so that nothing of it is painted:
    // for tests of its threads, which the sanitizers slow down, painting most of all.
    struct OffScreen {};

    std::unique_ptr<XelmarAudioProcessor> processor = std::make_unique<XelmarAudioProcessor>();
    std::unique_ptr<KeyboardTest::KeyWindow> window;   // the host's window, which gets the keys the editor leaves
    std::unique_ptr<WidgetTest::Mouse> mouse;
    XelmarAudioProcessorEditor* editor = nullptr;
    const bool onScreen = true;

    // An instance whose editor the host has not opened yet.
    struct NotOpened {};

    explicit EditorInstance (int x = 40) { open (x); }
    explicit EditorInstance (OffScreen) : onScreen (false) { open(); }
    explicit EditorInstance (NotOpened) {}
    ~EditorInstance() { close(); }

    void open (int x = 40)
    {
        editor = dynamic_cast<XelmarAudioProcessorEditor*> (processor->createEditorIfNeeded());

        if (! onScreen)
            return;

        window = std::make_unique<KeyboardTest::KeyWindow> (editor->getWidth(), editor->getHeight());
        window->setTopLeftPosition (x, 40);
        window->addAndMakeVisible (editor);
        mouse = std::make_unique<WidgetTest::Mouse> (*window);
    }

    // The editor as a host places it in a native window of its own (an X window id) that no
    // JUCE component holds: JUCE sees the editor showing whether or not that window is.
    void openIn (unsigned long hostWindow)
    {
        editor = dynamic_cast<XelmarAudioProcessorEditor*> (processor->createEditorIfNeeded());
        editor->addToDesktop (0, (void*) (juce::pointer_sized_uint) hostWindow);
        editor->setVisible (true);
    }

    // An editor built and deleted without ever being shown, as a host does that asks whether
    // there is an editor (VST3) or its size (VST 2).
    void buildUnseen()
    {
        auto* unseen = processor->createEditorIfNeeded();
        processor->editorBeingDeleted (unseen);
        delete unseen;
    }

    void close()
    {
        if (editor == nullptr)
            return;

        mouse.reset();
        processor->editorBeingDeleted (editor);
        delete editor;
        editor = nullptr;
        window.reset();
    }

    // The editor, and its window with it, at a new size.
    void resize (int width, int height)
    {
        editor->setSize (width, height);

        if (window != nullptr)
            window->setSize (width, height);
    }

    // The editor's height at its design size, the keyboard panel's strip at rest below the pages.
    static constexpr int designHeight = 712;

    // The editor, and its window with it, at scale s of the design size.
    void setScale (float s) { resize ((int) ((float) MainComp::designWidth * s), (int) ((float) designHeight * s)); }

    MainComp& main() const { return editor->getMainComp(); }
    MidiCntrState& state() const { return processor->deviceState; }

    // A click in the middle of a component, and the change messages it caused.
    void click (juce::Component& c)
    {
        mouse->click (c, c.getWidth() / 2, c.getHeight() / 2);
        settle (20);
    }

    // Lets every pending event and change message reach the editor.
    static void settle (int ms = 40) { TestSupport::runMessageLoopFor (ms); }

    // The grid row of a program as it is shown now (the list may be scrolled).
    void clickRow (KivGrid& grid, int row, bool right = false)
    {
        mouse->click (grid, 60, (row - grid.getTopRow()) * grid.rowHeight + grid.rowHeight / 2, right);
        settle (20);
    }
};

class EditorWindowTest : public DeviceLinkTest
{
protected:
    std::unique_ptr<EditorInstance> instance;

    void SetUp() override
    {
        DeviceLinkTest::SetUp();
        instance = std::make_unique<EditorInstance>();
        // The about box of the first editor and the connection check are closed, as the user
        // would have them closed before working.
        main().showAboutPanel (false, 0);
        ASSERT_TRUE (waitFor ([this] { return state().globalsReceived.load(); }));
        EditorInstance::settle();
        model->takeSysex();
        model->takeControllers();
        model->takeShortMessages();
    }

    void TearDown() override
    {
        instance.reset();
        DeviceLinkTest::TearDown();
    }

    MainComp& main() { return instance->main(); }
    MidiCntrState& state() { return instance->state(); }

    // The MIDI set-up panel as the top bar's MIDI button opens it (null when it did not open).
    MIDI_Setup* openSetupPanel()
    {
        instance->click (*main().appBar->midiButton);
        return main().midiSetup.get();
    }

    juce::MemoryBlock bankRecord (int bank, int program)
    {
        const juce::ScopedLock sl (state().dataLock);
        return state().bankCopies[bank]->getProgramData (program);
    }

    juce::MemoryBlock editBuffer()
    {
        const juce::ScopedLock sl (state().dataLock);
        return state().pluginBank->getEditBuffer();
    }

    // The synthesizer heard bank select and program change, on channel 1, and nothing else.
    void expectProgramSelected (int bank, int program)
    {
        EXPECT_EQ (controllersHeard (1), (std::vector<SynthModel::Controller> { { 1, 32, bank } }));
        std::vector<std::vector<juce::uint8>> heard;
        waitFor ([&] { for (auto& m : model->takeShortMessages()) heard.push_back (m); return ! heard.empty(); });
        EXPECT_EQ (heard, (std::vector<std::vector<juce::uint8>> { { 0xC0, (juce::uint8) program } }));
    }

    // Every file dialog of the editor answers with `file` (an empty file: cancelled).
    void answerDialogsWith (const juce::File& file)
    {
        main().fileMan.showDialog = [file] (int, const juce::String&, const juce::File&, const juce::String&,
                                            std::function<void (const juce::File&)> done) { done (file); };
    }

    // The items of a menu, by id.
    static std::map<int, juce::String> itemsOf (const juce::PopupMenu& menu)
    {
        std::map<int, juce::String> items;

        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID != 0)
                items[it.getItem().itemID] = it.getItem().text;

        return items;
    }

    static bool isTicked (const juce::PopupMenu& menu, int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID == id)
                return it.getItem().isTicked;

        return false;
    }

    // The items of a menu, one line each in order: "id text" (with " (ticked)" or " (disabled)"),
    // "-" for a separator, "text >" for a submenu followed by its items indented by two blanks.
    static std::vector<juce::String> linesOf (const juce::PopupMenu& menu, const juce::String& indent = {})
    {
        std::vector<juce::String> lines;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.isSeparator)
            {
                lines.push_back (indent + "-");
            }
            else if (item.subMenu != nullptr)
            {
                lines.push_back (indent + item.text + " >");
                const auto inner = linesOf (*item.subMenu, indent + "  ");
                lines.insert (lines.end(), inner.begin(), inner.end());
            }
            else
            {
                lines.push_back (indent + juce::String (item.itemID) + " " + item.text + (item.isTicked ? " (ticked)" : "")
                                 + (item.isEnabled ? "" : " (disabled)"));
            }
        }

        return lines;
    }

    // Picks from the pop-up menu that is opening, with the keys a user would press: `path` holds
    // the item's place at each level (from 1, separators not counted); a submenu opens with the
    // right arrow, on its first item.
    static void chooseFromMenu (const std::vector<int>& path)
    {
        juce::Component* menu = nullptr;

        for (size_t level = 0; level < path.size(); ++level)
        {
            const auto* before = menu;
            ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return (menu = WidgetTest::findMenuWindow()) != nullptr && menu != before; }))
                << "no menu at level " << level;

            for (int i = level == 0 ? 0 : 1; i < path[level]; ++i)
                menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

            menu->keyPressed (juce::KeyPress (level + 1 < path.size() ? juce::KeyPress::rightKey : juce::KeyPress::returnKey));
        }

        TestSupport::runMessageLoopUntil ([] { return WidgetTest::findMenuWindow() == nullptr; });
        EditorInstance::settle();
    }

    // Opens the menu that `c` shows when clicked, and picks its item number `item`.
    void pickFromMenu (juce::Component& c, int item)
    {
        instance->click (c);
        chooseFromMenu ({ item });
    }

    // Waits for the pop-up menu that is opening and dismisses it with Escape; true once it has gone.
    static bool dismissMenu()
    {
        if (! TestSupport::runMessageLoopUntil ([] { return WidgetTest::findMenuWindow() != nullptr; }))
            return false;

        WidgetTest::findMenuWindow()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        return TestSupport::runMessageLoopUntil ([] { return WidgetTest::findMenuWindow() == nullptr; });
    }

    // The mouse of the editor open now.
    WidgetTest::Mouse& mouse() { return *instance->mouse; }
};
