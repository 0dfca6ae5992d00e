#pragma once

#include "ArtworkTable.h"

// Drawing helpers shared by the painters.
namespace ArtworkStyle
{
// Panel and display colours of the whole set.
inline const juce::Colour panelDark { 0xff18191b };
inline const juce::Colour panelMid { 0xff26282b };
inline const juce::Colour metalLight { 0xffc9ccd0 };
inline const juce::Colour lcdGlass { 0xff2e100c };
inline const juce::Colour lcdGlow { 0xffff9c84 };
inline const juce::Colour ledRed { 0xffff3b2a };
inline const juce::Colour valueCyan { 0xff35c6e8 };

juce::Font sans (float height, bool bold = false);

// A deterministic pseudo-random value in [0, 1) for (x, y, seed).
float hashNoise (int x, int y, int seed);

// Brushed metal: horizontal streaks, seamless when tiled horizontally over `period` pixels.
void brushedMetal (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour base, float streak, int period, int seed);

// A recessed area: dark fill with an inner shadow along the top and a light lip along the bottom.
void recess (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour fill);

// A raised bevelled plate.
void plate (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour top, juce::Colour bottom);

// Screws in the corners of a plate.
void screw (juce::Graphics& g, juce::Point<float> centre, float radius);
} // namespace ArtworkStyle

// Painters, one per picture (frame-aware where the picture is a filmstrip).
namespace Painters
{
void knobStrip (juce::Graphics&, const ArtworkEntry&, int);
void comboBox (juce::Graphics&, const ArtworkEntry&, int);
void comboArrow (juce::Graphics&, const ArtworkEntry&, int);
void comboFrame (juce::Graphics&, const ArtworkEntry&, int);
void toggle (juce::Graphics&, const ArtworkEntry&, int);
void led (juce::Graphics&, const ArtworkEntry&, int);
void lcdBackground (juce::Graphics&, const ArtworkEntry&, int);
void lcdOverlay (juce::Graphics&, const ArtworkEntry&, int);
void listBackground (juce::Graphics&, const ArtworkEntry&, int);
void listThumb (juce::Graphics&, const ArtworkEntry&, int);
void pageTile (juce::Graphics&, const ArtworkEntry&, int);
void pageHeading (juce::Graphics&, const ArtworkEntry&, int);
void pageLower (juce::Graphics&, const ArtworkEntry&, int);
void sideLeft (juce::Graphics&, const ArtworkEntry&, int);
void sideRight (juce::Graphics&, const ArtworkEntry&, int);
void envGrid (juce::Graphics&, const ArtworkEntry&, int);
void envGridOverlay (juce::Graphics&, const ArtworkEntry&, int);
void miniKeyboard (juce::Graphics&, const ArtworkEntry&, int);
void captionStrip (juce::Graphics&, const ArtworkEntry&, int);
void aboutPicture (juce::Graphics&, const ArtworkEntry&, int);
void aboutSecond (juce::Graphics&, const ArtworkEntry&, int);
void closeBox (juce::Graphics&, const ArtworkEntry&, int);
void seqBackground (juce::Graphics&, const ArtworkEntry&, int);
void keyboardHandle (juce::Graphics&, const ArtworkEntry&, int);
void wheelWell (juce::Graphics&, const ArtworkEntry&, int);
void wheelStrip (juce::Graphics&, const ArtworkEntry&, int);
void valuePlate (juce::Graphics&, const ArtworkEntry&, int);
void panelStrip (juce::Graphics&, const ArtworkEntry&, int);
void whiteKey (juce::Graphics&, const ArtworkEntry&, int);
void whiteKeyDown (juce::Graphics&, const ArtworkEntry&, int);
void blackKey (juce::Graphics&, const ArtworkEntry&, int);
void blackKeyDown (juce::Graphics&, const ArtworkEntry&, int);
void libButtonBody (juce::Graphics&, const ArtworkEntry&, int);
void libButtonCap (juce::Graphics&, const ArtworkEntry&, int);
void selectorSkin (juce::Graphics&, const ArtworkEntry&, int);
void libListThumb (juce::Graphics&, const ArtworkEntry&, int);
} // namespace Painters
