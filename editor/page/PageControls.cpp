/*
 * Holds the helpers that the program page and its section overlay share, each passing in its own
 * controls, envelope editors and key-zone strip. build creates and sets up the controls from
 * editorControlTable. showValue spreads an incoming value to the control and to any envelope
 * editor or strip drawing that parameter, while sendEnvelope goes the other way, turning an edited
 * envelope into control values. The immediate-repaint switches pair with the repaintPending flag:
 * an envelope editor given a value while its switch is off is only flagged, and the next switch
 * call does the repaint. The painting functions draw section backgrounds, titles and frame lines
 * at a given scale.
 */
#include "editor/page/PageControls.h"

#include "core/texts/ParDes.h"

PageSections::PageSections()
{
    // Rows are copied in table order, so index s is section s of editorSectionTable, and count
    // ends at its number of rows.
    for (const auto& row : editorSectionTable)
    {
        x[(size_t) count] = row.x;
        y[(size_t) count] = row.y;
        width[(size_t) count] = row.width;
        height[(size_t) count] = row.height;
        titles.add (row.title);
        ++count;
    }
}

void PageControls::build (juce::OwnedArray<KivCont>& controls, XelmarAudioProcessor& processor,
                          juce::Component& parent, int arpWidth)
{
    // Every control is created and parented before any is set up; controls[r] pairs with table row
    // r throughout.
    for (int r = 0; r < editorControlCount; ++r)
        parent.addChildComponent (controls.add (new KivCont (&processor)));

    for (int r = 0; r < editorControlCount; ++r)
    {
        const auto& row = editorControlTable[(size_t) r];
        auto& control = *controls[r];
        // Only row 100 takes the caller's width, which lets the overlay make it narrower.
        control.setup (row.parameter, row.label, row.x, row.y, r == 100 ? arpWidth : row.width, row.height,
                       row.minimum, row.maximum, row.type, row.displayKind);
        control.sectionIndex = row.section;
        control.fillBackground = true;
        control.backgroundColour = sectionColour;
        control.setOpaque (true);
    }
}

void PageControls::showValue (KivCont& control, int value, const Envelopes& envelopes, ZoneKeyClass& strip)
{
    control.setValueText (value, ParDes::getValueText (control.getDisplayKind(), value));

    const int parameter = control.getParameterNumber();

    for (int e = 0; e < envelopeCount; ++e)
    {
        // stage is the parameter's distance from the envelope's first entry, and 0 to 3 select
        // attack, decay, sustain and release; if that entry were 40, parameter 42 would give stage
        // 2 and set sustain.
        const int stage = parameter - envelopeFirstRow[(size_t) e];

        if (stage < 0 || stage > 3)
            continue;

        auto& envelope = *envelopes[(size_t) e];
        float* const values[] = { &envelope.attack, &envelope.decay, &envelope.sustain, &envelope.release };
        *values[stage] = (float) juce::jlimit (0, Envel::maxValue, value);
        envelope.updateHandles();

        // With immediate repaint off, the editor is only flagged, and setImmediateRepaint does the
        // repaint later.
        if (envelope.immediateRepaint)
            envelope.repaint();
        else
            envelope.repaintPending = true;

        // The first matching envelope ends the call, so such a parameter never reaches the strip
        // check.
        return;
    }

    if (parameter == 118)
    {
        // The strip's split note is clamped to 0..127 before the strip is redrawn.
        strip.splitNote = juce::jlimit (0, 127, value);
        strip.repaint();
    }
}

Envel* PageControls::findEnvelope (const Envelopes& envelopes, juce::ChangeBroadcaster* source)
{
    for (auto& envelope : envelopes)
        if (source == envelope.get())
            return envelope.get();

    return nullptr;
}

void PageControls::showSplitMenu (KivCont& splitControl, bool endGestureNow)
{
    // If the control is deleted while the menu is open, the SafePointer lets the menu's callback
    // see that and do nothing.
    juce::Component::SafePointer<KivCont> split (&splitControl);

    ParDes::showNotePopup (splitControl, [split, endGestureNow] (int note)
    {
        if (split != nullptr && note >= 0)
            split->setValue (juce::jmin (note, 120), endGestureNow);
    });
}

void PageControls::sendEnvelope (const Envel& envelope, const juce::OwnedArray<KivCont>& controls)
{
    // An editor whose index lies outside 0..envelopeCount − 1 sends nothing.
    if (envelope.envelopeIndex < 0 || envelope.envelopeIndex >= envelopeCount)
        return;

    const int first = envelopeFirstRow[(size_t) envelope.envelopeIndex];
    const float values[] = { envelope.attack, envelope.decay, envelope.sustain, envelope.release };

    // Stage values are rounded to whole numbers, so a dragged attack of 63.6 is sent as 64.
    for (int stage = 0; stage < 4; ++stage)
        controls[first + stage]->setValue (juce::roundToInt (values[stage]), false);
}

void PageControls::setImmediateRepaint (KivCont& control, bool on)
{
    // A held-back repaint is done before the switch changes, so switching either way never loses
    // one.
    if (control.repaintPending)
    {
        control.repaint();
        control.repaintPending = false;
    }

    control.immediateRepaint = on;
}

void PageControls::setImmediateRepaint (Envel& envelope, bool on)
{
    if (envelope.repaintPending)
    {
        envelope.repaint();
        envelope.repaintPending = false;
    }

    envelope.immediateRepaint = on;
}

void PageControls::setImmediateRepaint (juce::OwnedArray<KivCont>& controls, const Envelopes& envelopes, bool on)
{
    for (auto* control : controls)
        setImmediateRepaint (*control, on);

    for (auto& envelope : envelopes)
        setImmediateRepaint (*envelope, on);
}

void PageControls::paintSection (juce::Graphics& g, juce::Rectangle<float> frame, float scale,
                                 const juce::String& title, int titleX, int baseline)
{
    g.setColour (juce::Colour (sectionColour));
    // The corner radius grows with scale: 12 pixels at the overlay's 1.2.
    g.fillRoundedRectangle (frame, 10.0f * scale);

    // An empty title draws nothing over the background.
    if (title.isNotEmpty())
    {
        g.setColour (juce::Colour (titleColour));
        g.setFont (juce::Font ("Arial", 14.0f * scale, juce::Font::bold));
        g.drawSingleLineText (title, titleX, baseline);
    }
}

void PageControls::paintSectionFrame (juce::Graphics& g, juce::Rectangle<float> frame, float scale)
{
    g.setColour (juce::Colour (frameColour));
    // The line width scales as well as the radius: at 1.2 the line is 2.4 pixels wide.
    g.drawRoundedRectangle (frame, 10.0f * scale, 2.0f * scale);
}
