// The device state's own files in the settings folder when one of them is there but cannot be
// used: it is kept under a name that says so, the defaults are used, and the editor tells the user.
// A file kept elsewhere behind a link stays linked and is written where it lies.
//
// The tests run as root, for whom no permission makes a file unreadable: an unreadable file is a
// link to /proc/self/mem, a regular file whose every read from its start fails (nothing is mapped
// at address 0); the other special cases are what they say (a FIFO, a link to /dev/zero, a folder,
// a sparse file past the size limit).
#include "BankCopyImages.h"
#include "EditorWindowFixture.h"
#include "LibraryInstance.h"

#include "core/settings/SettingsFolder.h"
#include "editor/dialogs/MsgCont.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace RecordLayout;
namespace fs = std::filesystem;

namespace
{
fs::path pathOf (const juce::File& f) { return fs::path (f.getFullPathName().toStdString()); }

juce::MemoryBlock bytesOf (const juce::File& f)
{
    juce::MemoryBlock b;
    f.loadFileAsData (b);
    return b;
}

juce::MemoryBlock textBytes (const juce::String& s) { return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8()); }

using BankCopyImages::factoryBank;
using BankCopyImages::patternBank;

// What is at a path, without following a link: its kind, a link's target, a file's bytes, a
// folder's entries. Equal prints mean the thing was kept as it was.
juce::String print (const juce::File& f)
{
    std::error_code ec;
    const auto p = pathOf (f);

    switch (fs::symlink_status (p, ec).type())
    {
        case fs::file_type::not_found: return "nothing";
        case fs::file_type::symlink:   return "link to " + juce::String (fs::read_symlink (p, ec).string());
        case fs::file_type::fifo:      return "fifo";
        case fs::file_type::directory:
        {
            juce::String s = "folder:";
            for (const auto& e : juce::RangedDirectoryIterator (f, false, "*", juce::File::findFilesAndDirectories))
                s << " " << e.getFile().getFileName() << "=" << e.getFile().loadFileAsString();
            return s;
        }
        case fs::file_type::regular:
        {
            // A sparse file past the limit is printed by its size only.
            if (f.getSize() > 1024 * 1024)
                return "file of " + juce::String (f.getSize()) + " bytes";
            return "file: " + bytesOf (f).toBase64Encoding();
        }
        default: return "other";
    }
}

// One of the device state's files, with a usable content, a damaged one, and what each leaves in
// the device state.
struct OwnFile
{
    const char* name;
    juce::File file;
    juce::MemoryBlock good, damaged;
    std::function<bool (MidiCntrState&)> usesGood, usesDefaults;
    // A change the user makes, and the content the instance then writes.
    std::function<void (MidiCntrState&)> change;
    std::function<juce::MemoryBlock (MidiCntrState&)> written;
};

