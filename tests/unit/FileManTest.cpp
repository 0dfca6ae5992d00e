/*
 * Tests the settings folder's file helpers and FileMan's loading, saving and dialog logic on real
 * files in a temporary home folder. Byte vectors built by recordOf, editDump and programDump are
 * written with writeFile or replaceFileAtomically. They are then read back through FileMan's
 * loaders or read directly, and the result is compared with what was written. The Linux-only tests
 * create links, FIFOs, permission bits and a file-size limit, to reach the cases where a read or
 * write must fail and leave the old file as it was. The dialog tests drive handleChosenFile,
 * either through the askToReplace hook or through the real alert window, pumping the message loop.
 */
#include "core/settings/FileMan.h"
#include "core/settings/PendingNotices.h"
#include "core/program/Bank_Program.h"
#include "core/settings/SettingsFolder.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>

#if JUCE_LINUX
 #include <filesystem>
 #include <fstream>
 #include <set>
 #include <sys/stat.h>
#endif

using namespace RecordLayout;

namespace
{
using Bytes = std::vector<juce::uint8>;

// Copies the bytes into a new block; an empty vector gives an empty block.
juce::MemoryBlock block (const Bytes& b) { return juce::MemoryBlock (b.data(), b.size()); }

Bytes toBytes (const juce::MemoryBlock& b)
{
    const auto* p = static_cast<const juce::uint8*> (b.getData());
    return Bytes (p, p + b.getSize());
}

// Concatenates the parts in the order given; an empty list gives an empty vector.
Bytes join (std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert (out.end(), p.begin(), p.end());
    return out;
}

// Builds a record of recordSize bytes: the first 384 hold fill and the rest stay zero. The name is
// written at nameOffset last, so it wins over the fill wherever the two overlap.
Bytes recordOf (juce::uint8 fill, const char* name = "Test Program")
{
    Bytes r ((size_t) recordSize, 0);
    std::fill (r.begin(), r.begin() + 384, fill);
    writeProgramName (r.data() + nameOffset, name);
    return r;
}

Bytes editDump (const Bytes& r) { return toBytes (ProgramSysex::makeEditBufferDump (r.data(), r.size())); }
// Dumps for bank 0 at the given slot; the single-program loader accepts them just as it accepts an
// edit-buffer dump.
Bytes programDump (const Bytes& r, int slot = 0) { return toBytes (ProgramSysex::makeProgramDump (0, slot, r.data(), r.size())); }

// A fresh folder inside the test's temporary HOME.
juce::File freshFolder (const juce::String& name)
{
    // Passing false gives an unused folder name with no bracketed number, so two tests asking for
    // the same name still get separate folders.
    auto dir = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getNonexistentChildFile (name, "", false);
    dir.createDirectory();
    return dir;
}

juce::File writeFile (const juce::File& dir, const juce::String& name, const Bytes& content)
{
    auto f = dir.getChildFile (name);
    f.replaceWithData (content.data(), content.size());
    return f;
}
} // namespace

TEST (SettingsFolder, LivesInTheUsersApplicationData)
{
    EXPECT_EQ (getSettingsFolderName(), "ZadoDattings");
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_EQ (getSettingsFolder(), home.getChildFile (".config/ZadoDattings"));
    EXPECT_EQ (getBankFileExtension(), ".fxb");
    EXPECT_EQ (getPresetFileExtension(), ".fxp");
}

TEST (SettingsFolder, ReplaceFileAtomically)
{
    const auto dir = freshFolder ("atomic");
    const auto target = dir.getChildFile ("new/folder/file.dat");

    // Creates the folder, then replaces the whole content.
    ASSERT_TRUE (replaceFileAtomically (target, block (Bytes (5000, 1))));
    // The second content is shorter than the first, so reading back exactly 3 bytes shows the file
    // was replaced whole rather than overwritten from the start.
    ASSERT_TRUE (replaceFileAtomically (target, block (Bytes (3, 2))));
    juce::MemoryBlock read;
    target.loadFileAsData (read);
    EXPECT_EQ (toBytes (read), Bytes (3, 2));
    // An empty block is a valid write and leaves a zero-length file.
    EXPECT_TRUE (replaceFileAtomically (target, juce::MemoryBlock()));
    EXPECT_EQ (target.getSize(), 0);

    // No temporary file is left behind.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    // The first count skips hidden files and this one includes them, so a leftover temporary file
    // with a leading dot fails here even though it passes above.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // Failures report false and leave what was there.
    const auto blocker = writeFile (dir, "plainfile", { 9, 9 });
    // The target's parent is a plain file, so no folder can be made for it.
    EXPECT_FALSE (replaceFileAtomically (blocker.getChildFile ("inside.dat"), block ({ 1 })));
    EXPECT_FALSE (replaceFileAtomically (dir.getChildFile ("new"), block ({ 1 })));  // a folder
    EXPECT_TRUE (dir.getChildFile ("new/folder").isDirectory());
    // A default-constructed File has an empty path and must be refused rather than written
    // somewhere.
    EXPECT_FALSE (replaceFileAtomically (juce::File(), block ({ 1 })));

    // A folder that cannot be written keeps the old file.
    const auto locked = dir.getChildFile ("locked");
    ASSERT_TRUE (replaceFileAtomically (locked.getChildFile ("keep.dat"), block ({ 7, 7 })));
    locked.setReadOnly (true);

    // The read-only flag does not stop every user (root can still write), so the refusal is only
    // checked where creating a probe file really fails.
    if (! locked.hasWriteAccess() || ! locked.getChildFile ("probe").create().wasOk())
    {
        EXPECT_FALSE (replaceFileAtomically (locked.getChildFile ("keep.dat"), block ({ 1 })));
        locked.getChildFile ("keep.dat").loadFileAsData (read);
        EXPECT_EQ (toBytes (read), (Bytes { 7, 7 }));
    }

    locked.setReadOnly (false);
}

