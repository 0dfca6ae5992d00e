#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's default look-and-feel. The editor writes its texts in "Arial"; where Arial is not
// installed (Linux), the typeface name "Arial" is served by Liberation Sans, which has the same
// metrics, keeping the bold and italic styles. JUCE text buttons are drawn as bevelled plates in
// the style of the editor's artwork.
class KivLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KivLookAndFeel();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    // A plate in the button's colour: lit from above, a light upper edge and a dark rim; pressed,
    // it is darker and lit from below. Connected edges keep square corners. Only the part of the
    // button that its parent shows is drawn (the editor's buttons overhang their caption holder).
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;

    // The typeface name that stands in for `name` on this system.
    static juce::String resolveTypefaceName (const juce::String& name);

private:
    // The part of a component that its parent shows, in the component's own coordinates.
    static juce::Rectangle<int> visibleArea (const juce::Component& component);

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
