// The notices of settings-folder files that were set aside: said by an editor only once it is on
// screen, each once, by whichever editor of any instance comes on screen first, however a host
// builds, drops and shows editors; kept in the settings folder meanwhile, shared by every instance
// of every process.
#include "EditorWindowFixture.h"
#include "TestSupport.h"
#include "XWindowTree.h"

#include "core/settings/FileLock.h"
#include "core/settings/PendingNotices.h"
#include "core/settings/SettingsFolder.h"
#include "editor/dialogs/AboutPanel.h"
#include "editor/dialogs/MsgCont.h"
#include "editor/setup/MIDI_scan.h"
#include "editor/widgets/OnScreenWatcher.h"

namespace
{
const juce::String dataNotice ("Damaged file kept as P08_data damaged.dat");
const juce::String settingsNotice ("Damaged file kept as phplugkiv damaged.dat");

// A bank-copy file cut inside bank A, and a settings list that lost its content: both are set
// aside when an instance starts.
void damageDataFile()
{
    getSettingsFolder().createDirectory();
    ASSERT_TRUE (MidiCntrState::getDataFile().replaceWithData (juce::MemoryBlock (50000, true).getData(), 50000));
}

void damageSettingsFile()
{
    getSettingsFolder().createDirectory();
    ASSERT_TRUE (MidiCntrState::getSettingsFile().replaceWithData (juce::MemoryBlock (4096, true).getData(), 4096));
}

// What the editor says in its message box, box after box, each answered with OK as the user
// would: one line each, joined by " | ".
juce::String said (EditorInstance& instance)
{
    juce::StringArray lines;
    auto& m = instance.main();

    while (m.messageBox != nullptr && lines.size() < 10)
    {
        EXPECT_TRUE (m.messageBox->isShowing());
        lines.add (m.messageBox->getText());
        instance.click (*m.messageBox->okButton);
    }

    return lines.joinIntoString (" | ");
}

class FileNotices : public DeviceLinkTest
{
protected:
    void SetUp() override
    {
        DeviceLinkTest::SetUp();
        // The synthesizer never answers: a connection check that opens stays open.
        model->setSilent (true);
    }

    // A settings folder of its own for one flow of a table, with the settings and bank-copy files
    // damaged: an instance that starts sets both aside.
    void startWithDamagedFiles()
    {
        getSettingsFolder().deleteRecursively();
        writePortFile (model->outName, model->inName);
        damageSettingsFile();
        damageDataFile();
    }
};
} // namespace

// How hosts build and show editors: the notices, the about box and the connection check go to
// the first editor on screen, whatever was built and dropped unseen before it, and each notice is
// said once.
TEST_F (FileNotices, TheFirstEditorOnScreenSaysEachNoticeOnceWithTheAboutBoxAndTheCheck)
{
    struct Flow
    {
        const char* what;
        std::function<void (EditorInstance&)> beforeShown;
        bool checkOpens;
    };

    const Flow flows[] = {
        { "editor shown at once", [] (EditorInstance&) {}, true },
        // A VST3 host's hasEditor() builds a view and drops it; JUCE's VST 2 wrapper builds an
        // editor when the host asks its size, and another one when it opens the editor.
        { "an editor built and dropped unseen first", [] (EditorInstance& i) { i.buildUnseen(); }, true },
        { "two editors built and dropped unseen first", [] (EditorInstance& i) { i.buildUnseen(); i.buildUnseen(); }, true },
        // A host's plug-in scan: the instance that set the files aside never has an editor. The
        // next instance reads the defaults written in their place, and checks no connection.
        { "set aside by an instance that never had an editor",
          [] (EditorInstance& i) { i.buildUnseen(); i.processor = std::make_unique<XelmarAudioProcessor>(); }, false },
    };

    for (const auto& flow : flows)
    {
        SCOPED_TRACE (flow.what);
        startWithDamagedFiles();

        EditorInstance instance { EditorInstance::NotOpened() };
        flow.beforeShown (instance);
        instance.open();

        EXPECT_NE (instance.main().aboutPanel, nullptr);
        EXPECT_EQ (instance.main().connectionCheck != nullptr, flow.checkOpens);
        EXPECT_EQ (said (instance), settingsNotice + " | " + dataNotice);
        EXPECT_FALSE (PendingNotices::getDefaultFile().exists());

        // Said once: the next editor says nothing and shows no about box.
        instance.close();
        instance.open();
        EXPECT_EQ (instance.main().messageBox, nullptr);
        EXPECT_EQ (instance.main().aboutPanel, nullptr);
    }
}

