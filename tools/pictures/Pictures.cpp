/*
 * Keeps a registry of picture sets ordered by name and writes their PNG files. Each PictureSet
 * built at static start-up puts its render function into the registry, and renderAll later runs
 * the matching ones against one shared context. The component overloads clip the area to the
 * component and take a snapshot, then hand it to the image overload, which counts every failure in
 * failures.
 */
#include "Pictures.h"

#include <map>

namespace
{
// A function-local static is built on first use, so PictureSet objects in other files can register
// whatever their initialization order.
std::map<juce::String, PictureSet::Render>& registry()
{
    static std::map<juce::String, PictureSet::Render> sets;
    return sets;
}
} // namespace

PictureContext::PictureContext (XelmarAudioProcessor& p, const juce::File& f) : processor (p), folder (f) {}

void PictureContext::write (const juce::Image& image, const juce::String& name)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat png;

    // An invalid image, a failed PNG encoding or a failed file write all take this branch; the
    // next picture is still attempted.
    if (! image.isValid() || ! png.writeImageToStream (image, out)
        || ! folder.getChildFile (name + ".png").replaceWithData (out.getData(), out.getDataSize()))
    {
        std::fprintf (stderr, "picture %s could not be written\n", name.toRawUTF8());
        ++failures;
    }
}

void PictureContext::write (juce::Component& component, const juce::String& name)
{
    write (component, component.getLocalBounds(), name);
}

void PictureContext::write (juce::Component& component, juce::Rectangle<int> area, const juce::String& name)
{
    // An area wholly outside the component leaves an empty rectangle, which yields an invalid
    // image and so counts as a failure.
    area = area.getIntersection (component.getLocalBounds());
    write (area.isEmpty() ? juce::Image() : component.createComponentSnapshot (area), name);
}

PictureSet::PictureSet (const char* name, Render render)
{
    // Assigning through operator[] means a second set with the same name replaces the first.
    registry()[name] = std::move (render);
}

void PictureSet::renderAll (PictureContext& context, const juce::String& filter)
{
    // The map's ordering makes sets run alphabetically by name; the filter is a substring test, so
    // "page" would also match any set whose name contains it.
    for (auto& [name, render] : registry())
        if (filter.isEmpty() || name.contains (filter))
            render (context);
}
