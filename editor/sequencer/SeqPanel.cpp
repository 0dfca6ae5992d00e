/*
 * Builds the sequencer page from a table of eight parameter controls, four step tracks and a set
 * of buttons, and lays them out either as a page or in track edit, where one track is enlarged and
 * the others become thumbnails. Program values come in through refreshFromProgram and
 * updateControl, which read the edit buffer at the layer offset and pass destinations on to their
 * tracks. Tracks queue step edits and edit requests; changeListenerCallback drains each queue,
 * sending step values to the processor and edit requests to the owner through actionCode.
 * editTrack and exitTrackEdit move tracks and controls and then reapply the scale so the buttons
 * match the layout, and paint picks the background by editMode.
 */
#include "editor/sequencer/SeqPanel.h"

#include "core/processor/XelmarAudioProcessor.h"
#include "core/program/ParameterTable.h"
#include "core/texts/Drawing.h"
#include "core/texts/ParDes.h"

#include <ArtworkData.h>

#include <utility>

using Drawing::artwork;

namespace
{
// The page's controls, in the form of a control table row (y is the table's y, 16 below the
// label); ranges and display kinds come from the parameter table.
struct ControlRow
{
    // The parameter number: the offset of the value in the layer's edit buffer, and the key
    // getControlFor searches by.
    int parameter;
    const char* label;
    int x, y, w, h, type;
};

// The constructor adds one control per row in this order, so ControlSlot indices name these rows.
// Rows 0..3 must stay the destinations of parameters 77..80, because updateControl maps parameter
// 77 + t to track t.
constexpr ControlRow controlRows[] = {
    { 77, "Seq 1 Destination", 50, 56, 102, 32, KivCont::dropDown },
    { 78, "Seq 2 Destination", 50, 224, 102, 32, KivCont::dropDown },
    { 79, "Seq 3 Destination", 50, 390, 102, 32, KivCont::dropDown },
    { 80, "Seq 4 Destination", 50, 550, 102, 32, KivCont::dropDown },
    { 91, "Tempo", 820, 33, 65, 64, KivCont::knob },
    { 92, "Clock Divide", 700, 132, 110, 32, KivCont::dropDown },
    { 94, "Sequencer Trigger", 700, 92, 110, 32, KivCont::dropDown },
    { 101, "Sequencer", 700, 68, 110, 16, KivCont::toggleLabelRight },
};

// Indices into both controls and controlRows; they hold only while the two keep the same order.
enum ControlSlot { firstDestination = 0, tempo = 4, clockDivide = 5, trigger = 6, sequencerOnOff = 7 };

// The order in which a program's values reach the controls.
constexpr int refreshOrder[] = { tempo, clockDivide, trigger, sequencerOnOff,
                                 firstDestination, firstDestination + 1, firstDestination + 2, firstDestination + 3 };

// Track edit: where the header's controls go (table coordinates).
struct Position { int x, y; };
// Table coordinates, handed to setPosition like the rows' own x and y.
constexpr Position trackEditTempo { 956, 41 }, trackEditClockDivide { 836, 33 }, trackEditTrigger { 836, 70 },
                   trackEditOnOff { 121, 48 }, trackEditDestination { 121, 70 };
// The destination controls of the tracks not being edited move to this x and keep their table y.
constexpr int outOfSightX = -1500;

// Design bounds of the tracks and buttons.
struct Bounds { int x, y, w, h; };

// Four tracks 165 design pixels apart, matching the frames and titles drawn in paintPage.
constexpr int pageTrackX = 158, pageTrackY[] = { 4, 169, 334, 499 };
constexpr Bounds enlargedTrack { 118, 108, 976, 522 };
// Thumbnail k starts at x = 250 + 143 k: for k = 2 that is 536.
constexpr int thumbnailX = 250, thumbnailPitch = 143, thumbnailY = 28, thumbnailWidth = 136, thumbnailHeight = 60;

constexpr Bounds programOnPage { 979, 20, 96, 24 }, drawModeOnPage { 820, 117, 60, 18 },
                 drawModeInTrackEdit { 1025, 24, 60, 24 }, okInTrackEdit { 1025, 58, 60, 24 };
// The Edit button of track k sits at y = 91 + 165 k: for k = 3 that is 586.
constexpr int editButtonX = 75, editButtonY = 91, editButtonPitch = 165, editButtonWidth = 60, editButtonHeight = 18;

constexpr juce::uint32 frameFill = 0xff232323, frameOutline = 0xffe4e4e4;

// Design bounds times s, each truncated to int: programOnPage at s = 1.5 gives (1468, 30, 144, 36)
// with a font height of 19.5.
void placeButton (KivBut& button, Bounds b, float s, float fontHeight)
{
    button.setBoundsAndStyle ((int) ((float) b.x * s), (int) ((float) b.y * s), (int) ((float) b.w * s),
                              (int) ((float) b.h * s), true);
    button.fontHeight = fontHeight * s;
    // The repaint shows the new font height even when the bounds did not change.
    button.repaint();
}

// The corner radius and outline width scale with s, so the frame keeps its shape at every size.
void drawFrame (juce::Graphics& g, juce::Rectangle<float> r, float s)
{
    g.setColour (juce::Colour (frameFill));
    g.fillRoundedRectangle (r, 10.0f * s);
    g.setColour (juce::Colour (frameOutline));
    g.drawRoundedRectangle (r, 10.0f * s, 2.0f * s);
}

std::unique_ptr<KivBut> makeButton (const char* text, int id)
{
    // Every button here takes the same third argument, 5; only PROGRAM gets a nonzero id, so
    // kivbutClicked tells the others apart by pointer.
    return std::make_unique<KivBut> (text, id, 5);
}
} // namespace

