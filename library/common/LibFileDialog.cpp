#include "library/common/LibFileDialog.h"

void LibFileDialog::browse (int mode, int action, const juce::String& defaultName, std::function<void (const juce::File&)> onChosen)
{
    if (chooser != nullptr)
    {
        chooser (mode, action, defaultName, std::move (onChosen));
        return;
    }

    // FileMan drops the answer of a dialog that outlives it, and with it this callback.
    fileMan.browse (mode, action, defaultName, [this, onChosen = std::move (onChosen)] (bool picked)
    {
        if (onChosen != nullptr)
            onChosen (picked ? fileMan.chosenFile : juce::File());
    });
}
