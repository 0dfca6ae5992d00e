#pragma once

// One editor of the picture tool's processor as the host opens it, at scale s of the design size
// (1216 x 712), showing the bank copy's program of the given slot with the synthesizer on-line.
// The first editor's about box is closed.
#include "core/processor/XelmarAudioProcessor.h"
#include "editor/keyboard/KeyBrd.h"
#include "editor/main/MainComp.h"
#include "editor/shell/XelmarAudioProcessorEditor.h"

#include <memory>

class PictureEditor
{
public:
    PictureEditor (XelmarAudioProcessor& p, float s, int bank = 0, int program = 5) : processor (p)
    {
        editor.reset (dynamic_cast<XelmarAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        editor->setSize ((int) (1216.0f * s), (int) (712.0f * s));
        main().showAboutPanel (false, 0);
        processor.deviceState.selectProgram (bank, program, false, false);
        processor.deviceState.postEvent (synthOnlineEvent, 0, 0, 0);
        main().handleAsyncUpdate();
    }

    ~PictureEditor()
    {
        processor.editorBeingDeleted (editor.get());
    }

    MainComp& main() { return editor->getMainComp(); }

    // The area of the pages: below the top bar, above the keyboard panel at rest.
    juce::Rectangle<int> pageArea() { return { 0, 23, main().getWidth(), main().keyboard->getY() - 23 }; }

    XelmarAudioProcessor& processor;
    std::unique_ptr<XelmarAudioProcessorEditor> editor;
};
