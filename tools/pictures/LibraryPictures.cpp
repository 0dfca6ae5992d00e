// The librarian's pages as the library window shows them (1000 x 528 below its tabs), with the
// prompt box and the set-current box.
#include "Pictures.h"

#include "library/lists/LibraryRecords.h"
#include "library/pages/LibClass.h"
#include "library/pages/Plugin_Bank.h"
#include "library/window/Lib_Manager_Comp.h"
#include "library/window/Lib_Manager_Win.h"

static const PictureSet libraryPictures ("library", [] (PictureContext& pictures)
{
    const juce::Rectangle<int> pageArea (0, 0, 1000, 528);

    {
        LibClass page (&pictures.processor);
        page.setBounds (pageArea);

        // Bank A imported into the empty library, some programs given categories, a program
        // selected and a hint shown.
        page.handleLoadChoice (LibClass::fromBankCopy);

        auto records = page.libraryList->records;

        for (int i = 0; i < 60; ++i)
            setLibraryRecordCategory (records, i, (i * 7) % 26);

        page.libraryList->takeRecords (records);

        page.refreshList();
        page.libraryList->selectRow (2);
        page.hintLabel->setText (page.buttons[LibClass::renameIndex]->hintText, juce::dontSendNotification);
        pictures.write (page, "library_page");

        // One category chosen, its second program selected.
        page.categorySelected (7);
        page.libraryList->selectRow (1);
        pictures.write (page, "library_page_filtered");

        page.askRename();
        pictures.write (page, "library_prompt_rename");

        page.hidePrompt();
        page.handleLoadChoice (LibClass::fromBankCopy + 1);
        pictures.write (page, "library_prompt_question");
        page.hidePrompt();

        // A default library that could not be read.
        page.showMessage ("p08Lib.p_l is too large to read: kept as p08Lib unreadable.p_l");
        pictures.write (page, "library_message");
        page.hidePrompt();

        // The longest message the page shows: another instance keeps the library's lock.
        page.showMessage (LibClass::libraryBusyText());
        pictures.write (page, "library_message_busy");
        page.hidePrompt();

        // The default library could not be written, and the library is full.
        page.showMessage (LibClass::cannotWriteLibraryText());
        pictures.write (page, "library_message_not_written");
        page.hidePrompt();

        page.showMessage (LibClass::libraryFullText());
        pictures.write (page, "library_message_full");
        page.hidePrompt();

        // A rename of a program that another instance had changed since, refused.
        page.showMessage (LibClass::changedElsewhereText ({ "Warm Pad Strings" }));
        pictures.write (page, "library_message_changed_elsewhere");
        page.hidePrompt();
    }

    {
        // The page just opened, while the default library is read: the size says so.
        LibClass page (&pictures.processor);
        page.setBounds (pageArea);
        page.loadDefaultLibrary();
        pictures.write (page, "library_page_reading");
    }

    {
        Plugin_Bank page (pictures.processor);
        page.setBounds (pageArea);
        page.presetList->selectRow (4);
        page.hintLabel->setText (page.buttons[Plugin_Bank::saveIndex]->hintText, juce::dontSendNotification);
        pictures.write (page, "preset_bank_page");

        page.askRename();
        pictures.write (page, "preset_bank_prompt_rename");
        page.textMsgCancel (Plugin_Bank::renameRequest, 4);

        page.showMessage (FileMan::loadedCountText (128, 256));
        pictures.write (page, "preset_bank_message");
        page.textMsgNo (0, 0);

        page.showSetCurrent();
        pictures.write (page, "preset_bank_set_current");
    }

    // The whole window, as the main component sizes it, on each page.
    {
        Lib_Manager_Win window (&pictures.processor);
        auto& content = *window.managerComp;
        window.setSize (1000, 620);
        content.setSize (1000, 620);
        pictures.write (content, "library_window_preset_bank");

        content.showLibraryPage();
        pictures.write (content, "library_window_library");
    }
});
