#include "core/processor/XelmarAudioProcessor.h"
#include "core/processor/RecordParameter.h"
#include "core/processor/StateChunks.h"

#include <cmath>
#include <cstring>

using namespace RecordLayout;

XelmarAudioProcessor::XelmarAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    for (int i = 0; i < numHostParameters; ++i)
        addParameter (new RecordParameter (*this, i));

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
}

XelmarAudioProcessor::~XelmarAudioProcessor()
{
    for (int i = 0; i < numHostParameters; ++i)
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

    const auto before = getHostParameterBytes();

    {
        const juce::ScopedLock sl (deviceState.dataLock);
        deviceState.currentProgram = index;
    }

    deviceState.loadCurrentProgram();
    reportReplacedValuesToHost (before);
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

    const auto before = getHostParameterBytes();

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
    reportReplacedValuesToHost (before);
}

//==============================================================================
void XelmarAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock sl (deviceState.dataLock);
    destData = StateChunks::makeBankChunk (deviceState.pluginBank->programs,
                                           deviceState.currentProgram,
                                           deviceState.pluginBank->editBuffer);
}

void XelmarAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    StateChunks::BankState state;

    if (! StateChunks::parseBankChunk (data, sizeInBytes, state))
        return;

    const auto before = getHostParameterBytes();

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
    {
        deviceState.postEvent (programReplacedEvent, 0, 0, 0);
        reportReplacedValuesToHost (before, true);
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

    const auto before = getHostParameterBytes();

    {
        const juce::ScopedLock sl (deviceState.dataLock);
        deviceState.pluginBank->setProgram (deviceState.currentProgram, record);
        deviceState.pluginBank->setEditBuffer (record);
    }

    deviceState.postEvent (programReplacedEvent, 0, 0, 0);
    reportReplacedValuesToHost (before);
}

//==============================================================================
int XelmarAudioProcessor::getParameterScale (int index) const
{
    return juce::jmax (1, (int) deviceState.paramMax[(size_t) (juce::jlimit (0, numHostParameters - 1, index) % 200)]);
}

float XelmarAudioProcessor::getParameterValue (int index) const
{
    if (! juce::isPositiveAndBelow (index, numHostParameters))
        return 0.0f;

    return (float) deviceState.getEditBufferByte (index) / (float) getParameterScale (index);
}

void XelmarAudioProcessor::setParameterFromHost (int index, float value)
{
    if (! juce::isPositiveAndBelow (index, numHostParameters))
        return;

    // A host value outside 0..1 stands for the end of the range it passed, never for a byte
    // beyond it (which would reach the synthesizer as an out-of-range NRPN value).
    if (std::isnan (value))
        return;

    const int v = juce::roundToInt ((float) getParameterScale (index) * juce::jlimit (0.0f, 1.0f, value));

    if (! deviceState.setEditBufferByte (index, v))
        return;

    // Hosts call this on the audio thread too: the NRPN is queued, never sent from here, so that
    // the call cannot wait for a SysEx going out on the same port.
    deviceState.queueParameterSend (index, v);
    deviceState.postEvent (parameterChangedEvent, 0, (unsigned) index, (unsigned) v);
}

juce::String XelmarAudioProcessor::getHostParameterName (int index) const
{
    if (! juce::isPositiveAndBelow (index, numHostParameters))
        return {};

    const auto name = ParDes::getParameterName (index % 200);

    if (name.isEmpty())
        return {};

    return "L" + juce::String (index / 200 + 1) + " " + name;
}

juce::String XelmarAudioProcessor::getHostParameterText (int index, int value) const
{
    if (! juce::isPositiveAndBelow (index, numHostParameters))
        return {};

    return ParDes::getValueText (deviceState.paramDisplayKind[(size_t) (index % 200)], value);
}

//==============================================================================
void XelmarAudioProcessor::reportValueToHost (int index, int value)
{
    if (auto* param = getParameters()[index])
        param->sendValueChangedMessageToListeners ((float) value / (float) getParameterScale (index));
}

XelmarAudioProcessor::HostParameterBytes XelmarAudioProcessor::getHostParameterBytes() const
{
    HostParameterBytes bytes {};
    const juce::ScopedLock sl (deviceState.dataLock);
    const auto& editBuffer = deviceState.pluginBank->editBuffer;
    std::memcpy (bytes.data(), editBuffer.getData(), juce::jmin (bytes.size(), editBuffer.getSize()));
    return bytes;
}

void XelmarAudioProcessor::reportReplacedValuesToHost (const HostParameterBytes& before, bool afterStateLoad)
{
    const auto after = getHostParameterBytes();
    const bool alsoThroughVst3Handler = ! afterStateLoad && ! juce::MessageManager::existsAndIsCurrentThread();

    for (size_t i = 0; i < after.size(); ++i)
    {
        if (after[i] == before[i])
            continue;

        reportValueToHost ((int) i, after[i]);

        // The VST3 ids of our parameters are their indexes (legacy parameter ids).
        if (alsoThroughVst3Handler)
            vst3Edits.reportValue ((unsigned int) i, getParameterValue ((int) i));
    }
}

void XelmarAudioProcessor::cableValueChanged (int index, int value, bool endGestureNow, bool sendToSynth, bool notifyEditor)
{
    if (index < 0)
        return;

    deviceState.setEditBufferByte (index, value);

    const bool isHostParameter = index < numHostParameters;
    bool openedGesture = false;

    if (index < (int) gestureFlags.size() && gestureFlags[(size_t) index] == 0)
    {
        gestureFlags[(size_t) index] = 1;
        openedGesture = true;

        if (isHostParameter)
            getParameters()[index]->beginChangeGesture();
    }

    if (isHostParameter)
        reportValueToHost (index, value);

    if (sendToSynth)
        deviceState.sendParameter (index >= 200 ? 200 + deviceState.paramNrpn[(size_t) (index % 200)] : deviceState.paramNrpn[(size_t) (index % 200)], value);

    if (notifyEditor)
        deviceState.postEvent (parameterChangedEvent, 0, (unsigned) index, (unsigned) value);

    if (endGestureNow)
    {
        endGesture (index);
    }
    else
    {
        if (openedGesture)
            pendingGestureEnds.add ((juce::int16) index);

        restartTimeout (gestureTimeoutMs);
    }
}

void XelmarAudioProcessor::endGesture (int index)
{
    if (index < 0 || index >= (int) gestureFlags.size() || gestureFlags[(size_t) index] == 0)
        return;

    gestureFlags[(size_t) index] = 0;

    if (index < numHostParameters)
        getParameters()[index]->endChangeGesture();
}

void XelmarAudioProcessor::timeoutReached()
{
    for (auto index : pendingGestureEnds)
        endGesture (index);

    pendingGestureEnds.clearQuick();
}

void XelmarAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &deviceState)
        return;

    for (auto change : deviceState.takeParameterChanges())
        cableValueChanged (ParameterChanges::index (change), ParameterChanges::value (change), false, false, true);
}
