#pragma once

namespace juce
{
class AudioProcessorListener;
}

namespace Steinberg
{
class FUnknown;
namespace Vst
{
class IComponentHandler;
class IEditController;
} // namespace Vst
} // namespace Steinberg

// The VST3 host's component handler, as JUCE's VST3 wrapper hands it to the processor, and the
// wrapper's edit controller. Through them the processor tells the host of a value that changed, on
// the thread that calls it: the host's own, inside a host call, where JUCE's wrapper would drop or
// hold back a value reported through the processor's listeners (see
// XelmarAudioProcessor_HostSync.cpp). It tells it as JUCE's wrapper tells a value of its own: the
// controller takes the value first (a host that asks the controller for it once told gets the new
// one), then the handler's beginEdit, performEdit and endEdit.
//
// Unused outside the VST3 plug-in: no handler is ever set.
class Vst3EditReporter
{
public:
    Vst3EditReporter() = default;
    ~Vst3EditReporter();

    // Keeps the handler's component-handler interface (a reference to it), or none for null.
    void setHandler (Steinberg::FUnknown* handler);

    // The processor's listeners as they come and go: JUCE's VST3 edit controller is one of them,
    // from its connection to the processor until it terminates.
    void listenerAdded (juce::AudioProcessorListener* listener);
    void listenerRemoved (juce::AudioProcessorListener* listener);

    // Tells the host the value of the parameter with the given VST3 id: the controller's value set,
    // then beginEdit, performEdit and endEdit (performEdit alone when the caller has the
    // parameter's edit open already). False when there is no handler.
    bool reportValue (unsigned int parameterId, double normalisedValue, bool editOpen);

    // True on the thread that sets a value into the controller, while it does: the controller
    // passes it on to the parameter when the parameter holds another by then (a change on another
    // thread meanwhile, which is told in its turn), and the parameter ignores it.
    static bool settingControllerValue() noexcept;

    Vst3EditReporter (const Vst3EditReporter&) = delete;
    Vst3EditReporter& operator= (const Vst3EditReporter&) = delete;

private:
    Steinberg::Vst::IComponentHandler* handler = nullptr;
    juce::AudioProcessorListener* controllerListener = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
};
