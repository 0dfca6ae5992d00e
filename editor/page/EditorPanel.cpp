/*
 * Builds and draws the program editor page: the constructor loads the artwork, builds the control
 * rows from the layout table and places the display, envelope editors, key-zone strip, label and
 * buttons at design positions, and setScale moves them all by one factor. Painting draws the tile,
 * section panels, artwork and side strips into a cached image that is rebuilt when the size or
 * scale changes, then frames the sections over the children. Right clicks on a section or an
 * envelope editor become actionCode values announced with a change message; a key-zone change
 * opens the split control's menu.
 */
#include "editor/page/EditorPanel.h"

#include "core/texts/Drawing.h"


#include <ArtworkData.h>

using Drawing::artwork;

namespace
{
// The image without its alpha channel when every pixel is opaque: an opaque picture is copied
// onto the page instead of blended, which matters for the tile that covers the whole page.
juce::Image withoutAlphaWhenOpaque (const juce::Image& image)
{
    // An image with no alpha channel is already opaque and is returned as it is.
    if (! image.hasAlphaChannel())
        return image;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    // Pixels are read until the first one that is not fully opaque; an image with any such pixel
    // keeps its alpha channel.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour (x, y).getAlpha() != 0xff)
                return image;

    return image.convertedToFormat (juce::Image::RGB);
}

// The envelope editors' places: x, width and height are shared, y by envelope.
constexpr int envelopeX = 373;
// Each y is three design pixels below the top of the envelope's section: the section tops 177, 340
// and 503 in editorSectionTable give 180, 343 and 506.
constexpr std::array<int, envelopeCount> envelopeY { 180, 343, 506 };

constexpr juce::uint32 layerLetterColour = 0xffdcba45;
constexpr float layerLetterHeight = 30.0f, buttonTextHeight = 12.0f;

// Design units to pixels, truncated toward zero: at s = 0.5 the envelope x of 373 becomes 186, not
// 187.
int scaled (float s, int design)
{
    return (int) (s * (float) design);
}
} // namespace

EditorPanel::EditorPanel (XelmarAudioProcessor& p)
    : processor (p)
{
    // JUCE keeps the page's drawing in an image and redraws it only after a repaint; being opaque,
    // nothing behind the page has to be drawn first.
    setBufferedToImage (true);
    setOpaque (true);

    // The tile and the two side strips lose their alpha channel when fully opaque; the heading and
    // lower artwork keep theirs.
    pageTile = withoutAlphaWhenOpaque (artwork (ArtworkData::page_tile_png, ArtworkData::page_tile_pngSize));
    headingArtwork = artwork (ArtworkData::page_heading_png, ArtworkData::page_heading_pngSize);
    lowerArtwork = artwork (ArtworkData::page_lower_png, ArtworkData::page_lower_pngSize);
    leftStrip = withoutAlphaWhenOpaque (artwork (ArtworkData::side_left_png, ArtworkData::side_left_pngSize));
    rightStrip = withoutAlphaWhenOpaque (artwork (ArtworkData::side_right_png, ArtworkData::side_right_pngSize));

    // The control rows are built before the other children, so they are added to the page first.
    buildControlTable();

    programDisplay = std::make_unique<LCD_Comp>();
    addAndMakeVisible (*programDisplay);
    // Only the position is set here; setScale gives the display its 325 x 80 design size.
    programDisplay->setTopLeftPosition (533, 76);

    for (int e = 0; e < envelopeCount; ++e)
    {
        auto& envelope = envelopes[(size_t) e];
        envelope = std::make_unique<Envel>();
        // The index tells handleEnvelopeChange which action code, 101 plus the index, a right
        // click on this editor reports.
        envelope->envelopeIndex = e;
        envelope->setBounds (envelopeX, envelopeY[(size_t) e], Envel::designWidth, Envel::designHeight);
        addAndMakeVisible (*envelope);
    }

    sequencerButton = std::make_unique<KivBut> ("SEQUENCER", sequencerButtonId, 5);
    addAndMakeVisible (*sequencerButton);
    sequencerButton->setBoundsAndStyle (979, 20, 96, 24, true);
    sequencerButton->fontHeight = buttonTextHeight;

    keyZone = std::make_unique<ZoneKeyClass>();
    keyZone->setBounds (891, 137, 269, 18);
    addAndMakeVisible (*keyZone);

    layerLetter = std::make_unique<KivLabel>();
    addChildComponent (*layerLetter);
    // The letter starts as A; setLayerLetterHeight later rebuilds the label from whatever text it
    // holds then.
    layerLetter->setLabel ("A", "Arial", layerLetterHeight, (int) layerLetterColour, juce::Font::bold, 0);
    layerLetter->setBounds (561, 82, 53, 34);
    layerLetter->setVisible (true);

    layerButton = std::make_unique<KivBut> ("Layer B", layerBButtonId, 5);
    addAndMakeVisible (*layerButton);
    layerButton->setBoundsAndStyle (540, 118, 60, 20, true);
    layerButton->fontHeight = buttonTextHeight;

    // The key-zone strip and each envelope editor report to changeListenerCallback.
    keyZone->addChangeListener (this);

    for (auto& envelope : envelopes)
        envelope->addChangeListener (this);

    // The page starts at its design size with scale 1 until setScale is called.
    setSize (designWidth, designHeight);
}

