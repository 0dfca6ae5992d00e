/*
 * Builds the 65-key on-screen keyboard. PianoPad owns the keys and the KeyOverlay above them, and
 * lays both out for a scale. The overlay maps each pointer position to a key index through keyAt
 * and calls that key's noteOn or noteOff. The overlay refers to the pad's key vector, so it is
 * made after the vector is filled and destroyed before the keys.
 */
#include "editor/keyboard/PianoPad.h"

#include "core/device/MidiCntrState.h"

KeyOverlay::KeyOverlay (const std::vector<std::unique_ptr<PianoKey>>& k)
    : keys (k)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

int KeyOverlay::keyAt (int x, int y) const
{
    int result = -1;

    // keys[1] is black, so its height bounds the black-key band. There the last key whose hitStart
    // is at or left of x wins: at scale 1, x = 32 still gives key 1, since key 2 starts at 33.
    if (keys.size() > 1 && y < keys[1]->getHeight())
    {
        result = 0;

        for (const auto& key : keys)
            if ((float) x >= key->hitStart)
                result = key->keyIndex;
    }
    else
    {
        for (const auto& key : keys)
            if (key->keyType == PianoKey::white && x >= key->getX())
                result = key->keyIndex;
    }

    return result;
}

void KeyOverlay::mouseDown (const juce::MouseEvent& e)
{
    const int i = keyAt (e.x, e.y);

    if (juce::isPositiveAndBelow (i, keyCount))
        keys[(size_t) i]->noteOn (e.y);
}

void KeyOverlay::mouseDrag (const juce::MouseEvent& e)
{
    const int i = keyAt (e.x, e.y);

    if (! juce::isPositiveAndBelow (i, keyCount) || i == dragKey)
        return;

    if (dragKey >= 0)
    {
        keys[(size_t) dragKey]->noteOff();
        dragKey = -1;
    }
    else
    {
        // Right after a press the mark is -1, so the first drag event marks the pressed key, whose
        // noteOn then returns early.
        dragKey = i;
        keys[(size_t) i]->noteOn (e.y);
    }
}

void KeyOverlay::mouseUp (const juce::MouseEvent&)
{
    for (const auto& key : keys)
        key->noteOff();
}

//==============================================================================
PianoPad::PianoPad (MidiCntrState& state)
{
    setOpaque (true);

    for (int i = 0; i < numKeys; ++i)
    {
        keys.push_back (std::make_unique<PianoKey> (state, i, keyTypes[i % 12]));
        addAndMakeVisible (*keys.back());
    }

    overlay = std::make_unique<KeyOverlay> (keys);
    addAndMakeVisible (*overlay);
    setScale (1.0f);
}

PianoPad::~PianoPad()
{
    // The overlay goes first: it refers to the keys.
    overlay.reset();

    while (! keys.empty())
        keys.pop_back();
}

void PianoPad::setScale (float s)
{
    scale = s;
    const int k = (int) (25.0f * s), kh = (int) (152.0f * s);
    setBounds ((int) (232.0f * s), (int) (20.0f * s), numWhiteKeys * k, (int) (151.0f * s));

    int x = 0;

    for (auto& key : keys)
    {
        key->setScale (s);

        if (key->keyType == PianoKey::white)
        {
            key->setBounds (x, 0, k, kh);
            key->hitStart = (float) x;
            x += k;
        }
    }

    // This pass must follow the white pass, since it overrides it. Each black key moves the next
    // key's hitStart 2 design units past its own right edge: key 3 at 44, 16 wide, gives key 4 a
    // hitStart of 62.
    for (int i = 0; i < numKeys; ++i)
    {
        auto& key = *keys[(size_t) i];

        if (key.keyType != PianoKey::black)
            continue;

        const int bx = (int) ((float) blackKeyOffsets[i % 12] * s + (float) ((i / 12) * 7 * k));
        key.setBounds (bx, 0, (int) (16.0f * s), (int) (100.0f * s));
        key.hitStart = (float) bx;

        if (i + 1 < numKeys)
            keys[(size_t) i + 1]->hitStart = (float) (bx + key.getWidth()) + 2.0f * s;

        key.toFront (false);
    }

    overlay->setBounds (0, 0, getWidth(), kh);
    // It goes to the front last, above the black keys, so the overlay takes every click.
    overlay->toFront (false);
    overlay->keyCount = numKeys;
}

void PianoPad::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF111111));
}