#if JUCE_LINUX
TEST (SettingsFolder, FailedWriteKeepsTheOldContent)
{
    // A file-size limit makes the write fail part way, as a full disk would.
    const auto dir = freshFolder ("full");
    const auto target = dir.getChildFile ("P08_data.dat");
    ASSERT_TRUE (replaceFileAtomically (target, block (Bytes (10, 5))));

    // The optional lets the 4096-byte limit end before the reads below rather than at the end of
    // the scope; the 102427-byte write cannot fit under it.
    std::optional<TestSupport::FullDisk> full (std::in_place, 4096);
    ASSERT_TRUE (full->isActive());
    const bool written = replaceFileAtomically (target, block (Bytes (102427, 6)));
    full.reset();

    EXPECT_FALSE (written);
    juce::MemoryBlock read;
    target.loadFileAsData (read);
    EXPECT_EQ (toBytes (read), Bytes (10, 5));
    // Only the target remains, so the part-written temporary file was removed.
    EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}
#endif

#if JUCE_LINUX
// A file kept elsewhere through a link (a synced folder) is replaced where it lies, beside itself,
// and the link stays; a link to anything but a file is not followed into it.
TEST (SettingsFolder, ReplaceFileAtomicallyWritesALinksTarget)
{
    namespace fs = std::filesystem;
    const auto dir = freshFolder ("linked");
    const auto synced = dir.getChildFile ("synced");
    synced.getChildFile ("sub").createDirectory();
    writeFile (synced, "lib.p_l", { 1, 1 });
    ASSERT_EQ (mkfifo (synced.getChildFile ("fifo").getFullPathName().toRawUTF8(), 0600), 0);

    // Each link is a pair of name and target; a null target means the link gets the absolute path
    // of synced's c.target.
    struct Case { const char* what; std::vector<std::pair<const char*, const char*>> links; const char* target; bool written; };
    const Case cases[] = {
        { "absolute link", { { "a.p_l", nullptr } }, "lib.p_l", true },
        { "relative link", { { "r.p_l", "synced/lib.p_l" } }, "lib.p_l", true },
        { "link to a link", { { "c.p_l", "b.p_l" }, { "b.p_l", "synced/lib.p_l" } }, "lib.p_l", true },
        { "link to no file yet", { { "n.p_l", "synced/new.p_l" } }, "new.p_l", true },
        { "link to a FIFO", { { "f.p_l", "synced/fifo" } }, "fifo", false },
        { "link to a folder", { { "d.p_l", "synced/sub" } }, "sub", false },
    };

    const auto entries = [&synced] { return synced.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"); };

    for (const auto& c : cases)
    {
        // Rewritten for every case, since an earlier case may have replaced its content with 4, 5,
        // 6.
        writeFile (synced, "lib.p_l", { 1, 1 });
        const auto target = synced.getChildFile (c.target);
        // Entries expected in synced after the write. For "link to no file yet", new.p_l does not
        // exist yet and adds 1; lib.p_l already exists and adds 0; refused cases add nothing.
        const int entriesAfter = entries() + (c.written && ! target.exists() ? 1 : 0);

        // The last link of the list leads to the target; the first is the name written.
        for (const auto& [name, to] : c.links)
            fs::create_symlink (to != nullptr ? fs::path (to) : fs::path (synced.getChildFile (c.target).getFullPathName().toStdString()),
                                fs::path (dir.getChildFile (name).getFullPathName().toStdString()));

        const auto named = dir.getChildFile (c.links.front().first);
        EXPECT_EQ (replaceFileAtomically (named, block ({ 4, 5, 6 })), c.written) << c.what;

        // Replacing through a link must not turn any link of the chain into a plain file.
        for (const auto& link : c.links)
            EXPECT_TRUE (dir.getChildFile (link.first).isSymbolicLink()) << c.what;

        if (c.written)
        {
            juce::MemoryBlock read;
            target.loadFileAsData (read);
            EXPECT_EQ (toBytes (read), (Bytes { 4, 5, 6 })) << c.what;
        }

        // Nothing but what was there before, and a new target, lies beside the target.
        EXPECT_EQ (entries(), entriesAfter) << c.what;
    }

    // The refused write through the FIFO link must leave the FIFO itself in place.
    EXPECT_EQ (fs::status (fs::path (synced.getChildFile ("fifo").getFullPathName().toStdString())).type(), fs::file_type::fifo);
}

// A file kept through a link in a folder that another system named (in Latin-1, or in bytes that
// are no text at all) is read, replaced and set aside there as in any other folder, and the link
// stays. The name it is kept under is said with the folder's name as text: a byte that is not
// UTF-8 reads as its Latin-1 character, or as U+FFFD where Latin-1 has none.
TEST (SettingsFolder, ALinkIntoAFolderOfAnyNameIsFollowedByItsBytes)
{
    namespace fs = std::filesystem;
    const fs::path dir (freshFolder ("named").getFullPathName().toStdString());

    // These helpers work on std::filesystem paths, so names that are not valid text reach the file
    // system as raw bytes.
    const auto put = [] (const fs::path& p, const Bytes& b) { std::ofstream (p, std::ios::binary).write ((const char*) b.data(), (std::streamsize) b.size()); };
    const auto bytesAt = [] (const fs::path& p) { std::ifstream in (p, std::ios::binary); return Bytes (std::istreambuf_iterator<char> (in), {}); };
    const auto entries = [] (const fs::path& folder)
    {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator (folder))
            names.insert (e.path().filename().string());
        return names;
    };

    struct Case { const char* what; std::string folder, file, aside; juce::String shown; };
    // Folder and file names are given as raw bytes; shown is the text that keptAsName must return
    // for the file set aside.
    const Case cases[] = {
        { "plain", "synced", "p08Lib.p_l", "p08Lib damaged.p_l", "synced/p08Lib damaged.p_l" },
        { "UTF-8", "Biblioth\xc3\xa8que", "p08Lib.p_l", "p08Lib damaged.p_l", juce::CharPointer_UTF8 ("Biblioth\xc3\xa8que/p08Lib damaged.p_l") },
        { "Latin-1", "Biblioth\xe8que", "p08Lib.p_l", "p08Lib damaged.p_l", juce::CharPointer_UTF8 ("Biblioth\xc3\xa8que/p08Lib damaged.p_l") },
        { "Latin-1 just before the separator", "Caf\xe9", "P08_data.dat", "P08_data damaged.dat", juce::CharPointer_UTF8 ("Caf\xc3\xa9/P08_data damaged.dat") },
        { "beyond Unicode", "\xf4\x90\x80\x80", "notices.txt", "notices damaged.txt",
          juce::CharPointer_UTF8 ("\xc3\xb4\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd/notices damaged.txt") },
        { "a file named in Latin-1", "elsewhere", "Biblioth\xe8que.p_l", "Biblioth\xe8que damaged.p_l",
          juce::CharPointer_UTF8 ("elsewhere/Biblioth\xc3\xa8que damaged.p_l") },
    };

    int n = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto folder = dir / c.folder;
        const auto target = folder / c.file;
        fs::create_directories (folder);
        put (target, { 1, 1 });

        // Numbered so that every case gets its own link in dir.
        const auto link = dir / ("link " + std::to_string (++n));
        fs::create_symlink (target, link);
        const juce::File named (link.string());

        juce::MemoryBlock read;
        EXPECT_EQ (readWholeRegularFile (named, read, 1000), WholeFileRead::read);
        EXPECT_EQ (toBytes (read), (Bytes { 1, 1 }));

        EXPECT_TRUE (replaceFileAtomically (named, block ({ 4, 5, 6 })));
        EXPECT_EQ (bytesAt (target), (Bytes { 4, 5, 6 }));
        // After the replace the folder holds only the target: no temporary file is left beside it.
        EXPECT_EQ (entries (folder), std::set<std::string> { c.file });

        // The set-aside file stays in the target's folder and takes the name with "damaged" added
        // before the extension; the link in dir is not renamed.
        const auto aside = setFileAside (named, "damaged");
        EXPECT_EQ (fs::path (aside.getFullPathName().toStdString()), folder / c.aside);
        EXPECT_EQ (entries (folder), std::set<std::string> { c.aside });
        EXPECT_EQ (bytesAt (folder / c.aside), (Bytes { 4, 5, 6 }));
        EXPECT_EQ (FileMan::keptAsName (named, aside), c.shown);

        std::error_code ec;
        // The error_code overload returns an empty path instead of throwing when the link has
        // gone, so a lost link fails the comparison.
        EXPECT_EQ (fs::read_symlink (link, ec), target);
    }
}

