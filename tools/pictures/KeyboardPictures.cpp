// The keyboard panel in an editor-sized window at two scales: at rest, where only its handle shows
// below the pages, and raised, with keys held, the wheels moved and the player strip's status.
#include "Pictures.h"

#include "editor/keyboard/KeyBrd.h"

namespace
{
// The editor window around the panel: the pages' background down to the panel's rest position.
class EditorArea : public juce::Component
{
public:
    EditorArea (MidiCntrState& state, float s) : panel (state)
    {
        setSize ((int) (1216.0f * s), (int) (712.0f * s));
        addAndMakeVisible (panel);
        panel.setScale (s);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1a1a1a)); }

    KeyBrd panel;
};

void raise (KeyBrd& panel)
{
    panel.setTopLeftPosition (0, (int) ((float) KeyBrd::shownTop * panel.scale));
}
} // namespace

static const PictureSet keyboardPictures ("keyboard", [] (PictureContext& pictures)
{
    auto& state = pictures.processor.deviceState;

    for (const float scale : { 1.0f, 0.8f })
    {
        const auto suffix = "_" + juce::String (scale, 1);
        EditorArea area (state, scale);
        auto& panel = area.panel;
        const auto bottom = area.getLocalBounds().withTop ((int) (400.0f * scale));

        pictures.write (area, bottom, "keyboard_rest" + suffix);

        raise (panel);
        pictures.write (area, bottom, "keyboard_raised" + suffix);

        // Played: a chord held on the keys (a black one among them), the wheels moved, the strip
        // telling what the computer keyboard played, the octave selector moved up.
        for (const int key : { 24, 28, 31, 34 })
            panel.pianoPad->getKey (key).noteOn (0);

        panel.pitchWheel->setValue (110, false);
        panel.modWheel->setValue (70, false);
        panel.octaveSelector->setOctaveStart (36);
        panel.velocityIndicator->setVelocity (84);
        panel.keyPlayer->handleKeyCommand ('z');
        pictures.write (area, bottom, "keyboard_played" + suffix);
        pictures.write (panel, "keyboard_panel" + suffix);

        for (const int key : { 24, 28, 31, 34 })
            panel.pianoPad->getKey (key).noteOff();

        panel.velocityIndicator->setVelocity (100);
    }
});
