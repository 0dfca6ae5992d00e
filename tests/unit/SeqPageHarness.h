#pragma once

// Stands in for the main component around the sequencer page: owns the page at one scale in a
// window, routes the device state's parameter-changed and program-replaced events to it the way
// the main component does, passes stand-ins for the program page's controls of parameters
// 77..103 to SeqPanel::updateControl, and answers the page's change messages (501: enlarge the
// track, 500: page layout again).
#include "editor/sequencer/SeqPanel.h"

#include "core/processor/XelmarAudioProcessor.h"
#include "core/program/ParameterTable.h"
#include "core/texts/ParDes.h"
#include "TestSupport.h"

#include <vector>

class SeqPageHarness : private juce::ChangeListener
{
public:
    SeqPageHarness (XelmarAudioProcessor& p, juce::Component& window, float s)
        : processor (p), scale (s), page (p)
    {
        for (int n = firstEditorControl; n <= lastEditorControl; ++n)
        {
            const auto e = ParameterTable::entry (n);
            auto* c = editorControls.add (new KivCont (&processor));
            c->setup (n, ParDes::getParameterName (n), 0, 16, 110, 32, e.minimum, e.maximum, KivCont::dropDown, e.displayKind);
        }

        page.setSize ((int) (SeqPanel::designWidth * scale), (int) (SeqPanel::designHeight * scale));
        page.setPageScale (scale);
        page.addChangeListener (this);
        window.addAndMakeVisible (page);
        page.refreshFromProgram();
        processor.deviceState.takeEvents();
    }

    ~SeqPageHarness() override { page.removeChangeListener (this); }

    // Runs the message loop long enough for the tracks' and the page's change messages, then
    // hands every queued device event to the page.
    void settle()
    {
        TestSupport::runMessageLoopFor (30);
        deliverEvents();
    }

    void deliverEvents()
    {
        for (auto e : processor.deviceState.takeEvents())
        {
            if (DeviceEvents::type (e) == parameterChangedEvent)
                showParameter ((int) (DeviceEvents::first (e) & 0x1FF), (int) (DeviceEvents::second (e) & 0xFF));
            else if (DeviceEvents::type (e) == programReplacedEvent)
                page.refreshFromProgram();
        }
    }

    // The program page's stand-in control of parameter number n (77..103).
    KivCont& editorControl (int n) { return *editorControls[n - firstEditorControl]; }

    XelmarAudioProcessor& processor;
    const float scale;
    SeqPanel page;
    std::vector<int> actions;

private:
    static constexpr int firstEditorControl = 77, lastEditorControl = 103;
    juce::OwnedArray<KivCont> editorControls;

    // One record value on the controls of the layer shown.
    void showParameter (int index, int value)
    {
        const int offset = processor.deviceState.layerOffset.load();
        int n;

        if (index < 200)
        {
            if (offset != 0)
                return;

            n = index == 118 ? 102 : index == 119 ? 103 : index;
        }
        else if (index < 384)
        {
            if (offset != 200)
                return;

            n = index - 200;
        }
        else
        {
            return;
        }

        if (n >= firstEditorControl && n <= lastEditorControl)
            page.updateControl (&editorControl (n), value);
        else if (n >= 120 && n <= 183)
            page.getTrack ((n - 120) / 16).setStepValue ((n - 120) % 16, value);
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        actions.push_back (page.actionCode);

        if (page.actionCode == SeqPanel::trackEditRequested)
            page.editTrack (page.actionValue);
        else if (page.actionCode == SeqPanel::trackEditClosed)
            page.setPageScale (scale);
    }
};