// The notice of a file of the settings folder that was set aside, or left as it is, and what else
// the user is to know of it: that is always said, within a notice's bound. A name too long for
// the rest keeps its start and its end.
TEST (FileMan, ASetAsideNoticeSaysWhatFollowsItWithinTheBound)
{
    const auto file = getSettingsFolder().getChildFile ("P08_data.dat");
    const juce::String after (": banks A and B came from it");
    const auto ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);
    const auto longName = juce::String::repeatedString ("f", 250);

    struct Case { const char* what; juce::File aside; juce::String start, end; };
    // An empty aside stands for a file left as it is. A case with an empty end must match the
    // notice exactly; the others must be cut to the bound.
    const Case cases[] = {
        { "beside it", file.getSiblingFile ("P08_data damaged.dat"), "Damaged file kept as P08_data damaged.dat" + after, {} },
        { "left as it is", {}, "P08_data.dat is damaged: left as it is" + after, {} },
        { "beside a link's target, in a folder of a long name", juce::File ("/home/" + longName + "/P08_data damaged.dat"),
          "Damaged file kept as fff", "f/P08_data damaged.dat" + after },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto notice = FileMan::setAsideNotice (file, c.aside, true, FileMan::ReadResult::read, after);

        if (c.end.isEmpty())
        {
            EXPECT_EQ (notice, c.start);
            continue;
        }

        // The long folder name forces a cut: the notice fills exactly maximumNoticeLength, keeps
        // its start and end, and marks the gap with an ellipsis between two f's.
        EXPECT_EQ (notice.length(), PendingNotices::maximumNoticeLength);
        EXPECT_TRUE (notice.startsWith (c.start)) << notice;
        EXPECT_TRUE (notice.endsWith (c.end)) << notice;
        EXPECT_TRUE (notice.contains ("f" + ellipsis + "f")) << notice;
    }
}

