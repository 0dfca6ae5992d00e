// Keeping the host's view of the parameter values in step with the plug-in's.
//
// A host keeps its own copy of every value, shows it, records it as automation and saves it with
// the project: whatever the plug-in changes by itself, the host must hear of, once, on a thread
// where it can take it. What JUCE 7's wrappers do with a value that the processor reports through
// its listeners depends on the thread:
//
// - VST3, on JUCE's message thread: the wrapper passes it to the host at once (performEdit), and
//   gesture begin and end with it. But inside a host call that sets a value, and while the host
//   restores a state, it drops it.
// - VST3, on any other thread: the wrapper keeps it and sends it as an output parameter change
//   with the next audio block; gestures are dropped.
// - On Linux, JUCE's message thread is a thread of the plug-in's own until the host attaches an
//   editor to its run loop. A value passed to a VST3 host from there reaches the host's
//   performEdit on a thread that is not the host's: JUCE's own VST3 hosting then keeps it and sets
//   it back into the plug-in later (at its next timer or state call), over any change made since.
// - VST 2: the wrapper tells the host at once (audioMaster automate) on any thread.
//
// A VST3 host gives a change of its own to the processor (with an audio block, on its audio
// thread) and, while its transport stands, to the edit controller on its own thread as well; JUCE's
// wrapper takes the controller's only while the transport stands. JUCE's own VST3 hosting (which
// pluginval is built on) keeps a block's output parameter changes in the slots of the changes it
// has still to pass to the controller and sets them into the plug-in later, and never into its own
// copy of the values.
//
// After the host's setState, JUCE's VST3 wrapper reads every value into its edit controller and
// asks the host to read them all again (setComponentState, then restartComponent with
// kParamValuesChanged). A value told during the restore would reach the host as an edit of the
// user's: written as automation, or a project marked changed by being opened.
//
// A VST3 host takes a value that the plug-in changed as JUCE's wrapper tells it: the edit
// controller's value set first (the host may ask the controller for it as soon as it is told),
// then beginEdit, performEdit and endEdit through the component handler.
//
// So a value goes to the host by one route:
// - while a VST3 host restores a state: none; the host hears of every value from the wrapper;
// - on the host's thread (the one that created the processor; its calls come on it): at once,
//   through JUCE's listener where the wrapper passes it on (its message thread, outside a host
//   call), otherwise as the wrapper would tell it, through its edit controller (one of the
//   processor's listeners) and the component handler that it hands over, or through the listener
//   when there is no handler (VST 2);
// - replaced by PROGRAM on the audio thread (a host call there): with that block while the
//   transport runs; while it stands, on the host's thread when the host sets PROGRAM there too
//   (or any parameter past the record parameters);
// - on any other thread (the MIDI input, the plug-in's own message thread): marked, and told with
//   the next audio block (processBlock reports it through the listener, which JUCE's VST3 wrapper
//   sends with that block), or on the message thread when that is the host's, whichever comes
//   first.
// Change gestures are opened and ended only on the host's thread when it is JUCE's message thread.
#include "core/processor/XelmarAudioProcessor.h"

namespace
{
thread_local int hostCallDepth = 0;
thread_local int stateRestoreDepth = 0;
} // namespace

XelmarAudioProcessor::HostCallScope::HostCallScope() noexcept
{
    ++hostCallDepth;
}

XelmarAudioProcessor::HostCallScope::~HostCallScope()
{
    --hostCallDepth;
}

bool XelmarAudioProcessor::inHostCall() noexcept
{
    return hostCallDepth > 0;
}

XelmarAudioProcessor::StateRestoreScope::StateRestoreScope (bool isActive) noexcept : active (isActive)
{
    if (active)
        ++stateRestoreDepth;
}

XelmarAudioProcessor::StateRestoreScope::~StateRestoreScope()
{
    if (active)
        --stateRestoreDepth;
}

bool XelmarAudioProcessor::restoringState() noexcept
{
    return stateRestoreDepth > 0;
}

void XelmarAudioProcessor::addListener (juce::AudioProcessorListener* listener)
{
    juce::AudioProcessor::addListener (listener);
    vst3Edits.listenerAdded (listener);
}

void XelmarAudioProcessor::removeListener (juce::AudioProcessorListener* listener)
{
    vst3Edits.listenerRemoved (listener);
    juce::AudioProcessor::removeListener (listener);
}

bool XelmarAudioProcessor::onHostThread() const noexcept
{
    return juce::Thread::getCurrentThreadId() == hostThread;
}

bool XelmarAudioProcessor::messageThreadIsHostThread() const noexcept
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->getCurrentMessageThread() == hostThread;
}

bool XelmarAudioProcessor::canReportInsideGesture() const noexcept
{
    return onHostThread() && juce::MessageManager::existsAndIsCurrentThread();
}