// A host may place the editor in a window of its own that it never shows, or shows and hides at
// once: JUCE sees the editor showing all the same, but nobody does. Such an editor says nothing
// and opens no about box or connection check; the notice waits for an editor that is seen,
// another instance's, or this one once the host shows its window.
TEST_F (FileNotices, AnEditorInAHostWindowThatIsNotShownSaysNothingUntilItIs)
{
    struct Flow
    {
        const char* what;
        bool shownAndHiddenAtOnce;
        bool shownLater;   // else another instance's editor comes on screen
    };

    const Flow flows[] = {
        { "a host window never shown, then another instance's editor", false, false },
        { "a host window shown and hidden at once, then another instance's editor", true, false },
        { "a host window shown later", false, true },
    };

    for (const auto& flow : flows)
    {
        SCOPED_TRACE (flow.what);
        startWithDamagedFiles();

        XWindowTree::HostWindow hostWindow (1300, 800);
        ASSERT_NE (hostWindow.id(), 0u);
        EditorInstance unseen { EditorInstance::NotOpened() };
        unseen.openIn (hostWindow.id());
        ASSERT_TRUE (unseen.editor->isShowing());
        auto& m = unseen.main();

        if (flow.shownAndHiddenAtOnce)
        {
            hostWindow.map();
            hostWindow.unmap();
        }

        // The editor's window is looked at again at each interval of the watch: after one of
        // them, still nothing.
        EditorInstance::settle (OnScreenWatcher::pollMs + 100);
        EXPECT_EQ (m.messageBox, nullptr);
        EXPECT_EQ (m.aboutPanel, nullptr);
        EXPECT_EQ (m.connectionCheck, nullptr);
        EXPECT_TRUE (PendingNotices::getDefaultFile().exists());

        if (flow.shownLater)
        {
            hostWindow.map();
            ASSERT_TRUE (waitFor ([&] { return m.messageBox != nullptr; }));
            EXPECT_NE (m.aboutPanel, nullptr);
            EXPECT_NE (m.connectionCheck, nullptr);
            juce::StringArray lines;

            while (m.messageBox != nullptr && lines.size() < 10)
            {
                EXPECT_TRUE (m.messageBox->isShowing());
                lines.add (m.messageBox->getText());
                m.messageBox->okButton->press();
            }

            EXPECT_EQ (lines.joinIntoString (" | "), settingsNotice + " | " + dataNotice);
        }
        else
        {
            // The files were set aside by the unseen editor's instance: this one reads the
            // defaults written in their place and checks no connection.
            EditorInstance other (700);
            EXPECT_NE (other.main().aboutPanel, nullptr);
            EXPECT_EQ (said (other), settingsNotice + " | " + dataNotice);
        }

        EXPECT_FALSE (PendingNotices::getDefaultFile().exists());
    }
}

