#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

// The name of note n: "C", "C#", ... "B" by n mod 12, then n / 12 (note 60 is "C5").
juce::String getNoteName (int note);

// The words for a program: parameter names, value texts by display kind, category names, and the
// value and note pop-up menus. Holds no data: the text operations are pure and may be called on
// any thread (hosts ask for parameter texts on their own threads). The pop-ups are shown on the
// message thread.
class ParDes
{
public:
    // The name of parameter number 0..199, or the empty text when it has none.
    static juce::String getParameterName (int parameter);

    // The text of a value for a display kind (the key given by the parameter table).
    static juce::String getValueText (int displayKind, int value);

    // The value 0..highest that a text typed for a display kind stands for: the lowest value whose
    // text it is (blanks around it and the case of its letters aside), else a number in the
    // display's units (a note name or number for the note kinds, "PW " and the pulse width for
    // the oscillator shape, the signed amount for the bipolar and fine-tune kinds, the number
    // with or without its " bpm" or "Range" for the others) clamped into the range; nothing for
    // any other text.
    static std::optional<int> getValueForText (int displayKind, const juce::String& text, int highest);

    // The name of program category 0..25, the empty text for any other code.
    static juce::String getCategoryName (int category);

    // The menus behind the pop-ups: item id n + 1 for note n (0..127); item id v + 1 for every
    // value v in 0..highest whose text is not "*/*".
    static juce::PopupMenu makeNoteMenu();
    static juce::PopupMenu makeValueMenu (int displayKind, int highest);

    // Shows the note menu at the mouse and calls onResult with the chosen note, or -1 when the
    // menu was dismissed. Asynchronous: a nested message loop is fragile inside a host. The menu
    // belongs to `owner` (see showMenu).
    static void showNotePopup (juce::Component& owner, std::function<void (int)> onResult);

    // Shows the value menu at the component; onResult gets the chosen value or -1.
    static void showValuePopup (juce::Component& attachTo, int displayKind, int highest, std::function<void (int)> onResult);

    // Shows a menu asynchronously with the pop-up look (kept alive until the menu has closed) and
    // calls onChosen with the id picked, 0 when the menu was dismissed, as long as `owner`
    // exists. The menu belongs to `owner`: closeMenusOf dismisses it. Message thread.
    static void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, juce::Component& owner,
                          std::function<void (int)> onChosen);

    // Runs `show`, which opens a menu its own way (a text editor's right-click menu), and lets
    // every menu window that it puts on the desktop belong to `owner`, as showMenu's do.
    static void adoptMenusShownBy (juce::Component& owner, const std::function<void()>& show);

    // Dismisses every menu shown with showMenu (or adopted) whose owner is `root` or lies inside
    // it, and every one whose owner has gone: a window that closes takes its menus with it.
    static void closeMenusOf (juce::Component& root);

    // The look of every pop-up menu: black background, white text, grey highlight. The caller
    // keeps it alive until its menu has closed.
    static std::unique_ptr<juce::LookAndFeel_V2> createPopupLookAndFeel();

    // Display kinds with a text rule of their own.
    enum Kind
    {
        oscShapeKind = 2,
        glideModeKind = 11,
        lfoFreqKind = 37,
        lfoShapeKind = 38,
        modDestKind = 40,
        seq2DestKind = 4078,
        seq4DestKind = 4080,
        modSourceKind = 65,
        clockDivideKind = 92,
        bendRangeKind = 93,
        seqTriggerKind = 94,
        unisonModeKind = 95,
        unisonAssignKind = 96,
        arpModeKind = 97,
        stackSplitKind = 119,
        numberKind = 222,
        onOffKind = 333,
        tempoKind = 444,
        bipolarKind = 555,
        splitPointKind = 777,
        oscPitchKind = 778,
        fineTuneKind = 888
    };

    // The text of a value that has no entry in its kind's list.
    static constexpr const char* noText = "*/*";
};
