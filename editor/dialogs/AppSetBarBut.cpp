/*
 * A three-bar icon that, on mouse release, stores the library command in actionCode and then sends
 * its change message.
 */
#include "editor/dialogs/AppSetBarBut.h"

AppSetBarBut::AppSetBarBut (MidiCntrState* state)
    : deviceState (state)
{
}

void AppSetBarBut::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff999999));

    for (const int y : { 8, 14, 20 })
        g.fillRect (8, y, 20, 3);
}

void AppSetBarBut::mouseUp (const juce::MouseEvent&)
{
    actionCode = libraryCommand;
    sendChangeMessage();
}
