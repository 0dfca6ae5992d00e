#pragma once

// A librarian page on a real processor in a real window: the mouse goes through the window, the
// file dialogs are answered by the test, and the host's view of the processor is recorded.
#include "LibraryTestSupport.h"
#include "WidgetTestSupport.h"

#include "core/processor/StateChunks.h"
#include "library/common/LibFileDialog.h"

#include <memory>
#include <type_traits>

namespace LibraryTest
{
// Answers the page's file dialogs with `answer` (juce::File() cancels) and remembers which
// dialogs were asked for. With `hold` set, the answer waits until `answerNow`.
struct DialogAnswers
{
    std::vector<int> actions;
    std::vector<juce::String> defaultNames;
    juce::File answer;
    bool hold = false;
    std::function<void (const juce::File&)> pending;

    void attach (LibFileDialog& dialog)
    {
        dialog.chooser = [this] (int, int action, const juce::String& name, std::function<void (const juce::File&)> onChosen)
        {
            actions.push_back (action);
            defaultNames.push_back (name);

            if (hold)
                pending = std::move (onChosen);
            else
                onChosen (answer);
        };
    }

    void answerNow (const juce::File& file)
    {
        auto callback = std::move (pending);
        pending = nullptr;
        ASSERT_TRUE (callback != nullptr) << "no dialog is waiting";
        callback (file);
    }
};

// Counts the host's notifications that the program list changed.
struct ProgramChangeCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.programChanged)
            ++count;
    }
    int count = 0;
};

template <typename Page>
class PageHarness
{
public:
    PageHarness()
    {
        processor = std::make_unique<XelmarAudioProcessor>();
        processor->addListener (&host);
        if constexpr (std::is_constructible_v<Page, XelmarAudioProcessor&>)
            page = std::make_unique<Page> (*processor);
        else
            page = std::make_unique<Page> (processor.get());

        window.addAndMakeVisible (*page);
        page->setBounds (0, 50, 1000, 528);
        dialogs.attach (page->fileDialog);
    }

    ~PageHarness()
    {
        page.reset();
        processor->removeListener (&host);
    }

    WidgetTest::Window window { 1000, 600 };
    WidgetTest::Mouse mouse { window };
    ProgramChangeCounter host;
    std::unique_ptr<XelmarAudioProcessor> processor;
    std::unique_ptr<Page> page;
    DialogAnswers dialogs;

    MidiCntrState& state() { return processor->deviceState; }

    juce::MemoryBlock editBuffer()
    {
        const juce::ScopedLock sl (state().dataLock);
        return state().pluginBank->editBuffer;
    }

    juce::MemoryBlock slot (int i)
    {
        const juce::ScopedLock sl (state().dataLock);
        return state().pluginBank->getProgramData (i);
    }

    void setSlot (int i, const juce::MemoryBlock& record)
    {
        const juce::ScopedLock sl (state().dataLock);
        state().pluginBank->setProgram (i, record);
    }

    // The record inside the program chunk the host would save now.
    juce::MemoryBlock hostProgramChunkRecord()
    {
        juce::MemoryBlock chunk, record;
        processor->getCurrentProgramStateInformation (chunk);
        EXPECT_TRUE (StateChunks::parseProgramChunk (chunk.getData(), (int) chunk.getSize(), record));
        return record;
    }

    // Clicks the centre of a visible button of the page.
    void click (juce::Component& c) { mouse.click (c, c.getWidth() / 2, c.getHeight() / 2); }
};
} // namespace LibraryTest
