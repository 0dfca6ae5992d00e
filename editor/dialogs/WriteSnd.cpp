/*
 * Runs the write dialog. The bank buttons switch the program list between banks, a row click moves
 * the display to that slot, and an optional rename box edits the name shown. Children are created
 * hidden and only shown by layout, which sizes everything to the editor. WRITE and CANCEL go to
 * the owner; while the rename box is open, its OK, its Cancel and all keys are handled here.
 */
#include "editor/dialogs/WriteSnd.h"

#include "editor/dialogs/DialogFrame.h"

#include "core/device/MidiCntrState.h"
#include "core/texts/ParDes.h"
#include "editor/widgets/BoxKeys.h"

WriteSnd::WriteSnd (MidiCntrState* state, int bank, int program, const juce::String& name, int category)
    : deviceState (state)
{
    bankAButton = std::make_unique<KivBut> ("BANK A", 0, 130);
    bankBButton = std::make_unique<KivBut> ("BANK B", 1, 130);
    grid = std::make_unique<KivGrid> (deviceState);
    writeButton = std::make_unique<KivBut> ("WRITE", writeId, 140);
    cancelButton = std::make_unique<KivBut> ("CANCEL", cancelId, 140);
    display = std::make_unique<LCD_Comp>();

    for (juce::Component* child : std::initializer_list<juce::Component*> { bankAButton.get(), bankBButton.get(), grid.get(),
                                                                           writeButton.get(), cancelButton.get(), display.get() })
        addChildComponent (child);

    bankAButton->addListener (this);
    bankBButton->addListener (this);
    grid->addChangeListener (this);
    grid->setUpProgramList (bank);

    display->setProgram (bank, program, category, name, ParDes::getCategoryName (category));

    setBufferedToImage (true);
    setWantsKeyboardFocus (true);
}

WriteSnd::~WriteSnd()
{
    // Detaches from the list before the members, the list among them, are destroyed.
    grid->removeChangeListener (this);
}

void WriteSnd::layout (int w, int h)
{
    // Without a device state, the margins use scale 1.
    const float s = deviceState != nullptr ? deviceState->uiScale.load() : 1.0f;

    frameX = (int) (s * 43.0f);
    frameY = 2;
    frameWidth = w - 2 * frameX;
    frameHeight = h - 8;

    const int d = (w - 350) / 2;

    bankAButton->setBoundsAndStyle (d - 100, 103, 70, 18, true);
    bankBButton->setBoundsAndStyle (d - 100, 139, 70, 18, true);

    display->scale = 1.0f;
    display->setBounds (d, 10, 325, 80);

    // The list is a whole number of 26-pixel rows.
    const int g = (frameHeight + 2 - 113) / 26 * 26;
    // With h = 600, frameHeight is 592 and (594 - 113) / 26 = 18 rows, so the list is 468 pixels
    // tall and runs from y 97 to 565.
    grid->setBounds (d, 97, 350, g);

    // WRITE's bottom lines up with the list's bottom; CANCEL sits 36 pixels above it.
    cancelButton->setBoundsAndStyle (d + 380, 97 + g - 54, 70, 18, true);
    writeButton->setBoundsAndStyle (d + 380, 97 + g - 18, 70, 18, true);

    // The rename box is left as it is, so it shows only while it is open.
    for (auto* child : getChildren())
        if (child != renameBox.get())
            child->setVisible (true);

    setBounds (0, 23, w, h);
}

void WriteSnd::paint (juce::Graphics& g)
{
    paintDialogFrame (g, juce::Colour (0x66000000), getFrame().toFloat());
}

void WriteSnd::openRename (const juce::String& name)
{
    // A second call while the box is open changes nothing.
    if (renameOpen)
        return;

    // Cut to the limit first and trimmed for the editor, so the editor starts with at most
    // maxNameLength characters and no surrounding blanks.
    nameBuffer = name.substring (0, RenameCnt::maxNameLength);
    renameBox = std::make_unique<RenameCnt> (display->getX() + 72, display->getY() + 10, nameBuffer.trim());
    addAndMakeVisible (*renameBox);
    renameBox->okButton->addListener (this);
    renameBox->cancelButton->addListener (this);
    renameOpen = true;

    // The focus goes to the editor only when the box is already on screen.
    if (renameBox->isShowing())
        renameBox->textEditor->grabKeyboardFocus();
}

bool WriteSnd::keyPressed (const juce::KeyPress& key)
{
    // While the rename box is open its keys answer it, wherever in the dialog the focus is (a row
    // clicked meanwhile has it). The owner's answer to WRITE or CANCEL deletes the dialog.
    if (renameOpen)
        return renameBox->keyPressed (key);

    return BoxKeys::keyPressed (key, [this] { writeButton->press(); }, [this] { cancelButton->press(); });
}

void WriteSnd::setProgramName (const juce::String& text)
{
    display->nameText = text;
    display->repaint();
}

void WriteSnd::closeRename()
{
    renameOpen = false;
    renameBox->setVisible (false);
    renameBox.reset();
}

void WriteSnd::kivbutClicked (KivBut* source)
{
    // The display keeps its slot until a row is clicked.
    if (source == bankAButton.get())
        grid->setFilter (0, 0);
    else if (source == bankBButton.get())
        grid->setFilter (0, 1);
    else if (renameOpen && source == renameBox->okButton.get())
    {
        // renameOpen is tested before renameBox is used, since the box is reset on closing; the
        // edited text is cut to the limit again before it is shown.
        setProgramName (renameBox->textEditor->getText().substring (0, RenameCnt::maxNameLength));
        closeRename();
    }
    else if (renameOpen && source == renameBox->cancelButton.get())
        closeRename();
}

void WriteSnd::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A click on a row (also the right click's, which has no further effect here) chooses its slot.
    if (source == grid.get() && grid->selectedProgram >= 0)
        display->setBankProgram (grid->selectedBank, grid->selectedProgram);
}
