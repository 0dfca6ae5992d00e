#include "core/processor/XelmarAudioProcessor.h"
#include "core/processor/HostParameter.h"
#include "core/processor/StateChunks.h"
#include "resources/DefaultProgram.h"

#include <cmath>
#include <cstring>

using namespace RecordLayout;

XelmarAudioProcessor::XelmarAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      // JUCE sets the wrapper type before the constructor runs.
      deviceState (wrapperType == wrapperType_VST3),
      midiControlValues (deviceState),
      numParameters (deviceState.midiControlParameters ? MidiControlNumbers::last + 1 : numHostParameters),
      hostThread (juce::Thread::getCurrentThreadId())
{
    for (int i = 0; i < numParameters; ++i)
        addParameter (new HostParameter (*this, i));

    // The host reads every value when it loads the plug-in.
    const auto values = getHostParameterBytes();

    for (size_t i = 0; i < values.size(); ++i)
        toldToHost[i] = values[i];

    deviceState.addCableListener (this);
    deviceState.addChangeListener (this);

    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        if (display->userArea.getWidth() > 1147)
        {
            editorWidth = 1148;
            editorHeight = 672;
        }
    }

    setLatencySamples (0);
    deviceState.setEditBufferWatcher (this);
}

XelmarAudioProcessor::~XelmarAudioProcessor()
{
    deviceState.setEditBufferWatcher (nullptr);
    markedReportsOnMessageThread.cancelPendingUpdate();

    for (int i = 0; i < numParameters; ++i)
        endGesture (i);

    cancelTimeout();
    deviceState.removeChangeListener (this);
    deviceState.removeCableListener (this);
}

//==============================================================================
void XelmarAudioProcessor::prepareToPlay (double, int)
{
    setLatencySamples (0);
    deviceState.clearHostMidi();
}

void XelmarAudioProcessor::releaseResources()
{
    deviceState.clearHostMidi();
}

void XelmarAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    if (anyReportMarked.exchange (false))
        reportMarkedValues (true);

    midiMessages.clear();
    deviceState.renderHostMidi (midiMessages, buffer.getNumSamples());

    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

bool XelmarAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Two inputs and two outputs, nothing else: VST 2 hosts read the channel counts from here.
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

//==============================================================================
int XelmarAudioProcessor::getCurrentProgram()
{
    return deviceState.currentProgram;
}

void XelmarAudioProcessor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, numHostPrograms))
        return;

    const HostCallScope hostCall;

    {
        const juce::ScopedLock sl (deviceState.dataLock);
        deviceState.currentProgram = index;
    }

    deviceState.loadCurrentProgram();
}

const juce::String XelmarAudioProcessor::getProgramName (int index)
{
    if (! juce::isPositiveAndBelow (index, numHostPrograms))
        return {};

    const juce::ScopedLock sl (deviceState.dataLock);
    return deviceState.pluginBank->getProgramName (index);
}

void XelmarAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (! juce::isPositiveAndBelow (index, numHostPrograms))
        return;

    const HostCallScope hostCall;

    {
        const juce::ScopedLock sl (deviceState.dataLock);
        auto& bank = *deviceState.pluginBank;
        bank.setProgramName (index, newName);

        if (index == deviceState.currentProgram)
        {
            // Renaming the program being edited keeps its edits: the name goes into the edit
            // buffer too, and nothing is reloaded from the slot.
            if (bank.editBuffer.getSize() >= (size_t) recordSize)
                writeProgramName (static_cast<juce::uint8*> (bank.editBuffer.getData()) + nameOffset, newName);
        }
        else
        {
            deviceState.currentProgram = index;
            bank.setEditBuffer (bank.getProgramData (index));
        }
    }

    deviceState.postEvent (programReplacedEvent, 0, 0, 0);
}

