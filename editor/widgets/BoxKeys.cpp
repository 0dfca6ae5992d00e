#include "editor/widgets/BoxKeys.h"

bool BoxKeys::keyPressed (const juce::KeyPress& key, const std::function<void()>& onReturn, const std::function<void()>& onEscape)
{
    const int code = key.getKeyCode();

    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::escapeKey)
    {
        const auto& answer = code == juce::KeyPress::returnKey ? onReturn : onEscape;

        if (answer != nullptr)
            answer();

        return true;
    }

    return code == juce::KeyPress::tabKey;
}

void BoxKeys::takeFocus (juce::Component& box)
{
    if (! box.isShowing() || box.hasKeyboardFocus (true))
        return;

    box.grabKeyboardFocus();

    // The window may just have taken the focus back from another window (a menu, the library
    // window): the platform tells it so later, and it then hands the focus to the component it
    // last had, under the box. Noting the focus as leaving the window now makes the box that
    // component.
    if (auto* peer = box.getPeer(); peer != nullptr && box.hasKeyboardFocus (true))
    {
        peer->handleFocusLoss();
        box.grabKeyboardFocus();
    }
}

void BoxKeys::keepFocusIn (juce::Component& box, juce::Component& covered)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (box.isShowing() && focused != nullptr && (focused == &covered || covered.isParentOf (focused))
        && focused != &box && ! box.isParentOf (focused))
        box.grabKeyboardFocus();
}
