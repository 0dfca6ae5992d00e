#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class WinMovCan;

// Told of the commands of a window's caption strip: 122 hide the window.
class winToolListener
{
public:
    virtual ~winToolListener() = default;
    virtual void winToolCommand (WinMovCan* source, int command) = 0;
};

// The close button in the caption of the library window. Releasing the mouse after a press on it
// sends command 122 (hide the window) to every listener, the last added first, wherever the
// release happens.
class WinMovCan : public juce::Component
{
public:
    WinMovCan();

    // Appends the listener unless it is already there. Listeners outlive the strip.
    void addListener (winToolListener* listener);

    // Sends a command to every listener, the last added first, as a release on the button sends
    // hideCommand; the window's other ways of closing (its DONE buttons) send theirs through here.
    // A listener may delete the strip with its window: no listener is told after that.
    void sendCommand (int command);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    static constexpr int hideCommand = 122;

    int getLastCommand() const noexcept { return lastCommand; }

private:
    juce::Array<winToolListener*> listeners;
    juce::CriticalSection listenerLock;
    int lastCommand = 0, pressCommand = 0;

    // Minimise, full screen and close glyphs, 17 x 15 each at x 0, 18 and 36.
    juce::Image captionImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WinMovCan)
};
