#pragma once

#include "core/processor/XelmarAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The picture tool renders everything a musician sees to PNG files, one set of pictures per area
// of the editor. Each area adds a file to this folder that registers its set:
//
//   static const PictureSet widgets ("widgets", [] (PictureContext& pictures) { ... });
//
// and writes its pictures through the context. A picture that cannot be written counts as a
// failure and makes the tool (and the test that runs it) fail.
class PictureContext
{
public:
    PictureContext (XelmarAudioProcessor& processor, const juce::File& folder);

    XelmarAudioProcessor& processor;
    const juce::File folder;

    // Writes <folder>/<name>.png.
    void write (const juce::Image& image, const juce::String& name);

    // A snapshot of the component (or of one area of it, in its own coordinates).
    void write (juce::Component& component, const juce::String& name);
    void write (juce::Component& component, juce::Rectangle<int> area, const juce::String& name);

    int failures = 0;
};

class PictureSet
{
public:
    using Render = std::function<void (PictureContext&)>;

    // Registers the set; sets run in the order of their names.
    PictureSet (const char* name, Render render);

    // Runs every set whose name contains `filter` (all when it is empty).
    static void renderAll (PictureContext& context, const juce::String& filter);
};
