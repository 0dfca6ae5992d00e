/*
 * Builds the plug-in's shared artwork once, at construction: a strip and white and black keys,
 * each key also in a pressed variant. All five images come from one helper, which draws a vertical
 * gradient inside a one-pixel outline. The pressed keys have the same size as the plain ones and
 * differ only in colour.
 */
#include "KivResor.h"

namespace
{
// A plain shaded image: a vertical gradient inside a one-pixel outline.
juce::Image shaded (int width, int height, juce::Colour top, juce::Colour bottom, juce::Colour outline)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // The gradient is linear from y 0 to the image height, so the colour changes only from top to
    // bottom.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, (float) height, false));
    g.fillAll();
    g.setColour (outline);
    // The outline is drawn after the fill, so the gradient cannot cover it.
    g.drawRect (image.getBounds());
    return image;
}
} // namespace

KivResor::KivResor()
    : strip (shaded (stripWidth, stripHeight, juce::Colour (0xff3a3a3a), juce::Colour (0xff141414), juce::Colour (0xff000000))),
      whiteKey (shaded (whiteKeyWidth, whiteKeyHeight, juce::Colour (0xfff4f4f0), juce::Colour (0xffd8d8d2), juce::Colour (0xff202020))),
      whiteKeyPressed (shaded (whiteKeyWidth, whiteKeyHeight, juce::Colour (0xffc8d4e0), juce::Colour (0xffa0b0c0), juce::Colour (0xff202020))),
      blackKey (shaded (blackKeyWidth, blackKeyHeight, juce::Colour (0xff383838), juce::Colour (0xff080808), juce::Colour (0xff000000))),
      blackKeyPressed (shaded (blackKeyWidth, blackKeyHeight, juce::Colour (0xff506070), juce::Colour (0xff203040), juce::Colour (0xff000000)))
{
}
