/*
 * Opens the plug-in's editor in a host window, clicks through its buttons and menus with XTest to
 * open each file dialog, and then closes or hides the host window while the dialog is up. One
 * function closes the editor over each dialog in turn and checks that the dialog goes with it. The
 * other hides the host window over the library window and its dialog, and when the host keeps the
 * editor, shows it again and compares where both came back. Each function first opens and drops a
 * first editor, which waits for the about box, and reports every outcome through check.
 */
#include "EditorCloseCheck.h"
#include "EditorClicks.h"

#include <vector>

namespace
{
using namespace EditorClicks;

// One dialog to reach: a label for the messages, the clicks in order from the editor, and the
// title the opened dialog must show.
struct Dialog
{
    const char* what;
    std::vector<Click> clicks;
    const char* title;     // of the dialog that the clicks open
};
} // namespace

void checkEditorClosesOverFileDialogs (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag,
                                       const std::function<void (bool, const juce::String&)>& check)
{
    // Each path starts at the editor. menuRow (0) or (1) picks the first or second row of the menu
    // that the click before it opened.
    const Dialog dialogs[] = {
        { "FILE > Load Single Program", { fileButton, menuRow (0) }, "Load Single Prophet Program" },
        { "FILE > Save", { fileButton, menuRow (1) }, "Save Prophet Program" },
        { "preset-bank page, LOAD > Load Single Preset File", { libraryIcon, loadButton, menuRow (0) }, "Load FX Preset" },
        { "preset-bank page, SAVE > Save Preset Bank as", { libraryIcon, saveButton, menuRow (1) }, "Save FX Preset Bank" },
        { "library page, LOAD > From Library File", { libraryIcon, libraryTab, loadButton, menuRow (0) }, "Load Program Library" },
        { "library page, LOAD > From Program Bank File", { libraryIcon, libraryTab, loadButton, menuRow (1) }, "Load Prophet Program Bank" },
    };

    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);

    juce::String error;
    // Only the first description found is used, created at 44100 Hz with blocks of 512.
    auto p = found.isEmpty() ? nullptr : format.createInstanceFromDescription (*found[0], 44100.0, 512, error);

    if (p == nullptr)
    {
        check (false, tag + "plug-in loads for the file dialogs");
        return;
    }

    // The first editor of an instance shows the about box over the page for a while: it is opened
    // and closed, once it has shown the box, before the dialogs.
    if (showFirstEditor (*p) == nullptr)
    {
        check (false, tag + "editor shows with its about box");
        return;
    }

    // Every dialog gets a new editor on the same instance p, so each one starts from a freshly
    // opened editor.
    for (const auto& d : dialogs)
    {
        const auto what = tag + "editor closed over " + d.what + ": ";
        auto window = showEditor (*p);

        if (window == nullptr)
        {
            check (false, what + "the editor shows");
            return;
        }

        const WindowRef dialog { d.title, {} };
        // The && stops at the first step that fails, so a click path whose window never showed
        // does not wait for the dialog.
        const bool opened = click (*window->getContentComponent(), d.clicks)
                         && runUntil ([&] { return findWindow (dialog).has_value(); });
        check (opened, what + "the dialog opens (\"" + d.title + "\")");
        // Closes the host window, and the editor with it, while the dialog is open.
        window.reset();

        // The editor has gone when the host's close returns, and its dialog with it.
        check (! findWindow (dialog).has_value(), what + "the dialog has gone with the editor");

        // Stops at the first dialog that did not open, after both of its checks have been
        // reported.
        if (! opened)
            return;
    }
}

void checkHostHidesTheEditor (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag,
                              bool hostKeepsTheEditor, const std::function<void (bool, const juce::String&)>& check)
{
    const auto what = tag + "host hides its window over the library window and its file dialog: ";
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);

    juce::String error;
    auto p = found.isEmpty() ? nullptr : format.createInstanceFromDescription (*found[0], 44100.0, 512, error);

    if (p == nullptr || showFirstEditor (*p) == nullptr)
    {
        check (false, what + "the plug-in loads and shows its editor");
        return;
    }

    auto window = showEditor (*p);
    const WindowRef dialog { "Load Program Library", {} };
    std::optional<DesktopInput::TopWindow> libraryShown, dialogShown;

    // libraryShown and dialogShown keep the positions and sizes seen here, which are compared
    // after the window is shown again. The library window is looked for only once the dialog has
    // shown.
    const bool opened = window != nullptr
                     && click (*window->getContentComponent(), { libraryIcon, libraryTab, loadButton, menuRow (0) })
                     && runUntil ([&] { return (dialogShown = findWindow (dialog)).has_value(); })
                     && (libraryShown = findWindow (libraryWindow)).has_value();
    check (opened, what + "both open");

    if (! opened)
        return;

    // Done only on the host window. The check waits until neither the library window, the dialog
    // nor a menu is found.
    window->setVisible (false);
    check (runUntil ([&] { return ! findWindow (libraryWindow) && ! findWindow (dialog) && ! findWindow (menu); }),
           what + "no window of the plug-in stays on screen");

    // Only a host that keeps the editor can show these windows again, so the rest applies only to
    // that case.
    if (! hostKeepsTheEditor)
        return;

    // Shown again: both where they were, the dialog in front of the library window.
    window->setVisible (true);
    // shownWindows lists windows bottom to top, so a higher index is further in front. The library
    // window is matched by geometry and an empty title, the dialog by geometry and its title, and
    // the last match wins. For example, with the library window at index 3 and the dialog at index
    // 5, 5 > 3 gives true.
    const auto backAsTheyWere = [&]
    {
        const auto windows = DesktopInput::shownWindows();
        int libraryAt = -1, dialogAt = -1;

        for (int i = 0; i < (int) windows.size(); ++i)
        {
            const auto& w = windows[(size_t) i];
            const auto same = [&w] (const DesktopInput::TopWindow& t) { return w.x == t.x && w.y == t.y && w.width == t.width && w.height == t.height; };
            libraryAt = same (*libraryShown) && w.title.empty() ? i : libraryAt;
            dialogAt = same (*dialogShown) && juce::String (w.title.c_str()) == dialog.title ? i : dialogAt;
        }

        return libraryAt >= 0 && dialogAt > libraryAt;
    };

    check (runUntil (backAsTheyWere), what + "both come back where they were, the dialog in front");
}