EditorPanel::~EditorPanel()
{
    controls.clear();
    programDisplay.reset();

    for (auto& envelope : envelopes)
        envelope.reset();

    sequencerButton.reset();
    keyZone.reset();
    layerLetter.reset();
    layerButton.reset();
}

void EditorPanel::buildControlTable()
{
    // PageControls::build fills controls with one control per row of the layout table, given the
    // processor, this page and the width of row 100.
    PageControls::build (controls, processor, *this, editorControlTable[100].width);

    for (auto* control : controls)
        control->setVisible (true);
}

void EditorPanel::setScale (float s)
{
    // The scale is stored first, since getSectionBounds and the background cache read it.
    scale = s;

    for (auto* control : controls)
        control->setScale (s);

    for (int e = 0; e < envelopeCount; ++e)
    {
        auto& envelope = *envelopes[(size_t) e];
        envelope.scale = s;
        envelope.setBounds (scaled (s, envelopeX), scaled (s, envelopeY[(size_t) e]), scaled (s, Envel::designWidth),
                            scaled (s, Envel::designHeight));
        // The handles are placed again after the new bounds and scale, so they follow the resized
        // editor.
        envelope.updateHandles();
        envelope.repaint();
    }

    keyZone->scale = s;
    keyZone->setBounds (scaled (s, 891), scaled (s, 137), scaled (s, 269), scaled (s, 18));
    keyZone->repaint();

    sequencerButton->setBoundsAndStyle (scaled (s, 979), scaled (s, 20), scaled (s, 96), scaled (s, 24), true);
    // Text heights scale without truncation: at s = 0.5 the button text is 6.
    sequencerButton->fontHeight = buttonTextHeight * s;
    sequencerButton->repaint();
    layerButton->setBoundsAndStyle (scaled (s, 540), scaled (s, 118), scaled (s, 60), scaled (s, 20), true);
    layerButton->fontHeight = buttonTextHeight * s;
    layerButton->repaint();

    // The letter's font is rebuilt at the scaled height, keeping its current text.
    setLayerLetterHeight (layerLetterHeight * s);
    layerLetter->setBounds (scaled (s, 561), scaled (s, 82), scaled (s, 53), scaled (s, 34));
    layerLetter->repaint();

    programDisplay->setBounds (scaled (s, 533), scaled (s, 76), scaled (s, 325), scaled (s, 80));
    programDisplay->scale = s;
    programDisplay->repaint();

    // With scale now different from backgroundScale, the next paint rebuilds the cached
    // background.
    repaint();
}

void EditorPanel::setLayerLetterHeight (float height)
{
    layerLetter->setLabel (layerLetter->getText(), "Arial", height, (int) layerLetterColour, juce::Font::bold, 0);
}

void EditorPanel::updateControl (KivCont* control, int value)
{
    // A null control is ignored.
    if (control != nullptr)
        PageControls::showValue (*control, value, envelopes, *keyZone);
}

void EditorPanel::repaintControls()
{
    PageControls::setImmediateRepaint (controls, envelopes, true);
}

juce::Rectangle<float> EditorPanel::getSectionBounds (int s) const
{
    const auto i = (size_t) s;
    // Each section's design frame times the scale, without truncation: section 0 at s = 1.5 spans
    // (64.5, 21, 681, 229.5).
    return { (float) sections.x[i] * scale, (float) sections.y[i] * scale,
             (float) sections.width[i] * scale, (float) sections.height[i] * scale };
}

int EditorPanel::findSection (int x, int y) const
{
    const float px = (float) x, py = (float) y;

    for (int s = 0; s < sections.count; ++s)
    {
        const auto frame = getSectionBounds (s);

        // Comparisons are strict, so a point exactly on a frame edge is in no section; the first
        // section in table order that contains the point is returned.
        if (px > frame.getX() && px < frame.getRight() && py > frame.getY() && py < frame.getBottom())
            return s;
    }

    return -1;
}

