#include "StalePictureCheck.h"
#include "EditorClicks.h"

#include <X11/keysym.h>

#include <optional>
#include <vector>

namespace
{
using namespace EditorClicks;
using Rect = juce::Rectangle<int>;

Rect rectOf (const DesktopInput::TopWindow& w) { return { w.x, w.y, w.width, w.height }; }

// The screen's colours in an area, row after row.
struct Picture
{
    Rect area;
    std::vector<unsigned int> pixels;

    static Picture of (Rect area) { return { area, DesktopInput::pixelsIn (area.getX(), area.getY(), area.getWidth(), area.getHeight()) }; }

    bool operator== (const Picture& other) const { return area == other.area && pixels == other.pixels; }

    unsigned int at (int x, int y) const { return pixels[(size_t) ((y - area.getY()) * area.getWidth() + x - area.getX())]; }
};

// The picture of `area` once it shows the same twice in a row (what was asked for has been
// painted), with `changed` no longer as in `previous`; empty when that does not come within the
// host's wait.
std::optional<Picture> nextSettledPicture (Rect area, const std::optional<Picture>& previous = {}, Rect changed = {})
{
    std::optional<Picture> last, settled;
    changed = changed.isEmpty() ? area : changed.getIntersection (area);

    const auto differsInChanged = [&] (const Picture& now) {
        for (int y = changed.getY(); y < changed.getBottom(); ++y)
            for (int x = changed.getX(); x < changed.getRight(); ++x)
                if (now.at (x, y) != previous->at (x, y))
                    return true;

        return false;
    };

    runUntil ([&] {
        auto now = Picture::of (area);

        if (now.pixels.size() == (size_t) (area.getWidth() * area.getHeight()) && last && *last == now
            && (! previous || differsInChanged (now)))
            settled = std::move (now);
        else
            last = std::move (now);

        return settled.has_value();
    });

    return settled;
}

// The pixels of the window that has closed, inside `gone` and outside `covered`, that are still
// on screen: where the picture `shown` (with that window open) differs from `before` (without
// it), the screen still shows `shown`. Pixels that the library window has changed since (a
// count that it updates) are not the closed window's, and do not count.
int leftoverPixels (const Picture& before, const Picture& shown, Rect gone, Rect covered)
{
    const auto now = Picture::of (before.area);
    gone = gone.getIntersection (before.area);
    int count = 0;

    if (now.pixels.size() != before.pixels.size() || shown.pixels.size() != before.pixels.size())
        return gone.getWidth() * gone.getHeight();

    for (int y = gone.getY(); y < gone.getBottom(); ++y)
        for (int x = gone.getX(); x < gone.getRight(); ++x)
            if (! covered.contains (x, y) && shown.at (x, y) != before.at (x, y) && now.at (x, y) == shown.at (x, y))
                ++count;

    return count;
}

// The plug-in paints what a closed window covered within a frame or two of the X server's asking
// (well under half a second on a loaded machine). The bound leaves room for a machine much busier
// than that; a picture left for something else to wake the plug-in (a mouse move) stays far longer.
constexpr juce::uint32 repaintBoundMs = 2000;

// True when no pixel of the closed window is left on screen within the bound; `left` says how
// many were left at the end.
bool goneInTime (const Picture& before, const Picture& shown, Rect gone, Rect covered, int& left)
{
    const auto end = juce::Time::getMillisecondCounter() + repaintBoundMs;

    while ((left = leftoverPixels (before, shown, gone, covered)) > 0)
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}
} // namespace

void checkClosedWindowsLeaveNoPicture (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag,
                                       const std::function<void (bool, const juce::String&)>& check)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);

    juce::String error;
    auto p = found.isEmpty() ? nullptr : format.createInstanceFromDescription (*found[0], 44100.0, 512, error);

    if (p == nullptr)
    {
        check (false, tag + "plug-in loads for the closed menus and dialogs");
        return;
    }

    // The first editor of an instance shows the about box over the page for a while, and its
    // window then comes over the library window: it is opened and closed, once it has shown the
    // box, first.
    if (showFirstEditor (*p) == nullptr)
    {
        check (false, tag + "editor shows with its about box");
        return;
    }

    // The library window opens on its preset-bank page; the library page's picture is read once
    // it has taken the place of that page's.
    auto window = showEditor (*p);
    auto* editor = window != nullptr ? window->getContentComponent() : nullptr;
    std::optional<DesktopInput::TopWindow> library;

    const auto presetPage = editor != nullptr && click (*editor, { libraryIcon })
                                && runUntil ([&] { return (library = findWindow (libraryWindow)).has_value(); })
                          ? nextSettledPicture (rectOf (*library)) : std::nullopt;
    const auto before = presetPage && click (*editor, { libraryTab }) ? nextSettledPicture (presetPage->area, presetPage) : std::nullopt;

    if (! before)
    {
        check (false, tag + "the library page shows");
        return;
    }

    // LOAD > From Program Bank File: the menu goes as its dialog opens (a click on its row, whose
    // release chooses it), and the dialog goes with Escape.
    const auto what = tag + "library page, LOAD > From Program Bank File: ";
    const WindowRef dialog { "Load Prophet Program Bank", {} };
    std::optional<DesktopInput::TopWindow> menuShown, dialogShown;
    int left = 0;

    auto ok = click (*editor, { loadButton }) && runUntil ([&] { return (menuShown = findWindow (menu)).has_value(); });
    const auto withMenu = ok ? nextSettledPicture (before->area, before, rectOf (*menuShown)) : std::nullopt;
    ok = withMenu && click (*editor, { menuRow (1) }) && runUntil ([&] { return (dialogShown = findWindow (dialog)).has_value(); });
    const auto withDialog = ok ? nextSettledPicture (before->area, withMenu, rectOf (*dialogShown)) : std::nullopt;
    check (withDialog.has_value(), what + "the dialog opens");

    if (! withDialog)
        return;

    ok = goneInTime (*before, *withMenu, rectOf (*menuShown), rectOf (*dialogShown), left);
    check (ok, what + "the menu's picture goes as the dialog opens (" + juce::String (left) + " pixels left)");

    DesktopInput::pressKey (XK_Escape);
    ok = runUntil ([&] { return ! findWindow (dialog).has_value(); });
    check (ok, what + "Escape closes the dialog");
    ok = ok && goneInTime (*before, *withDialog, rectOf (*dialogShown), {}, left);
    check (ok, what + "the dialog's picture goes with it (" + juce::String (left) + " pixels left)");
}
