#pragma once

// One instance of the plug-in with its LIBRARY page on the default library, driven as the user
// drives it (the page's questions answered), without a window.
#include "LibraryTestSupport.h"

#include "core/processor/XelmarAudioProcessor.h"
#include "core/settings/FileMan.h"
#include "core/settings/SettingsFolder.h"
#include "library/lists/LibraryRecords.h"
#include "library/pages/LibClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace LibraryTest
{
inline juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    FileMan::readWholeFile (file, bytes);
    return bytes;
}

// The names of the records, without their trailing blanks.
inline std::vector<juce::String> namesOf (RecordsView records)
{
    std::vector<juce::String> out;
    for (int i = 0; i < getLibraryRecordCount (records); ++i)
        out.push_back (getLibraryRecordName (records, i).trimEnd());
    return out;
}

// `count` distinct records named "<prefix><i>".
inline juce::MemoryBlock namedRecords (const juce::String& prefix, int count)
{
    juce::MemoryBlock out;
    for (int i = 0; i < count; ++i)
        out.append (makeRecord (prefix + juce::String (i), i % 26, 1 + i % 200).getData(), 400);
    return out;
}

struct LibraryInstance
{
    // The page reads the default library at once, as the library window makes it do.
    explicit LibraryInstance (bool readLibrary = true)
    {
        page = std::make_unique<LibClass> (&processor);
        if (readLibrary)
            page->loadDefaultLibrary();
    }

    ~LibraryInstance()
    {
        page.reset();
        window.reset();
    }

    XelmarAudioProcessor processor;
    std::unique_ptr<LibClass> page;
    std::unique_ptr<juce::Component> window;

    // Puts the page in a window of its own on the (virtual) display, as the library window shows
    // it: the page then follows the file.
    void putOnScreen()
    {
        window = std::make_unique<juce::Component>();
        window->setSize (1000, 600);
        window->addAndMakeVisible (*page);
        page->setBounds (0, 50, 1000, 528);
        window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window->setVisible (true);
    }

    KivFile& list() { return *page->libraryList; }
    std::vector<juce::String> names() { return namesOf (list().records); }

    bool settle() { return LibraryTest::settle (*page); }

    // The message or question on show; empty when none.
    juce::String shown() const
    {
        return page->prompt != nullptr && page->prompt->isVisible() ? page->prompt->getTitle() : juce::String();
    }

    // ADD CURRENT with `record` as the program being edited, named `name` in the prompt.
    void add (const juce::MemoryBlock& record, const juce::String& name)
    {
        {
            const juce::ScopedLock sl (processor.deviceState.dataLock);
            processor.deviceState.pluginBank->setEditBuffer (record);
        }

        page->askAddCurrent();
        ASSERT_EQ (shown(), "Program name:");
        page->prompt->textEditor->setText (name);
        page->textMsgOk (LibClass::addCurrentRequest, 0);
    }

    // Selects the first record of that name (every record listed); false when there is none.
    bool select (const juce::String& name)
    {
        page->refreshList();
        const auto all = names();

        for (size_t i = 0; i < all.size(); ++i)
        {
            if (all[i] == name)
            {
                list().selectRow ((int) i);
                return true;
            }
        }

        return false;
    }

    // RENAME of the record named `from`, answered with `to`.
    void rename (const juce::String& from, const juce::String& to)
    {
        ASSERT_TRUE (select (from)) << from;
        page->askRename();
        page->prompt->textEditor->setText (to);
        page->textMsgOk (LibClass::renameRequest, 0);
    }

    // DELETE of the record named `name`, answered with OK.
    void remove (const juce::String& name)
    {
        ASSERT_TRUE (select (name)) << name;
        page->askDelete();
        page->textMsgOk (LibClass::deleteRequest, 0);
    }
};
} // namespace LibraryTest