void EditorPanel::paint (juce::Graphics& g)
{
    // The page is drawn around its opaque controls, a clip of a hundred holes that makes every
    // scaled image and filled section costly; drawn once without them, it is copied in one go.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
    {
        // When the context's physical pixel scale is not 1, the page is drawn straight into it on
        // every paint and the cache is neither built nor used.
        paintBackground (g);
        return;
    }

    // The cache is rebuilt when the width, height or scale differ from those it was drawn at;
    // backgroundScale starts at 0, so the first paint always builds it.
    if (background.getWidth() != getWidth() || background.getHeight() != getHeight() || backgroundScale != scale)
    {
        background = {};

        // A page with no area leaves the cache empty and draws nothing.
        if (getWidth() <= 0 || getHeight() <= 0)
            return;

        // An RGB image with no alpha, cleared before the background is painted into it.
        background = juce::Image (juce::Image::RGB, getWidth(), getHeight(), true);
        backgroundScale = scale;
        juce::Graphics offscreen (background);
        paintBackground (offscreen);
    }

    g.drawImageAt (background, 0, 0);
}

void EditorPanel::paintBackground (juce::Graphics& g)
{
    const float s = scale;

    // The tile keeps its own pixel size at every scale.
    for (int y = 0; y < getHeight(); y += pageTile.getHeight())
        for (int x = 0; x < getWidth(); x += pageTile.getWidth())
            g.drawImageAt (pageTile, x, y);

    // Each section's title is drawn 9 design units right of and 17 below its frame's top-left
    // corner, scaled and truncated.
    for (int i = 0; i < sections.count; ++i)
        PageControls::paintSection (g, getSectionBounds (i), s, sections.titles[i],
                                    (int) ((float) (sections.x[(size_t) i] + 9) * s),
                                    (int) ((float) (sections.y[(size_t) i] + 17) * s));

    // The heading and lower artwork are drawn from their full source sizes, 348 x 56 and 179 x 52,
    // into scaled design places.
    g.drawImage (headingArtwork, scaled (s, 525), scaled (s, 16), scaled (s, 348), scaled (s, 56), 0, 0, 348, 56);
    g.drawImage (lowerArtwork, scaled (s, 400), scaled (s, 592), scaled (s, 179), scaled (s, 52), 0, 0, 179, 52);

    // Below half scale the side strips are not drawn.
    if (s >= 0.5f)
    {
        const int stripWidth = scaled (s, 28), stripHeight = scaled (s, designHeight);
        // Each strip's 28 x 684 source is drawn into 28 scaled design units by the scaled design
        // height; the right strip ends at the page's right edge, starting at 1188 for width 1216
        // and s = 1.
        g.drawImage (leftStrip, 0, 0, stripWidth, stripHeight, 0, 0, 28, 684);
        g.drawImage (rightStrip, (int) ((float) getWidth() - 28.0f * s), 0, stripWidth, stripHeight, 0, 0, 28, 684);
    }
}

void EditorPanel::paintOverChildren (juce::Graphics& g)
{
    // Frames are drawn after the children, so they lie on top of the controls.
    for (int i = 0; i < sections.count; ++i)
        PageControls::paintSectionFrame (g, getSectionBounds (i), scale);
}

void EditorPanel::mouseDown (const juce::MouseEvent& e)
{
    // Only a right click reports a section; any other click is ignored.
    if (! e.mods.isRightButtonDown())
        return;

    const int section = findSection (e.x, e.y);

    if (section < 0)
        return;

    // Section s is reported as 100 + s, for example 103 for the ENVELOPE 3 section.
    actionCode = 100 + section;
    sendChangeMessage();
}

void EditorPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // An envelope editor's broadcast is handled by its action code; the key-zone strip's opens the
    // split row's menu.
    if (auto* envelope = PageControls::findEnvelope (envelopes, source))
        handleEnvelopeChange (*envelope);
    else if (source == keyZone.get())
        PageControls::showSplitMenu (*controls[splitRow], true);
}

void EditorPanel::handleEnvelopeChange (Envel& envelope)
{
    // Action code 100 from an envelope editor becomes the page's 101 plus its index, for example
    // 103 for the third; code 1 sends the edited envelope's values through the page controls;
    // other codes do nothing.
    if (envelope.actionCode == 100)
    {
        actionCode = 101 + envelope.envelopeIndex;
        sendChangeMessage();
    }
    else if (envelope.actionCode == 1)
    {
        PageControls::sendEnvelope (envelope, controls);
    }
}

