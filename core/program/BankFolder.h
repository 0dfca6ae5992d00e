#pragma once

#include <juce_core/juce_core.h>

// Holder of the built-in data: the factory banks A and B framed as FactoryData, and the default
// program record. A plain class: it is created wherever built-in data is needed, on any thread.
class BankFolder
{
public:
    static constexpr int factoryDataSize = 102431;
    static constexpr int factoryBankOffset = 16;

    // The 102,431 bytes: 0x00, "Prophet  Data >", bank A, bank B, "< Prophet  Data".
    const juce::uint8* getFactoryData() const noexcept;

    // The 51,200 bytes of factory bank A (0) or B (1); nullptr for any other number.
    const juce::uint8* getFactoryBank (int which) const noexcept;

    // The 400-byte default program record.
    const juce::uint8* getDefaultProgram() const noexcept;
};
