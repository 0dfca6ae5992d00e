#include "library/window/Lib_Manager_Win.h"

#include "core/processor/XelmarAudioProcessor.h"
#include "library/window/Lib_Manager_Comp.h"

Lib_Manager_Win::Lib_Manager_Win (XelmarAudioProcessor* processor)
    : juce::DocumentWindow ({}, juce::Colour (0xff000000), 0, false)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);

    managerComp = new Lib_Manager_Comp (processor);
    setContentOwned (managerComp, true);
    managerComp->ownerWindow = this;

    addToDesktop (getDesktopWindowStyleFlags(), findParentWindow (processor));
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    // The content goes first: the library page writes the default library as it goes.
    clearContentComponent();
    managerComp = nullptr;
}

int Lib_Manager_Win::getDesktopWindowStyleFlags() const
{
    return juce::DocumentWindow::getDesktopWindowStyleFlags() & ~juce::ComponentPeer::windowAppearsOnTaskbar;
}

void* Lib_Manager_Win::findParentWindow (XelmarAudioProcessor* processor)
{
    if (processor == nullptr)
        return nullptr;

    if (auto* editor = processor->getActiveEditor())
        if (auto* peer = editor->getTopLevelComponent()->getPeer())
            return peer->getNativeHandle();

    return nullptr;
}
