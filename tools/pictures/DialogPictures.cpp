// The top bar, the bank panel, the write dialog, the message box and the about box of the editor
// window, at full size and at the default window scale (0.8); the question before a file is
// replaced; and the caption strip's close button in the library window's title strip.
#include "Pictures.h"
#include "PictureEditor.h"

#include "editor/dialogs/AppBar.h"
#include "editor/dialogs/BankComp.h"
#include "editor/dialogs/WinMovCan.h"
#include "editor/dialogs/WriteSnd.h"

static const PictureSet dialogPictures ("dialogs", [] (PictureContext& pictures)
{
    auto& state = pictures.processor.deviceState;

    for (const float scale : { 1.0f, 0.8f })
    {
        const auto suffix = "_" + juce::String (scale, 1);

        // Bank B's sixth program, which the bank panel and the write dialog open on.
        PictureEditor window (pictures.processor, scale, 1, 5);
        auto& main = window.main();
        main.appBar->channelLabel->setText ("Chan: 1");

        pictures.write (main, { 0, 0, main.getWidth(), AppBar::barHeight }, "topbar" + suffix);

        // The bank panel over the page's top strip, showing bank B with its sixth program selected;
        // then the unassigned programs of both banks (the factory banks' category), scrolled to
        // where bank A's end and bank B's begin.
        main.showBankPanel (true);
        pictures.write (main, "bank" + suffix);

        main.bankPanel->grid->setFilter (1, 0);
        main.bankPanel->grid->setTopRow (120);
        pictures.write (main, "bank_category" + suffix);
        main.showBankPanel (false);

        main.showWritePanel (true);
        pictures.write (main, "write" + suffix);

        main.writePanel->openRename (main.writePanel->display->nameText);
        pictures.write (main, "write_rename" + suffix);
        main.showWritePanel (false);

        main.showMessage ("Program Bank A received");
        pictures.write (main, "message" + suffix);
        main.closeMessage();

        main.showAboutPanel (true, 0);
        pictures.write (main, "about" + suffix);
        main.showAboutPanel (false, 0);
    }

    // The question a save asks before it writes over a file: a box of its own on the desktop,
    // which goes with the editor.
    {
        PictureEditor window (pictures.processor, 1.0f);
        window.main().fileMan.askToReplace (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Pad 1.p_p"),
                                            [] (bool) {});
        juce::Image question;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                question = box->createComponentSnapshot (box->getLocalBounds());

        pictures.write (question, "replace_question");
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
