/*
 * Lets the user pick a MIDI input and output port, each list beginning with "NONE", from popups
 * opened by clicks on the two port fields. Choices, OK and lists holding no device reach the owner
 * as change messages carrying actionCode and actionValue. GLOBALS opens a Global_Container in
 * place of the instructions, and a second click closes it. That page's close command shuts it only
 * after closeDelayMs through restartTimeout and timeoutReached, and every close cancels any
 * pending timeout.
 */
#include "editor/setup/MIDI_Setup.h"

#include "core/device/MidiCntrState.h"
#include "core/texts/Drawing.h"
#include "core/texts/ParDes.h"

using Drawing::arial;

const char* const MIDI_Setup::instructionsText =
    "Prophet global settings should be set manually as follows:\n\n"
    "MIDI Channel = All channels\n"
    "MIDI sysex send/receive = ON\n"
    "MIDI Controller Send = ON\n"
    "MIDI Controller Receive = ON\n"
    "Parameter send = NRPN\n"
    "Parameter Receive = ALL\n"
    "MIDI Out select = OUT\n";

namespace
{
// The port fields: the input field's top; the output field lies 50 pixels lower.
constexpr int inputFieldTop = 80, portFieldSpacing = 50;
} // namespace

MIDI_Setup::MIDI_Setup (MidiCntrState& state) : deviceState (&state)
{
    // These bounds apply only until setEditorSize, which moves all four children.
    okButton = std::make_unique<KivBut> ("OK", okButtonId, 140);
    okButton->setBoundsAndStyle (326, 200, 100, 18, true);
    addAndMakeVisible (*okButton);
    okButton->addListener (this);

    globalsButton = std::make_unique<KivBut> ("GLOBALS", globalsButtonId, 140);
    globalsButton->setBoundsAndStyle (326, 140, 100, 36, true);
    addAndMakeVisible (*globalsButton);
    globalsButton->addListener (this);

    statusLine = std::make_unique<KivLabel>();
    statusLine->setLabel ("------", "Arial", 13.0f, (int) 0xffffffff, juce::Font::plain, juce::Justification::centred);
    statusLine->setBounds (0, 2, 400, 14);
    addAndMakeVisible (*statusLine);

    instructions = std::make_unique<juce::Label> (juce::String(), instructionsText);
    instructions->setFont (arial (13.0f));
    instructions->setJustificationType (juce::Justification::centredLeft);
    instructions->setColour (juce::Label::textColourId, juce::Colour (0xffdddddd));
    addAndMakeVisible (*instructions);

    setSize (400, 200);
}

MIDI_Setup::~MIDI_Setup()
{
    cancelTimeout();

    if (globalsPage != nullptr)
        globalsPage->removeListener (this);
}

// Names and identifiers are parallel lists with "NONE" and an empty identifier at position 0, so
// device i sits at position i + 1. The stored selections are not reset; a position past the new
// end paints as an empty field.
void MIDI_Setup::setDeviceLists (const juce::Array<juce::MidiDeviceInfo>& inputs, const juce::Array<juce::MidiDeviceInfo>& outputs)
{
    const auto fill = [] (const juce::Array<juce::MidiDeviceInfo>& devices, juce::StringArray& names, juce::StringArray& identifiers)
    {
        names = juce::StringArray ("NONE");
        identifiers = juce::StringArray (juce::String());

        for (const auto& d : devices)
        {
            names.add (d.name);
            identifiers.add (d.identifier);
        }
    };

    fill (inputs, inputNames, inputIdentifiers);
    fill (outputs, outputNames, outputIdentifiers);
    repaint();
}

void MIDI_Setup::setEditorSize (int width, int height)
{
    // The children's places are fixed; width and height only size the panel itself, placed 23
    // pixels down.
    instructions->setBounds (50, 310, 730, 160);
    okButton->setBoundsAndStyle (690, 240, 74, 18, true);
    globalsButton->setBoundsAndStyle (690, 200, 74, 18, true);
    statusLine->setBounds (40, 30, 400, 14);
    setBounds (0, 23, width, height);
    setVisible (true);
}

//==============================================================================
void MIDI_Setup::kivbutClicked (KivBut* button)
{
    if (button == nullptr)
        return;

    // OK only tells the owner (okRequest); GLOBALS opens or closes the globals page.
    if (button->buttonId == okButtonId)
    {
        actionCode = okRequest;
        sendChangeMessage();
    }
    else if (button->buttonId == globalsButtonId)
    {
        openGlobalsPage();
    }
}

void MIDI_Setup::openGlobalsPage()
{
    // A second GLOBALS click closes the open page.
    if (globalsPageOpen)
    {
        closeGlobalsPage();
        return;
    }

    // Globals are requested before the page is built.
    deviceState->requestGlobals();
    globalsPageOpen = true;
    instructions->setVisible (false);

    globalsPage = std::make_unique<Global_Container> (*deviceState);
    globalsPage->setBounds (38, 285, 750, 350);
    addAndMakeVisible (*globalsPage);
    // Listening lets the page's close command reach globalCommand.
    globalsPage->addListener (this);
    globalsPage->toFront (false);
    repaint();
}