std::vector<OwnFile> ownFiles()
{
    juce::StringArray settings { "1.4.5", "-1", "-1", "100", "0", "0", "0", "1" };
    while (settings.size() < 50)
        settings.add ("0");
    settings.set (41, "7");

    const auto a = patternBank (3), b = patternBank (4);
    const auto image = BankCopyImages::fileImage (a, b);

    // 127 of bank A's programs whole, and part of the next.
    const juce::MemoryBlock cutShort (image.getData(), 14 + 127 * 400 + 150);

    return {
        { "phplugkiv.dat", MidiCntrState::getSettingsFile(), textBytes (MidiCntrState::joinSettingsText (settings)),
          juce::MemoryBlock (4096, true),  // a file that lost its content, as a crash can leave it
          [] (MidiCntrState& s) { return s.midiChannel == 7; },
          [] (MidiCntrState& s) { return s.midiChannel == 1 && s.settings[0] == "1.4.5" && s.settingsDefaulted; },
          [] (MidiCntrState& s) { s.settings.set (41, "9"); },
          [] (MidiCntrState& s) { return textBytes (MidiCntrState::joinSettingsText (s.settings)); } },
        { "P08_data.dat", MidiCntrState::getDataFile(), image, cutShort,
          [a, b] (MidiCntrState& s) { return s.bankCopies[0]->programs == a && s.bankCopies[1]->programs == b; },
          [] (MidiCntrState& s) { return s.bankCopies[0]->programs == factoryBank (0) && s.bankCopies[1]->programs == factoryBank (1); },
          [] (MidiCntrState& s) { s.storeProgramData (true, 1, 9, juce::MemoryBlock (400, true)); },
          [] (MidiCntrState& s) { return s.buildDataFileImage(); } },
        { "prop8plports.dat", getSettingsFolder().getChildFile (PortFile::fileName), PortFile::compose ("Desk In", "Desk Out", "NONE"),
          textBytes ("Desk In" "\x10" "Desk Out" "\x0f" "NONE" "\x11"),  // the separators out of order
          [] (MidiCntrState& s) { return s.portNames[0] == "Desk In" && s.portNames[1] == "Desk Out"; },
          [] (MidiCntrState& s) { return s.portNames[0] == "NONE" && s.portNames[1] == "NONE"; },
          [] (MidiCntrState& s) { s.portNames.set (1, "Other Out"); s.syncPortsFile (1); },
          [] (MidiCntrState& s) { return PortFile::compose (s.portNames[0], s.portNames[1], s.portNames[2]); } },
    };
}

enum class Kind { damaged, unreadable, linked, fifo, linkToDevZero, folder, sparse };

struct KindCase
{
    Kind kind;
    const char* what;
    const char* told;  // before the name it is kept under
    const char* label; // of the name it is kept under
};

const KindCase kinds[] = {
    { Kind::damaged,       "damaged",                "Damaged file kept as ",      "damaged" },
    { Kind::unreadable,    "unreadable",             "Unreadable file kept as ",   "unreadable" },
    { Kind::linked,        "linked elsewhere",       nullptr,                      nullptr },
    { Kind::fifo,          "a FIFO",                 "Unreadable file kept as ",   "unreadable" },
    { Kind::linkToDevZero, "a link to /dev/zero",    "Unreadable file kept as ",   "unreadable" },
    { Kind::folder,        "a folder",               "Unreadable file kept as ",   "unreadable" },
    { Kind::sparse,        "a sparse file of 40 MB", "Too large to read: kept as ", "unreadable" },
};

juce::StringArray sorted (juce::StringArray names)
{
    names.sort (false);
    return names;
}

// The names of what the settings folder holds.
juce::StringArray childNames()
{
    juce::StringArray names;
    for (const auto& e : juce::RangedDirectoryIterator (getSettingsFolder(), false, "*", juce::File::findFilesAndDirectories))
        names.add (e.getFile().getFileName());
    return sorted (names);
}

juce::File syncedFolder() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("synced"); }

void make (Kind kind, const OwnFile& own)
{
    const auto p = pathOf (own.file);
    fs::create_directories (p.parent_path());

    switch (kind)
    {
        case Kind::damaged:       own.file.replaceWithData (own.damaged.getData(), own.damaged.getSize()); break;
        case Kind::unreadable:    fs::create_symlink ("/proc/self/mem", p); break;
        case Kind::fifo:          ASSERT_EQ (mkfifo (p.c_str(), 0600), 0); break;
        case Kind::linkToDevZero: fs::create_symlink ("/dev/zero", p); break;
        case Kind::folder:        own.file.createDirectory(); own.file.getChildFile ("inside.txt").replaceWithText ("kept"); break;
        case Kind::sparse:        own.file.create(); fs::resize_file (p, 40 * 1024 * 1024); break;
        case Kind::linked:
        {
            const auto target = syncedFolder().getChildFile (own.name);
            target.getParentDirectory().createDirectory();
            target.replaceWithData (own.good.getData(), own.good.getSize());
            fs::create_symlink (pathOf (target), p);
            break;
        }
    }
}

