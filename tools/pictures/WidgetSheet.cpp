/*
 * Lays out a sheet of the editor's widgets for the picture tool, so each can be photographed alone
 * or all together. The constructor creates every widget from fixed rows and design coordinates,
 * and scales each one by s through place or its own scale field. A band below the design area
 * holds widgets placed at fixed pixel positions. paint draws the page artwork behind the design
 * area only, and namedWidgets maps picture names to widgets by their position in the arrays the
 * constructor fills.
 */
#include "WidgetSheet.h"

#include "core/texts/ParDes.h"

#include <ArtworkData.h>

namespace
{
// The fields after label are passed to KivCont::setup in this order, except value, which is shown
// through setValueText with the text ParDes gives for kind and value.
struct ControlRow
{
    int parameter;
    const char* label;
    int x, y, w, h, min, max, type, kind, value;
};

// Rows in the form of the program page's control table, with a value to show.
constexpr ControlRow controlRows[] = {
    { 0, "Osc 1 Freq", 50, 51, 65, 64, 0, 120, 3, 778, 0 },
    { 1, "Fine", 115, 51, 65, 64, 0, 100, 3, 888, 50 },
    { 2, "Shape/PW", 180, 51, 65, 64, 0, 103, 3, 2, 53 },
    { 3, "Glide", 245, 51, 65, 64, 0, 127, 3, 222, 127 },
    { 13, "Mix", 317, 51, 50, 64, 0, 127, 3, 222, 64 },
    { 20, "Env Amount", 50, 131, 65, 64, 0, 254, 3, 555, 190 },
    { 12, "Osc Slop", 115, 131, 65, 64, 0, 5, 3, 222, 2 },
    { 66, "Amount", 180, 131, 48, 64, 0, 254, 3, 555, 40 },
    { 91, "Tempo", 245, 131, 55, 64, 30, 250, 3, 444, 120 },
    { 11, "Glide Mode", 370, 42, 100, 32, 0, 3, 0, 11, 1 },
    { 65, "Mod Source", 370, 90, 110, 32, 0, 20, 0, 65, 5 },
    { 67, "Mod Dest", 370, 130, 110, 32, 0, 43, 0, 40, 9 },
    { 4, "Keyboard", 320, 152, 55, 32, 0, 1, 101, 333, 1 },
    { 9, "Keyboard", 320, 200, 55, 32, 0, 1, 101, 333, 0 },
    { 10, "Sync Off / On", 50, 215, 100, 20, 0, 1, 1, 333, 0 },
    { 99, "On/Off", 180, 215, 100, 20, 0, 1, 1, 333, 1 },
};
} // namespace

WidgetSheet::WidgetSheet (XelmarAudioProcessor& processor, float s)
    : scale (s),
      tile (juce::ImageCache::getFromMemory (ArtworkData::page_tile_png, ArtworkData::page_tile_pngSize)),
      sideLeft (juce::ImageCache::getFromMemory (ArtworkData::side_left_png, ArtworkData::side_left_pngSize)),
      sideRight (juce::ImageCache::getFromMemory (ArtworkData::side_right_png, ArtworkData::side_right_pngSize)),
      heading (juce::ImageCache::getFromMemory (ArtworkData::page_heading_png, ArtworkData::page_heading_pngSize))
{
    // The scaled widgets fill the design area; below it, a band holds the widgets that keep their
    // pixel size at every scale (LED switches, progress overlay, rename box).
    const int band = (int) (designHeight * s);
    // The width never falls below 700, so the fixed band fits at small scales: the progress bar
    // alone reaches x 680 (240 + 440).
    setSize (juce::jmax ((int) (designWidth * s), 700), band + fixedBandHeight);

    for (const auto& row : controlRows)
    {
        // Rows are added in table order, and namedWidgets picks controls by index (0, 5, 9, 12,
        // 14), so inserting or reordering rows changes which control each picture shows.
        auto* c = controls.add (new KivCont (&processor));
        c->setup (row.parameter, row.label, row.x, row.y, row.w, row.h, row.min, row.max, row.type, row.kind);
        c->fillBackground = true;
        c->setOpaque (true);
        c->setScale (s);
        c->setValueText (row.value, ParDes::getValueText (row.kind, row.value));
        addAndMakeVisible (c);
    }

    const struct { const char* text; int id, style, x, y, w, h; } buttonRows[] = {
        { "SEQUENCER", 98, 5, 40, 262, 96, 24 },
        { "Layer B", 201, 5, 150, 264, 60, 20 },
        { "BANK A", 0, 130, 230, 266, 70, 18 },
        { "WRITE", 999, 140, 320, 266, 70, 18 },
    };

    // Scaled as the program page scales its buttons: bounds and caption height (12 s for the page's
    // own style-5 buttons, the style's own height times s for the others).
    for (const auto& b : buttonRows)
    {
        auto* button = buttons.add (new KivBut (b.text, b.id, b.style));
        addAndMakeVisible (button);
        button->setBoundsAndStyle ((int) (b.x * s), (int) (b.y * s), (int) (b.w * s), (int) (b.h * s), true);
        // At s = 0.5, the style-5 SEQUENCER button gets a 6.0 caption height.
        button->fontHeight = (b.style == 5 ? 12.0f : button->fontHeight) * s;
    }

    label = std::make_unique<KivLabel>();
    label->setLabel ("A", "Arial", 30.0f * s, (int) 0xffdcba45, juce::Font::bold, 0);
    // place scales all four values and truncates them: at s = 0.8 this label gets (336, 206, 42,
    // 27).
    place (*label, 420, 258, 53, 34);
    addAndMakeVisible (*label);

    led = std::make_unique<SwitchLED> ("Use loaded data", 12.0f);
    ledOn = std::make_unique<SwitchLED> ("Bank A", 12.0f);
    ledOn->isOn = true;
    // The LEDs, the progress bar and the rename box are positioned from band without scaling, so
    // they keep their pixel size and place below the scaled area.
    led->setTopLeftPosition (40, band + 12);
    ledOn->setTopLeftPosition (40, band + 36);
    addAndMakeVisible (*led);
    addAndMakeVisible (*ledOn);

    display = std::make_unique<LCD_Comp>();
    display->scale = s;
    // The display shows the name of program 6 of the first bank copy, with the name of category 5.
    display->setProgram (0, 6, 5, processor.deviceState.bankCopies[0]->getProgramName (6), ParDes::getCategoryName (5));
    place (*display, 520, 20, 325, 80);
    addAndMakeVisible (*display);

    envelope = std::make_unique<Envel>();
    envelope->scale = s;
    envelope->attack = 12.0f;
    envelope->decay = 40.0f;
    envelope->sustain = 90.0f;
    envelope->release = 60.0f;
    place (*envelope, 520, 120, 226, 82);
    addAndMakeVisible (*envelope);

    zone = std::make_unique<ZoneKeyClass>();
    zone->scale = s;
    zone->splitNote = 60;
    place (*zone, 520, 215, 269, 18);
    addAndMakeVisible (*zone);

    // The list scaled as a whole: columns, rows, text and scroll bar.
    grid = std::make_unique<KivGrid> (&processor.deviceState);
    // Each column width is scaled and truncated on its own, so at s = 0.5 the widths are 25, 70
    // and 50.
    grid->setColumns ({ (int) (50 * s), (int) (140 * s), (int) (100 * s), 0 });
    grid->rowCount = 128;
    grid->rowHeight = (int) (26 * s);
    grid->fontHeight = (int) (15 * s);
    grid->columnCount = 2;
    grid->setDefaultColours();
    grid->scrollBarWidth = (int) (32 * s);
    place (*grid, 520, 250, 350, 338);
    grid->setFilter (0, 0);
    grid->selectedRow = 2;
    grid->setScrollPosition (1);
    addAndMakeVisible (*grid);

    // The bar's size is given in pixels and not scaled; it sits at the top of the band.
    progress = std::make_unique<ProgBar> (440, 120);
    progress->setProgress (80, "80 / 128");
    progress->setTopLeftPosition (240, band);
    addAndMakeVisible (*progress);

    rename = std::make_unique<RenameCnt> (40, band + 62, "Cosmic Strings");
    addAndMakeVisible (*rename);
}

