/*
 * The timer drives the check: each tick either finds that the global dump has arrived and hands
 * over to checkGlobalSettings, asks the device again through requestGlobals, counts a pause, or
 * gives up into the not-connected state. checkGlobalSettings reads the global bytes under the
 * device state's lock and turns each byte that differs from its required value into a warning
 * line. paint picks its text from the flags and the warnings list. The overlay re-centres itself
 * whenever its parent, or the parent's size, changes.
 */
#include "editor/setup/MIDI_scan.h"

#include "core/device/MidiCntrState.h"
#include "core/settings/HelpPage.h"
#include "core/texts/Drawing.h"

using Drawing::arial;

namespace
{
// The global bytes the editor needs, with the setting to make when a byte is not as required.
struct RequiredGlobal
{
    int byte;
    int required;
    const char* warning;
};

constexpr RequiredGlobal requiredGlobals[] = {
    { 10, 1, "- MIDI Controller Send/Receive = ON" },   // MIDI Controller Enable
    { 6, 0, "- Parameter send = NRPN" },                // MIDI Param Send
    { 7, 0, "- Parameter Receive = ALL" },              // MIDI Param Recv.
};

// The top of the overlay in its parent (centred for the not-connected size).
int overlayTop (int parentHeight)
{
    // Centred as if it were always 90 high, so growing from 46 to 90, or to a warning list, keeps
    // the top still: a 400-pixel parent gives (400 - 90) / 2 = 155, and a parent lower than 90
    // gives 0.
    return juce::jmax (0, (parentHeight - MIDI_scan::notConnectedHeight) / 2);
}
} // namespace

MIDI_scan::MIDI_scan (MidiCntrState& state) : deviceState (&state)
{
    // Added hidden; it is shown only once the check gives up.
    hostSettingsLink = std::make_unique<juce::HyperlinkButton> ("Host settings", juce::URL (HelpPage::installed()));
    hostSettingsLink->setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xcc8ed3ff));
    hostSettingsLink->setFont (arial (14.0f), false, juce::Justification::centredRight);
    addChildComponent (*hostSettingsLink);

    setSize (overlayWidth, scanningHeight);
    // The first request goes out one period after construction, not at once.
    startTimer (timerPeriodMs);
}

MIDI_scan::~MIDI_scan()
{
    stopTimer();
}

void MIDI_scan::timerCallback()
{
    // Tested before the round limit, so a dump that arrives on the tick that would give up still
    // counts.
    if (deviceState->globalsReceived)
    {
        stopTimer();
        checkGlobalSettings();
        return;
    }

    if (rounds >= roundLimit)
    {
        stopTimer();
        scanning = false;
        notConnected = true;
        // Sits at the right of the top line, beside the heading.
        hostSettingsLink->setBounds (350, 10, 150, 24);
        hostSettingsLink->setVisible (true);
        setSize (overlayWidth, notConnectedHeight);
        repaint();
        return;
    }

    // The ticks run as three requests, then one tick with none (tries reset, rounds 1), three more
    // requests, another pause (rounds 2), and the give-up on the ninth tick: 9 x 500 ms = 4.5 s.
    if (tries < tryLimit)
    {
        scanning = true;
        deviceState->requestGlobals();
        ++tries;
        return;
    }

    tries = 0;
    ++rounds;
}

void MIDI_scan::checkGlobalSettings()
{
    warnings.clear();

    {
        // Held only while reading, so collecting the warnings and resizing the overlay happen
        // without the lock.
        const juce::ScopedLock sl (deviceState->dataLock);

        for (const auto& r : requiredGlobals)
            if (deviceState->globalData[(size_t) r.byte] != r.required)
                warnings.add (r.warning);
    }

    scanning = false;

    if (warnings.isEmpty())
    {
        stopTimer();
        sendChangeMessage();
        return;
    }

    // One 20-pixel line per warning under the heading: three warnings make the overlay 110 high,
    // with lines at y 50, 70 and 90 as paint draws them.
    setSize (overlayWidth, 50 + 20 * warnings.size());
    repaint();
}

void MIDI_scan::mouseDown (const juce::MouseEvent&)
{
    // Stopping first keeps a later tick from sending requests or resizing the overlay while its
    // owner closes it.
    stopTimer();
    sendChangeMessage();
}

void MIDI_scan::parentHierarchyChanged()
{
    placeInParent();
}

void MIDI_scan::parentSizeChanged()
{
    placeInParent();
}

void MIDI_scan::placeInParent()
{
    // Without a parent it keeps its place. Horizontally it uses its own width, so an 800-wide
    // parent puts the 520-wide overlay at x = 140.
    if (auto* parent = getParentComponent())
        setTopLeftPosition (juce::jmax (0, (parent->getWidth() - getWidth()) / 2), overlayTop (parent->getHeight()));
}

void MIDI_scan::paint (juce::Graphics& g)
{
    // Inset by half the 3-pixel stroke, so the outline stays inside the bounds.
    const auto box = getLocalBounds().toFloat().reduced (1.5f);
    g.setColour (juce::Colour (0xee15222a));
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (juce::Colour (0xddffffff));
    g.drawRoundedRectangle (box, 10.0f, 3.0f);

    g.setColour (juce::Colours::white);

    // Warnings take priority over the not-connected text; the scanning text is drawn only when
    // neither applies.
    if (! warnings.isEmpty())
    {
        g.setFont (arial (16.0f, juce::Font::bold));
        g.drawSingleLineText ("WARNING!", 10, 30);
        g.setFont (arial (14.0f));
        g.drawSingleLineText ("Prophet '08 Global settings should be set MANUALLY as follows:", 100, 30);

        for (int i = 0; i < warnings.size(); ++i)
            g.drawSingleLineText (warnings[i], 120, 50 + 20 * i);
    }
    else if (notConnected)
    {
        g.setFont (arial (16.0f, juce::Font::bold));
        g.drawSingleLineText ("NOT CONNECTED!", 10, 30);
        g.setFont (arial (15.0f));
        g.drawSingleLineText ("- Check USB/MIDI cables.", 30, 55);
        g.drawSingleLineText ("- Prophet '08 global setting: SYSEX send/receive should be set to ON.", 30, 75);
    }
    else
    {
        g.setFont (arial (16.0f, juce::Font::bold));
        g.drawSingleLineText ("Scanning...", 10, 30);
    }
}
