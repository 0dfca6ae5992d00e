/*
 * Passes the menu to ParDes::showMenu, targeted at the anchor so it opens beside it.
 */
#include "library/common/LibMenu.h"

#include "core/texts/ParDes.h"

void showLibMenu (const juce::PopupMenu& menu, juce::Component& anchor, std::function<void (int)> onChosen)
{
    ParDes::showMenu (menu, juce::PopupMenu::Options().withTargetComponent (&anchor), anchor, std::move (onChosen));
}
