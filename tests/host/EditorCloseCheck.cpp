#include "EditorCloseCheck.h"
#include "DesktopInput.h"
#include "HostWindow.h"

#include <optional>
#include <vector>

namespace
{
using Point = juce::Point<int>;

// A window of the plug-in's on the desktop, by its title (and size, where the title is not enough).
struct WindowRef
{
    const char* title;
    Point size;
};

const WindowRef menu { "menu", {} };
const WindowRef libraryWindow { "", { 1000, 620 } };

// A click at a position in the editor (no window given) or in a window of the plug-in's.
struct Click
{
    std::optional<WindowRef> window;
    Point at;
};

// The row of a menu in the plug-in's look, which JUCE lays out in rows of 22 pixels below a
// border of 2.
Click menuRow (int row) { return { menu, { 40, 2 + 22 * row + 11 } }; }

// The editor's FILE button and library icon; the library window's tabs and page buttons.
const Click fileButton { {}, { 152, 11 } }, libraryIcon { {}, { 18, 12 } };
const Click libraryTab { libraryWindow, { 180, 39 } }, loadButton { libraryWindow, { 930, 77 } },
            saveButton { libraryWindow, { 930, 117 } };

struct Dialog
{
    const char* what;
    std::vector<Click> clicks;
    const char* title;     // of the dialog that the clicks open
};

std::optional<DesktopInput::TopWindow> findWindow (const WindowRef& ref)
{
    std::optional<DesktopInput::TopWindow> found;

    for (const auto& w : DesktopInput::shownWindows())
        if (juce::String (ref.title) == w.title.c_str() && (ref.size.isOrigin() || ref.size == Point (w.width, w.height)))
            found = w;

    return found;
}

// JUCE's menus take no click in the first 250 ms after they open (the release of the press that
// opened them): a click on a row waits until then, counted from when its window was seen.
constexpr juce::uint32 menuClickDelayMs = 300;

// Clicks its way to the dialog; false when a window to click in did not show.
bool click (juce::Component& editor, const std::vector<Click>& clicks)
{
    for (const auto& c : clicks)
    {
        auto origin = editor.getScreenPosition();

        if (c.window)
        {
            std::optional<DesktopInput::TopWindow> w;

            if (! runUntil ([&] { return (w = findWindow (*c.window)).has_value(); }))
                return false;

            if (juce::String (c.window->title) == menu.title)
            {
                const auto seen = juce::Time::getMillisecondCounter();
                runUntil ([&] { return juce::Time::getMillisecondCounter() > seen + menuClickDelayMs; });
            }

            origin = { w->x, w->y };
        }

        const auto at = origin + c.at;
        DesktopInput::click (at.x, at.y);
    }

    return true;
}

// The editor in a window of the host, once it is on screen (its FILE button shows on the
// host's black); null when it does not show.
std::unique_ptr<juce::DocumentWindow> showEditor (juce::AudioPluginInstance& p)
{
    auto window = openHostWindow (p);

    if (window == nullptr)
        return {};

    const auto button = window->getContentComponent()->getScreenPosition() + fileButton.at;

    if (! runUntil ([&] { return DesktopInput::pixelAt (button.x, button.y) != 0; }))
        return {};

    return window;
}
} // namespace

void checkEditorClosesOverFileDialogs (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag,
                                       const std::function<void (bool, const juce::String&)>& check)
{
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
    auto p = found.isEmpty() ? nullptr : format.createInstanceFromDescription (*found[0], 44100.0, 512, error);

    if (p == nullptr)
    {
        check (false, tag + "plug-in loads for the file dialogs");
        return;
    }

    // The first editor of an instance shows the about box over the page for a while: it is opened
    // and closed once before the dialogs.
    if (showEditor (*p) == nullptr)
    {
        check (false, tag + "editor shows");
        return;
    }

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
        const bool opened = click (*window->getContentComponent(), d.clicks)
                         && runUntil ([&] { return findWindow (dialog).has_value(); });
        check (opened, what + "the dialog opens (\"" + d.title + "\")");
        window.reset();

        // The editor has gone when the host's close returns, and its dialog with it.
        check (! findWindow (dialog).has_value(), what + "the dialog has gone with the editor");

        if (! opened)
            return;
    }
}
