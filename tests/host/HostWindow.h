#pragma once

// The plug-in's editor in a window of the host, as a host shows it.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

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