//==============================================================================
void XelmarAudioProcessor::editBufferReplaced()
{
    // On the host's thread (and in a restore) the values read here settle every mark and debt of
    // before. They are cleared before the values are read: a change that another thread makes
    // meanwhile (a value from the synthesizer) keeps its mark and is told in its turn.
    if (restoringState() || onHostThread())
    {
        for (size_t i = 0; i < (size_t) numHostParameters; ++i)
        {
            reportMarks[i] = 0;
            owedToHostThread[i] = false;
        }
    }

    const auto values = getHostParameterBytes();

    if (restoringState())
    {
        // The host reads every value once the state is in: these are the ones it will have.
        for (size_t i = 0; i < values.size(); ++i)
            toldToHost[i] = values[i];

        return;
    }

    if (! onHostThread())
    {
        // PROGRAM chosen by the VST3 host on its audio thread while its transport stands: the host
        // sets it on the edit controller too, on its own thread, and is told there.
        const bool oweToHostThread = inHostCall() && wrapperType == wrapperType_VST3 && ! transportRunning();

        for (size_t i = 0; i < values.size(); ++i)
        {
            if (values[i] == toldToHost[i].load())
                continue;

            if (oweToHostThread)
            {
                owedToHostThread[i] = true;
                anyOwedToHostThread = true;
            }
            else
            {
                markForReport ((int) i);
            }
        }

        return;
    }

    for (size_t i = 0; i < values.size(); ++i)
        if (toldToHost[i].exchange (values[i]) != values[i])
            tellHostNow ((int) i, (float) values[i] / (float) getParameterScale ((int) i));
}

void XelmarAudioProcessor::tellHostThreadOfOwedValues()
{
    if (! anyOwedToHostThread.exchange (false))
        return;

    const auto values = getHostParameterBytes();

    for (size_t i = 0; i < values.size(); ++i)
        if (owedToHostThread[i].exchange (false) && toldToHost[i].exchange (values[i]) != values[i])
            tellHostNow ((int) i, (float) values[i] / (float) getParameterScale ((int) i));
}

bool XelmarAudioProcessor::transportRunning() const
{
    if (auto* playHead = getPlayHead())
        if (const auto position = playHead->getPosition())
            return position->getIsPlaying();

    return false;
}

void XelmarAudioProcessor::tellHostNow (int index, float hostValue)
{
    const bool wrapperPassesItOn = ! inHostCall() && juce::MessageManager::existsAndIsCurrentThread();

    if (! wrapperPassesItOn)
    {
        // A change gesture of the parameter open on this thread (the host's) holds the edit.
        const bool editOpen = juce::isPositiveAndBelow (index, (int) gestureFlags.size()) && gestureFlags[(size_t) index] != 0;

        // The VST3 ids of the parameters are their indexes (legacy parameter ids).
        if (vst3Edits.reportValue ((unsigned int) index, hostValue, editOpen))
            return;
    }

    reportValueToHost (index, hostValue);
}

void XelmarAudioProcessor::tellHostOfMidiControl (int index)
{
    if (restoringState())
    {
        reportMarks[(size_t) index] = 0;
        return;
    }

    if (! onHostThread())
    {
        markForReport (index);
        return;
    }

    reportMarks[(size_t) index] = 0;
    tellHostNow (index, midiControlValues.getHostValue (index));
}

void XelmarAudioProcessor::markForReport (int index)
{
    if (! juce::isPositiveAndBelow (index, numParameters))
        return;

    // A host call off the host's thread is the audio thread's: its own block tells the host.
    const bool onMessageThreadToo = ! inHostCall() && messageThreadIsHostThread();
    reportMarks[(size_t) index].fetch_or (onMessageThreadToo ? markedForBlock | markedForMessageThread : markedForBlock);
    anyReportMarked = true;

    if (onMessageThreadToo)
        markedReportsOnMessageThread.triggerAsyncUpdate();
}

bool XelmarAudioProcessor::takeReportMark (int index, bool withThisBlock)
{
    auto& mark = reportMarks[(size_t) index];

    if (withThisBlock)
        return mark.exchange (0) != 0;

    for (auto m = mark.load(); (m & markedForMessageThread) != 0;)
        if (mark.compare_exchange_weak (m, 0))
            return true;

    return false;
}

void XelmarAudioProcessor::reportMarkedValues (bool withThisBlock)
{
    const auto values = getHostParameterBytes();

    for (int i = 0; i < numParameters; ++i)
    {
        if (! takeReportMark (i, withThisBlock))
            continue;

        float hostValue = 0.0f;

        if (i < numHostParameters)
        {
            const auto value = values[(size_t) i];

            if (toldToHost[(size_t) i].exchange (value) == value)
                continue;

            hostValue = (float) value / (float) getParameterScale (i);
        }
        else
        {
            hostValue = midiControlValues.getHostValue (i);
        }

        if (withThisBlock)
            reportValueToHost (i, hostValue);
        else
            tellHostNow (i, hostValue);
    }
}

void XelmarAudioProcessor::MarkedReportsOnMessageThread::handleAsyncUpdate()
{
    // The message thread may have become another since (an editor closed): then the marks wait
    // for the next audio block.
    if (owner.messageThreadIsHostThread())
        owner.reportMarkedValues (false);
}
