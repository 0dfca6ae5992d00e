// The editor's sequencer view and its track-edit mode at two scales, showing a program whose
// tracks use every kind of step: notes named in quarter tones, plain numbers, resets and rests.
#include "Pictures.h"
#include "PictureEditor.h"

#include "editor/sequencer/SeqPanel.h"

namespace
{
// Track 1 plays a line with a rest and a reset (its destination is an oscillator frequency, so
// its labels are note names); track 2 ramps up and resets; tracks 3 and 4 hold numbers from
// the ends of the range.
void loadProgram (MidiCntrState& state)
{
    const int track1[] = { 48, 55, 60, 127, 62, 60, 55, 53, 48, 50, 52, 127, 58, 60, 126, 0 };

    for (int s = 0; s < 16; ++s)
    {
        state.setEditBufferByte (120 + s, track1[s]);
        state.setEditBufferByte (136 + s, s == 15 ? 126 : s * 8);
        state.setEditBufferByte (152 + s, (s % 2) == 0 ? 125 : 0);
        state.setEditBufferByte (168 + s, 64 + (s % 4) * 16);
    }

    const int values[][2] = { { 77, 1 }, { 78, 13 }, { 79, 9 }, { 80, 43 }, { 91, 120 }, { 92, 6 }, { 94, 1 }, { 101, 1 } };

    for (const auto& v : values)
        state.setEditBufferByte (v[0], v[1]);
}
} // namespace

static const PictureSet sequencerPictures ("sequencer", [] (PictureContext& pictures)
{
    auto& state = pictures.processor.deviceState;

    for (const float scale : { 1.0f, 0.5f })
    {
        const auto suffix = "_" + juce::String (scale, 1);
        PictureEditor window (pictures.processor, scale);
        auto& main = window.main();

        // The steps are changed in the edit buffer of the program the editor shows; the editor
        // is told as it is of any new program.
        loadProgram (state);
        state.postEvent (programReplacedEvent, 0, 0, 0);
        main.handleAsyncUpdate();

        // The view as its button opens it, and track edit as the page's Edit buttons ask for it.
        main.handleCommand (MainComp::sequencerView);
        pictures.write (main, window.pageArea(), "sequencer_page" + suffix);

        main.handleSequencerAction (SeqPanel::trackEditRequested, 0);
        pictures.write (main, window.pageArea(), "sequencer_track_edit" + suffix);

        main.handleSequencerAction (SeqPanel::trackEditRequested, 1);
        pictures.write (main, window.pageArea(), "sequencer_track_edit_2" + suffix);
    }
});
