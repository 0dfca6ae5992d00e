#pragma once

// The editor and its windows as a user reaches them on the desktop: the windows of the plug-in's
// by their titles, the positions of the buttons that open its menus and dialogs, and clicks on
// them through XTest (DesktopInput).
#include "DesktopInput.h"
#include "HostWindow.h"

#include <memory>
#include <optional>
#include <vector>

namespace EditorClicks
{
using Point = juce::Point<int>;

// A window of the plug-in's on the desktop, by its title (and size, where the title is not enough).
struct WindowRef
{
    const char* title;
    Point size;
};

inline const WindowRef menu { "menu", {} };
inline const WindowRef libraryWindow { "", { 1000, 620 } };

// A click at a position in the editor (no window given) or in a window of the plug-in's.
struct Click
{
    std::optional<WindowRef> window;
    Point at;
};

// The row of a menu in the plug-in's look, which JUCE lays out in rows of 22 pixels below a
// border of 2.
inline Click menuRow (int row) { return { menu, { 40, 2 + 22 * row + 11 } }; }

// The editor's FILE button and library icon; the library window's tabs and page buttons.
inline const Click fileButton { {}, { 152, 11 } }, libraryIcon { {}, { 18, 12 } };
inline const Click libraryTab { libraryWindow, { 180, 39 } }, loadButton { libraryWindow, { 930, 77 } },
                   saveButton { libraryWindow, { 930, 117 } };

// The topmost shown window that `ref` names.
inline std::optional<DesktopInput::TopWindow> findWindow (const WindowRef& ref)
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

// Clicks its way through `clicks`; false when a window to click in did not show.
inline bool click (juce::Component& editor, const std::vector<Click>& clicks)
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
inline std::unique_ptr<juce::DocumentWindow> showEditor (juce::AudioPluginInstance& p)
{
    auto window = openHostWindow (p);

    if (window == nullptr)
        return {};

    const auto button = window->getContentComponent()->getScreenPosition() + fileButton.at;

    if (! runUntil ([&] { return DesktopInput::pixelAt (button.x, button.y) != 0; }))
        return {};

    return window;
}

// The first editor of an instance, once it shows the about box (which darkens the whole editor,
// the FILE button too). The about box comes once the editor's window is really on screen, a
// moment after it shows: an editor closed before then leaves the about box to the next one, over
// whatever that one is used for. Null when the editor or its about box does not show.
inline std::unique_ptr<juce::DocumentWindow> showFirstEditor (juce::AudioPluginInstance& p)
{
    auto window = showEditor (p);

    if (window == nullptr)
        return {};

    const auto button = window->getContentComponent()->getScreenPosition() + fileButton.at;
    const auto withoutBox = DesktopInput::pixelAt (button.x, button.y);

    if (! runUntil ([&] { return DesktopInput::pixelAt (button.x, button.y) != withoutBox; }))
        return {};

    return window;
}
} // namespace EditorClicks