class UnusableSettingsFiles : public DeviceLinkTest
{
protected:
    void clean()
    {
        getSettingsFolder().deleteRecursively();
        syncedFolder().deleteRecursively();
    }

    void TearDown() override
    {
        clean();
        DeviceLinkTest::TearDown();
    }
};
} // namespace

TEST_F (UnusableSettingsFiles, EachFileThatCannotBeUsedIsKeptAsideTheUserToldAndALinkedFileWrittenWhereItLies)
{
    for (const auto& own : ownFiles())
    {
        for (const auto& k : kinds)
        {
            SCOPED_TRACE (std::string (own.name) + " " + k.what);
            clean();
            make (k.kind, own);
            const auto before = print (own.file);

            auto instance = std::make_unique<EditorInstance>();
            auto& state = instance->state();
            auto* message = instance->main().messageBox.get();
            const auto aside = k.label == nullptr ? juce::File()
                                                  : own.file.getSiblingFile (own.file.getFileNameWithoutExtension() + " " + k.label
                                                                             + own.file.getFileExtension());

            if (k.kind == Kind::linked)
            {
                EXPECT_TRUE (own.usesGood (state));
                EXPECT_EQ (message, nullptr);
            }
            else
            {
                EXPECT_TRUE (own.usesDefaults (state));
                ASSERT_NE (message, nullptr);
                EXPECT_EQ (message->getText(), k.told + aside.getFileName());
                EXPECT_TRUE (message->isShowing());
            }

            instance->close();
            own.change (state);
            const auto written = own.written (state);
            instance->processor.reset();

            // Nothing else appeared beside the file but the lock of the notices, which said the
            // one notice.
            juce::StringArray expected { "P08_data.dat", "phplugkiv.dat", "prop8plports.dat" };
            if (aside != juce::File())
                expected.addArray ({ aside.getFileName(), ".notices.lock" });
            EXPECT_EQ (childNames(), sorted (expected));

            if (k.kind == Kind::linked)
            {
                EXPECT_EQ (print (own.file), before);
                EXPECT_EQ (bytesOf (syncedFolder().getChildFile (own.name)), written);
            }
            else
            {
                EXPECT_EQ (print (aside), before);
                EXPECT_EQ (print (own.file), "file: " + written.toBase64Encoding());
            }
        }
    }
}

TEST_F (UnusableSettingsFiles, SeveralNoticesShowOneAtATimeAndWhatWasNotShownWaitsForTheNextEditor)
{
    clean();
    const auto files = ownFiles();
    make (Kind::damaged, files[0]);
    make (Kind::fifo, files[1]);
    make (Kind::folder, files[2]);

    EditorInstance instance;
    auto& main = instance.main();
    main.showAboutPanel (false, 0);

    ASSERT_NE (main.messageBox, nullptr);
    EXPECT_EQ (main.messageBox->getText(), "Damaged file kept as phplugkiv damaged.dat");
    instance.click (*main.messageBox->okButton);
    ASSERT_NE (main.messageBox, nullptr);
    EXPECT_EQ (main.messageBox->getText(), "Unreadable file kept as P08_data unreadable.dat");

    instance.close();
    instance.open();
    auto& reopened = instance.main();
    ASSERT_NE (reopened.messageBox, nullptr);
    EXPECT_EQ (reopened.messageBox->getText(), "Unreadable file kept as prop8plports unreadable.dat");
    instance.click (*reopened.messageBox->okButton);
    EXPECT_EQ (reopened.messageBox, nullptr);
}

TEST_F (UnusableSettingsFiles, ASecondFileSetAsideKeepsTheFirst)
{
    clean();
    const auto data = ownFiles()[1];
    const juce::MemoryBlock first (data.damaged.getData(), 5000), second (data.damaged.getData(), 7000);

    getSettingsFolder().createDirectory();

    for (const auto& damaged : { first, second })
    {
        MidiCntrState::getDataFile().replaceWithData (damaged.getData(), damaged.getSize());
        MidiCntrState state;
    }

    EXPECT_EQ (bytesOf (getSettingsFolder().getChildFile ("P08_data damaged.dat")), first);
    EXPECT_EQ (bytesOf (getSettingsFolder().getChildFile ("P08_data damaged (2).dat")), second);
}

