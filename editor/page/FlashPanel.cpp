/*
 * Builds its own copy of every page control, the envelope editors and the key-zone strip once,
 * re-bases each control on its section's corner, and on each openSection lays out only the chosen
 * section's members at the panel's scale inside a horizontally centred frame. shownControls
 * carries the open section's rows between calls: updateFromPage filters incoming values through
 * it, and refreshFromProgram reloads just those rows from the edit buffer. openSection turns
 * immediate repaint on for everything, and suspendControls turns it off again, doing any held-back
 * repaint first.
 */
#include "editor/page/FlashPanel.h"

#include "core/processor/XelmarAudioProcessor.h"

namespace
{
// The overlay's Arp switch is narrower than the page's, to keep clear of the Arpeggiator Mode box.
constexpr int overlayArpWidth = 53;

// An enlarged envelope editor sits at (330, 4) inside its section's frame.
constexpr int envelopeLeft = 330, envelopeTop = 4;

// The enlarged strip sits at (18, 50) inside the split section's frame.
constexpr int stripLeft = 18, stripTop = 50, stripWidth = 269, stripHeight = 18;
} // namespace

FlashPanel::FlashPanel (XelmarAudioProcessor& p)
    : processor (p)
{
    // The table must exist before the loop below and prepareControls, both of which pair
    // controls[r] with table row r.
    buildControlTable();

    for (int e = 0; e < envelopeCount; ++e)
    {
        auto& envelope = envelopes[(size_t) e];
        envelope = std::make_unique<Envel>();
        envelope->envelopeIndex = e;
        addChildComponent (*envelope);
        // The panel hears edits of the envelope editors and presses on the strip through
        // changeListenerCallback.
        envelope->addChangeListener (this);
    }

    keyZone = std::make_unique<ZoneKeyClass>();
    addChildComponent (*keyZone);
    keyZone->addChangeListener (this);

    // This has to come after the strip is made, since it hides the strip; suspendControls then
    // leaves every control and editor holding back repaints until a section is opened.
    prepareControls();
    setSize (100, 100);
    suspendControls();
}

FlashPanel::~FlashPanel()
{
    controls.clear();

    for (auto& envelope : envelopes)
        envelope.reset();

    keyZone.reset();
}

void FlashPanel::buildControlTable()
{
    PageControls::build (controls, processor, *this, overlayArpWidth);
}

void FlashPanel::prepareControls()
{
    currentSection = 0;
    scale = overlayScale;
    shownControls.clear();
    keyZone->setVisible (false);

    for (int s = 0; s < sections.count; ++s)
    {
        sections.width[(size_t) s] += 5;
        sections.height[(size_t) s] += 5;
    }

    sections.width[splitSection] += 200;
    sections.height[splitSection] += 30;

    // Each row's position becomes relative to its section's corner, 2 units further right: a row
    // at (150, 80) in a section cornered at (100, 60) sits at (52, 20). Rows with a negative
    // section keep page coordinates.
    for (int r = 0; r < controls.size(); ++r)
    {
        auto& control = *controls[r];
        const auto& row = editorControlTable[(size_t) r];
        const int s = control.sectionIndex;
        const int cornerX = s >= 0 ? editorSectionTable[(size_t) s].x : 0;
        const int cornerY = s >= 0 ? editorSectionTable[(size_t) s].y : 0;

        control.setVisible (false);
        control.setPosition (row.x - cornerX + 2, row.y - cornerY);
        control.setScale (scale);

        // Only rows of section 0 are listed at first, matching currentSection; nothing is made
        // visible here.
        if (s == currentSection)
            shownControls.add (r);
    }
}

juce::Rectangle<float> FlashPanel::getFrameBounds() const
{
    const auto i = (size_t) currentSection;
    // left and top are already in pixels, while the section size is in design units and is scaled
    // here.
    return { (float) left, (float) top, (float) sections.width[i] * scale, (float) sections.height[i] * scale };
}

