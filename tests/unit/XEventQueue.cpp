#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "XEventQueue.h"

#include <juce_gui_basics/juce_gui_basics.h>
// How a host's run loop hands JUCE the events of a file descriptor (JUCE's VST3 wrapper uses it).
#include <juce_events/native/juce_linux_EventLoopInternal.h>

void XEventQueue::takeIn()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return;

    // Once the server has answered, what it sent before its answer is in Xlib's queue; JUCE's own
    // reader then handles that queue until it is empty.
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xSync (display, False);
    }

    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (juce::X11Symbols::getInstance()->xConnectionNumber (display));
}