// A bank-copy file that the plug-in did not write as it is now (longer, or with other markers)
// gives its banks as before; before the plug-in writes over it at the end, it is kept aside whole
// and said, as a damaged file is, with the news that banks A and B came from it. The file is
// looked at as it is then: one that another instance has written meanwhile as the plug-in writes
// it is written over, and one that became so only meanwhile gave no banks.
TEST_F (UnusableSettingsFiles, ABankCopyFileNotAsThePluginWritesItIsKeptAsideBeforeItIsWrittenOver)
{
    const auto a = patternBank (5), b = patternBank (6);
    const auto image = BankCopyImages::fileImage (a, b);

    const auto withTail = [&image]
    {
        auto m = image;
        m.append ("and the musician's notes", 24);
        return m;
    }();

    const auto withByte = [&image] (size_t at, char c)
    {
        auto m = image;
        m[at] = c;
        return m;
    };

    const auto otherInstances = BankCopyImages::fileImage (b, a);
    const juce::String readFromIt ("Damaged file kept as P08_data damaged.dat: banks A and B came from it");

    struct Case
    {
        const char* what;
        juce::MemoryBlock file;
        const juce::MemoryBlock* meanwhile;   // what the file holds when the instance ends
        juce::String said;                    // empty when the file is not kept aside
    };

    const Case cases[] = {
        { "longer than the plug-in writes", withTail, nullptr, readFromIt },
        { "another head marker", withByte (1, 'p'), nullptr, readFromIt },
        { "another tail marker", withByte (image.getSize() - 1, 'A'), nullptr, readFromIt },
        { "as the plug-in writes it", image, nullptr, {} },
        { "longer, written meanwhile by another instance", withTail, &otherInstances, {} },
        { "as the plug-in writes it, made longer meanwhile", image, &withTail, "Damaged file kept as P08_data damaged.dat" },
    };

    juce::MemoryBlock record (400, true);
    record.fillWith (0x21);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clean();
        writePortFile (model->outName, model->inName);
        ASSERT_TRUE (MidiCntrState::getDataFile().replaceWithData (c.file.getData(), c.file.getSize()));

        juce::MemoryBlock written;

        {
            XelmarAudioProcessor instance;
            auto& state = instance.deviceState;
            EXPECT_EQ (state.bankCopies[0]->programs, a);
            EXPECT_EQ (state.bankCopies[1]->programs, b);
            EXPECT_FALSE (getSettingsFolder().getChildFile ("P08_data damaged.dat").exists());

            state.storeProgramData (true, 1, 9, record);
            written = state.buildDataFileImage();

            if (c.meanwhile != nullptr)
            {
                ASSERT_TRUE (replaceFileAtomically (MidiCntrState::getDataFile(), *c.meanwhile));
            }
        }

        const bool keptAside = c.said.isNotEmpty();
        EXPECT_TRUE (bytesOf (MidiCntrState::getDataFile()) == written);
        const auto aside = getSettingsFolder().getChildFile ("P08_data damaged.dat");
        EXPECT_EQ (aside.existsAsFile(), keptAside);
        EXPECT_TRUE (! keptAside || bytesOf (aside) == (c.meanwhile != nullptr ? *c.meanwhile : c.file));

        EditorInstance next;
        auto* message = next.main().messageBox.get();
        EXPECT_EQ (message != nullptr ? message->getText() : juce::String(), c.said);
    }
}