SeqPanel::SeqPanel (XelmarAudioProcessor& p)
    : processor (p),
      leftEdge (artwork (ArtworkData::side_left_png, ArtworkData::side_left_pngSize)),
      rightEdge (artwork (ArtworkData::side_right_png, ArtworkData::side_right_pngSize)),
      tile (artwork (ArtworkData::page_tile_png, ArtworkData::page_tile_pngSize))
{
    // Buttons stay hidden, without bounds, until the first scale places them. PROGRAM is the
    // main component's to listen to.
    programButton = makeButton ("PROGRAM", programButtonId);
    okButton = makeButton ("OK", 0);

    for (auto& b : editButtons)
        b = makeButton ("Edit", 0);

    drawModeButton = makeButton ("Draw Mode", 0);

    addChildComponent (*programButton);
    addChildComponent (*okButton);
    okButton->addListener (this);

    for (auto& b : editButtons)
    {
        addChildComponent (*b);
        b->addListener (this);
    }

    addChildComponent (*drawModeButton);
    drawModeButton->addListener (this);

    // Ranges and display kinds come from the parameter table entry; only the position, size, label
    // and kind come from the row.
    for (const auto& row : controlRows)
    {
        const auto e = ParameterTable::entry (row.parameter);
        auto* c = controls.add (new KivCont (&processor));
        c->setup (row.parameter, row.label, row.x, row.y, row.w, row.h, e.minimum, e.maximum, row.type, e.displayKind);
        addAndMakeVisible (c);
    }

    // The page listens to each track so that its queued changes reach handleTrackChanges.
    for (int t = 0; t < numTracks; ++t)
    {
        tracks[(size_t) t] = std::make_unique<SeqClass> (t);
        addAndMakeVisible (*tracks[(size_t) t]);
        tracks[(size_t) t]->addChangeListener (this);
    }

    // The page starts in its page layout at design size; nothing is scaled until the owner calls
    // setPageScale or setTrackEditScale.
    placeTracksOnPage();
    setSize (designWidth, designHeight);
}

SeqPanel::~SeqPanel() = default;

//==============================================================================
KivCont* SeqPanel::getControlFor (int parameterNumber) const
{
    // A linear search that returns the first control with that number.
    for (auto* c : controls)
        if (c->getParameterNumber() == parameterNumber)
            return c;

    return nullptr;
}

