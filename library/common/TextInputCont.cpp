/*
 * Builds the prompt box from an entry line, a title and three LibBut answers, and listens to those
 * buttons itself. Each click becomes textMsgOk, textMsgNo or textMsgCancel, carrying the stored
 * request code and tag. showPrompt sets up a question and lays the box out. resized places two or
 * three buttons in a row, depending on whether NO is visible, and lower when the category chooser
 * shows. A press in the chooser opens a pop-up whose answer returns through chooseCategoryItem.
 * Return and Escape go through BoxKeys to the same click path as the buttons.
 */
#include "library/common/TextInputCont.h"

#include "core/texts/ParDes.h"
#include "editor/widgets/BoxKeys.h"
#include "library/common/LibMenu.h"

#include <vector>

namespace
{
// Chooser items 1..26 stand for categories 0..25, leaving item 0 free for a dismissed menu.
constexpr int numCategories = 26;
}

TextInputCont::TextInputCont()
    : okButton (std::make_unique<LibBut> ("OK", okId, 12.0f)),
      cancelButton (std::make_unique<LibBut> ("Cancel", cancelId, 12.0f)),
      noButton (std::make_unique<LibBut> ("NO", noId, 12.0f))
{
    // Only OK is visible at construction; showPrompt later sets each button's visibility from its
    // text.
    for (auto* b : { okButton.get(), cancelButton.get(), noButton.get() })
    {
        addChildComponent (b);
        b->addListener (this);
    }

    okButton->setVisible (true);

    textEditor = std::make_unique<TextField>();
    textEditor->setFont (juce::Font (16.0f));
    textEditor->setMultiLine (false);
    textEditor->setReadOnly (false);
    textEditor->setCaretVisible (true);
    textEditor->setScrollbarsShown (true);
    textEditor->setPopupMenuEnabled (true);
    textEditor->setReturnKeyStartsNewLine (false);
    // Return and Escape answer the box (keyPressed).
    textEditor->setEscapeAndReturnKeysConsumed (false);
    addAndMakeVisible (textEditor.get());

    titleLabel = std::make_unique<juce::Label>();
    titleLabel->setFont (juce::Font (24.0f));
    titleLabel->setJustificationType (juce::Justification::centred);
    titleLabel->setBorderSize (juce::BorderSize<int> (0));
    titleLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    titleLabel->setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
    titleLabel->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (titleLabel.get());

    setSize (600, 400);
}

TextInputCont::~TextInputCont() = default;

void TextInputCont::addListener (textmsgListener* listener)
{
    listeners.add (listener);
}

void TextInputCont::showPrompt (const juce::String& title, const juce::String& editorText, const juce::String& cancelText,
                                const juce::String& okText, const juce::String& noText, int category, int request, int requestTag)
{
    titleLabel->setText (title, juce::dontSendNotification);
    textEditor->setText (editorText, false);

    requestCode = request;
    tag = requestTag;
    chosenCategory = category;

    // This must be set before resized runs below, since it decides the height of the button row
    // and whether the chooser is painted.
    chooserShown = category >= 0;

    if (chooserShown)
        categoryText = ParDes::getCategoryName (category).toUpperCase();

    const auto setUp = [] (LibBut& button, const juce::String& caption)
    {
        button.setText (caption);
        button.setVisible (caption.isNotEmpty());
    };

    // The visibility set here decides which layout resized uses, so these calls must come before
    // it.
    setUp (*cancelButton, cancelText);
    setUp (*okButton, okText);
    setUp (*noButton, noText);

    resized();
    repaint();
}

juce::Rectangle<int> TextInputCont::getChooserBounds() const
{
    if (! chooserShown)
        return {};

    return { chooserX, chooserY, chooserWidth, chooserHeight };
}

