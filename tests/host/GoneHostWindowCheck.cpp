// Xlib's names stay in this file: it asks for JUCE's X headers itself, and is compiled on its own.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "GoneHostWindowCheck.h"
#include "EditorClicks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <map>
#include <string>

namespace
{
// The X errors that reach the process's handler from any connection but the host's own JUCE's,
// while a PluginXErrors lives: it puts a handler of its own in place of the one there, and that
// one back when it goes.
::Display* hostDisplay = nullptr;
std::map<std::string, int> pluginErrors;   // "BadWindow in request 20" and how many came

int notePluginError (::Display* display, XErrorEvent* error)
{
    if (display != hostDisplay)
    {
        char name[80] = {};
        XGetErrorText (display, error->error_code, name, sizeof (name));
        ++pluginErrors[std::string (name, std::strcspn (name, " ")) + " in request " + std::to_string ((int) error->request_code)];
    }

    return 0;
}

juce::String describe (const std::map<std::string, int>& errors)
{
    juce::StringArray kinds;

    for (const auto& [kind, count] : errors)
        kinds.add (juce::String (kind) + " x " + juce::String (count));

    return kinds.joinIntoString (", ");
}

struct PluginXErrors
{
    PluginXErrors()
    {
        hostDisplay = juce::XWindowSystem::getInstance()->getDisplay();
        pluginErrors.clear();
        before = XSetErrorHandler (notePluginError);
    }

    ~PluginXErrors() { XSetErrorHandler (before); }

    XErrorHandler before = nullptr;
};

// Destroys an X window on a connection of its own, as another part of the host would.
void destroyWindow (::Window window)
{
    if (auto* display = XOpenDisplay (nullptr))
    {
        XDestroyWindow (display, window);
        XSync (display, False);
        XCloseDisplay (display);
    }
}
} // namespace

void checkEditorOutlivesItsHostWindow (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag,
                                       const std::function<void (bool, const juce::String&)>& check)
{
    const auto what = tag + "the host's window destroyed before the editor is closed: ";

    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);

    juce::String error;
    auto p = found.isEmpty() ? nullptr : format.createInstanceFromDescription (*found[0], 44100.0, 512, error);
    auto window = p != nullptr ? EditorClicks::showFirstEditor (*p) : nullptr;

    if (window == nullptr)
    {
        check (false, what + "the editor shows with its about box");
        return;
    }

    const PluginXErrors errors;
    destroyWindow ((::Window) (juce::pointer_sized_uint) window->getPeer()->getNativeHandle());

    // Long enough for several checks of the plug-in's watch of its window (every 200 ms).
    runUntil ([] { return false; }, 700);
    window.reset();
    runUntil ([] { return false; }, 100);

    check (pluginErrors.empty(), what + "no X error of the plug-in's reaches the host's handler"
                                     + (pluginErrors.empty() ? "" : " (" + describe (pluginErrors) + ")"));
}
