// Bank-copy files of any content: both copies come from the file only when it holds more than
// 1000 bytes and both banks, otherwise from the factory banks; loading a bank from an image that
// is too short leaves the bank as it was.
#include "FuzzSupport.h"
#include "core/program/BankFolder.h"
#include "core/device/MidiCntrState.h"
#include "core/settings/SettingsFolder.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace RecordLayout;
    Bytes content (data, data + size);

    // Steering: images around the lengths that matter.
    if (size > 0 && data[0] % 2 == 1)
    {
        static const std::size_t lengths[] = { 1000, 1001, 102413, 102414, 102427, 102428 };
        content = resized (data + 1, size - 1, lengths[(data[0] / 2) % 6]);
    }

    const auto image = toBlock (content.data(), content.size());

    // The bank operation on its own.
    for (int which = 0; which < 2; ++which)
    {
        Bank_Program bank ("temp");
        bank.loadFactoryBank (1 - which);
        const auto before = bank.programs;
        bank.loadFromDataFile (which, image);

        const std::size_t start = 14 + (std::size_t) which * bankBytes;
        if (content.size() < start + bankBytes)
            check (same (bank.programs, before));
        else
            check (std::memcmp (bank.programs.getData(), content.data() + start, (size_t) bankBytes) == 0);
    }

    // The start-up rule, through a whole device state (one input in eight: it writes both files
    // again when it is destroyed). A file that is not as the plug-in writes it is kept aside,
    // whole, before it is written over (at start-up when it is cut short, at the end otherwise).
    if (size % 8 == 3)
    {
        getSettingsFolder().deleteRecursively();
        check (replaceFileAtomically (MidiCntrState::getDataFile(), content.data(), content.size()));
        const bool fromFile = content.size() > 1000 && content.size() >= 102414;
        juce::MemoryBlock written;

        {
            MidiCntrState state;

            for (int which = 0; which < 2; ++which)
            {
                const auto& programs = state.bankCopies[which]->programs;
                check (programs.getSize() == (size_t) bankBytes);
                const auto* expected = fromFile ? content.data() + 14 + (size_t) which * bankBytes : BankFolder().getFactoryBank (which);
                check (std::memcmp (programs.getData(), expected, (size_t) bankBytes) == 0);
            }

            written = state.buildDataFileImage();
        }

        juce::MemoryBlock after, kept;
        check (MidiCntrState::getDataFile().loadFileAsData (after) && same (after, written));

        const auto aside = getSettingsFolder().getChildFile ("P08_data damaged.dat");
        const bool keptAside = ! content.empty() && ! MidiCntrState::isDataFileAsWritten (image);
        check (aside.existsAsFile() == keptAside);
        check (! keptAside || (aside.loadFileAsData (kept) && same (kept, image)));
    }

    return 0;
}
