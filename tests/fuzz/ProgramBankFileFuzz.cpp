// Program-bank files of any content: accepted when at least 10 bytes hold a program dump; a
// refused file leaves the bank copy it was meant for untouched.
#include "FuzzSupport.h"
#include "core/settings/FileMan.h"
#include "core/program/Bank_Program.h"
#include "core/program/BankFolder.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    Bytes content (data, data + size);

    if (size > 0 && data[0] % 2 == 1)
        content = dumpsFrom (data + 1, size - 1, data[0] % 4 == 1 ? 128 : 1 + (std::size_t) (data[0] % 20));

    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("fuzz.p_b");
    file.replaceWithData (content.data(), content.size());

    Bank_Program bank ("Program Bank A");
    bank.loadFactoryBank (0);
    const auto before = bank.programs;

    DSI_Program reference;
    const int dumps = reference.splitProgramDumps (content.data(), content.size());

    FileMan fm;
    const bool loaded = fm.loadProgramBankFile (file);
    check (loaded == (content.size() >= 10 && dumps > 0));
    check (fm.program != nullptr);

    if (! loaded)
    {
        check (same (bank.programs, before));
        return 0;
    }

    check (fm.program->dumpCount == dumps && same (fm.fileData, reference.data));

    // What the main component then does with the dumps.
    bank.loadSysexBank (fm.fileData);
    check (bank.getNumPrograms() == 128);

    for (int s = std::min (dumps, 128); s < 128; ++s)
        check (std::memcmp (bank.programs.begin() + (size_t) s * 400, before.begin() + (size_t) s * 400, 400) == 0);

    return 0;
}
