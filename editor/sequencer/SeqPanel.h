#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/sequencer/SeqClass.h"
#include "editor/widgets/KivBut.h"
#include "editor/widgets/KivCont.h"

#include <array>
#include <memory>

class XelmarAudioProcessor;

// The sequencer page: the four tracks of the layer shown with their eight program parameters,
// and a track-edit mode that enlarges one track and shows the other three as thumbnails.
//
// Step edits go to the processor as parameter changes (record index 120 + 16 t + s of the layer
// shown); the values come back through updateControl, SeqClass::setStepValue and
// refreshFromProgram, called by the main component. The page tells its owner through a change
// message: actionCode 500 when track edit was closed with OK, 501 with actionValue = the track
// to enlarge (the owner then calls editTrack).
class SeqPanel : public juce::Component,
                 public kivbutChangeListener,
                 public juce::ChangeBroadcaster,
                 public juce::ChangeListener
{
public:
    static constexpr int numTracks = 4;
    static constexpr int designWidth = 1216, designHeight = 686;
    static constexpr int programButtonId = 97;
    static constexpr int trackEditClosed = 500, trackEditRequested = 501;

    explicit SeqPanel (XelmarAudioProcessor& processor);
    ~SeqPanel() override;

    // Every control forgets its value and shows the edit buffer's; every track takes its steps.
    void refreshFromProgram();

    // Shows a value on `control` (the program page's control of the same parameter, or one of
    // this page's) and on this page's control of that parameter; destinations also go to their
    // track.
    void updateControl (KivCont* control, int value);

    // The owner calls the first while the page is shown as a page, the second in track edit.
    void setPageScale (float scale);
    void setTrackEditScale (float scale);

    void editTrack (int track);
    void exitTrackEdit();

    void kivbutClicked (KivBut* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics&) override;

    // The Draw Mode menu: 1 Sliders, 2 Pen, 3 Quantize (toggles); showOptionsMenu opens it at the
    // Draw Mode button and hands the choice to applyOption (0: dismissed, nothing changes).
    juce::PopupMenu makeOptionsMenu() const;
    void showOptionsMenu();
    void applyOption (int itemId);

    // This page's control of a parameter number, or nullptr.
    KivCont* getControlFor (int parameterNumber) const;

    KivBut& getProgramButton() const noexcept { return *programButton; }
    KivBut& getEditButton (int track) const { return *editButtons[(size_t) track]; }
    KivBut& getDrawModeButton() const noexcept { return *drawModeButton; }
    KivBut& getOkButton() const noexcept { return *okButton; }
    SeqClass& getTrack (int track) const { return *tracks[(size_t) track]; }
    float getScale() const noexcept { return scale; }
    int getEditedTrack() const noexcept { return editedTrack; }

    bool editMode = false;
    int actionCode = 0, actionValue = 0;

private:
    XelmarAudioProcessor& processor;
    std::unique_ptr<KivBut> programButton;
    std::array<std::unique_ptr<SeqClass>, numTracks> tracks;
    std::array<std::unique_ptr<KivBut>, numTracks> editButtons;
    std::unique_ptr<KivBut> drawModeButton;
    juce::Image leftEdge, rightEdge;
    juce::OwnedArray<KivCont> controls;
    std::unique_ptr<KivBut> okButton;
    float scale = 1.0f;
    int editedTrack = 0;
    juce::Image tile;

    void handleTrackChanges (SeqClass& track);
    void applyScale (float newScale, bool trackEditLayout);
    void placeTracksOnPage();
    void placeControlsAsTabled();
    void paintPage (juce::Graphics&);
    void paintTrackEdit (juce::Graphics&);
    void paintTiles (juce::Graphics&);
    void paintSideImages (juce::Graphics&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqPanel)
};
