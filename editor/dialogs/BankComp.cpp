/*
 * Builds the bank panel hidden in a 10 x 10 box and lays it out only when layoutPanel gets the
 * editor's size. Category and bank clicks change the program list's filter directly. Bank choices,
 * the menu buttons and the switch set actionCode and send a change message. Buttons are matched by
 * pointer, not by id.
 */
#include "editor/dialogs/BankComp.h"

#include "editor/dialogs/DialogFrame.h"

#include "core/device/MidiCntrState.h"
#include "core/texts/ParDes.h"

BankComp::BankComp (MidiCntrState& state)
    : deviceState (&state)
{
    // The buttons are told apart by identity: three of them share id 6.
    const auto makeButton = [this] (const char* text, int id)
    {
        auto button = std::make_unique<KivBut> (text, id, 130);
        // Hidden until layoutPanel places and shows it.
        addChildComponent (*button);
        button->addListener (this);
        return button;
    };

    bankAButton = makeButton ("BANK A", 0);
    bankBButton = makeButton ("BANK B", 1);
    fileButton = makeButton ("FILE", 6);
    midiButton = makeButton ("MIDI", 6);
    presetsButton = makeButton ("PRESETS", 6);
    okButton = makeButton ("OK", 0);

    useLoadedSwitch = std::make_unique<SwitchLED> ("Use Loaded Data", 10.0f);
    addAndMakeVisible (*useLoadedSwitch);
    useLoadedSwitch->addChangeListener (this);

    grid = std::make_unique<KivGrid> (deviceState);
    addAndMakeVisible (*grid);
    grid->addChangeListener (this);
    grid->setUpProgramList (0);

    for (int i = 0; i < categoryButtonCount; ++i)
    {
        auto* button = categoryButtons.add (new KivBut ({}, 0, 130));
        addChildComponent (button);
        button->addListener (this);
        button->text = ParDes::getCategoryName (i);
    }

    // Category 0 is shown as dashes instead of its name.
    categoryButtons[0]->text = "-----";

    // Buttons 26 and 27 stay hidden, because there are 26 category codes.
    for (int i = 0; i < shownCategoryCount; ++i)
        categoryButtons[i]->setVisible (true);

    // Closed, the panel is a small hidden child below the top bar.
    setBounds (0, 23, 10, 10);
}

BankComp::~BankComp() = default;

void BankComp::layoutPanel (int w, int h)
{
    const float s = deviceState->uiScale.load();

    panelX = (int) (43.0f * s);
    panelY = (int) (177.0f * s);
    panelWidth = w - 2 * panelX;
    panelHeight = h - panelY - 6;

    // The list is a whole number of 26-pixel rows.
    const int g = panelY + 40;
    // With scale 1 and h = 600, g = 217 and (600 - 217 - 20) / 26 = 13 rows, so the list is 338
    // pixels tall.
    const int f = ((h - g - 20) / 26) * 26;
    // Width 1216 gives e = 333: the list spans x 333 to 683, the bank buttons start at 233 and the
    // category grid at 713.
    const int e = (w - 550) / 2;

    const auto place = [] (KivBut& button, int x, int y)
    {
        button.setBoundsAndStyle (x, y, 70, 18, true);
        button.setVisible (true);
    };

    place (*bankAButton, e - 100, g);
    place (*bankBButton, e - 100, g + 36);
    place (*fileButton, e, g - 30);
    place (*midiButton, e + 78, g - 30);
    place (*presetsButton, e + 156, g - 30);

    useLoadedSwitch->setTopLeftPosition (e + 244, g - 24);

    // Seven rows of four; the two unused buttons keep their places, hidden.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 4; ++c)
            categoryButtons[r * 4 + c]->setBoundsAndStyle (e + 380 + 78 * c, g + 36 * r, 70, 18, true);

    // OK sits under the fourth category column, with its bottom flush with the list's bottom.
    place (*okButton, categoryButtons[3]->getX(), g + f - 18);

    grid->setBounds (e, g, 350, f);

    setBounds (0, 23, w, h);
    repaint();
}

void BankComp::paint (juce::Graphics& g)
{
    paintDialogFrame (g, juce::Colour (0x55000000), getPanelRectangle().toFloat());
}

void BankComp::report (int code)
{
    // Set before the message: the listener reads actionCode only when the asynchronous message
    // arrives, so two reports before then leave only the second code.
    actionCode = code;
    sendChangeMessage();
}

void BankComp::kivbutClicked (KivBut* source)
{
    // Category buttons are checked first; their index is also the category code handed to the
    // filter.
    if (const int category = categoryButtons.indexOf (source); category >= 0)
        grid->setFilter (1, category);
    else if (source == bankAButton.get() || source == bankBButton.get())
    {
        // The first argument is 0 for a bank choice and 1 for a category choice, as in the branch
        // above.
        grid->setFilter (0, source == bankAButton.get() ? 0 : 1);
        report (bankChosen);
    }
    else if (source == fileButton.get())
        report (fileMenu);
    else if (source == midiButton.get())
        report (midiMenu);
    else if (source == presetsButton.get())
        report (presetsMenu);
}

void BankComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The owner listens to the list itself.
    if (source == useLoadedSwitch.get())
        report (useLoadedDataClicked);
}
