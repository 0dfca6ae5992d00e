#include "editor/widgets/KivLookAndFeel.h"

KivLookAndFeel::KivLookAndFeel() = default;

juce::String KivLookAndFeel::resolveTypefaceName (const juce::String& name)
{
   #if JUCE_LINUX || JUCE_BSD
    if (name == "Arial")
    {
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

    if (resolved != font.getTypefaceName())
    {
        juce::Font mapped (font);
        mapped.setTypefaceName (resolved);
        return juce::Typeface::createSystemTypefaceFor (mapped);
    }

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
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