// A file that the user made private stays private when it is written: the new file takes the
// old one's permissions (through a link, the file it leads to keeps its own). A new file gets
// the usual ones, from the umask.
TEST (SettingsFolder, ReplaceFileAtomicallyKeepsTheFilesPermissions)
{
    namespace fs = std::filesystem;
    const auto dir = freshFolder ("private");
    // Modes are compared as octal text such as "600", which keeps failure messages readable.
    const auto octal = [] (int mode) { return juce::String::formatted ("%o", mode).toStdString(); };
    const auto modeOf = [&octal] (const juce::File& f)
    {
        struct stat st {};
        // Masking with 07777 keeps only the permission bits and drops the file-type bits; a file
        // that cannot be stat'ed reads as "none".
        return ::stat (f.getFullPathName().toRawUTF8(), &st) == 0 ? octal ((int) (st.st_mode & 07777)) : std::string ("none");
    };

    struct Case { const char* name; int mode; bool throughLink; };
    const Case cases[] = {
        { "P08_data.dat", 0600, false },
        { "phplugkiv.dat", 0640, false },
        { "p08Lib.p_l", 0600, true },
    };

    for (const auto& c : cases)
    {
        const auto file = writeFile (dir, c.name, { 1, 2, 3 });
        // The mode is set before the replace, so the check below shows whether the new file took
        // the old file's permissions.
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), (mode_t) c.mode), 0);
        auto named = file;

        if (c.throughLink)
        {
            named = dir.getChildFile (juce::String ("link to ") + c.name);
            fs::create_symlink (fs::path (file.getFullPathName().toStdString()), fs::path (named.getFullPathName().toStdString()));
        }

        ASSERT_TRUE (replaceFileAtomically (named, block ({ 4, 5 }))) << c.name;
        // stat follows links, so for the link case this checks the mode of the file the link leads
        // to.
        EXPECT_EQ (modeOf (file), octal (c.mode)) << c.name;
        EXPECT_EQ (named.isSymbolicLink(), c.throughLink) << c.name;
        juce::MemoryBlock read;
        file.loadFileAsData (read);
        EXPECT_EQ (toBytes (read), (Bytes { 4, 5 })) << c.name;
    }

    // With umask 022, a file created with the usual 0666 gets 0644, which matches the expected
    // "644".
    const auto oldMask = ::umask (022);
    ASSERT_TRUE (replaceFileAtomically (dir.getChildFile ("new.dat"), block ({ 1 })));
    ::umask (oldMask);
    EXPECT_EQ (modeOf (dir.getChildFile ("new.dat")), "644");
}

