#include "editor/keyboard/KeyPlayClass.h"

#include "core/device/MidiCntrState.h"

namespace
{
// The note keys in semitone order from the octave base.
constexpr char noteKeys[12] = { 'z', 's', 'x', 'd', 'c', 'v', 'g', 'b', 'h', 'n', 'j', 'm' };

constexpr int spaceCommand = 64;

// Key commands that the strip posts to the device state for whoever handles them.
constexpr int f7Command = 624, f8Command = 625, f9Command = 623;
constexpr int digitCommandBase = 678;

int semitoneOf (int lowerCaseCode)
{
    for (int k = 0; k < 12; ++k)
        if (noteKeys[k] == lowerCaseCode)
            return k;

    return -1;
}

// The command code of a key: its letter in lower case (hosts and platforms differ in the case
// they report), 64 for the space bar, -1 for anything else.
int commandCodeOf (int keyCode)
{
    if (keyCode == ' ')
        return spaceCommand;

    if ((keyCode >= 'a' && keyCode <= 'z') || (keyCode >= 'A' && keyCode <= 'Z'))
        return (int) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) keyCode);

    return -1;
}
} // namespace

KeyPlayClass::KeyPlayClass (MidiCntrState& s, int m)
    : mode (m), state (s)
{
    heldNotes.fill (-1);
    setWantsKeyboardFocus (true);
    setSize (10, 10);
}

KeyPlayClass::~KeyPlayClass()
{
    releaseHeldNotes();
}

void KeyPlayClass::addListener (KeyPlayListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

//==============================================================================
bool KeyPlayClass::keyPressed (const juce::KeyPress& key)
{
    // Shortcuts with a command key belong to the host and the rest of the editor.
    const auto mods = key.getModifiers();
    if (mods.isCtrlDown() || mods.isCommandDown() || mods.isAltDown())
        return false;

    const int code = key.getKeyCode();

    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey
        || code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
        return true;

    if (code == juce::KeyPress::F7Key || code == juce::KeyPress::F8Key || code == juce::KeyPress::F9Key)
    {
        state.postKeyCommand (code == juce::KeyPress::F7Key ? f7Command : code == juce::KeyPress::F8Key ? f8Command : f9Command);
        return true;
    }

    if (code > 255)
        return false;

    if (handleKeyCommand (commandCodeOf (code)))
        return true;

    if (code >= '0' && code <= '9' && (mode == 100 || mode == 101))
    {
        state.postKeyCommand (digitCommandBase + code);
        return true;
    }

    return false;
}

bool KeyPlayClass::handleKeyCommand (int code)
{
    if (code == spaceCommand)
    {
        for (int note = 0; note < 128; ++note)
            releaseNote (note);

        showStatus ("All Notes OFF");
        return true;
    }

    if (const int k = semitoneOf (code); k >= 0)
    {
        playSemitone (k);
        return true;
    }

    switch (code)
    {
        case 'i':
            if (velocity < 122)
                velocity += 5;
            showStatus ("Note Velocity: " + juce::String (velocity));
            return true;

        case 'u':
            if (velocity > 4)
                velocity -= 5;
            showStatus ("Note Velocity: " + juce::String (velocity));
            return true;

        case 'o':
            if (octaveBase > 0)
                octaveBase -= 12;
            showStatus ("Octave " + juce::String (octaveBase / 12 - 2));
            return true;

        case 'p':
            if (octaveBase < 115)
                octaveBase += 12;
            showStatus ("Octave " + juce::String (octaveBase / 12 - 2));
            return true;

        default:
            return false;
    }
}

void KeyPlayClass::playSemitone (int k)
{
    // A key that holds a note is repeating: it started its note already.
    if (heldNotes[(size_t) k] >= 0)
        return;

    const int note = octaveBase + k;

    if (note > 127 || noteFlags[(size_t) note] != 0)
        return;

    noteFlags[(size_t) note] = 1;
    heldNotes[(size_t) k] = note;

    const int channel = state.midiChannel.load();
    state.sendNoteOn (channel, note, velocity);
    showStatus ("Play Chn: " + juce::String (channel) + " Key: " + getNoteName (note) + " Vel: " + juce::String (velocity));
}

void KeyPlayClass::releaseNote (int note)
{
    if (! juce::isPositiveAndBelow (note, 128))
        return;

    noteFlags[(size_t) note] = 0;

    if (state.ports != nullptr)
        state.ports->sendNoteOff (state.midiChannel.load(), note);
}

bool KeyPlayClass::keyStateChanged (bool)
{
    bool released = false;

    for (int k = 0; k < 12; ++k)
    {
        const int note = heldNotes[(size_t) k];

        if (note < 0 || juce::KeyPress::isKeyCurrentlyDown ((int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) noteKeys[k])))
            continue;

        heldNotes[(size_t) k] = -1;

        // The space bar may have turned the note off already.
        if (noteFlags[(size_t) note] != 0)
        {
            releaseNote (note);
            released = true;
        }
    }

    return released;
}

void KeyPlayClass::focusLost (FocusChangeType)
{
    // Key releases go to whoever has the focus now: nothing would end these notes.
    releaseHeldNotes();
}

void KeyPlayClass::releaseHeldNotes()
{
    for (auto& note : heldNotes)
    {
        if (note >= 0 && noteFlags[(size_t) note] != 0)
            releaseNote (note);

        note = -1;
    }
}

//==============================================================================
void KeyPlayClass::showStatus (const juce::String& text)
{
    statusText = text;
    repaint();

    // The text stays for the full time after the last change, not after the first.
    restartTimeout (statusTimeMs);
}

void KeyPlayClass::timeoutReached()
{
    statusText.clear();
    repaint();
}

void KeyPlayClass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.setColour (juce::Colour (textColour));
    g.drawText (statusText, 0, 0, 400, getHeight(), juce::Justification::centredLeft, true);
}

//==============================================================================
template <typename Callback>
void KeyPlayClass::forwardMouse (const juce::MouseEvent& e, Callback callback)
{
    const int x = getX() + e.x, y = getY() + e.y;

    // Last added first. A listener may move or restack the strip, never remove itself.
    for (int i = listeners.size(); --i >= 0;)
        callback (*listeners.getUnchecked (i), x, y);
}

void KeyPlayClass::mouseDown (const juce::MouseEvent& e)
{
    forwardMouse (e, [] (KeyPlayListener& l, int x, int y) { l.keyPlayMouseDown (x, y); });
}

void KeyPlayClass::mouseDrag (const juce::MouseEvent& e)
{
    forwardMouse (e, [] (KeyPlayListener& l, int x, int y) { l.keyPlayMouseDrag (x, y); });
}

void KeyPlayClass::mouseUp (const juce::MouseEvent& e)
{
    forwardMouse (e, [] (KeyPlayListener& l, int x, int y) { l.keyPlayMouseUp (x, y); });
}
