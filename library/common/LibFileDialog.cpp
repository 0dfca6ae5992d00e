#include "library/common/LibFileDialog.h"

void LibFileDialog::browse (int mode, int action, const juce::String& defaultName, std::function<void (const juce::File&)> onChosen)
{
    open = true;

    // Closed before the answer is acted on: the answer may open the next dialog.
    auto answered = [this, onChosen = std::move (onChosen)] (const juce::File& file)
    {
        open = false;

        if (onChosen != nullptr)
            onChosen (file);
    };

    if (chooser != nullptr)
    {
        chooser (mode, action, defaultName, std::move (answered));
        return;
    }

    // FileMan drops the answer of a dialog that outlives it, and with it this callback.
    fileMan.browse (mode, action, defaultName, [this, answered = std::move (answered)] (bool picked)
    {
        answered (picked ? fileMan.chosenFile : juce::File());
    });
}