// Only regular files are opened and read, to the size limit: a FIFO would wait for a writer and
// a device never end. A file picked in a dialog that is gone when it is read could not be read,
// which the loaders say.
TEST (FileMan, ReadsOnlyRegularFilesWithinTheLimit)
{
    namespace fs = std::filesystem;
    const auto dir = freshFolder ("special");
    const auto path = [&dir] (const char* name) { return fs::path (dir.getChildFile (name).getFullPathName().toStdString()); };

    writeFile (dir, "plain", { 1, 2, 3 });
    ASSERT_EQ (mkfifo (path ("fifo").c_str(), 0600), 0);
    // /dev/zero never ends and /proc/self/mem is not a regular file; both are reached through
    // links, so the type check must follow the link.
    fs::create_symlink ("/dev/zero", path ("zero"));
    fs::create_symlink ("/proc/self/mem", path ("mem"));
    fs::create_symlink (path ("plain"), path ("link"));
    fs::create_symlink (path ("nowhere"), path ("dangling"));
    dir.getChildFile ("folder").createDirectory();
    dir.getChildFile ("limit").create();
    // A file of exactly maximumFileSize must still read, and one byte more must be tooLarge.
    fs::resize_file (path ("limit"), FileMan::maximumFileSize);
    dir.getChildFile ("past").create();
    fs::resize_file (path ("past"), FileMan::maximumFileSize + 1);

    using R = FileMan::ReadResult;
    struct Case { const char* name; R result; size_t size; };
    const Case cases[] = {
        { "plain", R::read, 3 },
        { "link", R::read, 3 },
        { "limit", R::read, (size_t) FileMan::maximumFileSize },
        { "past", R::tooLarge, 0 },
        { "fifo", R::failed, 0 },
        { "zero", R::failed, 0 },
        { "mem", R::failed, 0 },
        { "folder", R::failed, 0 },
        { "dangling", R::missing, 0 },
        { "absent", R::missing, 0 },
    };

    for (const auto& c : cases)
    {
        // The block starts at 7 bytes, so each failing case also shows that a refused read empties
        // it to size 0.
        juce::MemoryBlock bytes (7);
        EXPECT_EQ (FileMan::readWholeFile (dir.getChildFile (c.name), bytes), c.result) << c.name;
        EXPECT_EQ (bytes.getSize(), c.size) << c.name;
    }

    FileMan fm;
    // Both loaders report an absent file with cannotReadText.
    EXPECT_FALSE (fm.loadProgramFile (dir.getChildFile ("absent")));
    EXPECT_EQ (fm.refusalText, FileMan::cannotReadText);
    EXPECT_FALSE (fm.loadProgramBankFile (dir.getChildFile ("absent")));
    EXPECT_EQ (fm.refusalText, FileMan::cannotReadText);
    EXPECT_FALSE (fm.loadProgramFile (dir.getChildFile ("fifo")));
    EXPECT_EQ (fm.refusalText, FileMan::cannotReadText);
    // For a missing file, describeRead returns cannotReadText even when a different text is passed
    // in.
    EXPECT_EQ (FileMan::describeRead (R::missing, FileMan::notBankFileText), FileMan::cannotReadText);
}
#endif

// Another instance replaces the file (atomically, as every writer of these files does) while this
// one reads it: each read gets one whole version, the old or the new, and none is refused. A small
// and a large version alternate, so that a reader that took one version's size and read the other
// would come short.
TEST (FileMan, AFileReplacedWhileItIsReadReadsWholeInOneOfItsVersions)
{
    const auto file = freshFolder ("replaced").getChildFile ("p08Lib.p_l");
    // The two versions differ in size and in content, so a read that mixed a size from one with
    // bytes from the other matches neither.
    const auto large = block (Bytes (16 * 1024, 1)), small = block (Bytes (13, 2));
    ASSERT_TRUE (replaceFileAtomically (file, large));

    std::atomic<bool> stop { false };
    std::atomic<int> replaces { 0 }, failedWrites { 0 };
    std::thread writer ([&]
    {
        // Even n writes the small version and odd n the large one, so consecutive replaces always
        // change the size.
        for (int n = 0; ! stop; ++n, ++replaces)
            if (! replaceFileAtomically (file, n % 2 == 0 ? small : large))
                ++failedWrites;
    });

    // The reads go on until the writer has replaced the file often enough for the two to meet.
    int reads = 0, refused = 0, notAVersion = 0;

    // Stops only once both counts reach 500, so a fast reader cannot finish before the writer has
    // run.
    while (reads < 500 || replaces < 500)
    {
        juce::MemoryBlock bytes;
        const auto result = FileMan::readWholeFile (file, bytes);
        ++reads;

        if (result != FileMan::ReadResult::read)
            ++refused;
        else if (bytes != large && bytes != small)
            ++notAVersion;
    }

    // The writer checks stop before each replace, so join waits for at most one more write.
    stop = true;
    writer.join();

    EXPECT_EQ (refused, 0) << "of " << reads << " reads during " << replaces << " replaces";
    EXPECT_EQ (notAVersion, 0) << "of " << reads << " reads";
    EXPECT_EQ (failedWrites, 0);
}

TEST (FileMan, DialogTable)
{
    // The open filter ends with a semicolon and the save filter does not; for action 104 only the
    // saved filter drops *.p_b.
    struct Row { int action; juce::StringArray patterns; const char* title; const char* openFilter; const char* saveFilter; };
    const Row rows[] = {
        { 1, { "*.p_p", "*.syx" }, "Load Single Prophet Program", "*.p_p;*.syx;", "*.p_p;*.syx" },
        { 3, { "*.p_b", "*.syx" }, "Load Prophet Program Bank", "*.p_b;*.syx;", "*.p_b;*.syx" },
        { 4, { "*.p_l", "*.p_b" }, "Load Program Library", "*.p_l;*.p_b;", "*.p_l;*.p_b" },
        { 10, { "*.fxb" }, "Load FX Preset Bank", "*.fxb;", "*.fxb" },
        { 11, { "*.fxp" }, "Load FX Preset", "*.fxp;", "*.fxp" },
        { 101, { "*.p_p", "*.syx" }, "Save Prophet Program", "*.p_p;*.syx;", "*.p_p;*.syx" },
        { 103, { "*.p_b", "*.syx" }, "Save Prophet Program Bank", "*.p_b;*.syx;", "*.p_b;*.syx" },
        { 104, { "*.p_l" }, "Save Prophet Program Library", "*.p_l;", "*.p_l" },
        { 110, { "*.fxb" }, "Save FX Preset Bank", "*.fxb;", "*.fxb" },
        { 111, { "*.fxp" }, "Save FX Preset", "*.fxp;", "*.fxp" },
    };

    FileMan fm;

    for (const auto& r : rows)
    {
        fm.setDialog (r.action);
        EXPECT_EQ (fm.wildcards, r.patterns) << r.action;
        EXPECT_EQ (fm.dialogTitle, r.title) << r.action;
        EXPECT_EQ (fm.getFilter (FileMan::openMode), r.openFilter) << r.action;
        EXPECT_EQ (fm.getFilter (FileMan::saveMode), r.saveFilter) << r.action;
    }

    // Action 2 clears the wildcards but leaves the title from the previous call, which was action
    // 111.
    fm.setDialog (2);
    EXPECT_TRUE (fm.wildcards.isEmpty());
    EXPECT_EQ (fm.dialogTitle, "Save FX Preset");
}