void SeqPanel::refreshFromProgram()
{
    const auto& state = processor.deviceState;
    // The offset is read once, so every byte of this refresh comes from the same layer.
    const int offset = state.layerOffset.load();

    for (auto* c : controls)
        c->forgetShownValue();

    // Tempo, clock divide, trigger and on/off come first and the four destinations last; through
    // updateControl the destinations also set their tracks' label mode.
    for (const int slot : refreshOrder)
    {
        auto* c = controls[slot];
        // The edit buffer index is the layer offset plus the parameter number.
        updateControl (c, state.getEditBufferByte (offset + c->getParameterNumber()));
    }

    for (int t = 0; t < numTracks; ++t)
    {
        std::array<juce::uint8, SeqClass::numSteps> steps {};

        // Step s of track t is at offset + 120 + 16 t + s: for t = 2 and s = 5 that is offset +
        // 157.
        for (int s = 0; s < SeqClass::numSteps; ++s)
            steps[(size_t) s] = (juce::uint8) state.getEditBufferByte (offset + SeqClass::firstStepIndex + SeqClass::numSteps * t + s);

        tracks[(size_t) t]->setAllSteps (steps);
    }
}

void SeqPanel::updateControl (KivCont* control, int value)
{
    if (control == nullptr)
        return;

    // The text is the value's own (a destination past the control's range names a slew); only
    // the control's position stays inside its range, which setValueText sees to.
    const auto text = ParDes::getValueText (control->getDisplayKind(), value);
    control->setValueText (value, text);

    const int number = control->getParameterNumber();
    // `control` may belong to the program page; this page's control of the same number also gets
    // the value. When the two are the same control it is set twice.
    auto* own = getControlFor (number);

    // A parameter with no control on this page stops here and so never reaches a track.
    if (own == nullptr)
        return;

    own->setValueText (value, text);

    // Parameters 77..80 map to tracks 0..3: 79 goes to track 2.
    if (number >= 77 && number <= 80)
        tracks[(size_t) (number - 77)]->setDestination (value);
}

//==============================================================================
void SeqPanel::setPageScale (float s)
{
    applyScale (s, false);
}

void SeqPanel::setTrackEditScale (float s)
{
    applyScale (s, true);
}

// Applies the scale to every control and track, then shows and places the buttons for the chosen
// layout. In track edit the Edit buttons are hidden but keep the bounds from their last page
// placement.
void SeqPanel::applyScale (float s, bool trackEditLayout)
{
    scale = s;

    for (auto* c : controls)
        c->setScale (s);

    for (auto& t : tracks)
        t->setScale (s);

    programButton->setVisible (! trackEditLayout);
    okButton->setVisible (trackEditLayout);

    for (size_t k = 0; k < editButtons.size(); ++k)
    {
        editButtons[k]->setVisible (! trackEditLayout);

        if (! trackEditLayout)
            placeButton (*editButtons[k], { editButtonX, editButtonY + editButtonPitch * (int) k, editButtonWidth, editButtonHeight }, s, 11.0f);
    }

    if (trackEditLayout)
    {
        placeButton (*drawModeButton, drawModeInTrackEdit, s, 11.0f);
        placeButton (*okButton, okInTrackEdit, s, 13.0f);
    }
    else
    {
        placeButton (*programButton, programOnPage, s, 13.0f);
        placeButton (*drawModeButton, drawModeOnPage, s, 11.0f);
    }

    // Draw Mode is shown in both layouts; only its place and size change.
    drawModeButton->setVisible (true);
}

void SeqPanel::placeTracksOnPage()
{
    for (size_t t = 0; t < tracks.size(); ++t)
    {
        tracks[t]->viewMode = SeqClass::onPage;
        tracks[t]->setTrackBounds (pageTrackX, pageTrackY[t], SeqClass::designWidth, SeqClass::designHeight);
    }
}

void SeqPanel::placeControlsAsTabled()
{
    // This relies on controls holding exactly one entry per table row, in table order.
    for (int i = 0; i < controls.size(); ++i)
        controls[i]->setPosition (controlRows[i].x, controlRows[i].y);

    // Puts back the On/Off label that editTrack cleared.
    controls[sequencerOnOff]->setLabel (controlRows[sequencerOnOff].label);
}

