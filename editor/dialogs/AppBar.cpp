/*
 * Builds the top strip once, with fixed pixel positions: the menu icon, seven command buttons made
 * by one helper, and the channel and status labels. Nothing here listens or acts; the owner wires
 * up the listeners and fills in the labels.
 */
#include "editor/dialogs/AppBar.h"

namespace
{
constexpr juce::uint32 barColour = 0xff18191d;
} // namespace

AppBar::AppBar (MidiCntrState& state)
    : deviceState (&state)
{
    menuIcon = std::make_unique<AppSetBarBut> (deviceState);
    menuIcon->setBounds (0, -4, 36, 36);
    addAndMakeVisible (*menuIcon);

    // Each command button is a styled 70 x 18 button at y 2, placed at the x given, and carries
    // the command id from the list below.
    const auto makeButton = [this] (const char* text, int id, int x)
    {
        auto button = std::make_unique<KivBut> (text, id, 130);
        addAndMakeVisible (*button);
        button->setBoundsAndStyle (x, 2, 70, 18, true);
        return button;
    };

    banksButton = makeButton ("BANKS", 99, 40);
    fileButton = makeButton ("FILE", 75, 117);
    editButton = makeButton ("EDIT", 73, 189);
    midiButton = makeButton ("MIDI", 77, 261);
    sendButton = makeButton ("Send", 701, 338);
    recvButton = makeButton ("Recv", 71, 410);
    writeButton = makeButton ("WRITE", 969, 487);

    channelLabel = std::make_unique<KivLabel>();
    channelLabel->setLabel ({}, "Arial", 12.0f, (int) 0xffffffff, juce::Font::plain, juce::Justification::centred);
    channelLabel->frameStyle = 2;
    channelLabel->fillColour = 0xff000000;
    channelLabel->outlineColour = 0xff9f9f9f;
    channelLabel->setOpaque (true);
    channelLabel->setBounds (644, 2, 60, 17);
    addAndMakeVisible (*channelLabel);

    statusLabel = std::make_unique<KivLabel>();
    statusLabel->setLabel ({}, "Arial", 13.0f, (int) 0xffffffff, juce::Font::plain, juce::Justification::left);
    statusLabel->frameStyle = 1;
    statusLabel->fillColour = barColour;
    statusLabel->setOpaque (true);
    statusLabel->setBounds (724, 2, 300, 15);
    addAndMakeVisible (*statusLabel);

    // The width of 1024 is only a start: the owner widens the bar to the editor, and the children
    // keep their places.
    setSize (1024, barHeight);
}

AppBar::~AppBar() = default;

void AppBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (barColour));
}
