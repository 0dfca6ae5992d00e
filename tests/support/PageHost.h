#pragma once

// Hosts the program page and its section overlay on a processor the way the editor window does:
// parameter-changed and program-replaced events from the device state reach the page's and the
// overlay's controls, the layer button switches layers, a right click on a section opens the
// overlay and a press outside it closes it. For tests, benchmarks and pictures only.
#include "core/processor/XelmarAudioProcessor.h"
#include "core/texts/ParDes.h"
#include "editor/page/EditorPanel.h"
#include "editor/page/FlashPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PageHost : public juce::Component,
                 private MidiCntrStateListener,
                 private juce::AsyncUpdater,
                 private juce::ChangeListener,
                 private kivbutChangeListener
{
public:
    explicit PageHost (XelmarAudioProcessor& p, float scale = 1.0f)
        : processor (p), page (p), overlay (p)
    {
        setOpaque (true);
        addAndMakeVisible (page);
        addChildComponent (overlay);
        page.addChangeListener (this);
        overlay.addChangeListener (this);
        page.sequencerButton->addListener (this);
        page.layerButton->addListener (this);
        setScale (scale);
        refreshFromProgram();
        processor.deviceState.addListener (this);
    }

    ~PageHost() override
    {
        processor.deviceState.removeListener (this);
        cancelPendingUpdate();
    }

    void setScale (float s)
    {
        setSize ((int) (EditorPanel::designWidth * s), (int) (EditorPanel::designHeight * s));
        page.setBounds (getLocalBounds());
        page.setScale (s);
        overlay.setBounds (getLocalBounds());
    }

    // Handles every event queued so far, as the editor's asynchronous update does.
    void handleEvents()
    {
        for (auto e : processor.deviceState.takeEvents())
        {
            if (DeviceEvents::type (e) == parameterChangedEvent)
                showParameter ((int) (DeviceEvents::first (e) & 0x1FF), (int) (DeviceEvents::second (e) & 0xFF));
            else if (DeviceEvents::type (e) == programReplacedEvent)
                refreshFromProgram();
        }
    }

    // The page row that shows a record index on the layer shown, -1 for none. The split point
    // and the stacking are one per program (record bytes 118 and 119) and show on both layers.
    int rowOfIndex (int index) const
    {
        if (index == 118 || index == 119)
            return editorRowOfParameter (index);

        const int parameter = index - processor.deviceState.layerOffset.load();
        return parameter >= 0 && parameter <= 101 ? parameter : -1;
    }

    void showParameter (int index, int value)
    {
        const int row = rowOfIndex (index);

        if (row < 0)
            return;

        page.updateControl (page.controls[row], value);
        overlay.updateFromPage (overlay.controls[row], value);
    }

    void refreshFromProgram()
    {
        auto& state = processor.deviceState;
        const int category = state.getEditBufferByte (117);
        juce::String name;
        {
            const juce::ScopedLock sl (state.dataLock);
            name = state.pluginBank->getEditBufferName();
        }

        page.programDisplay->setProgram (state.synthBank, state.synthProgram, category, name, ParDes::getCategoryName (category));
        const int offset = state.layerOffset.load();

        for (int row = 0; row < editorControlCount; ++row)
        {
            const int parameter = editorControlTable[(size_t) row].parameter;
            page.controls[row]->forgetShownValue();
            page.updateControl (page.controls[row], state.getEditBufferByte (parameter <= 101 ? parameter + offset : parameter));
        }

        overlay.refreshFromProgram();
    }

    void selectLayer (int layer)
    {
        if (layer == 0 || layer == 1)
        {
            page.layerButton->buttonId = layer == 0 ? EditorPanel::layerBButtonId : EditorPanel::layerAButtonId;
            page.layerButton->text = layer == 0 ? "Layer B" : "Layer A";
            page.layerButton->repaint();
            page.layerLetter->setText (layer == 0 ? "A" : "B");
            page.keyZone->zone = layer;
            page.keyZone->repaint();
            processor.deviceState.layerOffset = layer == 0 ? 0 : 200;
        }

        refreshFromProgram();
    }

    void openFlashSection (int code)
    {
        if (code < 100)
            return;

        const int section = code - 100;
        overlay.openSection (section, getWidth());

        for (int row = 0; row < editorControlCount; ++row)
        {
            auto* copy = overlay.controls[row];

            if (copy->sectionIndex == section && page.controls[row]->getShownValue() >= 0)
            {
                copy->forgetShownValue();
                overlay.updateFromPage (copy, page.controls[row]->getShownValue());
            }
        }

        overlay.setBounds (getLocalBounds());
        overlay.toFront (false);
        overlay.setVisible (true);
    }

    void closeOverlay()
    {
        overlay.setVisible (false);
        overlay.suspendControls();
        page.repaintControls();
    }

    XelmarAudioProcessor& processor;
    EditorPanel page;
    FlashPanel overlay;

    // Commands from the page's buttons that this host does not carry out (the sequencer view).
    juce::Array<int> otherCommands;

private:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    void midiCntrStateChanged (MidiCntrState*) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override { handleEvents(); }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        if (source == &page)
            openFlashSection (page.actionCode);
        else if (source == &overlay)
            closeOverlay();
    }

    void kivbutClicked (KivBut* button) override
    {
        if (button->buttonId == EditorPanel::layerBButtonId)
            selectLayer (1);
        else if (button->buttonId == EditorPanel::layerAButtonId)
            selectLayer (0);
        else
            otherCommands.add (button->buttonId);
    }
};
