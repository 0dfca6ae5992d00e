// Library files of any content, read by the default-library rule and by the library's load
// dialog (which also takes program-bank files): whole records only, never past the end, each
// staged record taken from the file, no record staged twice, and the default library read back
// exactly as written.
#include "FuzzSupport.h"
#include "core/settings/SettingsFolder.h"
#include "library/lists/KivFile.h"
#include "library/lists/LibraryRecords.h"

#include <algorithm>
#include <vector>

using namespace FuzzSupport;

namespace
{
// Whether the record is one of the whole records of the block.
bool inside (const Bytes& records, const std::uint8_t* record)
{
    for (std::size_t i = 0; i + 400 <= records.size(); i += 400)
        if (std::memcmp (records.data() + i, record, 400) == 0)
            return true;
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    Bytes content (data, data + size);

    // Steering: lengths around the size rule, the start marker in front, or program dumps.
    if (size > 0)
    {
        switch (data[0] % 4)
        {
            case 1:
            {
                static const std::size_t lengths[] = { 1, 12, 13, 412, 413, 805, 826, 1226 };
                content = resized (data + 1, size - 1, lengths[(data[0] / 4) % 8]);
                break;
            }
            case 2:
                content.assign (LibraryFile::startMarker, LibraryFile::startMarker + LibraryFile::markerLength);
                content.insert (content.end(), data + 1, data + size);
                break;
            case 3:
                content = dumpsFrom (data + 1, size - 1, 4);
                break;
            default:
                break;
        }
    }

    const auto image = toBlock (content.data(), content.size());
    const auto signedSize = (long long) content.size();
    const bool isLibraryFile = LibraryFile::hasStartMarker (image);

    // The size rule.
    const auto records = LibraryFile::readRecords (image);
    const long long expected = signedSize >= 413 ? (signedSize - 13) / 400 : 0;
    check ((long long) records.getSize() == expected * 400);
    check (records.isEmpty() || std::memcmp (records.getData(), content.data() + 13, records.getSize()) == 0);

    // The load dialog's reader, then a commit.
    KivFile store;
    store.stageLibraryFile (image);
    const int staged = store.getNumStaged();
    const auto stagedBytes = toBytes (store.stagedRecords);

    // No record is staged twice: sorted, equal records would stand side by side (sorting keeps a
    // file of thousands of records quick to check).
    std::vector<const std::uint8_t*> sorted;
    for (int i = 0; i < staged; ++i)
        sorted.push_back (stagedBytes.data() + (std::size_t) i * 400);
    std::sort (sorted.begin(), sorted.end(), [] (auto a, auto b) { return std::memcmp (a, b, 400) < 0; });
    for (std::size_t i = 1; i < sorted.size(); ++i)
        check (std::memcmp (sorted[i - 1], sorted[i], 400) != 0);

    DSI_Program dumps;
    const int dumpCount = dumps.splitProgramDumps (image);

    if (! isLibraryFile && dumpCount > 0)
    {
        // A bank: at least one record, at most the 128 programs a bank holds.
        check (staged >= 1 && staged <= std::min (dumpCount, 128));
    }
    else
    {
        // The library-file rule: every staged record is one of the file's records.
        const auto fileRecords = toBytes (records);
        for (int i = 0; i < staged; ++i)
            check (inside (fileRecords, stagedBytes.data() + (std::size_t) i * 400));
        check (staged <= (int) expected);
    }

    store.commitImport (false);
    check (store.getNumRecords() == staged);
    check (store.numRows == staged);

    // The file the store writes reads back to the same records.
    if (staged > 0)
    {
        const auto written = store.createFileData();
        check (written.getSize() == (std::size_t) staged * 400 + 26);
        check (store.records == LibraryFile::readRecords (written));
    }

    return 0;
}
