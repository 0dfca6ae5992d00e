#pragma once

namespace Steinberg
{
class FUnknown;
namespace Vst
{
class IComponentHandler;
}
} // namespace Steinberg

// The VST3 host's component handler, as JUCE's VST3 wrapper hands it to the processor. Through it
// the processor tells the host of a value that changed, on the thread that calls it: the host's
// own, inside a host call, where JUCE's wrapper would drop or hold back a value reported through
// the processor's listeners (see XelmarAudioProcessor_HostSync.cpp).
//
// Unused outside the VST3 plug-in: no handler is ever set.
class Vst3EditReporter
{
public:
    Vst3EditReporter() = default;
    ~Vst3EditReporter();

    // Keeps the handler's component-handler interface (a reference to it), or none for null.
    void setHandler (Steinberg::FUnknown* handler);

    // performEdit of the parameter with the given VST3 id; false when there is no handler.
    bool reportValue (unsigned int parameterId, double normalisedValue);

    Vst3EditReporter (const Vst3EditReporter&) = delete;
    Vst3EditReporter& operator= (const Vst3EditReporter&) = delete;

private:
    Steinberg::Vst::IComponentHandler* handler = nullptr;
};
