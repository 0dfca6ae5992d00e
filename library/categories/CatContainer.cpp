/*
 * Creates the 27 KiBut buttons of the category selector and a count label for each, with captions
 * from ParDes. A button's change message is passed on to listeners as categorySelected with the
 * button's index. layoutButtons places them; until it is called, every button sits at 0, 0.
 */
#include "library/categories/CatContainer.h"

#include "core/texts/ParDes.h"

CatContainer::CatContainer()
{
    // Its 54 children are drawn once into an image, not on every repaint of the page.
    setBufferedToImage (true);

    // The skin is loaded once and assigned to each button below.
    const auto skin = KiBut::loadSkin();

    for (int i = 0; i < numButtons; ++i)
    {
        // Buttons are added in id order, so a button's index in the array equals its id;
        // changeListenerCallback relies on this.
        auto* button = buttons.add (new KiBut ({}, i));
        addChildComponent (button);

        auto* label = countLabels.add (new SimpleLabel (12.0f, 0xff373535, juce::Font::plain, juce::Justification::centred));
        addChildComponent (label);
    }

    for (int i = 0; i < numButtons; ++i)
    {
        buttons[i]->addChangeListener (this);
        buttons[i]->text = ParDes::getCategoryName (i);
    }

    // Category 0 is the unassigned one.
    buttons[0]->text = "-----";
    // Replaces the name that ParDes gives index 26.
    buttons[listAllIndex]->text = "LIST ALL";

    for (auto* button : buttons)
    {
        button->skin = skin;
        // The button gets its own default size of 100 x 18, at 0, 0, until layoutButtons moves it.
        button->setBounds (0, 0, button->buttonWidth, button->buttonHeight);
        button->setVisible (true);
    }

    for (auto* label : countLabels)
    {
        label->setSize (100, 18);
        label->setVisible (true);
    }
}

CatContainer::~CatContainer()
{
    for (auto* button : buttons)
        button->removeChangeListener (this);

    // Labels go before buttons; OwnedArray deletes each item it removes.
    while (! countLabels.isEmpty())
        countLabels.removeLast();

    while (! buttons.isEmpty())
        buttons.removeLast();
}

void CatContainer::addListener (CatListener* listener)
{
    listeners.add (listener);
}

void CatContainer::layoutButtons()
{
    for (int i = 0; i < listAllIndex; ++i)
    {
        // Index 25 falls in column 1, row 6 (x 110, y 276), so column 3 of that row is free for
        // LIST ALL at 330, 276.
        const int x = 110 * (i % 4), y = 46 * (i / 4);
        buttons[i]->placeAt (x, y);
        countLabels[i]->setTopLeftPosition (x, y + 18);
    }

    buttons[listAllIndex]->placeAt (330, 276);
    countLabels[listAllIndex]->setTopLeftPosition (330, 294);
}

void CatContainer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void CatContainer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int i = 0; i < buttons.size(); ++i)
    {
        // The source is matched by pointer, so the reported number is the button's position in the
        // array.
        if (buttons[i] == source)
        {
            listeners.call (*this, [i] (CatListener& l) { l.categorySelected (i); });
            return;
        }
    }
}
