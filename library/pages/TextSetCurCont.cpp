/*
 * Implements the box that stores the edited program into a slot under a new name. prepare fills
 * the entry with the edit buffer's name and targets the current program. A click inside the slot
 * box opens a menu of every slot, and chooseSlotItem takes the answer, updating targetSlot and the
 * slot line drawn in the box. OK and CANCEL, from the buttons or from Return and Escape, call
 * every registered listener, and OK passes the target slot. Bank names are read under the device
 * state's dataLock.
 */
#include "library/pages/TextSetCurCont.h"

#include "core/processor/XelmarAudioProcessor.h"
#include "editor/widgets/BoxKeys.h"
#include "library/common/LibMenu.h"

TextSetCurCont::TextSetCurCont (XelmarAudioProcessor* p)
    : processor (p),
      okButton (std::make_unique<LibBut> ("OK", okId, 12.0f)),
      cancelButton (std::make_unique<LibBut> ("CANCEL", cancelId, 12.0f))
{
    textEditor = std::make_unique<TextField>();
    textEditor->setFont (juce::Font (16.0f));
    textEditor->setMultiLine (false);
    textEditor->setCaretVisible (true);
    textEditor->setReturnKeyStartsNewLine (false);
    // Return and Escape answer the box (keyPressed).
    textEditor->setEscapeAndReturnKeysConsumed (false);
    addAndMakeVisible (textEditor.get());

    for (auto* b : { okButton.get(), cancelButton.get() })
    {
        addAndMakeVisible (b);
        b->addListener (this);
    }

    // This size applies only until the page gives the box its own bounds.
    setSize (600, 400);
}

TextSetCurCont::~TextSetCurCont() = default;

void TextSetCurCont::addListener (textSetCurListener* listener)
{
    listeners.add (listener);
}

juce::String TextSetCurCont::slotLine (int slot) const
{
    const juce::ScopedLock sl (processor->deviceState.dataLock);
    // Slots are shown numbered from 1: slot 0 appears as "1    " followed by its name.
    return juce::String (slot + 1) + "    " + processor->deviceState.pluginBank->getProgramName (slot);
}

void TextSetCurCont::prepare()
{
    juce::String name;

    {
        const juce::ScopedLock sl (processor->deviceState.dataLock);
        name = processor->deviceState.pluginBank->getEditBufferName();
    }

    if (name.isEmpty() || name.startsWith ("---"))
        name = "Untitled";

    textEditor->setText (name.trimEnd(), true);
    // The current program is clamped into the bank's range, so -1 targets slot 0.
    targetSlot = juce::jlimit (0, RecordLayout::programsPerBank - 1, processor->deviceState.currentProgram.load());
    slotText = slotLine (targetSlot);
    // Called so slotBoxX matches the box's present width before painting.
    resized();
    repaint();
}

void TextSetCurCont::chooseSlotItem (int item)
{
    // Menu item 1005 selects slot 5; 0 (menu dismissed) and any other id are ignored.
    if (item < 1000 || item >= 1000 + RecordLayout::programsPerBank)
        return;

    targetSlot = item - 1000;
    slotText = slotLine (targetSlot);
    repaint();
}

void TextSetCurCont::resized()
{
    const int w = getWidth();
    textEditor->setBounds ((w - 280) / 2, 64, 280, 24);
    // The slot box is centred horizontally: a width of 600 gives x 160.
    slotBoxX = (w - slotBoxWidth) / 2;
    // OK and CANCEL sit 120 px apart as a pair 220 px wide, centred.
    okButton->placeAt ((w - 220) / 2, 256);
    cancelButton->placeAt ((w - 220) / 2 + 120, 256);
}

void TextSetCurCont::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colour (backgroundColour));

    g.setColour (juce::Colours::black);
    // The black frame reaches 1 px beyond the slot box on each side and 3 px below it.
    g.fillRect (slotBoxX - 1, slotBoxY - 1, slotBoxWidth + 2, slotBoxHeight + 4);
    g.setColour (juce::Colours::white);
    g.drawRect (slotBoxX - 1, slotBoxY - 1, slotBoxWidth + 2, slotBoxHeight + 4, 1);

    g.setFont (juce::Font ("Arial", 20.0f, juce::Font::plain));
    g.drawText (slotText, getSlotBox(), juce::Justification::centred, true);

    g.setFont (juce::Font ("Arial", 24.0f, juce::Font::plain));
    g.drawText ("Preset name:", 20, 24, w - 40, 30, juce::Justification::centred, true);
    // Drawn centred in a 180 px band from y 24, which puts "Replace:" above the slot box at y 140.
    g.drawText ("Replace:", 20, 24, w - 40, 180, juce::Justification::centred, true);
}

void TextSetCurCont::mouseDown (const juce::MouseEvent& e)
{
    // Only a press strictly inside the slot box opens the menu; presses on its edges are ignored.
    if (! (e.x > slotBoxX && e.x < slotBoxX + slotBoxWidth && e.y > slotBoxY && e.y < slotBoxY + slotBoxHeight))
        return;

    juce::PopupMenu menu;

    for (int i = 0; i < RecordLayout::programsPerBank; ++i)
        menu.addItem (1000 + i, slotLine (i));

    juce::Component::SafePointer<TextSetCurCont> self (this);
    showLibMenu (menu, *this, [self] (int item)
    {
        if (self != nullptr)
            self->chooseSlotItem (item);
    });
}

bool TextSetCurCont::keyPressed (const juce::KeyPress& key)
{
    // BoxKeys calls the first callback for Return and the second for Escape, so keys answer
    // exactly as the buttons do.
    return BoxKeys::keyPressed (key, [this] { libButClicked (okButton.get(), okId); },
                                [this] { libButClicked (cancelButton.get(), cancelId); });
}

void TextSetCurCont::libButClicked (LibBut*, int id)
{
    // The slot is copied into a local so each listener call receives the slot as it was at the
    // moment of the click.
    const int slot = targetSlot;

    if (id == okId)
        listeners.call (*this, [slot] (textSetCurListener& l) { l.textSetCurOk (slot); });
    else if (id == cancelId)
        listeners.call (*this, [] (textSetCurListener& l) { l.textSetCurCancel(); });
}