void TextInputCont::resized()
{
    const int w = getWidth();

    // The entry line is centred: for width 600, x is 160.
    textEditor->setBounds ((w - 280) / 2, 64, 280, 24);

    int y = 116;

    // Buttons drop 20 pixels to clear the chooser, whose area spans y 94..124.
    if (chooserShown)
        y = 136;

    chooserX = (w - chooserWidth) / 2;
    titleLabel->setBounds (20, 24, w - 40, 30);

    if (noButton->isVisible())
    {
        // Three 100-wide buttons 120 apart span 340, so width 600 gives x0 130; two buttons span
        // 220, giving x0 190.
        const int x0 = (w - 340) / 2;
        okButton->placeAt (x0, y);
        noButton->placeAt (x0 + 120, y);
        cancelButton->placeAt (x0 + 240, y);
    }
    else
    {
        const int x0 = (w - 220) / 2;
        okButton->placeAt (x0, y);
        cancelButton->placeAt (x0 + 120, y);
    }
}

void TextInputCont::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));

    if (! chooserShown)
        return;

    const auto box = getChooserBounds();
    g.setColour (juce::Colour (0xff272527));
    g.fillRect (box);
    g.setColour (juce::Colour (0xfff2f0f0));
    g.setFont (juce::Font ("Arial", categoryFontHeight, juce::Font::plain));
    g.drawText (categoryText, box, juce::Justification::centred, true);
}

void TextInputCont::mouseDown (const juce::MouseEvent& e)
{
    const auto box = getChooserBounds();

    // Strictly inside: a press on the chooser's edge opens nothing.
    if (! chooserShown || e.x <= box.getX() || e.x >= box.getRight() || e.y <= box.getY() || e.y >= box.getBottom())
        return;

    juce::PopupMenu menu;

    // Item ids start at 1, so a dismissed menu's 0 is never a category.
    for (int i = 0; i < numCategories; ++i)
        menu.addItem (i + 1, ParDes::getCategoryName (i));

    // The box may be deleted before the asynchronous answer arrives; the SafePointer then drops
    // the answer.
    juce::Component::SafePointer<TextInputCont> self (this);
    showLibMenu (menu, *textEditor, [self] (int item)
    {
        if (self != nullptr)
            self->chooseCategoryItem (item);
    });
}

void TextInputCont::chooseCategoryItem (int item)
{
    // Ignores 0 (the menu was dismissed) and any id outside 1..26.
    if (item < 1 || item > numCategories)
        return;

    // Item 3 becomes category 2.
    chosenCategory = item - 1;
    categoryText = ParDes::getCategoryName (chosenCategory).toUpperCase();
    repaint();
}

void TextInputCont::libButClicked (LibBut*, int id)
{
    // Copied first so the callbacks read no members; a listener may delete the box during the
    // call.
    const int request = requestCode, requestTag = tag;

    switch (id)
    {
        case okId:     listeners.call (*this, [=] (textmsgListener& l) { l.textMsgOk (request, requestTag); }); break;
        case noId:     listeners.call (*this, [=] (textmsgListener& l) { l.textMsgNo (request, requestTag); }); break;
        case cancelId: listeners.call (*this, [=] (textmsgListener& l) { l.textMsgCancel (request, requestTag); }); break;
        default: break;
    }
}

bool TextInputCont::keyPressed (const juce::KeyPress& key)
{
    std::vector<LibBut*> shown;

    for (auto* b : { okButton.get(), noButton.get(), cancelButton.get() })
        if (b->isVisible())
            shown.push_back (b);

    const auto press = [this] (LibBut* button) -> std::function<void()>
    {
        if (button == nullptr)
            return nullptr;

        // Goes through libButClicked, so a key gives the same answer as a press on that button.
        return [this, button] { libButClicked (button, button->getId()); };
    };

    // `only` is set just when exactly one button is visible. With only Cancel shown, Return and
    // Escape both press Cancel.
    LibBut* const only = shown.size() == 1 ? shown.front() : nullptr;
    return BoxKeys::keyPressed (key, press (okButton->isVisible() ? okButton.get() : only),
                                press (cancelButton->isVisible() ? cancelButton.get() : only));
}