//==============================================================================
void XelmarAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The VST3 plug-in's MIDI-control parameters go into the state too: a host gives a project's
    // state back and then reads every parameter, and expects the values it saved.
    std::array<int, StateChunks::midiControlCount> midiControls {};

    if (deviceState.midiControlParameters)
        for (int i = 0; i < StateChunks::midiControlCount; ++i)
            midiControls[(size_t) i] = midiControlValues.getValue (MidiControlNumbers::first + i);

    const juce::ScopedLock sl (deviceState.dataLock);
    destData = StateChunks::makeBankChunk (deviceState.pluginBank->programs,
                                           deviceState.currentProgram,
                                           deviceState.pluginBank->editBuffer,
                                           deviceState.midiControlParameters ? &midiControls : nullptr);
}

void XelmarAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    StateChunks::BankState state;

    if (! StateChunks::parseBankChunk (data, sizeInBytes, state))
        return;

    const HostCallScope hostCall;
    const StateRestoreScope restoring (wrapperType == wrapperType_VST3);

    // The saved MIDI-control values come back as the plug-in's record of the synthesizer's MIDI
    // state, and BANK and PROGRAM with them as the bank and program it is taken to be on: the next
    // program chosen through PROGRAM comes from that bank, as before the save. Nothing is sent (a
    // program change now would replace the edit buffer restored below).
    const bool takesMidiControls = state.hasMidiControls && deviceState.midiControlParameters;
    std::array<int, StateChunks::midiControlCount> midiControls {};

    if (takesMidiControls)
    {
        for (int i = 0; i < StateChunks::midiControlCount; ++i)
        {
            const int index = MidiControlNumbers::first + i;
            midiControls[(size_t) i] = juce::jlimit (0, MidiControlParameters::getScale (index), state.midiControls[(size_t) i]);
        }

        deviceState.synthBank = midiControls[(size_t) (MidiControlNumbers::bank - MidiControlNumbers::first)];
        deviceState.synthProgram = midiControls[(size_t) (MidiControlNumbers::program - MidiControlNumbers::first)];
    }

    {
        const juce::ScopedLock sl (deviceState.dataLock);
        auto& bank = *deviceState.pluginBank;

        for (int i = 0; i < programsPerBank; ++i)
            bank.setProgram (i, state.programs.begin() + i * recordSize, (size_t) recordSize);

        if (state.hasTrailer)
        {
            deviceState.currentProgram = state.currentProgram;
            bank.setEditBuffer (state.editBuffer);
        }
    }

    if (state.hasTrailer)
        deviceState.postEvent (programReplacedEvent, 0, 0, 0);

    if (! takesMidiControls)
        return;

    for (int i = 0; i < StateChunks::midiControlCount; ++i)
    {
        const int index = MidiControlNumbers::first + i;

        if (midiControls[(size_t) i] != midiControlValues.getValue (index))
        {
            midiControlValues.store (index, midiControls[(size_t) i]);
            tellHostOfMidiControl (index);
        }
    }
}

void XelmarAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock sl (deviceState.dataLock);
    destData = StateChunks::makeProgramChunk (deviceState.pluginBank->commitEditBuffer (deviceState.currentProgram));
}

void XelmarAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    juce::MemoryBlock record;

    if (! StateChunks::parseProgramChunk (data, sizeInBytes, record))
        return;

    const HostCallScope hostCall;

    {
        const juce::ScopedLock sl (deviceState.dataLock);
        deviceState.pluginBank->setProgram (deviceState.currentProgram, record);
        deviceState.pluginBank->setEditBuffer (record);
    }

    deviceState.postEvent (programReplacedEvent, 0, 0, 0);
}

//==============================================================================
int XelmarAudioProcessor::getParameterScale (int index) const
{
    if (index >= numHostParameters && index < numParameters)
        return MidiControlParameters::getScale (index);

    return juce::jmax (1, (int) deviceState.paramMax[(size_t) (juce::jlimit (0, numHostParameters - 1, index) % 200)]);
}

float XelmarAudioProcessor::getParameterDefault (int index) const
{
    if (index >= numHostParameters && index < numParameters)
        return MidiControlParameters::toHostValue (index, MidiControlParameters::getDefaultValue (index));

    if (! juce::isPositiveAndBelow (index, numHostParameters))
        return 0.0f;

    return (float) DefaultProgram::record[(size_t) index] / (float) getParameterScale (index);
}