TEST (FileMan, SaveExtensionRule)
{
    const auto dir = freshFolder ("ext");
    struct Case { int action; const char* picked; const char* saved; };
    // A picked name keeps its ending when that ending is two or three characters after a dot. A
    // dot followed by one character or none still gets the extension, and action 2 adds nothing.
    const Case cases[] = {
        { 110, "bank", "bank.fxb" },
        { 110, "bank.fxb", "bank.fxb" },
        { 110, "bank.x", "bank.x.fxb" },
        { 110, "bank.", "bank..fxb" },
        { 110, "bank.ab", "bank.ab" },
        { 101, "prog.syx", "prog.syx" },
        { 101, "prog", "prog.p_p" },
        { 103, "my.banks/all", "my.banks/all.p_b" },  // the last "." of the file name counts
        { 104, "lib", "lib.p_l" },
        { 111, "one", "one.fxp" },
        { 2, "other", "other" },
    };

    FileMan fm;

    for (const auto& c : cases)
        EXPECT_EQ (fm.applySaveExtension (c.action, dir.getChildFile (c.picked)), dir.getChildFile (c.saved)) << c.picked;
}

TEST (FileMan, ChosenFileHandling)
{
    const auto dir = freshFolder ("chosen");
    const auto existing = writeFile (dir, "taken.fxb", { 1, 2, 3 });

    int asked = 0;
    bool answer = false;
    FileMan fm;
    // Counts each question, checks that it names the file that exists, and replies at once with
    // the case's answer.
    fm.askToReplace = [&] (const juce::File& f, std::function<void (bool)> reply)
    {
        ++asked;
        EXPECT_EQ (f, existing);
        reply (answer);
    };

    struct Case { const char* what; int mode; juce::File picked; bool answer; bool result; int asks; juce::File chosen; };
    const juce::File before = dir.getChildFile ("before");
    // Saving "taken" becomes taken.fxb, which already exists, so the user is asked. Picking the
    // existing file itself asks nothing, since the dialog has already confirmed it.
    const Case cases[] = {
        { "cancelled open", FileMan::openMode, {}, false, false, 0, before },
        { "cancelled save", FileMan::saveMode, {}, false, false, 0, before },
        { "open keeps the name", FileMan::openMode, dir.getChildFile ("taken"), false, true, 0, dir.getChildFile ("taken") },
        { "save to a new name", FileMan::saveMode, dir.getChildFile ("fresh"), false, true, 0, dir.getChildFile ("fresh.fxb") },
        { "save onto the confirmed file", FileMan::saveMode, existing, false, true, 0, existing },
        { "extension leads to another file: keep it", FileMan::saveMode, dir.getChildFile ("taken"), false, false, 1, before },
        { "extension leads to another file: replace", FileMan::saveMode, dir.getChildFile ("taken"), true, true, 1, existing },
    };

    for (const auto& c : cases)
    {
        // Reset before each case, so a case that must leave chosenFile alone shows before.
        fm.chosenFile = before;
        asked = 0;
        answer = c.answer;
        int result = -1;
        // Every case uses the preset-bank action, so saving adds .fxb; opening keeps the picked
        // name unchanged.
        fm.handleChosenFile (c.mode, FileMan::savePresetBankAction, c.picked, [&] (bool ok) { result = ok ? 1 : 0; });

        EXPECT_EQ (result, c.result ? 1 : 0) << c.what;
        EXPECT_EQ (asked, c.asks) << c.what;
        EXPECT_EQ (fm.chosenFile, c.chosen) << c.what;
    }
}