void FlashPanel::openSection (int section, int totalWidth)
{
    if (section < 0 || section >= sections.count)
        return;

    // The panel hides itself while it rearranges and does not show itself again in this method.
    setVisible (false);

    const float s = scale;
    currentSection = section;
    top = frameTop;
    // Centres the scaled frame: with totalWidth 1000 and a section width of 300 at scale 1.2, the
    // frame is 360 wide and left = (1000 − 360) / 2 = 320.
    left = (int) (((float) totalWidth - (float) sections.width[(size_t) section] * s) * 0.5f);

    // The previous section's members are hidden before the list is rebuilt for the new one.
    for (int r : shownControls)
        controls[r]->setVisible (false);

    for (auto& envelope : envelopes)
        envelope->setVisible (false);

    keyZone->setVisible (false);
    shownControls.clear();

    for (int r = 0; r < controls.size(); ++r)
    {
        auto& control = *controls[r];

        if (control.sectionIndex != section)
            continue;

        shownControls.add (r);
        const auto design = control.getDesignBounds();
        // A control's pixel position is its design position scaled by s and shifted to the frame's
        // corner.
        control.setTopLeftPosition ((int) (s * design.getX() + (float) left), (int) (s * design.getY() + (float) top));
        control.setVisible (true);
    }

    for (int e = 0; e < envelopeCount; ++e)
    {
        if (envelopeSection[(size_t) e] != section)
            continue;

        auto& envelope = *envelopes[(size_t) e];
        envelope.scale = s;
        // Each envelope editor of this section sits 330 by 4 design units from the frame corner,
        // sized from Envel's design size at the same scale.
        envelope.setBounds ((int) ((float) envelopeLeft * s + (float) left), (int) ((float) envelopeTop * s + (float) top),
                            (int) ((float) Envel::designWidth * s), (int) ((float) Envel::designHeight * s));
        envelope.updateHandles();
        envelope.setVisible (true);
    }

    if (section == splitSection)
    {
        keyZone->scale = stripScale;
        // The strip's zone follows the processor's layer offset: 1 for any nonzero offset,
        // otherwise 0.
        keyZone->zone = processor.deviceState.layerOffset.load() != 0 ? 1 : 0;
        keyZone->repaint();
        // The position is scaled by s but the size by stripScale, so the strip is drawn larger
        // than the section's controls.
        keyZone->setBounds ((int) ((float) stripLeft * s + (float) left), (int) ((float) stripTop * s + (float) top),
                            (int) ((float) stripWidth * stripScale), (int) ((float) stripHeight * stripScale));
        keyZone->setVisible (true);
    }

    // While the overlay is open its controls draw every value at once, whether it comes from
    // the synthesizer, the host or the user's own drag.
    PageControls::setImmediateRepaint (controls, envelopes, true);
    repaint();
}

void FlashPanel::updateFromPage (KivCont* control, int value)
{
    if (control == nullptr)
        return;

    const int parameter = control->getParameterNumber();
    // In the split section only parameters 93, 118 and 119 count as shown; elsewhere the parameter
    // is mapped to its table row, which must be one of the open section's rows.
    const bool shown = currentSection == splitSection
                           ? (parameter == 93 || parameter == 118 || parameter == 119)
                           : shownControls.contains (editorRowOfParameter (parameter));

    if (shown)
        updateControl (control, value);
}

void FlashPanel::updateControl (KivCont* control, int value)
{
    if (control != nullptr)
        PageControls::showValue (*control, value, envelopes, *keyZone);
}

void FlashPanel::refreshFromProgram()
{
    const int offset = processor.deviceState.layerOffset.load();

    for (int r : shownControls)
    {
        auto& control = *controls[r];
        const int parameter = control.getParameterNumber();
        control.forgetShownValue();
        // Parameters up to 101 are read shifted by the layer offset, higher ones unshifted; with
        // offset 0, parameter 50 reads byte 50.
        updateControl (&control, processor.deviceState.getEditBufferByte (parameter <= 101 ? parameter + offset : parameter));
    }
}

void FlashPanel::suspendControls()
{
    PageControls::setImmediateRepaint (controls, envelopes, false);
}

void FlashPanel::paint (juce::Graphics& g)
{
    const float s = scale;
    // A translucent black fill darkens the page behind the overlay before the section background
    // is drawn.
    g.fillAll (juce::Colour (0x77000000));
    // The title sits 9 units right of and 18 units below the frame corner, both scaled.
    PageControls::paintSection (g, getFrameBounds(), s, sections.titles[currentSection],
                                (int) (9.0f * s + (float) left), (int) (18.0f * s + (float) top));
}

void FlashPanel::paintOverChildren (juce::Graphics& g)
{
    PageControls::paintSectionFrame (g, getFrameBounds(), scale);
}

void FlashPanel::mouseDown (const juce::MouseEvent& e)
{
    const auto frame = getFrameBounds();
    const float x = (float) e.x, y = (float) e.y;
    // Presses inside the frame, edges included, do nothing here.
    const bool inside = x >= frame.getX() && x <= frame.getRight() && y >= frame.getY() && y <= frame.getBottom();

    if (! inside)
        sendChangeMessage();
}

void FlashPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A source that is neither an envelope editor nor the strip is ignored.
    if (auto* envelope = PageControls::findEnvelope (envelopes, source))
        handleEnvelopeChange (*envelope);
    else if (source == keyZone.get())
        PageControls::showSplitMenu (*controls[splitRow], false);   // the processor's timer ends the gesture
}

void FlashPanel::handleEnvelopeChange (Envel& envelope)
{
    // Only action code 1 sends the editor's values on to its controls; other codes are dropped.
    if (envelope.actionCode == 1)
        PageControls::sendEnvelope (envelope, controls);
}

