#include "core/shell/XelmarAudioProcessorEditor.h"
#include "core/processor/XelmarAudioProcessor.h"

// The processor's editor factory lives with the editor shell, the one layer that sits above both
// the processor and the editor's pages.
juce::AudioProcessorEditor* XelmarAudioProcessor::createEditor()
{
    return new XelmarAudioProcessorEditor (*this);
}

XelmarAudioProcessorEditor::XelmarAudioProcessorEditor (XelmarAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), processor (owner)
{
    setSize (processor.editorWidth, processor.editorHeight);
}

void XelmarAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1a1a1a));
}

void XelmarAudioProcessorEditor::resized()
{
    processor.editorWidth = getWidth();
    processor.editorHeight = getHeight();
}