TEST (FileMan, ReplaceQuestionNamesTheFileAnswersByItsButtonsAndGoesWithItsFileMan)
{
    const auto dir = freshFolder ("question");
    const auto existing = writeFile (dir, "taken.fxb", { 1, 2, 3 });
    const auto before = dir.getChildFile ("before");

    struct Case
    {
        const char* button;   // null: no answer, the FileMan goes
        int result;           // 1 replace, 0 keep, -1 no answer
    };

    for (const auto& c : { Case { "Replace", 1 }, Case { "Cancel", 0 }, Case { nullptr, -1 } })
    {
        SCOPED_TRACE (c.button != nullptr ? c.button : "the FileMan goes");
        // Held on the heap so the last case can destroy the FileMan while its question is still
        // open.
        auto fm = std::make_unique<FileMan>();
        fm->chosenFile = before;
        int result = -1;
        fm->handleChosenFile (FileMan::saveMode, FileMan::savePresetBankAction, dir.getChildFile ("taken"),
                              [&] (bool ok) { result = ok ? 1 : 0; });

        auto* box = WidgetTest::findAlertWindow();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Replace File");
        EXPECT_EQ (box->getDescription(), "Replace File. \"taken.fxb\" already exists.\nDo you want to replace it?");

        std::map<juce::String, juce::TextButton*> buttons;
        // Buttons are collected by text, so the checks below need exactly a Replace and a Cancel
        // button.
        for (auto* child : box->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child))
                buttons[b->getButtonText()] = b;

        ASSERT_EQ (buttons.size(), 2u);
        ASSERT_EQ (buttons.count ("Replace") + buttons.count ("Cancel"), 2u);

        if (c.button != nullptr)
        {
            buttons[c.button]->triggerClick();
            // The click's answer reaches the callback through the message loop, so the loop runs
            // until result is set.
            ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return result >= 0; }));
            EXPECT_EQ (fm->chosenFile, c.result == 1 ? existing : before);
        }
        else
        {
            // With the FileMan gone, its question must close and the callback must never run, so
            // result stays -1.
            fm.reset();
        }

        EXPECT_TRUE (TestSupport::runMessageLoopUntil ([] { return WidgetTest::findAlertWindow() == nullptr; }));

        // Once a message posted now has arrived, so has every one posted before it: the box's
        // answer too.
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return *delivered; }));
        EXPECT_EQ (result, c.result);

        // A question left behind would keep every later window from the mouse and keys.
        delete WidgetTest::findAlertWindow();
    }
}