//==============================================================================
void SeqPanel::editTrack (int track)
{
    // Any track outside 0..3 is ignored and the layout stays as it was.
    if (! juce::isPositiveAndBelow (track, numTracks))
        return;

    editedTrack = track;
    editMode = true;

    programButton->setVisible (false);

    for (auto& b : editButtons)
        b->setVisible (false);

    okButton->setVisible (true);

    controls[sequencerOnOff]->setLabel ({});
    controls[tempo]->setPosition (trackEditTempo.x, trackEditTempo.y);
    controls[clockDivide]->setPosition (trackEditClockDivide.x, trackEditClockDivide.y);
    controls[trigger]->setPosition (trackEditTrigger.x, trackEditTrigger.y);
    controls[sequencerOnOff]->setPosition (trackEditOnOff.x, trackEditOnOff.y);

    // Every track is marked as a thumbnail first; the edited track skips the thumbnail bounds and
    // then gets the enlarged bounds and mode.
    for (int k = 0; k < numTracks; ++k)
    {
        auto& t = *tracks[(size_t) k];
        t.viewMode = SeqClass::thumbnail;

        if (k != track)
            t.setTrackBounds (thumbnailX + thumbnailPitch * k, thumbnailY, thumbnailWidth, thumbnailHeight);
    }

    auto& edited = *tracks[(size_t) track];
    edited.setTrackBounds (enlargedTrack.x, enlargedTrack.y, enlargedTrack.w, enlargedTrack.h);
    edited.viewMode = SeqClass::enlarged;

    // Only the edited track's destination control stays in sight, moved into the header; the
    // others go to x -1500.
    for (int k = 0; k < numTracks; ++k)
    {
        if (k == track)
            controls[firstDestination + k]->setPosition (trackEditDestination.x, trackEditDestination.y);
        else
            controls[firstDestination + k]->setPosition (outOfSightX, controlRows[firstDestination + k].y);
    }

    // Reapplying the current scale switches the buttons to the track-edit layout and scales every
    // moved control and track.
    setTrackEditScale (scale);
    repaint();
}

void SeqPanel::exitTrackEdit()
{
    editMode = false;
    placeControlsAsTabled();
    // Controls and tracks go back to their page places first, so setPageScale scales the restored
    // positions and shows PROGRAM and the Edit buttons again.
    placeTracksOnPage();
    setPageScale (scale);
    repaint();
}

//==============================================================================
void SeqPanel::kivbutClicked (KivBut* button)
{
    if (button == okButton.get())
    {
        // The layout is restored before the owner hears of the close (actionCode 500).
        exitTrackEdit();
        actionCode = trackEditClosed;
        sendChangeMessage();
        return;
    }

    for (size_t k = 0; k < editButtons.size(); ++k)
    {
        if (button == editButtons[k].get())
        {
            // An Edit button does not open track edit itself: it queues an edit request on its
            // track, which comes back through handleTrackChanges as actionCode 501.
            tracks[k]->queueChange (SeqClass::editRequestCode, 0, 0);
            return;
        }
    }

    if (button == drawModeButton.get())
        showOptionsMenu();
}

void SeqPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (auto& t : tracks)
        if (source == t.get())
            handleTrackChanges (*t);
}

void SeqPanel::handleTrackChanges (SeqClass& track)
{
    // Taken first: what the processor does with a change may queue more.
    const auto changes = std::exchange (track.pendingChanges, {});
    // Queued indices already include 120 + step, so the value goes to offset + 16 t + 120 + s:
    // with offset 0, track 1 and step 3, that is 16 + 123 = 139.
    const int base = processor.deviceState.layerOffset.load() + SeqClass::numSteps * track.trackIndex;

    for (int i = 0; i < changes.codes.size(); ++i)
    {
        switch (changes.codes[i])
        {
            case SeqClass::stepValueCode:
                processor.cableValueChanged (base + changes.indices[i], changes.values[i], false, true, true);
                break;

            // The owner answers by calling editTrack with actionValue.
            case SeqClass::editRequestCode:
                actionCode = trackEditRequested;
                actionValue = track.trackIndex;
                sendChangeMessage();
                break;

            // Any other code is dropped.
            default:
                break;
        }
    }
}

//==============================================================================
juce::PopupMenu SeqPanel::makeOptionsMenu() const
{
    // Only the first track is read, because applyOption gives all tracks the same settings. Pen is
    // ticked whenever the mode is not sliders.
    const auto& first = *tracks[0];
    juce::PopupMenu menu;
    menu.addItem (1, "Sliders", true, first.drawMode == SeqClass::sliders);
    menu.addItem (2, "Pen", true, first.drawMode != SeqClass::sliders);
    menu.addSeparator();
    menu.addItem (3, "Quantize", true, first.quantize);
    return menu;
}

void SeqPanel::showOptionsMenu()
{
    ParDes::showMenu (makeOptionsMenu(), juce::PopupMenu::Options().withTargetComponent (drawModeButton.get()), *this,
                      [this] (int itemId) { applyOption (itemId); });
}

