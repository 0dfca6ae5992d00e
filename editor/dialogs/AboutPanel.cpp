/*
 * Shows the about box over the darkened editor and reports when it closes. A click, Return, Escape
 * or the timer from a positive timeout each send one change message, and only the timer path sets
 * timedOut, so the owner can tell the two apart. resized keeps the box centred across and lifts it
 * so that the lower picture still fits.
 */
#include "editor/dialogs/AboutPanel.h"

#include "editor/widgets/BoxKeys.h"

#include <ArtworkData.h>

AboutPanel::AboutPanel (int timeoutMs)
    : aboutPicture (juce::ImageCache::getFromMemory (ArtworkData::about_picture_png, ArtworkData::about_picture_pngSize)),
      secondPicture (juce::ImageCache::getFromMemory (ArtworkData::about_second_png, ArtworkData::about_second_pngSize))
{
    // Lets the panel take the keyboard focus, so that Return and Escape can reach keyPressed.
    setWantsKeyboardFocus (true);

    if (timeoutMs > 0)
    {
        timerRunning = true;
        startTimer (timeoutMs);
    }
}

AboutPanel::~AboutPanel()
{
    stopTimer();
}

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x66000000));
    g.drawImage (aboutPicture, boxX, boxY, boxWidth, boxHeight, 0, 0, aboutPicture.getWidth(), aboutPicture.getHeight());

    g.setColour (juce::Colour (0xffdcdcdc));
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    g.drawText (juce::String ("Version ") + versionText, boxX + 36, boxY + 100, 200, 30, juce::Justification::centredLeft, true);
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    g.drawText (buildDateText, boxX + 36, boxY + 118, 200, 30, juce::Justification::centredLeft, true);

    g.drawImage (secondPicture, boxX + 34, boxY + 280, 389, 162, 0, 0, secondPicture.getWidth(), secondPicture.getHeight());
}

void AboutPanel::resized()
{
    // From the box's top to the instrument's bottom, and a margin below it.
    constexpr int contentHeight = 280 + 162, bottomMargin = 8;

    boxX = (getWidth() - boxWidth) / 2;
    // Height 692 gives 692 - 442 - 8 = 242, clamped to 150; height 500 gives 50; below 450 the box
    // sits at the very top.
    boxY = juce::jlimit (0, 150, getHeight() - contentHeight - bottomMargin);
}

void AboutPanel::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

bool AboutPanel::keyPressed (const juce::KeyPress& key)
{
    const auto close = [this] { sendChangeMessage(); };
    return BoxKeys::keyPressed (key, close, close);
}

void AboutPanel::timerCallback()
{
    timerRunning = false;
    timedOut = true;
    // The time-out fires once: stopping the timer here keeps it from reporting again.
    stopTimer();
    sendChangeMessage();
}