TEST (FileMan, ExtractSysexBlock)
{
    struct Case { Bytes in; Bytes out; };
    // The block runs from the first F0 to the first F7 after it; an F7 before it is ignored and a
    // second F0 inside it is kept. Without both markers the result is empty.
    const Case cases[] = {
        { { 1, 0xF0, 5, 0xF7, 0xF7 }, { 0xF0, 5, 0xF7 } },
        { { 0xF7, 0xF0, 0xF0, 0xF7 }, { 0xF0, 0xF0, 0xF7 } },
        { { 0xF0 }, {} },
        { { 1, 2, 0xF7 }, {} },
        { { 0xF0, 1, 2 }, {} },
        { {}, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (toBytes (FileMan::extractSysexBlock (block (c.in))), c.out);
}

TEST (FileMan, SingleProgramFiles)
{
    const auto dir = freshFolder ("single");
    const auto r = recordOf (0x23, "Loaded Program");
    auto expected = r;

    // A 400-byte record inside F0 ... F7 is taken as it is.
    auto rawRecord = r;
    // Only the first and last bytes are markers and the body holds no F0 or F7, so the whole
    // record is one block.
    rawRecord.front() = 0xF0;
    rawRecord.back() = 0xF7;
    std::fill (rawRecord.begin() + 1, rawRecord.end() - 1, 0x10);

    // One byte shorter than an edit-buffer dump, so the length is refused even though F0 and F7
    // still frame the block.
    auto short445 = editDump (r);
    short445.erase (short445.begin() + 100);

    struct Case { const char* what; Bytes content; bool loaded; Bytes record; };
    // Only the first block counts: trailing junk after a good dump is ignored, and a good dump
    // after a refused block does not rescue the file.
    const Case cases[] = {
        { "9 bytes", Bytes (9, 0xF0), false, {} },
        { "junk, edit-buffer dump, junk", join ({ { 1, 2, 3 }, editDump (r), { 0xF0, 9, 0xF7 } }), true, expected },
        { "program dump", programDump (r, 17), true, expected },
        { "400-byte record block", rawRecord, true, rawRecord },
        { "first block 445 bytes", join ({ short445, editDump (r) }), false, {} },
        { "no F7", join ({ { 0xF0 }, Bytes (600, 1) }), false, {} },
        { "no SysEx", Bytes (600, 1), false, {} },
    };

    for (const auto& c : cases)
    {
        // Both extensions must load the same way.
        for (const char* extension : { ".p_p", ".syx" })
        {
            const auto f = writeFile (dir, juce::String ("prog") + extension, c.content);
            FileMan fm;
            EXPECT_EQ (fm.loadProgramFile (f), c.loaded) << c.what << extension;

            if (c.loaded)
            {
                ASSERT_NE (fm.program, nullptr);
                EXPECT_EQ (toBytes (fm.program->getData()), c.record) << c.what;
                // sysexBlock keeps the first block exactly as extractSysexBlock finds it in the
                // file.
                EXPECT_EQ (toBytes (fm.sysexBlock), toBytes (FileMan::extractSysexBlock (block (c.content)))) << c.what;
            }
        }
    }

    FileMan fm;
    EXPECT_FALSE (fm.loadProgramFile (dir.getChildFile ("absent.p_p")));
    // A file that cannot be read leaves fileData empty.
    EXPECT_EQ (fm.fileData.getSize(), 0u);

    // A block of a refused length still replaces the program of the last load with a new one.
    ASSERT_TRUE (fm.loadProgramFile (writeFile (dir, "good.p_p", editDump (r))));
    // Names come back padded with spaces to 16 characters: 14 letters plus 2 spaces.
    ASSERT_EQ (fm.program->getName(), "Loaded Program  ");
    EXPECT_FALSE (fm.loadProgramFile (writeFile (dir, "refused.p_p", short445)));
    ASSERT_NE (fm.program, nullptr);
    // A refused block still leaves a program, the default one, rather than the program of the
    // previous load.
    EXPECT_EQ (fm.program->getName(), "Untitled        ");
    EXPECT_EQ (fm.program->getData(), DSI_Program().getData());
}

TEST (FileMan, ProgramBankFiles)
{
    const auto dir = freshFolder ("banks");

    Bytes allDumps;
    // Slot k is filled with k + 1, so every loaded slot can be traced back to its own dump.
    for (int k = 0; k < 128; ++k)
        allDumps = join ({ allDumps, programDump (recordOf ((juce::uint8) (k + 1)), k) });

    // Stray bytes, and an F7 F0 pair, sit between the dumps; all three dumps must still be found.
    const auto three = join ({ { 0x00 }, programDump (recordOf (1)), { 0xF7, 0xF0 }, programDump (recordOf (2)), programDump (recordOf (3)) });

    // An F0 every 7 bytes with no F7 anywhere, so no dump can be found.
    Bytes noDump (500, 0);
    for (size_t i = 0; i < noDump.size(); i += 7)
        noDump[i] = 0xF0;

    struct Case { const char* what; Bytes content; bool loaded; int dumps; int replaced; };
    const Case cases[] = {
        { "128 dumps and 2 trailing bytes", join ({ allDumps, { 0xF0, 0xF7 } }), true, 128, 128 },
        { "3 dumps among junk", three, true, 3, 3 },
        { "500 bytes without a dump", noDump, false, 0, 0 },
        { "9 bytes", Bytes (9, 0xF0), false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto f = writeFile (dir, "bank.p_b", c.content);
        FileMan fm;
        EXPECT_EQ (fm.loadProgramBankFile (f), c.loaded) << c.what;
        ASSERT_NE (fm.program, nullptr);
        // dumpCount is set even when the load fails, reading 0.
        EXPECT_EQ (fm.program->dumpCount, c.dumps) << c.what;

        if (! c.loaded)
            continue;

        EXPECT_EQ (fm.fileData, fm.program->data);
        Bank_Program bank ("Program Bank A");
        // The bank starts from its defaults, so slots past the last dump must keep the name
        // Untitled.
        bank.initialiseWithDefault();
        bank.loadSysexBank (fm.fileData);
        ASSERT_EQ (bank.getNumPrograms(), 128);

        for (int s = 0; s < 128; ++s)
        {
            if (s < c.replaced)
                EXPECT_EQ (toBytes (bank.getProgramData (s)), recordOf ((juce::uint8) (s + 1))) << c.what << s;
            else
                EXPECT_EQ (bank.getProgramName (s), "Untitled        ") << c.what << s;
        }
    }
}

TEST (FileMan, SavedFilesLoadBack)
{
    const auto dir = freshFolder ("saved");

    // A single program: exactly one edit-buffer dump.
    const auto r = recordOf (0x5A, "Saved Single");
    const auto single = dir.getChildFile ("single.p_p");
    ASSERT_TRUE (FileMan::saveProgramFile (single, block (r)));
    // One edit-buffer dump of the record fills 444 bytes.
    EXPECT_EQ (single.getSize(), 444);

    FileMan fm;
    ASSERT_TRUE (fm.loadProgramFile (single));
    EXPECT_EQ (toBytes (fm.program->getData()), r);
    EXPECT_EQ (fm.program->name, "Saved Single    ");

    // A bank: 128 program dumps, slot 0 first, carrying the bank and slot numbers.
    Bank_Program source ("Program Bank B");
    for (int s = 0; s < 128; ++s)
        source.setProgram (s, block (recordOf ((juce::uint8) (s * 2), ("Slot " + juce::String (s)).toRawUTF8())));

    const auto bankFile = dir.getChildFile ("bank.p_b");
    ASSERT_TRUE (FileMan::saveBankFile (bankFile, source, 1));
    // Every program dump takes 446 bytes, so 128 slots make 57088 bytes.
    EXPECT_EQ (bankFile.getSize(), 128 * 446);

    juce::MemoryBlock raw;
    bankFile.loadFileAsData (raw);
    const auto* b = static_cast<const juce::uint8*> (raw.getData());
    // The dump for slot 5 starts at byte 2230; its bytes 4 and 5 carry bank 1 and slot 5.
    EXPECT_EQ (b[446 * 5 + 4], 1);
    EXPECT_EQ (b[446 * 5 + 5], 5);

    ASSERT_TRUE (fm.loadProgramBankFile (bankFile));
    Bank_Program loaded ("temp");
    loaded.loadSysexBank (fm.fileData);
    // Loading the saved bank gives back every slot's record, name included.
    EXPECT_EQ (loaded.programs, source.programs);
}
