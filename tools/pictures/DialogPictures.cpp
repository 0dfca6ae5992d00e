// The top bar, the bank panel, the write dialog, the message box and the about box over the program
// page as the editor window lays them out, at full size and at the default window scale (0.8);
// and the caption strip's close button in the library window's title strip.
#include "Pictures.h"
#include "tests/support/PageHost.h"

#include "editor/dialogs/AboutPanel.h"
#include "editor/dialogs/AppBar.h"
#include "editor/dialogs/BankComp.h"
#include "editor/dialogs/MsgCont.h"
#include "editor/dialogs/WinMovCan.h"
#include "editor/dialogs/WriteSnd.h"

namespace
{
// The editor window around the dialogs: black, the top bar with its labels set, the program page
// below it, the keyboard panel at rest (below the window's bottom edge).
class EditorFrame : public juce::Component
{
public:
    EditorFrame (XelmarAudioProcessor& processor, float s)
        : page (processor, s), bar (processor.deviceState)
    {
        setSize ((int) (1216.0f * s), (int) (692.0f * s));
        addAndMakeVisible (page);
        page.setTopLeftPosition (0, AppBar::barHeight);
        addAndMakeVisible (bar);
        bar.setBounds (0, 0, getWidth(), AppBar::barHeight);
        bar.channelLabel->setText ("Chan: 1");
        bar.statusLabel->setText ("DSI:  PROPHET'08 ON-LINE");
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    int keyboardTop() const { return getHeight(); }

    PageHost page;
    AppBar bar;
};
} // namespace

static const PictureSet dialogPictures ("dialogs", [] (PictureContext& pictures)
{
    auto& state = pictures.processor.deviceState;

    for (const float scale : { 1.0f, 0.8f })
    {
        state.uiScale = scale;
        const auto suffix = "_" + juce::String (scale, 1);
        EditorFrame frame (pictures.processor, scale);
        const int w = frame.getWidth();

        pictures.write (frame, { 0, 0, w, AppBar::barHeight }, "topbar" + suffix);

        // The bank panel over the page's top strip, showing bank A with its sixth program selected;
        // then the unassigned programs of both banks (the factory banks' category), scrolled to
        // where bank A's end and bank B's begin.
        {
            frame.page.setSize (w, (int) (170.0f * scale));
            BankComp bank (state);
            frame.addAndMakeVisible (bank);
            bank.layoutPanel (w, frame.keyboardTop() - 24);
            bank.grid->selectedRow = 5;
            bank.grid->setTopRow (5);
            pictures.write (frame, "bank" + suffix);

            bank.grid->setFilter (1, 0);
            bank.grid->setTopRow (120);
            pictures.write (frame, "bank_category" + suffix);
        }

        frame.page.setScale (scale);
        frame.page.setTopLeftPosition (0, AppBar::barHeight);

        {
            WriteSnd write (&state, 1, 5, "Warm Brass", 12);
            frame.addAndMakeVisible (write);
            write.layout (w, frame.keyboardTop() - 23);
            write.grid->selectedRow = 5;
            write.grid->setTopRow (5);
            pictures.write (frame, "write" + suffix);

            write.openRename (write.display->nameText);
            pictures.write (frame, "write_rename" + suffix);
        }

        {
            MsgCont message ("Program Bank A received", w, frame.getHeight());
            frame.addAndMakeVisible (message);
            pictures.write (frame, "message" + suffix);
        }

        {
            AboutPanel about (0);
            about.setBounds (frame.getLocalBounds());
            frame.addAndMakeVisible (about);
            pictures.write (frame, "about" + suffix);
        }
    }

    state.uiScale = 1.0f;

    // The library window's title strip with its close button at the right end.
    struct Caption : juce::Component
    {
        Caption()
        {
            setSize (300, 40);
            addAndMakeVisible (close);
            close.setBounds (getWidth() - 20, 6, 18, 22);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff373535));
            g.setColour (juce::Colour (0xff0a0a0a));
            g.fillRect (0, 4, getWidth(), 20);
        }

        WinMovCan close;
    } caption;

    pictures.write (caption, "caption");
});
