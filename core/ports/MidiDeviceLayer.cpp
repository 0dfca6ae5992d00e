/*
 * Connects the device interfaces to JUCE's MidiInput and MidiOutput, and keeps a process-wide
 * backend that tests can replace. Each port wraps a JUCE device it owns. install and current share
 * one backend pointer guarded by a mutex, and current falls back to a single JUCE backend created
 * on first use.
 */
#include "core/ports/MidiDeviceLayer.h"

#include <mutex>

namespace
{
class JuceInputPort final : public MidiInputPort
{
public:
    explicit JuceInputPort (std::unique_ptr<juce::MidiInput> in) : input (std::move (in)) {}
    // Stopping in the destructor means the callback is no longer running when the JUCE input is
    // deleted.
    ~JuceInputPort() override { stop(); }

    void start() override { input->start(); }

    // JUCE's stop waits for a running callback (the ALSA thread is joined, the Windows input lock
    // is taken) and deleting the port closes it.
    void stop() override { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

class JuceOutputPort final : public MidiOutputPort
{
public:
    explicit JuceOutputPort (std::unique_ptr<juce::MidiOutput> out) : output (std::move (out)) {}

    // JUCE's own output thread is never started: the port's sending thread calls this.
    void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> output;
};

class JuceBackend final : public MidiDeviceBackend
{
public:
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return juce::MidiInput::getAvailableDevices(); }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override { return juce::MidiOutput::getAvailableDevices(); }

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override
    {
        // When JUCE cannot open the identifier, nullptr is returned and no port object is made.
        if (auto in = juce::MidiInput::openDevice (identifier, &callback))
            return std::make_unique<JuceInputPort> (std::move (in));

        return nullptr;
    }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override
    {
        if (auto out = juce::MidiOutput::openDevice (identifier))
            return std::make_unique<JuceOutputPort> (std::move (out));

        return nullptr;
    }
};

std::mutex installedLock;
std::shared_ptr<MidiDeviceBackend> installed;
} // namespace

namespace MidiDevices
{
void install (std::shared_ptr<MidiDeviceBackend> backend)
{
    const std::lock_guard<std::mutex> g (installedLock);
    installed = std::move (backend);
}

std::shared_ptr<MidiDeviceBackend> current()
{
    {
        // The lock covers only reading the pointer. system() is called after the lock is released.
        const std::lock_guard<std::mutex> g (installedLock);

        if (installed != nullptr)
            return installed;
    }

    return system();
}

std::shared_ptr<MidiDeviceBackend> system()
{
    // A function-local static, so the JUCE backend is created once, on the first call, and shared
    // by all later callers.
    static auto backend = std::make_shared<JuceBackend>();
    return backend;
}
} // namespace MidiDevices
