#include "library/window/Lib_Manager_Win.h"

#include "core/processor/XelmarAudioProcessor.h"
#include "library/window/HostWindowTie.h"
#include "library/pages/LibClass.h"
#include "library/pages/Plugin_Bank.h"
#include "library/window/Lib_Manager_Comp.h"

Lib_Manager_Win::Lib_Manager_Win (XelmarAudioProcessor* processor)
    : juce::DocumentWindow ({}, juce::Colour (0xff000000), 0, false)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);

    managerComp = new Lib_Manager_Comp (processor);
    setContentOwned (managerComp, true);
    managerComp->ownerWindow = this;

    addToDesktop (getDesktopWindowStyleFlags(), nullptr);
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    // The content goes first: the library page hands what is left to write of the default library
    // over to the settings files' thread as it goes.
    clearContentComponent();
    managerComp = nullptr;
}

int Lib_Manager_Win::getDesktopWindowStyleFlags() const
{
    return juce::DocumentWindow::getDesktopWindowStyleFlags() & ~juce::ComponentPeer::windowAppearsOnTaskbar;
}

juce::Rectangle<int> Lib_Manager_Win::placeWithin (juce::Rectangle<int> over, juce::Rectangle<int> area, int w, int h)
{
    const auto centre = over.getCentre();
    const int x = juce::jmin (area.getRight() - w, juce::jmax (area.getX(), centre.x - w / 2));
    const int y = juce::jmax (area.getY(), juce::jmin (area.getBottom() - h, centre.y - h / 2));
    return { x, y, w, h };
}

void Lib_Manager_Win::placeOver (juce::Component& editor)
{
    auto* editorPeer = editor.getPeer();

    if (editorPeer == nullptr || ! editor.isShowing())
    {
        centreWithSize (getWidth(), getHeight());
        return;
    }

    const auto over = editor.getScreenBounds();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (over.getCentre());
    const auto area = display != nullptr ? display->userArea : over;
    setBounds (placeWithin (over, area, getWidth(), getHeight()));
    keepInFrontOf (editor);
}

void Lib_Manager_Win::showWhereItWas()
{
    if (auto* peer = getPeer())
        peer->setBounds (peer->getBounds(), false);

    setVisible (true);
}

void Lib_Manager_Win::showWhereItWas (juce::ComponentPeer& peer)
{
    peer.setBounds (peer.getBounds(), false);
    peer.setVisible (true);
}

void Lib_Manager_Win::keepInFrontOf (juce::Component& editor)
{
    auto* peer = getPeer();
    auto* editorPeer = editor.getPeer();

    if (peer != nullptr && editorPeer != nullptr)
        HostWindowTie::tie (peer->getNativeHandle(), HostWindowTie::findHostWindow (editorPeer->getNativeHandle()));
}

void Lib_Manager_Win::keepDialogInFront (juce::Component& window)
{
    auto* own = getPeer();
    auto* other = window.getPeer();

    if (own != nullptr && other != nullptr)
        HostWindowTie::tie (other->getNativeHandle(), own->getNativeHandle());
}

juce::Array<juce::Component*> Lib_Manager_Win::getDialogWindows() const
{
    juce::Array<juce::Component*> windows;

    if (managerComp == nullptr)
        return windows;

    for (LibPage* page : { static_cast<LibPage*> (managerComp->presetBankPage.get()), static_cast<LibPage*> (managerComp->libraryPage.get()) })
        if (page != nullptr)
            windows.addArray (page->fileDialog.fileMan.getOpenWindows());

    return windows;
}
