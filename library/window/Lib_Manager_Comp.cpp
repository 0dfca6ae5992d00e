/*
 * Builds the library window's content and switches between its two pages. Each page is made on the
 * first press of its tab and afterwards only hidden and shown. A tab press, or a DONE button on
 * either page, arrives in libButClicked, which either shows a page or asks the caption strip to
 * hide the window. Drags on the title strip or the note-player strip move ownerWindow, which the
 * window sets after construction; until then, moves and dialog ties do nothing.
 */
#include "library/window/Lib_Manager_Comp.h"

#include "core/processor/XelmarAudioProcessor.h"
#include "library/pages/LibClass.h"
#include "library/pages/Plugin_Bank.h"
#include "library/window/Lib_Manager_Win.h"

Lib_Manager_Comp::Lib_Manager_Comp (XelmarAudioProcessor* p) : processor (p)
{
    for (auto [text, id] : { std::pair<const char*, int> { "PRESET BANK", presetBankTabId }, { "LIBRARY", libraryTabId } })
    {
        auto* tab = tabs.add (new LibBut (text, id, 12.0f));
        addAndMakeVisible (tab);
        tab->addListener (this);
    }

    windowButtons = std::make_unique<WinMovCan>();
    addAndMakeVisible (windowButtons.get());

    setSize (500, 620);

    // The window opens on the PRESET BANK page.
    tabs[0]->clickOnBehalfOfUser();

    keyPlayer = std::make_unique<KeyPlayClass> (processor->deviceState, keyPlayerMode);
    addAndMakeVisible (keyPlayer.get());
    keyPlayer->addListener (this);
    keyPlayer->setMouseCursor (handCursor);
    keyPlayer->backgroundColour = 0x000a0a0a;
    keyPlayer->textColour = 0xffffffff;
    keyPlayer->setBounds (100, 4, 200, 20);
}

Lib_Manager_Comp::~Lib_Manager_Comp()
{
    tabs.clear();
    libraryPage.reset();
    presetBankPage.reset();
    windowButtons.reset();
    keyPlayer.reset();
}

//==============================================================================
void Lib_Manager_Comp::putAway (juce::Component* page)
{
    // Null when the other page has not been made yet.
    if (page == nullptr)
        return;

    // Moved off-screen as well as hidden; resized then leaves it alone, since it lays out only
    // visible pages.
    page->setBounds (-1000, -1000, 20, 20);
    page->setVisible (false);
}

void Lib_Manager_Comp::showPage (juce::Component& page)
{
    // Visible first, because resized lays out only visible pages.
    page.setVisible (true);
    resized();
    repaint();
}

void Lib_Manager_Comp::showLibraryPage()
{
    putAway (presetBankPage.get());
    title = "LIBRARY";

    if (libraryPage == nullptr)
    {
        libraryPage = std::make_unique<LibClass> (processor);
        addAndMakeVisible (libraryPage.get());
        libraryPage->buttons[LibClass::doneIndex]->addListener (this);
        keepDialogsInFront (*libraryPage);
        // Asked once, when the page is made; showing the page again does not reload it.
        libraryPage->loadDefaultLibrary();
    }

    showPage (*libraryPage);
}

void Lib_Manager_Comp::showPresetBankPage()
{
    putAway (libraryPage.get());
    title = "PRESET BANK";

    if (presetBankPage == nullptr)
    {
        presetBankPage = std::make_unique<Plugin_Bank> (*processor);
        addAndMakeVisible (presetBankPage.get());
        presetBankPage->buttons[Plugin_Bank::doneIndex]->addListener (this);
        keepDialogsInFront (*presetBankPage);
    }

    // The list shows the current program, without telling anyone.
    auto& list = *presetBankPage->presetList;
    const int p = processor->deviceState.currentProgram;

    // Only an in-range program that differs from the selection is taken: with 128 rows, program 5
    // and row 0 selected, row 5 becomes selected and the top row. Program 200, or an empty list,
    // leaves the list as it was.
    if (list.numRows > 0 && p >= 0 && p < list.numRows && p != list.selectedRow)
    {
        list.selectedRow = p;
        list.selectedProgram = p;
        list.setTopRow (p);
        list.repaint();
    }

    presetBankPage->updateButtons();
    showPage (*presetBankPage);
}

void Lib_Manager_Comp::keepDialogsInFront (LibPage& page)
{
    // A file dialog of a page is a window of its own: kept in front of this window, it is never
    // hidden behind it (a window that the host's window brings up with itself).
    page.fileDialog.fileMan.onWindowShown = [this] (juce::Component& window)
    {
        // ownerWindow is null until the window has set it, and the dialog is then left untied.
        if (ownerWindow != nullptr)
            ownerWindow->keepDialogInFront (window);
    };
}

//==============================================================================
void Lib_Manager_Comp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, 4, getWidth(), 20);
    g.setColour (juce::Colour (0xffede9e9));
    g.setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
    g.drawText ("PROPHET '08 : " + title, 0, 4, getWidth(), 20, juce::Justification::centred, true);
}

void Lib_Manager_Comp::resized()
{
    const int w = getWidth(), h = getHeight();

    if (windowButtons != nullptr)
        windowButtons->setBounds (w - 20, 6, 18, 22);

    for (auto* page : { static_cast<juce::Component*> (presetBankPage.get()), static_cast<juce::Component*> (libraryPage.get()) })
        if (page != nullptr && page->isVisible())
            page->setBounds (0, 50, w, h - 92);

    if (tabs.size() == 2)
    {
        tabs[0]->placeAt (20, 22);
        tabs[1]->placeAt (130, 22);
    }
}

//==============================================================================
void Lib_Manager_Comp::libButClicked (LibBut*, int id)
{
    switch (id)
    {
        case doneId:
            sendHideCommand();
            break;
        case libraryTabId:     showLibraryPage(); break;
        case presetBankTabId:  showPresetBankPage(); break;
        default: break;
    }
}

void Lib_Manager_Comp::sendHideCommand()
{
    // DONE hides the window as the caption strip's hide button does: through the strip's
    // listeners (the main component hides the window).
    windowButtons->sendCommand (WinMovCan::hideCommand);
}

void Lib_Manager_Comp::moveWindowBy (int dx, int dy)
{
    if (ownerWindow != nullptr)
        ownerWindow->setTopLeftPosition (ownerWindow->getX() + dx, ownerWindow->getY() + dy);
}

void Lib_Manager_Comp::mouseDown (const juce::MouseEvent& e)
{
    dragStart = e.getPosition();
    dragging = e.y < titleStripBottom;
}

void Lib_Manager_Comp::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.y < titleStripBottom ? handCursor : juce::MouseCursor::NormalCursor);
}

void Lib_Manager_Comp::mouseDrag (const juce::MouseEvent& e)
{
    // After the window moves, the mouse is back at dragStart in this component, so each event
    // gives only the step since the last one: pressing at (100, 10) and dragging to (110, 12)
    // moves the window 10 right and 2 down.
    if (dragging)
        moveWindowBy (e.x - dragStart.x, e.y - dragStart.y);
}

void Lib_Manager_Comp::keyPlayMouseDown (int x, int y)
{
    dragStart = { x, y };
    // Any press on the note-player strip starts a drag, with no title-strip check.
    dragging = true;
}

void Lib_Manager_Comp::keyPlayMouseDrag (int x, int y)
{
    moveWindowBy (x - dragStart.x, y - dragStart.y);
}
