/*
 * Supplies the editor's default look. Font requests for Arial go to Liberation Sans on Linux and
 * BSD systems that lack Arial. Text-button backgrounds are painted as bevelled plates, clipped to
 * what the parent shows. KivLookAndFeelScope installs one instance as JUCE's default and clears
 * the typeface cache when it installs and when it removes it, so cached typefaces are dropped and
 * fonts are looked up again afterwards.
 */
#include "editor/widgets/KivLookAndFeel.h"

KivLookAndFeel::KivLookAndFeel() = default;

juce::String KivLookAndFeel::resolveTypefaceName (const juce::String& name)
{
   #if JUCE_LINUX || JUCE_BSD
    if (name == "Arial")
    {
        // The font list is read once per process, on the first Arial lookup; a font installed
        // after that is not noticed.
        static const bool arialInstalled = juce::Font::findAllTypefaceNames().contains ("Arial");
        static const bool liberationInstalled = juce::Font::findAllTypefaceNames().contains ("Liberation Sans");

        if (! arialInstalled && liberationInstalled)
            return "Liberation Sans";
    }
   #endif

    return name;
}

juce::Typeface::Ptr KivLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    const auto resolved = resolveTypefaceName (font.getTypefaceName());

    // Only a renamed font is built here, from a copy that keeps its height and style, so bold or
    // italic Arial maps to bold or italic Liberation Sans; any other name takes the base class
    // path.
    if (resolved != font.getTypefaceName())
    {
        juce::Font mapped (font);
        mapped.setTypefaceName (resolved);
        return juce::Typeface::createSystemTypefaceFor (mapped);
    }

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

juce::Rectangle<int> KivLookAndFeel::visibleArea (const juce::Component& component)
{
    auto area = component.getLocalBounds();

    // With a parent, the parent's bounds are brought into this component's coordinates and
    // intersected; e.g. a 60-wide button placed at parent x -10 keeps local x 10..60.
    if (const auto* parent = component.getParentComponent())
        area = area.getIntersection (component.getLocalArea (parent, parent->getLocalBounds()));

    return area;
}

void KivLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                           bool isMouseOverButton, bool isButtonDown)
{
    const auto face = visibleArea (button).toFloat();

    if (face.getWidth() < 3.0f || face.getHeight() < 3.0f)
        return;

    const bool squareLeft = button.isConnectedOnLeft(), squareRight = button.isConnectedOnRight();
    const auto shape = [squareLeft, squareRight] (juce::Rectangle<float> r, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner,
                               ! squareLeft, ! squareRight, ! squareLeft, ! squareRight);
        return p;
    };

    auto base = backgroundColour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    if (isMouseOverButton && ! isButtonDown)
        base = base.brighter (0.08f);

    const auto top = isButtonDown ? base.darker (0.35f) : base.brighter (0.22f);
    const auto bottom = isButtonDown ? base.darker (0.05f) : base.darker (0.28f);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, face.getY(), bottom, 0.0f, face.getBottom(), false));
    g.fillPath (shape (face, 2.5f));

    if (! isButtonDown)
    {
        const float inset = 2.0f;
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillRect (face.getX() + (squareLeft ? 1.0f : inset), face.getY() + 1.0f,
                    face.getWidth() - (squareLeft ? 1.0f : inset) - (squareRight ? 1.0f : inset), 1.0f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.75f));
    // The path is reduced by half a pixel so the 1-pixel stroke falls on whole pixels inside the
    // face instead of straddling its edge.
    g.strokePath (shape (face.reduced (0.5f), 2.0f), juce::PathStrokeType (1.0f));
}

KivLookAndFeelScope::KivLookAndFeelScope()
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    juce::Typeface::clearTypefaceCache();
}

KivLookAndFeelScope::~KivLookAndFeelScope()
{
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    juce::Typeface::clearTypefaceCache();
}
