#pragma once

// The desktop as a user reaches it: the top-level windows on screen, and mouse clicks at screen
// positions, sent through the platform (XTest on X11, SendInput on Windows) so that they reach
// whichever process owns the window under the pointer. Plain C++: the platform's headers stay in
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

// A click of the left (or right) mouse button at a screen position.
void click (int x, int y, bool right = false);
} // namespace DesktopInput
