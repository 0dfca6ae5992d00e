#include "library/common/LibMenu.h"

#include "core/texts/ParDes.h"

void showLibMenu (const juce::PopupMenu& menu, juce::Component& anchor, std::function<void (int)> onChosen)
{
    std::shared_ptr<juce::LookAndFeel_V2> look = ParDes::createPopupLookAndFeel();
    juce::Component::SafePointer<juce::Component> guard (&anchor);

    auto shown = menu;
    shown.setLookAndFeel (look.get());
    shown.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&anchor),
                         [look, guard, onChosen = std::move (onChosen)] (int id)
                         {
                             if (guard != nullptr && onChosen != nullptr)
                                 onChosen (id);
                         });
}
