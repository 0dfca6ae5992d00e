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
// the processor tells the host of a value that changed, on the thread that calls it.
//
// JUCE's wrapper passes a value change to the host itself only when the change is reported on the
// plug-in's message thread; from any other thread it waits for the next audio block. On Linux the
// host's thread is not the plug-in's message thread until an editor is open, so a program change
// that the host makes through the wrapper's program parameter (on the host's thread) would leave
// the host showing, and saving with its project, the values of the program that was replaced
// until audio runs again. Reporting them here, on the host's own thread, keeps the host's values
// and the plug-in's the same at once.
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
