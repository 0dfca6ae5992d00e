#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Lib_Manager_Comp;
class XelmarAudioProcessor;

// The librarian's window: borderless, without a title bar of its own (its content draws one and
// is dragged by it). It lives in the plug-in editor's desktop context: a child of the editor's
// window when an editor is open, so that it neither floats over every application nor goes behind
// the host, and it has no entry in the taskbar.
class Lib_Manager_Win : public juce::DocumentWindow
{
public:
    explicit Lib_Manager_Win (XelmarAudioProcessor* processor);
    ~Lib_Manager_Win() override;

    int getDesktopWindowStyleFlags() const override;

    // The native window that the library window is a child of: the processor's open editor's,
    // or none.
    static void* findParentWindow (XelmarAudioProcessor* processor);

    Lib_Manager_Comp* managerComp = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Win)
};