// Several instances: the notices one of them left are said by the first editor of any of them
// to come on screen, once; what an editor closed before it said waits for the next one.
TEST_F (FileNotices, ANoticeIsSaidOnceByWhicheverInstanceShowsAnEditorFirst)
{
    damageSettingsFile();
    damageDataFile();
    EditorInstance first { EditorInstance::NotOpened() };
    first.buildUnseen();

    // Another instance's editor says the first notice and is closed while it shows it.
    EditorInstance second (700);
    ASSERT_NE (second.main().messageBox, nullptr);
    EXPECT_EQ (second.main().messageBox->getText(), settingsNotice);
    second.close();

    // The first instance's editor says the other one, and neither says anything again.
    first.open();
    EXPECT_EQ (said (first), dataNotice);
    second.open (700);
    EXPECT_EQ (second.main().messageBox, nullptr);
    first.close();
    first.open();
    EXPECT_EQ (first.main().messageBox, nullptr);
}

// While another instance holds the notices a moment: an editor that comes on screen asks again
// and says what is there once it can; an instance that sets a file aside goes on at once, and its
// own editor says its notice all the same.
TEST_F (FileNotices, NoticesHeldByAnotherInstanceAreSaidOnceTheyAreFree)
{
    damageDataFile();
    std::make_unique<XelmarAudioProcessor>().reset();   // a scan
    ASSERT_TRUE (PendingNotices::getDefaultFile().exists());

    FileLock held (PendingNotices::getDefaultFile().getSiblingFile (".notices.lock"));
    ASSERT_TRUE (held.tryEnter());

    EditorInstance other (700);
    EditorInstance::settle();
    EXPECT_EQ (other.main().messageBox, nullptr);
    held.exit();
    ASSERT_TRUE (DeviceLinkTest::waitFor ([&] { return other.main().messageBox != nullptr; }));
    EXPECT_EQ (said (other), dataNotice);
    EXPECT_FALSE (PendingNotices::getDefaultFile().exists());

    ASSERT_TRUE (held.tryEnter());
    damageSettingsFile();
    EditorInstance instance;
    EXPECT_FALSE (PendingNotices::getDefaultFile().exists());
    EXPECT_EQ (said (instance), settingsNotice);
    held.exit();

    // Said once: nothing of it reaches the file afterwards, also when its instance ends, nor
    // another editor.
    instance.close();
    instance.processor.reset();
    EXPECT_FALSE (PendingNotices::getDefaultFile().exists());
    other.close();
    other.open (700);
    EXPECT_EQ (other.main().messageBox, nullptr);
}

// A notices file that cannot be written (a full disk): the instance's own editor still says its
// notices, from memory, each once.
TEST_F (FileNotices, NoticesThatCannotBeWrittenAreSaidByTheInstanceThatMadeThem)
{
    damageSettingsFile();
    damageDataFile();

    // No file may grow beyond 8 bytes, fewer than the notices file's first line.
    std::optional<TestSupport::FullDisk> full (std::in_place, 8);
    ASSERT_TRUE (full->isActive());

    {
        EditorInstance instance;
        EXPECT_EQ (said (instance), settingsNotice + " | " + dataNotice);
        EXPECT_FALSE (PendingNotices::getDefaultFile().exists());
        instance.close();
        instance.open();
        EXPECT_EQ (instance.main().messageBox, nullptr);
    }

    full.reset();
    EXPECT_FALSE (PendingNotices::getDefaultFile().exists());
}

// A notices file that the plug-in did not write (a line of 20,000 characters, as a damaged file
// can hold) is not shown: it is kept aside whole, and the editor says so in one box.
TEST_F (FileNotices, ANoticesFileThePluginDidNotWriteIsKeptAsideAndSaidInOneBox)
{
    const auto file = PendingNotices::getDefaultFile();
    const auto content = juce::String::repeatedString ("x", 20000) + "\nand more\n";
    getSettingsFolder().createDirectory();
    ASSERT_TRUE (file.replaceWithData (content.toRawUTF8(), content.getNumBytesAsUTF8()));

    EditorInstance instance;
    EXPECT_EQ (said (instance), "Damaged file kept as notices damaged.txt");
    EXPECT_TRUE (file.getSiblingFile ("notices damaged.txt").loadFileAsString() == content);
    EXPECT_FALSE (file.exists());
}