void SeqPanel::applyOption (int itemId)
{
    // The toggled value is taken from track 0 before the loop; reading it inside the loop would
    // give the later tracks the opposite value once track 0 had changed.
    const bool quantizeAll = ! tracks[0]->quantize;

    for (auto& t : tracks)
    {
        switch (itemId)
        {
            case 1: t->drawMode = SeqClass::sliders; break;
            case 2: t->drawMode = SeqClass::pen; break;
            case 3: t->quantize = quantizeAll; break;
            // Item 0 (menu dismissed) and any unknown id change nothing.
            default: break;
        }
    }
}

//==============================================================================
void SeqPanel::paint (juce::Graphics& g)
{
    if (editMode)
        paintTrackEdit (g);
    else
        paintPage (g);
}

void SeqPanel::paintTiles (juce::Graphics& g)
{
    // The tile is drawn unscaled, repeated from the top-left corner until it covers the component.
    for (int y = 0; y < getHeight(); y += tile.getHeight())
        for (int x = 0; x < getWidth(); x += tile.getWidth())
            g.drawImageAt (tile, x, y);
}

void SeqPanel::paintSideImages (juce::Graphics& g)
{
    const float s = scale;

    // Below scale 0.5 the side images are left out.
    if (s < 0.5f)
        return;

    // At s = 1 each edge image is drawn 28 by 692, the right one starting 28 pixels from the right
    // edge.
    const int w = (int) (28.0f * s), h = (int) (692.0f * s);
    g.drawImage (leftEdge, 0, 0, w, h, 0, 0, leftEdge.getWidth(), leftEdge.getHeight());
    g.drawImage (rightEdge, (int) ((float) getWidth() - 28.0f * s), 0, w, h, 0, 0, rightEdge.getWidth(), rightEdge.getHeight());
}

void SeqPanel::paintPage (juce::Graphics& g)
{
    const float s = scale;
    paintTiles (g);

    // The first frame's top stays at 3 pixels at every scale.
    drawFrame (g, { 43.0f * s, 3.0f, 850.0f * s, 158.0f * s }, s);

    // The other three frames are 660 wide instead of 850 and lie 165 apart, like the tracks.
    for (const float top : { 168.0f, 333.0f, 498.0f })
        drawFrame (g, { 43.0f * s, top * s, 660.0f * s, 158.0f * s }, s);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 14.0f * s, juce::Font::bold));

    // Title baselines at 20 + 165 t: 20, 185, 350, 515 at s = 1.
    for (int t = 0; t < numTracks; ++t)
        g.drawSingleLineText ("SEQUENCER  " + juce::String (t + 1), (int) (56.0f * s), (int) ((float) (20 + 165 * t) * s));

    paintSideImages (g);
}

void SeqPanel::paintTrackEdit (juce::Graphics& g)
{
    const float s = scale;
    paintTiles (g);

    // The header's top stays at 10 pixels, except below scale 1, where it follows the scale so
    // that the title (baseline 26 s) stays inside the frame.
    const float headerTop = juce::jmin (10.0f, 10.0f * s);
    drawFrame (g, { 108.0f * s, headerTop, 992.0f * s, 84.0f * s }, s);
    drawFrame (g, { 108.0f * s, 103.0f * s, 992.0f * s, 532.0f * s }, s);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 14.0f * s, juce::Font::bold));
    g.drawSingleLineText ("SEQUENCER  " + juce::String (editedTrack + 1), (int) (121.0f * s), (int) (26.0f * s));

    g.setFont (juce::Font ("Arial", 11.0f * s, juce::Font::plain));

    // Thumbnail captions start 40 pixels right of each thumbnail's x (290 against 250).
    for (int k = 0; k < numTracks; ++k)
        g.drawSingleLineText ("SEQUENCER " + juce::String (k + 1), (int) ((float) (290 + thumbnailPitch * k) * s), (int) (26.0f * s));

    g.setColour (juce::Colour (0xff2e3236));
    // The edited track is shown enlarged, so its thumbnail slot is covered by a plain dark
    // rectangle.
    g.fillRect ((float) (thumbnailX + thumbnailPitch * editedTrack) * s, (float) thumbnailY * s,
                (float) thumbnailWidth * s, 58.0f * s);

    paintSideImages (g);
}
