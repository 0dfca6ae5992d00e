#include "editor/shell/XelmarAudioProcessorEditor.h"
#include "core/processor/XelmarAudioProcessor.h"
#include "editor/main/MainComp.h"
#include "editor/widgets/GoneWindowErrors.h"

// The processor's editor factory lives with the editor shell, the one layer that sits above both
// the processor and the editor's pages.
juce::AudioProcessorEditor* XelmarAudioProcessor::createEditor()
{
    return new XelmarAudioProcessorEditor (*this);
}

XelmarAudioProcessorEditor::XelmarAudioProcessorEditor (XelmarAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), processor (owner)
{
    // A host may destroy the window that holds this editor before it closes it.
    GoneWindowErrors::keepOnOwnConnection();

    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);

    mainComp = std::make_unique<MainComp> (owner);
    addAndMakeVisible (*mainComp);
    mainComp->setBounds (0, 0, 10, 10);
    mainComp->addChangeListener (this);

    resizer = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*resizer);

    constrainer.setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    setSize (processor.editorWidth, processor.editorHeight);
    processor.addChangeListener (this);
}

XelmarAudioProcessorEditor::~XelmarAudioProcessorEditor()
{
    processor.removeChangeListener (this);
    mainComp->removeChangeListener (this);
    mainComp.reset();
    resizer.reset();
    tooltipWindow.reset();
}

void XelmarAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void XelmarAudioProcessorEditor::resized()
{
    mainComp->setBounds (getLocalBounds());
    resizer->setBounds (getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);
    processor.editorWidth = getWidth();
    processor.editorHeight = getHeight();
}
