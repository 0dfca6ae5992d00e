/*
 * Hands out pointers into the built-in tables rather than copies; callers read them only as far as
 * the sizes declared in the header.
 */
#include "core/program/BankFolder.h"
#include "core/program/ProgramRecord.h"
#include "resources/DefaultProgram.h"
#include "resources/FactoryData.h"

static_assert (sizeof (FactoryData::bytes) == BankFolder::factoryDataSize);

const juce::uint8* BankFolder::getFactoryData() const noexcept
{
    return FactoryData::bytes;
}

const juce::uint8* BankFolder::getFactoryBank (int which) const noexcept
{
    if (which != 0 && which != 1)
        return nullptr;

    // Bank B (1) starts one bank after bank A: 16 + 51,200 = 51,216.
    return FactoryData::bytes + factoryBankOffset + which * RecordLayout::bankBytes;
}

const juce::uint8* BankFolder::getDefaultProgram() const noexcept
{
    return DefaultProgram::record.data();
}
