/*
 * Builds the global settings page from one GlbCont per global parameter and caches the page's
 * fixed drawing (panel, title, labels, close box) in an image that paint only copies. Device-state
 * notifications are folded into one asynchronous update on the message thread, where each control
 * repaints only if its byte changed. A click on the close box is passed to the registered
 * listeners as closeCommand; the page never closes itself.
 */
#include "editor/globals/Global_Container.h"

#include "core/device/MidiCntrState.h"

#include <ArtworkData.h>

Global_Container::Global_Container (MidiCntrState& state)
    : deviceState (&state),
      background (juce::Image::ARGB, 20, 20, true)
{
    closeImage = juce::ImageCache::getFromMemory (ArtworkData::close_box_png, ArtworkData::close_box_pngSize);

    for (int i = 0; i < GlbCont::numControls; ++i)
    {
        // Controls are made before setSize, because setSize calls resized, which draws their
        // labels into the background. Made afterwards, they would have no labels until the next
        // resize.
        auto* control = controls.add (new GlbCont (state));
        control->setup (i);
        addAndMakeVisible (control);
    }

    setSize (600, 400);

    // Events are only a sign that something may have changed: the queue stays the editor's.
    deviceState->addListener (this);
}

Global_Container::~Global_Container()
{
    // After this no thread calls midiCntrStateChanged any more; a pending update is cancelled by
    // the AsyncUpdater itself.
    deviceState->removeListener (this);
}

void Global_Container::addListener (Global_Listener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void Global_Container::removeListener (Global_Listener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeFirstMatchingValue (listener);
}

void Global_Container::midiCntrStateChanged (MidiCntrState*)
{
    // Many notifications that arrive before the message thread runs collapse into a single
    // handleAsyncUpdate.
    triggerAsyncUpdate();
}

void Global_Container::handleAsyncUpdate()
{
    for (auto* control : controls)
        control->refreshIfChanged();
}

void Global_Container::mouseDown (const juce::MouseEvent& e)
{
    const int w = getWidth();

    // The close box hit area: at the 600-pixel width, x runs from 574 to 589 and y from 9 to 24,
    // around the box drawn at w - 25, 10.
    if (! (e.x > w - 27 && e.x < w - 10 && e.y >= 9 && e.y <= 24))
        return;

    juce::Array<Global_Listener*> toCall;
    {
        const juce::ScopedLock sl (listenerLock);
        // The list is copied and the lock released before any call, so a listener may remove
        // itself during globalCommand. Calls run from the last listener added to the first.
        toCall = listeners;
    }

    for (int i = toCall.size(); --i >= 0;)
        toCall.getUnchecked (i)->globalCommand (closeCommand, 0);
}

void Global_Container::resized()
{
    // A page of zero size would give an empty image, so the old background is kept.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    background = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
    juce::Graphics g (background);
    paintHeader (g, getWidth(), getHeight());
}

void Global_Container::paint (juce::Graphics& g)
{
    g.drawImageAt (background, 0, 0);
}

void Global_Container::paintHeader (juce::Graphics& g, int w, int h)
{
    const auto frame = juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h);
    g.setColour (juce::Colour (0xdd000000));
    g.fillRoundedRectangle (frame, 10.0f);
    g.setColour (juce::Colour (0xdd457089));
    g.drawRoundedRectangle (frame, 10.0f, 3.0f);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::bold));
    g.drawText ("Global Settings:", 14, 4, 200, 30, juce::Justification::centredLeft, false);

    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));

    for (auto* control : controls)
    {
        // Knobs draw their own name, so only choices and switches get a label here, placed
        // labelOffset pixels to the left of the control.
        if (control->kind == GlbCont::knob)
            continue;

        g.drawText (GlbCont::parameterName (control->index),
                    (int) control->designX - GlbCont::labelOffset (control->index), (int) control->designY + 1, 200, 18,
                    juce::Justification::centredLeft, false);
    }

    g.drawImage (closeImage, w - 25, 10, 15, 15, 0, 0, 30, 30);
}
