// Host state chunks of any size and content: never a crash, and nothing changes unless the
// chunk is accepted (size floor and header).
#include "core/processor/StateChunks.h"
#include "core/processor/XelmarAudioProcessor.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstring>

using FuzzSupport::check;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static XelmarAudioProcessor processor;

    // The first byte steers the input towards the accepted forms: a bank or program header in
    // front of the rest, so that the checks after the header are reached too.
    juce::MemoryBlock input;
    int kind = 0;

    if (size > 0)
    {
        kind = data[0] % 3;
        if (kind == 1) input.append (StateChunks::bankHeader, StateChunks::bankHeaderLength);
        if (kind == 2) input.append (StateChunks::programHeader, StateChunks::programHeaderLength);
        input.append (data + 1, size - 1);
    }

    auto& bank = *processor.deviceState.pluginBank;
    const auto programsBefore = bank.programs;
    const auto editBefore = bank.editBuffer;
    const int currentBefore = processor.getCurrentProgram();

    const bool bankAccepted = input.getSize() >= (size_t) StateChunks::bankChunkSize
                              && std::memcmp (input.getData(), StateChunks::bankHeader, StateChunks::bankHeaderLength) == 0;
    processor.setStateInformation (input.getData(), (int) input.getSize());

    check (bank.programs.getSize() == 51200);
    check (bank.editBuffer.getSize() == 400);
    check (juce::isPositiveAndBelow (processor.getCurrentProgram(), 128));

    if (! bankAccepted)
        check (bank.programs == programsBefore && bank.editBuffer == editBefore && processor.getCurrentProgram() == currentBefore);

    const auto programsMid = bank.programs;
    const auto editMid = bank.editBuffer;
    const bool programAccepted = input.getSize() >= (size_t) StateChunks::programChunkSize
                                 && std::memcmp (input.getData(), StateChunks::programHeader, StateChunks::programHeaderLength) == 0;
    processor.setCurrentProgramStateInformation (input.getData(), (int) input.getSize());

    if (! programAccepted)
        check (bank.programs == programsMid && bank.editBuffer == editMid);
    else
        check (std::memcmp (bank.editBuffer.getData(), static_cast<const char*> (input.getData()) + 33, 400) == 0);

    processor.deviceState.takeEvents();
    return 0;
}
