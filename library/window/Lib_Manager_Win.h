#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Lib_Manager_Comp;
class XelmarAudioProcessor;

// The librarian's window: a window of its own on the desktop, borderless and without a title bar
// (its content draws one and is dragged by it), and without a taskbar entry. Placed over the
// editor, it is kept in front of the host's window that holds the editor, as a dialog is kept in
// front of the window it belongs to, without floating over other applications.
//
// It never lives inside the editor's window: a child window would be clipped to the editor, and
// hosts may destroy the editor's window before they delete the editor (JUCE's VST3 wrapper does on
// Windows). The main component deletes it with itself, so it is gone before the host's window goes.
class Lib_Manager_Win : public juce::DocumentWindow
{
public:
    explicit Lib_Manager_Win (XelmarAudioProcessor* processor);
    ~Lib_Manager_Win() override;

    int getDesktopWindowStyleFlags() const override;

    // Places the window over the editor component on the editor's screen, centred over it as far
    // as the screen allows (the right and top edges win, so that the caption's hide button, DONE
    // and the title strip stay within reach), and keeps it in front of the host's window that
    // holds the editor. An editor that is on no window leaves the window centred on the screen.
    void placeOver (juce::Component& editor);

    // Hides the window, and shows it again where it was. A window manager may move a window that
    // is hidden (it takes it out of its frame), and may place one that is shown again as it
    // places a new one: the window is put back for a moment after it shows.
    void hideKeepingPlace();
    void showWhereItWas();

    // The same for a window of its own that was hidden only at the platform level (its native
    // window unmapped, JUCE's component left visible), at the place it had then.
    static void showWhereItWas (juce::Component& window, juce::Rectangle<int> place);

    // Keeps the window in front of the host's window that holds the editor now.
    void keepInFrontOf (juce::Component& editor);

    // The bounds of a window of size w x h centred over `over` and kept within `area` as above.
    static juce::Rectangle<int> placeWithin (juce::Rectangle<int> over, juce::Rectangle<int> area, int w, int h);

    // Keeps `window`, a window of its own that this window's pages opened (a file dialog, a
    // question), in front of this window.
    void keepDialogInFront (juce::Component& window);

    // The windows of their own that this window's pages have open now (file dialogs and their
    // questions), from the bottom up.
    juce::Array<juce::Component*> getDialogWindows() const;

    Lib_Manager_Comp* managerComp = nullptr;

private:
    juce::Rectangle<int> place;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Win)
};