void WidgetSheet::place (juce::Component& c, int x, int y, int w, int h)
{
    c.setBounds ((int) (x * scale), (int) (y * scale), (int) (w * scale), (int) (h * scale));
}

// The clip set after the fill keeps the tiles, section box, heading and side strips out of the
// fixed band, which keeps only the plain fill.
void WidgetSheet::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff101112));
    g.reduceClipRegion (0, 0, getWidth(), (int) (designHeight * scale));

    // drawImageAt draws the tile at its own pixel size, so the scaled area is covered by unscaled
    // tiles in steps of 300 by 100.
    for (int y = 0; y < (int) (designHeight * scale); y += 100)
        for (int x = 0; x < (int) (designWidth * scale); x += 300)
            g.drawImageAt (tile, x, y);

    g.setColour (juce::Colour (0xff232323));
    const juce::Rectangle<float> section (30.0f * scale, 14.0f * scale, 470.0f * scale, 240.0f * scale);
    g.fillRoundedRectangle (section, 10.0f * scale);
    g.setColour (juce::Colour (0xffe4e4e4));
    g.drawRoundedRectangle (section, 10.0f * scale, 2.0f * scale);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 14.0f * scale, juce::Font::bold));
    g.drawSingleLineText ("OSCILLATORS", (int) (39 * scale), (int) (31 * scale));

    // The whole 348 x 56 heading image is stretched into its scaled rectangle.
    g.drawImage (heading, (int) (620 * scale), (int) (590 * scale), (int) (348 * scale), (int) (56 * scale), 0, 0, 348, 56);

    // All three scales the widget pictures use (1.0, 0.8 and 0.5) pass this test.
    if (scale >= 0.5f)
    {
        const int h = (int) (designHeight * scale);
        g.drawImage (sideLeft, 0, 0, (int) (28 * scale), h, 0, 0, 28, 684);
        // The right strip ends at the scaled design width: at s = 0.5 it starts 14 pixels before
        // it, as (int) (28 * 0.5) is 14.
        g.drawImage (sideRight, (int) (designWidth * scale) - (int) (28 * scale), 0, (int) (28 * scale), h, 0, 0, 28, 684);
    }
}

// The pointers refer to widgets the sheet holds, so they are valid only while the sheet lives. The
// Layer B button and most controls have no entry, and each name becomes the stem of a file name
// once a scale suffix is added.
std::vector<std::pair<juce::String, juce::Component*>> WidgetSheet::namedWidgets() const
{
    return {
        { "knob", controls[0] },
        { "knob_bipolar", controls[5] },
        { "dropdown", controls[9] },
        { "toggle_below", controls[12] },
        { "toggle_right", controls[14] },
        { "button_style5", buttons[0] },
        { "button_style130", buttons[2] },
        { "button_style140", buttons[3] },
        { "label", label.get() },
        { "switch_led", ledOn.get() },
        { "display", display.get() },
        { "envelope", envelope.get() },
        { "zone_keys", zone.get() },
        { "grid", grid.get() },
        { "progress", progress.get() },
        { "rename", rename.get() },
    };
}
