/*
 * Base for the library pages. It builds rows of LibBut buttons and a hint label that shows a
 * button's hint while the mouse is over it, paints the background, and owns one prompt box that is
 * made on first use and reused. Derived pages show the box through showPromptBox or showMessage,
 * learn whether it is open through openBox, and close it with hideBox; while it is open, focus is
 * kept inside it. The page refuses the mouse while the shared transfer flag is set.
 */
#include "library/pages/LibPage.h"

#include "editor/widgets/BoxKeys.h"

// Only a reference is held, so the flag must outlive the page.
LibPage::LibPage (const std::atomic<bool>& transfer) : transferRunning (transfer) {}
LibPage::~LibPage() = default;

bool LibPage::hitTest (int, int)
{
    // A page that is not hit hides all its children from the mouse too.
    return ! transferRunning.load();
}

void LibPage::addButtons (std::initializer_list<ButtonRow> rows)
{
    for (const auto& row : rows)
    {
        // The button array owns each button, kept in the order of the rows; setButtonsVisible
        // indexes by that order.
        auto* button = buttons.add (new LibBut (row.text, row.id, 12.0f));
        button->hintText = row.hint;
        addAndMakeVisible (button);
        button->addListener (this);
    }
}

void LibPage::addHintLabel()
{
    hintLabel = std::make_unique<juce::Label>();
    hintLabel->setFont (juce::Font (15.0f));
    hintLabel->setJustificationType (juce::Justification::centredLeft);
    hintLabel->setColour (juce::Label::textColourId, juce::Colour (0xffcebdbd));
    hintLabel->setSize (400, 24);
    addAndMakeVisible (hintLabel.get());
}

void LibPage::placeHintLabel()
{
    // The constructor sizes the page before it has made its hint label.
    if (hintLabel != nullptr)
        hintLabel->setBounds (400, getHeight() - 30, 400, 24);
}

void LibPage::setButtonsVisible (const bool* wanted)
{
    // wanted must have an entry for each button; only buttons whose visibility changes are set.
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isVisible() != wanted[i])
            buttons[i]->setVisible (wanted[i]);
}

void LibPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, 4, getWidth(), 2);
}

void LibPage::libButEntered (LibBut* source, int)
{
    if (ownsButton (source))
        hintLabel->setText (source->hintText, juce::dontSendNotification);
}

void LibPage::libButExited (LibBut* source, int)
{
    if (ownsButton (source))
        hintLabel->setText ({}, juce::dontSendNotification);
}

TextInputCont& LibPage::showPromptBox (bool withTextEntry)
{
    if (prompt == nullptr)
    {
        // Made hidden on the first call, then reused by every later box.
        prompt = std::make_unique<TextInputCont>();
        addChildComponent (prompt.get());
        prompt->addListener (this);
    }

    // The box takes the keys itself, or through its entry line when that is shown.
    prompt->textEditor->setVisible (withTextEntry);
    prompt->setWantsKeyboardFocus (! withTextEntry);
    // The box covers the whole page, in front of the page's controls.
    prompt->setBounds (getLocalBounds());
    prompt->setVisible (true);
    prompt->toFront (false);
    BoxKeys::takeFocus (*prompt);

    return *prompt;
}

juce::Component* LibPage::openBox() const
{
    // A box closed by hideBox is invisible, so it counts as closed here.
    return prompt != nullptr && prompt->isVisible() ? prompt.get() : nullptr;
}

void LibPage::focusOfChildComponentChanged (FocusChangeType)
{
    if (auto* box = openBox())
        BoxKeys::keepFocusIn (*box, *this);
}

void LibPage::showMessage (const juce::String& text)
{
    // A message is a question with only the no button, labelled OK, and request code 0.
    showPromptBox (false).showPrompt (text, {}, {}, {}, "OK", -1, 0, 0);
}

void LibPage::hideBox (juce::Component& box)
{
    box.setVisible (false);
    // Moved off the page as well as hidden.
    box.setBounds (-100, -100, 50, 50);
}
