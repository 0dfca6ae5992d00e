/*
 * A close glyph in the library window's caption that fans commands out to its listeners. Both the
 * mouse release and the window's other closing paths go through sendCommand.
 */
#include "editor/dialogs/WinMovCan.h"

#include <ArtworkData.h>

WinMovCan::WinMovCan()
    : captionImage (juce::ImageCache::getFromMemory (ArtworkData::caption_strip_png, ArtworkData::caption_strip_pngSize))
{
    setSize (17, 30);
}

void WinMovCan::addListener (winToolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void WinMovCan::paint (juce::Graphics& g)
{
    // Copies only the close glyph, the 17 x 15 cell at x 36 of the caption image.
    g.drawImage (captionImage, 0, 0, 17, 15, 36, 0, 17, 15);
}

void WinMovCan::mouseDown (const juce::MouseEvent&)
{
    pressCommand = hideCommand;
}

void WinMovCan::mouseUp (const juce::MouseEvent&)
{
    sendCommand (hideCommand);
}

void WinMovCan::sendCommand (int command)
{
    lastCommand = command;

    juce::Array<winToolListener*> toCall;

    {
        const juce::ScopedLock sl (listenerLock);
        // Copied under the lock and called outside it, so a listener can add listeners or delete
        // the window without the loop walking a changed array.
        toCall = listeners;
    }

    // A listener may delete the window that holds this strip; then nothing more is told.
    juce::Component::SafePointer<WinMovCan> self (this);

    for (int i = toCall.size(); --i >= 0 && self != nullptr;)
        toCall.getUnchecked (i)->winToolCommand (this, command);
}