int XelmarAudioProcessor::getParameterValueForText (int index, const juce::String& text) const
{
    if (index >= numHostParameters && index < numParameters)
        return MidiControlParameters::getValueForText (index, text);

    if (! juce::isPositiveAndBelow (index, numHostParameters))
        return 0;

    // A text that stands for no value leaves the value as it is.
    return ParDes::getValueForText (deviceState.paramDisplayKind[(size_t) (index % 200)], text, getParameterScale (index))
        .value_or (getValueInRange (index));
}

float XelmarAudioProcessor::getParameterValue (int index) const
{
    if (index >= numHostParameters && index < numParameters)
        return midiControlValues.getHostValue (index);

    if (! juce::isPositiveAndBelow (index, numHostParameters))
        return 0.0f;

    return (float) getValueInRange (index) / (float) getParameterScale (index);
}

int XelmarAudioProcessor::getValueInRange (int index) const
{
    // A record may hold bytes above a parameter's maximum (a foreign file, a library record):
    // the host sees the end of the range, and the byte stays as it is.
    return juce::jmin (deviceState.getEditBufferByte (index), getParameterScale (index));
}

void XelmarAudioProcessor::setParameterFromHost (int index, float value)
{
    if (Vst3EditReporter::settingControllerValue())
        return;

    const HostCallScope hostCall;

    if (index >= numHostParameters && index < numParameters)
    {
        // PROGRAM replaces the edit buffer: the host hears of that through editBufferReplaced.
        midiControlValues.setFromHost (index, value);

        // The host sets PROGRAM on its own thread too (the edit controller's side), also when
        // the program was chosen on its audio thread already: the values that replacement owes
        // the host's thread are told now. So they are at any change past the record parameters:
        // JUCE's VST3 hosting passes the changes it collected to the edit controller in parameter
        // order, so the record values that the host changed are in by then.
        if (onHostThread())
            tellHostThreadOfOwedValues();

        return;
    }

    if (! juce::isPositiveAndBelow (index, numHostParameters))
        return;

    // A host value outside 0..1 stands for the end of the range it passed, never for a byte
    // beyond it (which would reach the synthesizer as an out-of-range NRPN value).
    if (std::isnan (value))
        return;

    const int v = juce::roundToInt ((float) getParameterScale (index) * juce::jlimit (0.0f, 1.0f, value));

    // The host knows the value it set.
    toldToHost[(size_t) index] = (juce::uint8) v;
    owedToHostThread[(size_t) index] = false;

    if (! deviceState.setEditBufferByte (index, v))
        return;

    // Hosts call this on the audio thread too: the NRPN is queued, never sent from here, so that
    // the call cannot wait for a SysEx going out on the same port.
    deviceState.queueParameterSend (index, v);
    deviceState.postEvent (parameterChangedEvent, 0, (unsigned) index, (unsigned) v);
}

juce::String XelmarAudioProcessor::getHostParameterName (int index) const
{
    if (index >= numHostParameters && index < numParameters)
        return MidiControlParameters::getName (index);

    if (! juce::isPositiveAndBelow (index, numHostParameters))
        return {};

    const auto name = ParDes::getParameterName (index % 200);

    if (name.isEmpty())
        return {};

    return "L" + juce::String (index / 200 + 1) + " " + name;
}

juce::String XelmarAudioProcessor::getHostParameterText (int index, int value) const
{
    if (index >= numHostParameters && index < numParameters)
        return midiControlValues.getText (index, value);

    if (! juce::isPositiveAndBelow (index, numHostParameters))
        return {};

    return ParDes::getValueText (deviceState.paramDisplayKind[(size_t) (index % 200)], value);
}

//==============================================================================
void XelmarAudioProcessor::reportValueToHost (int index, float hostValue)
{
    if (auto* param = getParameters()[index])
        param->sendValueChangedMessageToListeners (hostValue);
}

