#pragma once

// The plug-in's editor in a window of the host, as a host shows it, and the host's message loop.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Null when the plug-in makes no editor.
inline std::unique_ptr<juce::DocumentWindow> openHostWindow (juce::AudioPluginInstance& p)
{
    auto* editor = p.createEditorIfNeeded();

    if (editor == nullptr)
        return {};

    auto window = std::make_unique<juce::DocumentWindow> ("host", juce::Colours::black, 0, true);
    window->setUsingNativeTitleBar (true);
    window->setContentOwned (editor, true);
    window->setTopLeftPosition (20, 20);
    window->setVisible (true);
    return window;
}

// Runs the host's message loop until `done` holds, for at most `timeoutMs` (five seconds).
inline bool runUntil (const std::function<bool()>& done, juce::uint32 timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}
