#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's default look-and-feel. The editor writes its texts in "Arial"; where Arial is not
// installed (Linux), the typeface name "Arial" is served by Liberation Sans, which has the same
// metrics, keeping the bold and italic styles.
class KivLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KivLookAndFeel();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    // The typeface name that stands in for `name` on this system.
    static juce::String resolveTypefaceName (const juce::String& name);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KivLookAndFeel)
};

// Installs one KivLookAndFeel as JUCE's default while any holder exists. Widgets keep a
// juce::SharedResourcePointer<KivLookAndFeelScope> so that their fonts resolve as above.
class KivLookAndFeelScope
{
public:
    KivLookAndFeelScope();
    ~KivLookAndFeelScope();

    KivLookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE (KivLookAndFeelScope)
};
