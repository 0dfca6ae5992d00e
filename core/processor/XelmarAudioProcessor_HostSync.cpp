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
// - VST3 hosts pass a block's output parameter changes on to the edit controller; JUCE 7's own
//   VST3 hosting (pluginval's) passes them nowhere else, so its own copy of the values keeps what
//   it had. When the controller side is next called on the host's thread (JUCE's hosting sets
//   PROGRAM on the controller too, after the block, unless the transport runs), that copy can be
//   brought in step.
//
// So a value goes to the host by one route:
// - on the host's thread (the one that created the processor; its calls come on it): at once,
//   through JUCE's listener where the wrapper passes it on (its message thread, outside a host
//   call), otherwise through the component handler that JUCE's VST3 wrapper hands over, or the
//   listener when there is none (VST 2);
// - on any other thread: marked, and told with the next audio block (processBlock reports it
//   through the listener, which JUCE's VST3 wrapper sends with that block), or on the message
//   thread when that is the host's, whichever comes first. A value told with a block is told once
//   more at the next host call on the host's thread, with the value it has then, for hosts whose
//   own copy does not follow the block (above); a value the host sets itself needs no more.
// Change gestures are opened and ended only on the host's thread when it is JUCE's message thread.
#include "core/processor/XelmarAudioProcessor.h"

namespace
{
thread_local int hostCallDepth = 0;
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
    const auto values = getHostParameterBytes();

    if (! onHostThread())
    {
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] != toldToHost[i].load())
                markForReport ((int) i);

        return;
    }

    for (size_t i = 0; i < values.size(); ++i)
    {
        // A mark made before, and a value told only with an audio block, are settled here too.
        reportMarks[i] = 0;
        const bool toldOnlyWithBlock = toldWithBlockOnly[i].exchange (false);

        if (toldToHost[i].exchange (values[i]) != values[i] || toldOnlyWithBlock)
            tellHostNow ((int) i, (float) values[i] / (float) getParameterScale ((int) i));
    }
}

void XelmarAudioProcessor::tellHostThreadOfBlockValues()
{
    if (! anyToldWithBlockOnly.exchange (false))
        return;

    for (int i = 0; i < numParameters; ++i)
        if (toldWithBlockOnly[(size_t) i].exchange (false))
            tellHostOfValue (i);
}

void XelmarAudioProcessor::tellHostNow (int index, float hostValue)
{
    const bool wrapperPassesItOn = ! inHostCall() && juce::MessageManager::existsAndIsCurrentThread();

    // The VST3 ids of the parameters are their indexes (legacy parameter ids).
    if (wrapperPassesItOn || ! vst3Edits.reportValue ((unsigned int) index, hostValue))
        reportValueToHost (index, hostValue);
}

void XelmarAudioProcessor::tellHostOfValue (int index)
{
    if (! onHostThread())
    {
        markForReport (index);
        return;
    }

    reportMarks[(size_t) index] = 0;
    toldWithBlockOnly[(size_t) index] = false;

    if (index < numHostParameters)
    {
        const int value = getValueInRange (index);
        toldToHost[(size_t) index] = (juce::uint8) value;
        tellHostNow (index, (float) value / (float) getParameterScale (index));
    }
    else
    {
        tellHostNow (index, midiControlValues.getHostValue (index));
    }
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
        {
            reportValueToHost (i, hostValue);

            // JUCE's VST 2 wrapper tells the host at once, from any thread.
            if (wrapperType == wrapperType_VST3)
            {
                toldWithBlockOnly[(size_t) i] = true;
                anyToldWithBlockOnly = true;
            }
        }
        else
        {
            toldWithBlockOnly[(size_t) i] = false;
            tellHostNow (i, hostValue);
        }
    }
}

void XelmarAudioProcessor::MarkedReportsOnMessageThread::handleAsyncUpdate()
{
    // The message thread may have become another since (an editor closed): then the marks wait
    // for the next audio block.
    if (owner.messageThreadIsHostThread())
        owner.reportMarkedValues (false);
}
