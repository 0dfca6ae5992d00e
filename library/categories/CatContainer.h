#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "library/categories/KiBut.h"
#include "library/categories/SimpleLabel.h"
#include "library/common/LibListenerList.h"
#include "library/common/LibListeners.h"

// The category selector of the library page: 27 buttons (categories 0..25 and LIST ALL, ids
// 0..26), each with a count label under it that the page fills. A button's choice reaches the
// listeners as categorySelected (its id), after the mouse handling has finished.
class CatContainer : public juce::Component,
                     public juce::ChangeListener
{
public:
    CatContainer();
    ~CatContainer() override;

    static constexpr int numButtons = 27;
    static constexpr int listAllIndex = 26;

    void addListener (CatListener* listener);

    // Buttons in four columns of 110 and rows of 46; LIST ALL in the fourth column of the
    // seventh row; each label 18 below its button.
    void layoutButtons();

    void paint (juce::Graphics&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::OwnedArray<SimpleLabel> countLabels;
    juce::OwnedArray<KiBut> buttons;
    juce::uint32 backgroundColour = 0xff373535;

private:
    LibListenerList<CatListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CatContainer)
};
