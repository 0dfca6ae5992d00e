#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/dialogs/WinMovCan.h"
#include "editor/keyboard/KeyPlayClass.h"
#include "library/common/LibBut.h"

#include <memory>

class LibClass;
class LibPage;
class Lib_Manager_Win;
class Plugin_Bank;
class XelmarAudioProcessor;

// The content of the library window: its own title strip (a drag handle, like the note-player
// strip inside it), the tabs PRESET BANK and LIBRARY, the caption strip with the hide button,
// and the page on show. Each page is made the first time its tab is pressed and then only
// hidden; the LIBRARY page asks for the default library when it is made (it shows the library once
// the settings files' thread has read it).
class Lib_Manager_Comp : public juce::Component,
                         public LibButListener,
                         public KeyPlayListener,
                         public juce::ChangeBroadcaster
{
public:
    explicit Lib_Manager_Comp (XelmarAudioProcessor* processor);
    ~Lib_Manager_Comp() override;

    enum TabId { libraryTabId = 1217, presetBankTabId = 1218 };
    static constexpr int doneId = 1201;
    static constexpr int hideCommand = 122;
    static constexpr int titleStripBottom = 20;
    static constexpr int keyPlayerMode = 101;

    // The cursor over the drag handles: the system's hand. JUCE draws its own dragging hand from
    // a GIF whose decoder reads outside its table, on Linux and Windows alike.
    static constexpr auto handCursor = juce::MouseCursor::PointingHandCursor;

    void showLibraryPage();
    void showPresetBankPage();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    void libButClicked (LibBut* source, int id) override;
    void libButEntered (LibBut*, int) override {}
    void libButExited (LibBut*, int) override {}

    void keyPlayMouseDown (int x, int y) override;
    void keyPlayMouseUp (int, int) override {}
    void keyPlayMouseDrag (int x, int y) override;

    XelmarAudioProcessor* processor;
    juce::String title;
    bool dragging = false;
    juce::Point<int> dragStart;
    Lib_Manager_Win* ownerWindow = nullptr;
    std::unique_ptr<KeyPlayClass> keyPlayer;
    std::unique_ptr<WinMovCan> windowButtons;
    std::unique_ptr<Plugin_Bank> presetBankPage;
    juce::OwnedArray<LibBut> tabs;
    std::unique_ptr<LibClass> libraryPage;

private:
    void moveWindowBy (int dx, int dy);
    void sendHideCommand();
    void showPage (juce::Component& page);
    void keepDialogsInFront (LibPage& page);
    static void putAway (juce::Component* page);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Comp)
};
