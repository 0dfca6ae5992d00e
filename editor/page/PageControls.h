#pragma once

#include "editor/page/EditorTables.h"
#include "editor/widgets/Envel.h"
#include "editor/widgets/KivCont.h"
#include "editor/widgets/ZoneKeyClass.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class XelmarAudioProcessor;

// The frames (x, y, width, height in design units) and titles of the page's ten sections, as
// editorSectionTable gives them.
struct PageSections
{
    PageSections();

    std::array<int, editorSectionCount> x {}, y {}, width {}, height {};
    juce::StringArray titles;
    int count = 0;
};

// What the program page and its section overlay do alike with their own set of controls, three
// envelope editors and key-zone strip.
class PageControls
{
public:
    using Envelopes = std::array<std::unique_ptr<Envel>, envelopeCount>;

    // The background both panels paint their sections and controls in.
    static constexpr juce::uint32 sectionColour = 0xff232323;
    static constexpr juce::uint32 frameColour = 0xffe4e4e4;
    static constexpr juce::uint32 titleColour = 0xffffffff;

    // Creates one control per table row as a hidden child of `parent`, then sets each up from its
    // row (row 100 with `arpWidth`) and gives it its section, the section background and opacity.
    static void build (juce::OwnedArray<KivCont>& controls, XelmarAudioProcessor& processor,
                       juce::Component& parent, int arpWidth);

    // Shows a value on a control with its text, and on the envelope editor or strip that draws the
    // same parameter. The envelope editor takes the value even when the control already showed it.
    static void showValue (KivCont& control, int value, const Envelopes& envelopes, ZoneKeyClass& strip);

    // The envelope editor that sent a change message, nullptr when the source is none of them.
    static Envel* findEnvelope (const Envelopes& envelopes, juce::ChangeBroadcaster* source);

    // The note menu of the key-zone strip: a chosen note (120 at the most) goes to the split
    // control; a dismissed menu changes nothing.
    static void showSplitMenu (KivCont& splitControl, bool endGestureNow);

    // The four values of a dragged envelope editor, as changes of the four controls of its
    // envelope (attack, decay, sustain, release); the gestures are ended by the processor's timer.
    static void sendEnvelope (const Envel& envelope, const juce::OwnedArray<KivCont>& controls);

    // The immediate-repaint switch of a control or envelope editor; a repaint held back while it
    // was off is done now.
    static void setImmediateRepaint (KivCont& control, bool on);
    static void setImmediateRepaint (Envel& envelope, bool on);
    static void setImmediateRepaint (juce::OwnedArray<KivCont>& controls, const Envelopes& envelopes, bool on);

    // A section's rounded background and its title, the baseline at `baseline`.
    static void paintSection (juce::Graphics& g, juce::Rectangle<float> frame, float scale,
                              const juce::String& title, int titleX, int baseline);

    // A section's frame line. The panels draw it over their children, so that a control whose
    // opaque background reaches the edge of its section does not break the line.
    static void paintSectionFrame (juce::Graphics& g, juce::Rectangle<float> frame, float scale);
};
