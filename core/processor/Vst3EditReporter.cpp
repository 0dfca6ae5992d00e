/*
 * Keeps the VST3 host's component handler and the wrapper's edit controller, and reports parameter
 * values through both. The controller is found among the processor's listeners as they come and
 * go. reportValue sets the controller's value first and then drives the handler's edit calls.
 */
#include "core/processor/Vst3EditReporter.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace
{
// One flag per thread, so only the thread that is setting the controller's value sees it as true.
thread_local bool controllerValueBeingSet = false;
} // namespace

bool Vst3EditReporter::settingControllerValue() noexcept
{
    return controllerValueBeingSet;
}

Vst3EditReporter::~Vst3EditReporter()
{
    setHandler (nullptr);
}

void Vst3EditReporter::setHandler (Steinberg::FUnknown* newHandler)
{
    Steinberg::Vst::IComponentHandler* found = nullptr;

    if (newHandler != nullptr
        && newHandler->queryInterface (Steinberg::Vst::IComponentHandler_iid, reinterpret_cast<void**> (&found)) != Steinberg::kResultOk)
        found = nullptr;

    // The old handler is released only after the new one has been queried. Passing the same
    // handler again therefore keeps it alive.
    if (handler != nullptr)
        handler->release();

    handler = found;
}

void Vst3EditReporter::listenerAdded (juce::AudioProcessorListener* listener)
{
    // The controller holds the processor and leaves its listeners when it terminates, before it
    // goes: it is kept without a reference, as the processor keeps its listeners.
    if (auto* c = dynamic_cast<Steinberg::Vst::IEditController*> (listener))
    {
        controllerListener = listener;
        controller = c;
    }
}

void Vst3EditReporter::listenerRemoved (juce::AudioProcessorListener* listener)
{
    if (listener != nullptr && listener == controllerListener)
    {
        controllerListener = nullptr;
        controller = nullptr;
    }
}

bool Vst3EditReporter::reportValue (unsigned int parameterId, double normalisedValue, bool editOpen)
{
    if (handler == nullptr)
        return false;

    if (controller != nullptr)
    {
        // The flag is set only for this call and reset when the scope ends, even if the call
        // throws.
        const juce::ScopedValueSetter<bool> setting (controllerValueBeingSet, true);
        controller->setParamNormalized (parameterId, normalisedValue);
    }

    if (! editOpen)
        handler->beginEdit (parameterId);

    handler->performEdit (parameterId, normalisedValue);

    if (! editOpen)
        handler->endEdit (parameterId);

    return true;
}
