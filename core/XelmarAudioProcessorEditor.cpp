/*
 * The editor paints a plain dark background and keeps its size in the processor, so that a new
 * editor opens at the last size.
 */
#include "XelmarAudioProcessorEditor.h"
#include "XelmarAudioProcessor.h"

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
    // The size is written back on every resize.
    processor.editorWidth = getWidth();
    processor.editorHeight = getHeight();
}
