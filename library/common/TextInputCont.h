#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/widgets/TextField.h"
#include "library/common/LibBut.h"

#include <memory>

// The librarian's prompt box: covers its page and asks a question, or for a name with an
// optional category chooser, with up to three answer buttons (OK, NO, Cancel). The answer goes
// to the listeners with the request code and tag the question was asked with; the box does not
// hide itself, the listener does. Return gives the default answer (OK, or the only button shown),
// Escape the way out (Cancel, or the only button shown), from the box or its entry line.
class TextInputCont : public juce::Component,
                      public LibButListener
{
public:
    TextInputCont();
    ~TextInputCont() override;

    void addListener (textmsgListener* listener);

    // Sets up one question. A button whose text is empty is hidden; a category below 0 hides the
    // chooser. The owner shows or hides textEditor and makes the box visible.
    void showPrompt (const juce::String& title, const juce::String& editorText, const juce::String& cancelText,
                     const juce::String& okText, const juce::String& noText, int category, int requestCode, int tag);

    // The chooser's answer, as the pop-up reports it: item n (1..26) is category n - 1; 0 (the
    // menu dismissed) changes nothing.
    void chooseCategoryItem (int item);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    void libButClicked (LibBut* source, int id) override;
    void libButEntered (LibBut*, int) override {}
    void libButExited (LibBut*, int) override {}

    enum ButtonId
    {
        noId = 1200,
        okId = 1201,
        cancelId = 1202
    };

    static constexpr int chooserY = 94, chooserWidth = 280, chooserHeight = 30;

    std::unique_ptr<TextField> textEditor;
    int chosenCategory = -1;

    // The chooser's area while it is shown (empty otherwise).
    juce::Rectangle<int> getChooserBounds() const;
    bool isChooserShown() const noexcept { return chooserShown; }
    const juce::String& getCategoryText() const noexcept { return categoryText; }
    juce::String getTitle() const { return titleLabel->getText(); }

    std::unique_ptr<LibBut> okButton, cancelButton, noButton;

private:
    LibListenerList<textmsgListener> listeners;
    juce::uint32 backgroundColour = 0xff191919;
    int chooserX = 0;
    bool chooserShown = false;
    juce::String categoryText;
    float categoryFontHeight = 15.0f;
    int requestCode = 0, tag = 0;
    std::unique_ptr<juce::Label> titleLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputCont)
};
