#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/device/CableListener.h"
#include "core/device/DeadlineTimer.h"
#include "core/device/MidiCntrState.h"
#include "core/midicontrol/MidiControlParameters.h"
#include "core/processor/Vst3EditReporter.h"

#include <array>
#include <atomic>

// The processor that the host sees: 384 parameters (the edit buffer's record indexes), 128
// programs (the plug-in bank), the bank and program state chunks and the MIDI queued for the
// host. It is also the CableListener through which the editor's controls report changes.
//
// Created by JUCE's VST3 wrapper, it has 643 parameters: after the 384 come the MIDI-control
// parameters 384..642, which mirror the synthesizer's program change, controllers, pressure and
// pitch bend in both directions. Created by the VST 2 wrapper (or anything else) it has the 384.
class XelmarAudioProcessor : public juce::AudioProcessor,
                             public CableListener,
                             private DeadlineTimer,
                             public juce::ChangeListener,
                             public juce::ChangeBroadcaster,
                             public juce::VST3ClientExtensions
{
public:
    XelmarAudioProcessor();
    ~XelmarAudioProcessor() override;

    static constexpr int numHostParameters = RecordLayout::hostParameters;
    static constexpr int numHostPrograms = RecordLayout::programsPerBank;
    static constexpr int gestureTimeoutMs = 200;

    //==============================================================================
    const juce::String getName() const override { return "Prophet 08 Xelmar"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return numHostPrograms; }
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // Host parameters: record indexes 0..383, then (VST3) the MIDI-control parameters 384..642.
    int getNumHostParameters() const noexcept { return numParameters; }
    float getParameterValue (int index) const;
    float getParameterDefault (int index) const;
    int getParameterValueForText (int index, const juce::String& text) const;
    void setParameterFromHost (int index, float value);
    int getParameterScale (int index) const;
    juce::String getHostParameterName (int index) const;
    juce::String getHostParameterText (int index, int value) const;

    //==============================================================================
    void cableValueChanged (int index, int value, bool endGestureNow, bool sendToSynth, bool notifyEditor) override;
    void endGesture (int index);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // VST3 only: the host's component handler, from JUCE's wrapper.
    void setIComponentHandler (Steinberg::FUnknown* handler) override { vst3Edits.setHandler (handler); }

    //==============================================================================
    int editorWidth = 975, editorHeight = 571;
    MidiCntrState deviceState;
    MidiControlParameters midiControlValues;
    std::array<juce::uint8, 1000> gestureFlags {};
    juce::Array<juce::int16> pendingGestureEnds;

private:
    const int numParameters;
    using HostParameterBytes = std::array<juce::uint8, numHostParameters>;

    // The gesture time-out: ends every gesture that a change left open.
    void timeoutReached() override;
    void reportValueToHost (int index, float hostValue);

    // Opens the host gesture of parameter index unless it is open; true when this call opened it.
    bool beginGestureIfClosed (int index);

    // The gesture time-out restarts; a gesture that the change opened is ended by it.
    void endGestureLater (int index, bool openedGesture);

    // A MIDI-control value from the synthesizer or the editor, reported to the host inside a
    // gesture and not sent back to the synthesizer.
    void midiControlChanged (int index, int value);

    // The edit-buffer bytes behind the host parameters, read under dataLock.
    HostParameterBytes getHostParameterBytes() const;

    // After the edit buffer was replaced as a whole: tells the host every parameter value that
    // differs from `before`. Hosts keep their own copy of the values: without this they would go
    // on showing the values of the program that was replaced, and save a state that gives back
    // other values than the ones they read. Off the message thread a VST3 host is also told
    // through its component handler (see Vst3EditReporter), except after a state load, which a
    // VST3 host follows by reading every value itself.
    void reportReplacedValuesToHost (const HostParameterBytes& before, bool afterStateLoad = false);

    Vst3EditReporter vst3Edits;

    // The VST3 program parameter replaces the edit buffer while the host is setting a value
    // (on its audio thread, or inside a call in which JUCE's wrapper passes no value change on):
    // the replaced values are marked here and told to the host afterwards on the message thread,
    // each with the value it has by then.
    struct ReplacedValuesReport : public juce::AsyncUpdater
    {
        explicit ReplacedValuesReport (XelmarAudioProcessor& p) : owner (p) {}
        void handleAsyncUpdate() override { owner.reportMarkedValues(); }
        XelmarAudioProcessor& owner;
    };

    void markReplacedValues (const HostParameterBytes& before);
    void reportMarkedValues();

    std::array<std::atomic<bool>, numHostParameters> replacedValueMarks {};
    ReplacedValuesReport replacedValuesReport { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XelmarAudioProcessor)
};
