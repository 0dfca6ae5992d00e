#include "editor/keyboard/OctaveKeyClass.h"

#include "core/device/MidiCntrState.h"
#include "editor/widgets/MiniKeyboard.h"

#include <ArtworkData.h>

namespace
{
constexpr float whiteKeyWidth = 3.573f;   // 25 design units per octave of seven white keys
}

OctaveKeyClass::OctaveKeyClass (MidiCntrState& s)
    : state (s),
      miniature (juce::ImageCache::getFromMemory (ArtworkData::mini_keyboard_png, ArtworkData::mini_keyboard_pngSize))
{
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

int OctaveKeyClass::pixelToNote (float position)
{
    // White keys to the left of the position, then the semitones they span in their octave.
    static constexpr int semitonesBefore[7] = { 0, 1, 2, 2, 3, 4, 5 };

    float w = juce::jmax (0.0f, position) / whiteKeyWidth;
    const int octave = (int) (w / 7.0f);
    const int r = juce::jlimit (0, 6, (int) (w - 7.0f * (float) octave));
    w += (float) semitonesBefore[r];
    return (int) w + 5 * octave;
}

void OctaveKeyClass::setOctaveStart (int n)
{
    n = juce::jmax (0, n);
    n -= n % 12;

    if (n > 83)
        n = 72;

    octaveStart = n;
    repaint();
}

void OctaveKeyClass::setScale (float t, int width)
{
    scale = t;
    setBounds ((int) (55.0f * t), (int) (37.0f * t), (int) ((float) width * t), (int) (16.0f * t));
}

void OctaveKeyClass::selectAt (int x)
{
    if (x < 0 || x > getWidth())
        return;

    setOctaveStart (pixelToNote ((float) x / scale - 25.0f * scale));
    state.keyboardOctave = octaveStart / 12;
}

void OctaveKeyClass::mouseDown (const juce::MouseEvent& e) { selectAt (e.x); }
void OctaveKeyClass::mouseDrag (const juce::MouseEvent& e) { selectAt (e.x); }

void OctaveKeyClass::paint (juce::Graphics& g)
{
    const float t = scale;
    const int h = (int) (18.0f * t);
    g.drawImage (miniature, 0, 0, (int) (269.0f * t), h, 0, 0, 269, 18);

    // The window starts on a C and ends before an F: both white keys, shaded from their left edges.
    const int b = (int) ((float) MiniKeyboard::keySpan (juce::jmax (0, octaveStart)).left * t);
    const int a = juce::jmax (0, (int) ((float) MiniKeyboard::keySpan (octaveStart + windowSpan).left * t));

    g.setColour (juce::Colour (0x66000000));
    g.fillRect (a, 0, juce::roundToInt (270.0f * t), h);
    g.fillRect (0, 0, b, h);
}