// A file kept in a synced folder through a link and damaged there: the damaged content is kept
// aside where it lies, beside the file the link leads to, and said with that folder's name; the
// link stays a link, and the next write goes through it into the synced folder. Nothing is set
// aside in the settings folder. The same in a folder that another system named in Latin-1, whose
// name is no UTF-8: it is said as the text it is in Latin-1.
TEST_F (UnusableSettingsFiles, ADamagedFileBehindALinkIsKeptAsideWhereItLiesAndTheLinkStays)
{
    struct Case
    {
        juce::String name;
        juce::File file;                // the link, in the settings folder
        juce::MemoryBlock damaged;
        juce::String aside, told;       // told before the folder's name and the name kept aside
        // Starts an instance on the file, makes a change and ends it. Returns what was said and
        // what the file is then to hold.
        std::function<std::pair<juce::String, juce::MemoryBlock>()> changeAndEnd;
    };

    std::vector<Case> cases;

    for (const auto& own : ownFiles())
    {
        const juce::String name (own.name);
        const auto aside = juce::File (name).getFileNameWithoutExtension() + " damaged" + juce::File (name).getFileExtension();

        cases.push_back ({ name, own.file, own.damaged, aside, "Damaged file kept as ", [own]
        {
            EditorInstance instance;
            auto& state = instance.state();
            const auto* message = instance.main().messageBox.get();
            const auto said = message != nullptr ? message->getText() : juce::String();
            instance.close();
            own.change (state);
            const auto written = own.written (state);
            instance.processor.reset();
            return std::make_pair (said, written);
        } });
    }

    // A library cut inside its third record: its first change writes it.
    const auto library = LibraryFile::makeImage (LibraryTest::namedRecords ("P", 3));
    cases.push_back ({ "p08Lib.p_l", LibClass::getDefaultLibraryFile(), juce::MemoryBlock (library.getData(), 13 + 800 + 150),
                       "p08Lib damaged.p_l", "p08Lib.p_l is damaged: kept as ", []
    {
        LibraryTest::LibraryInstance instance;
        EXPECT_TRUE (instance.settle());
        instance.add (LibraryTest::makeRecord ("New", 4, 9), "New");
        EXPECT_TRUE (instance.settle());
        EXPECT_EQ (instance.names(), (std::vector<juce::String> { "P0", "P1", "New" }));
        return std::make_pair (instance.shown(), LibraryFile::makeImage (instance.list().records));
    } });

    struct Folder { std::string name; juce::String shown; };
    const Folder folders[] = {
        { "synced", "synced" },
        { "Biblioth\xe8que", juce::CharPointer_UTF8 ("Biblioth\xc3\xa8que") },
    };

    const auto home = pathOf (juce::File::getSpecialLocation (juce::File::userHomeDirectory));

    // A File made from the path's bytes as they are.
    const auto fileAt = [] (const fs::path& p) { return juce::File (juce::String::fromUTF8 (p.c_str(), (int) p.native().size())); };

    for (const auto& folder : folders)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name + " in " + folder.shown);
            clean();
            fs::remove_all (home / folder.name);
            const auto target = home / folder.name / c.name.toStdString();
            ASSERT_TRUE (fs::create_directory (target.parent_path()));
            ASSERT_TRUE (getSettingsFolder().createDirectory());
            std::ofstream (target, std::ios::binary).write (static_cast<const char*> (c.damaged.getData()), (std::streamsize) c.damaged.getSize());
            fs::create_symlink (target, pathOf (c.file));
            const auto link = print (c.file);

            const auto [said, written] = c.changeAndEnd();

            EXPECT_EQ (said, c.told + folder.shown + "/" + c.aside);
            EXPECT_EQ (print (c.file), link);
            EXPECT_EQ (print (fileAt (target)), "file: " + written.toBase64Encoding());
            EXPECT_EQ (print (fileAt (target.parent_path() / c.aside.toStdString())), "file: " + c.damaged.toBase64Encoding());
            EXPECT_FALSE (childNames().contains (c.aside));
            fs::remove_all (home / folder.name);
        }
    }
}
