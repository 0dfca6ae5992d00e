#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/device/CableListener.h"
#include "core/device/DeadlineTimer.h"
#include "core/device/EditBufferWatcher.h"
#include "core/device/MidiCntrState.h"
#include "core/midicontrol/MidiControlParameters.h"
#include "core/processor/Vst3EditReporter.h"
#include "core/settings/SettingsFileJobs.h"

#include <array>
#include <atomic>

// The processor that the host sees: 384 parameters (the edit buffer's record indexes), 128
// programs (the plug-in bank), the bank and program state chunks and the MIDI queued for the
// host. It is also the CableListener through which the editor's controls report changes.
//
// Created by JUCE's VST3 wrapper, it has 643 parameters: after the 384 come the MIDI-control
// parameters 384..642, which mirror the synthesizer's program change, controllers, pressure and
// pitch bend in both directions. Created by the VST 2 wrapper (or anything else) it has the 384.
//
// It keeps the host's view of the values in step with its own: every value it tells the host goes
// by one route, on a thread where the host can take it (see XelmarAudioProcessor_HostSync.cpp).
class XelmarAudioProcessor : public juce::AudioProcessor,
                             public CableListener,
                             private DeadlineTimer,
                             public juce::ChangeListener,
                             public juce::ChangeBroadcaster,
                             public juce::VST3ClientExtensions,
                             private EditBufferWatcher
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

    // JUCE's VST3 edit controller comes as one of the listeners: the values told to the host
    // inside its calls are set into it too.
    void addListener (juce::AudioProcessorListener* listener) override;
    void removeListener (juce::AudioProcessorListener* listener) override;

    //==============================================================================
    // The thread that reads and writes the settings folder's files, held for the processor's
    // whole life: the last instance's going lets what is left to write run, for a moment at most.
    SettingsFileJobsHolder settingsFileJobs;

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

    // The values behind the record parameters, each limited to its parameter's range (the record
    // keeps whatever bytes it holds), read under dataLock.
    HostParameterBytes getHostParameterBytes() const;
    int getValueInRange (int index) const;

    //==============================================================================
    // Keeping the host in step (XelmarAudioProcessor_HostSync.cpp)

    // The thread that created the processor: the host's own (user-interface) thread, on which it
    // makes its calls and takes the plug-in's reports.
    const juce::Thread::ThreadID hostThread;

    bool onHostThread() const noexcept;
    bool messageThreadIsHostThread() const noexcept;

    // Marks the calling thread as inside one of the host's calls while it lives (the host
    // operations and the host's parameter changes make one).
    struct HostCallScope
    {
        HostCallScope() noexcept;
        ~HostCallScope();
        HostCallScope (const HostCallScope&) = delete;
        HostCallScope& operator= (const HostCallScope&) = delete;
    };

    static bool inHostCall() noexcept;

    // Marks the calling thread as restoring the host's state (a VST3 host's setState) while it
    // lives: JUCE's VST3 wrapper keeps the host uninformed meanwhile and gives it every value
    // afterwards (the controller's setComponentState), so nothing is told.
    struct StateRestoreScope
    {
        explicit StateRestoreScope (bool active) noexcept;
        ~StateRestoreScope();
        StateRestoreScope (const StateRestoreScope&) = delete;
        StateRestoreScope& operator= (const StateRestoreScope&) = delete;
        const bool active;
    };

    static bool restoringState() noexcept;

    // On the host's thread and on JUCE's message thread: where a value goes to the host inside a
    // change gesture.
    bool canReportInsideGesture() const noexcept;

    // Told by the device state after every whole replacement of the edit buffer, on the thread
    // that made it: compares the record values with the ones last told to the host, and tells it
    // of every one that differs (now on the host's thread, otherwise marked or owed to it). While
    // a VST3 host restores a state, it only takes them as told.
    void editBufferReplaced() override;

    // Tells the host of a value now, on the host's thread: through JUCE's listener where JUCE's
    // wrapper passes it on at once, otherwise through the edit controller and the component
    // handler (VST3: controller value, beginEdit, performEdit, endEdit), or through the listener
    // when there is no handler.
    void tellHostNow (int index, float hostValue);

    // The value of MIDI-control parameter index for the host: told now on the host's thread,
    // otherwise marked for the next audio block (or for the message thread when that is the
    // host's). The record values reach the host through editBufferReplaced.
    void tellHostOfMidiControl (int index);

    // A marked value waits for processBlock, and for the message thread when that is the host's
    // and the mark was not made by a host call (a host call off the host's thread is the audio
    // thread's, whose own block reports it).
    void markForReport (int index);

    // Reports the marked values whose value differs from the one last told (on the host's thread
    // through tellHostNow, in processBlock through the listener, which JUCE's VST3 wrapper sends
    // with that block).
    void reportMarkedValues (bool withThisBlock);

    // Tells the host, on its thread, of the values that a program chosen on its audio thread
    // while the transport stood replaced (see XelmarAudioProcessor_HostSync.cpp).
    void tellHostThreadOfOwedValues();

    // Whether the host's transport runs, as the audio block being processed tells it.
    bool transportRunning() const;

    Vst3EditReporter vst3Edits;

    // The record values last told to the host (or set by it), each limited to its range.
    std::array<std::atomic<juce::uint8>, numHostParameters> toldToHost;

    // A marked value goes with the next audio block, or (also marked so) on the message thread
    // when that is the host's, whichever takes the mark first.
    enum : juce::uint8 { markedForBlock = 1, markedForMessageThread = 2 };
    std::array<std::atomic<juce::uint8>, MidiControlNumbers::last + 1> reportMarks {};
    std::atomic<bool> anyReportMarked { false };
    bool takeReportMark (int index, bool withThisBlock);

    // Record values that a program chosen on the audio thread changed while the transport stood,
    // to be told on the host's thread.
    std::array<std::atomic<bool>, numHostParameters> owedToHostThread {};
    std::atomic<bool> anyOwedToHostThread { false };

    struct MarkedReportsOnMessageThread : public juce::AsyncUpdater
    {
        explicit MarkedReportsOnMessageThread (XelmarAudioProcessor& p) : owner (p) {}
        void handleAsyncUpdate() override;
        XelmarAudioProcessor& owner;
    };

    MarkedReportsOnMessageThread markedReportsOnMessageThread { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XelmarAudioProcessor)
};
