#include "core/processor/Vst3EditReporter.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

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

    if (handler != nullptr)
        handler->release();

    handler = found;
}

bool Vst3EditReporter::reportValue (unsigned int parameterId, double normalisedValue)
{
    if (handler == nullptr)
        return false;

    return handler->performEdit (parameterId, normalisedValue) == Steinberg::kResultOk;
}
