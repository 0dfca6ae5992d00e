#include "library/window/Lib_Manager_Win.h"

#include "core/processor/XelmarAudioProcessor.h"
#include "library/pages/LibClass.h"
#include "library/pages/Plugin_Bank.h"
#include "library/window/HostWindowTie.h"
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

namespace
{
// Puts a window that was just shown again back at its place whenever it is moved elsewhere in
// the moment that follows, unless the mouse is moving it. A window manager may place a window
// that comes back as it places a new one (openbox sometimes does, at the top left of the screen,
// whatever the window asks for). Deletes itself.
class PlaceKeeper final : private juce::ComponentListener,
                          private juce::Timer
{
public:
    static void keep (juce::Component& window, juce::Rectangle<int> place) { new PlaceKeeper (window, place); }

private:
    static constexpr int keepMs = 1000, attempts = 3;

    PlaceKeeper (juce::Component& w, juce::Rectangle<int> p) : window (&w), place (p)
    {
        w.addComponentListener (this);
        startTimer (keepMs);
    }

    ~PlaceKeeper() override
    {
        if (window != nullptr)
            window->removeComponentListener (this);
    }

    void componentMovedOrResized (juce::Component& c, bool, bool) override
    {
        if (c.getBounds() == place || left <= 0)
            return;

        // The musician drags it: its place is the one they give it.
        if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        {
            left = 0;
            return;
        }

        --left;
        juce::MessageManager::callAsync ([w = juce::Component::SafePointer<juce::Component> (&c), where = place]
        {
            if (w == nullptr)
                return;

            w->setBounds (where);

            if (auto* peer = w->getPeer())
                peer->setBounds (where, false);
        });
    }

    void componentBeingDeleted (juce::Component&) override
    {
        window = nullptr;
        delete this;
    }

    void timerCallback() override { delete this; }

    juce::Component* window;
    const juce::Rectangle<int> place;
    int left = attempts;
};
} // namespace

void Lib_Manager_Win::hideKeepingPlace()
{
    place = getBounds();
    setVisible (false);
}

void Lib_Manager_Win::showWhereItWas()
{
    // Bounds that JUCE already has are not handed to the platform again.
    if (! place.isEmpty())
        setBounds (place);

    if (auto* peer = getPeer())
        peer->setBounds (getBounds(), false);

    setVisible (true);
    PlaceKeeper::keep (*this, getBounds());
}

void Lib_Manager_Win::showWhereItWas (juce::Component& window, juce::Rectangle<int> where)
{
    window.setBounds (where);

    if (auto* peer = window.getPeer())
    {
        peer->setBounds (where, false);
        peer->setVisible (true);
        PlaceKeeper::keep (window, where);
    }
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
