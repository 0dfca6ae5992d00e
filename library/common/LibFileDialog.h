#pragma once

#include "core/settings/FileMan.h"

#include <functional>

// The file dialogs of a librarian page: FileMan's asynchronous open and save dialogs (title,
// patterns and starting folder by action code), answering with the chosen file, or with
// juce::File() when the user cancelled.
class LibFileDialog
{
public:
    using Chooser = std::function<void (int mode, int action, const juce::String& defaultName,
                                        std::function<void (const juce::File&)> onChosen)>;

    // Shows the dialog, or asks `chooser` instead when one is set (tests answer through it).
    void browse (int mode, int action, const juce::String& defaultName, std::function<void (const juce::File&)> onChosen);

    // A dialog is open: asked for and not answered yet.
    bool isOpen() const { return open; }

    Chooser chooser;
    FileMan fileMan;

private:
    bool open = false;
};
