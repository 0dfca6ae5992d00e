#pragma once

// The X11 desktop as a user reaches it: the top-level windows on screen, the screen's pixels, and
// mouse clicks at screen positions sent through XTest, so that they reach whichever JUCE (the
// host's or the plug-in's) owns the window under the pointer. Plain C++: Xlib's headers stay in
// DesktopInput.cpp, away from JUCE's.
#include <string>
#include <vector>

namespace DesktopInput
{
struct TopWindow
{
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
};

// The top-level windows shown on screen, bottom to top.
std::vector<TopWindow> shownWindows();

// The colour of the screen at a position, as 0xRRGGBB.
unsigned int pixelAt (int x, int y);

// The colours of a rectangle of the screen, row after row; empty when it could not be read.
std::vector<unsigned int> pixelsIn (int x, int y, int width, int height);

// A click of the left mouse button at a screen position.
void click (int x, int y);

// A press and release of a key (an X keysym, such as XK_Escape), sent to the window that has the
// input focus.
void pressKey (unsigned long keysym);
} // namespace DesktopInput