bool XelmarAudioProcessor::beginGestureIfClosed (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) gestureFlags.size()) || gestureFlags[(size_t) index] != 0)
        return false;

    gestureFlags[(size_t) index] = 1;

    if (auto* param = getParameters()[index])
        param->beginChangeGesture();

    return true;
}

void XelmarAudioProcessor::endGestureLater (int index, bool openedGesture)
{
    if (openedGesture)
        pendingGestureEnds.add ((juce::int16) index);

    restartTimeout (gestureTimeoutMs);
}

XelmarAudioProcessor::HostParameterBytes XelmarAudioProcessor::getHostParameterBytes() const
{
    HostParameterBytes bytes {};

    {
        const juce::ScopedLock sl (deviceState.dataLock);
        const auto& editBuffer = deviceState.pluginBank->editBuffer;
        std::memcpy (bytes.data(), editBuffer.getData(), juce::jmin (bytes.size(), editBuffer.getSize()));
    }

    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (juce::uint8) juce::jmin ((int) bytes[i], getParameterScale ((int) i));

    return bytes;
}

void XelmarAudioProcessor::cableValueChanged (int index, int value, bool endGestureNow, bool sendToSynth, bool notifyEditor)
{
    if (index < 0)
        return;

    deviceState.setEditBufferByte (index, value);

    // Record bytes past the host parameters (384..399) have no gesture: their numbers belong to
    // the MIDI-control parameters in the VST3 plug-in. Where a gesture cannot be told, the value
    // goes to the host without one.
    const bool isHostParameter = index < numHostParameters;
    const bool withGesture = isHostParameter && canReportInsideGesture();
    const bool openedGesture = withGesture && beginGestureIfClosed (index);

    if (withGesture)
    {
        // The byte stored (the low 8 bits of a value from the synthesizer), within its range.
        const int byte = juce::jmin (value & 0xFF, getParameterScale (index));
        toldToHost[(size_t) index] = (juce::uint8) byte;
        owedToHostThread[(size_t) index] = false;
        reportValueToHost (index, (float) byte / (float) getParameterScale (index));
    }
    else if (isHostParameter)
    {
        markForReport (index);
    }

    if (sendToSynth)
        deviceState.sendParameter (index >= 200 ? 200 + deviceState.paramNrpn[(size_t) (index % 200)] : deviceState.paramNrpn[(size_t) (index % 200)], value);

    if (notifyEditor)
        deviceState.postEvent (parameterChangedEvent, 0, (unsigned) index, (unsigned) value);

    if (! withGesture)
        return;

    if (endGestureNow)
        endGesture (index);
    else
        endGestureLater (index, openedGesture);
}

void XelmarAudioProcessor::midiControlChanged (int index, int value)
{
    midiControlValues.store (index, value);

    if (! canReportInsideGesture())
    {
        markForReport (index);
        return;
    }

    const bool openedGesture = beginGestureIfClosed (index);
    reportValueToHost (index, MidiControlParameters::toHostValue (index, value));
    endGestureLater (index, openedGesture);
}

void XelmarAudioProcessor::endGesture (int index)
{
    if (index < 0 || index >= (int) gestureFlags.size() || gestureFlags[(size_t) index] == 0)
        return;

    gestureFlags[(size_t) index] = 0;

    if (auto* param = getParameters()[index])
        param->endChangeGesture();
}

void XelmarAudioProcessor::timeoutReached()
{
    // The gestures were opened on the host's thread, and only there can they be ended: while
    // JUCE's message thread is another (the plug-in's own, on Linux while no editor is attached to
    // the host), they wait.
    if (! messageThreadIsHostThread())
    {
        restartTimeout (gestureTimeoutMs);
        return;
    }

    for (auto index : pendingGestureEnds)
        endGesture (index);

    pendingGestureEnds.clearQuick();
}

void XelmarAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &deviceState)
        return;

    for (auto change : deviceState.takeParameterChanges())
    {
        const int index = ParameterChanges::index (change);
        const int value = ParameterChanges::value (change);

        if (index >= numHostParameters && index < numParameters)
            midiControlChanged (index, value);
        else
            cableValueChanged (index, value, false, false, true);
    }
}