void MIDI_Setup::closeGlobalsPage()
{
    // A close request still pending is for this page: it must not close the next one.
    cancelTimeout();
    globalsPageOpen = false;

    if (globalsPage != nullptr)
    {
        globalsPage->removeListener (this);
        globalsPage.reset();
    }

    instructions->setVisible (true);
    repaint();
}

void MIDI_Setup::globalCommand (int code, int)
{
    if (code != Global_Container::closeCommand)
        return;

    // The page is not closed inside its own callback; timeoutReached closes it closeDelayMs later.
    restartTimeout (closeDelayMs);
}

void MIDI_Setup::timeoutReached()
{
    closeGlobalsPage();
}

//==============================================================================
void MIDI_Setup::mouseDown (const juce::MouseEvent& e)
{
    // Only clicks inside x 61..349 count; the y bands lie within the 24-pixel fields at 80 and
    // 130.
    if (e.x < 61 || e.x > 349)
        return;

    if (e.y >= 81 && e.y <= 103)
        showDevicePopup (inputRequest);
    else if (e.y >= 131 && e.y <= 153)
        showDevicePopup (outputRequest);
}

void MIDI_Setup::showDevicePopup (int which)
{
    if (which != inputRequest && which != outputRequest)
        return;

    const auto& names = which == inputRequest ? inputNames : outputNames;

    // Only "NONE": no menu, the owner says why.
    if (names.size() < 2)
    {
        actionCode = noDevicesRequest;
        actionValue = which;
        sendChangeMessage();
        return;
    }

    juce::PopupMenu menu;

    // Item ids start at 1 because a result of 0 means the menu was dismissed; position id - 1 puts
    // "NONE" at 0.
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, names[i]);

    ParDes::showMenu (menu, juce::PopupMenu::Options(), *this, [this, which] (int id)
    {
        if (id <= 0)
            return;

        const int position = id - 1;

        if (which == inputRequest)
            inputIndex = position;
        else
            outputIndex = position;

        // actionCode says which port (inputRequest or outputRequest); actionValue is the position,
        // 0 meaning "NONE".
        actionCode = which;
        actionValue = position;
        repaint();
        sendChangeMessage();
    });
}

//==============================================================================
void MIDI_Setup::paint (juce::Graphics& g)
{
    // A translucent fill dims whatever lies behind the panel.
    g.fillAll (juce::Colour (0x88000000));

    const auto box = [&g] (juce::Rectangle<float> r)
    {
        g.setColour (juce::Colour (0xdd15222a));
        g.fillRoundedRectangle (r, 10.0f);
        g.setColour (juce::Colour (0xdd457089));
        g.drawRoundedRectangle (r, 10.0f, 3.0f);
    };

    // The instructions box is drawn only while the globals page is closed, since it takes the same
    // place.
    if (instructions->isVisible())
        box ({ 40.0f, 310.0f, 749.0f, 160.0f });

    box ({ 40.0f, 20.0f, 749.0f, 250.0f });

    g.setColour (juce::Colour (0xfff3f3f3));
    g.setFont (arial (14.0f));
    // Each caption's baseline lies 6 pixels above its field.
    g.drawSingleLineText ("MIDI In Port", 60, inputFieldTop - 6);
    g.drawSingleLineText ("MIDI Out Port", 60, inputFieldTop + portFieldSpacing - 6);

    paintPortField (g, inputFieldTop, inputNames, inputIndex, inputOpen);
    paintPortField (g, inputFieldTop + portFieldSpacing, outputNames, outputIndex, outputOpen);
}

void MIDI_Setup::paintPortField (juce::Graphics& g, int top, const juce::StringArray& names, int position, bool open)
{
    g.setColour (juce::Colour (0xff282626));
    g.fillRect (60, top, 290, 24);
    g.setColour (juce::Colour (0xfffbffff));
    g.drawRect (60, top, 290, 24, 1);

    g.setColour (juce::Colours::white);
    g.setFont (arial (14.0f));
    // A name too long for the field ends in an ellipsis before the lamp.
    g.drawText (juce::isPositiveAndBelow (position, names.size()) ? names[position] : juce::String(),
                64, top, 262, 24, juce::Justification::centredLeft, true);

    const juce::Rectangle<float> lamp (330.0f, (float) top + 8.0f, 10.0f, 8.0f);
    // The lamp is red with a dark outline while the port is open, and dark with a black outline
    // otherwise.
    g.setColour (juce::Colour (open ? 0xffff0000 : 0xff432d24));
    g.fillRect (lamp);
    g.setColour (juce::Colour (open ? 0xff432d24 : 0xff000000));
    g.drawRoundedRectangle (lamp, 2.0f, 1.0f);
}
