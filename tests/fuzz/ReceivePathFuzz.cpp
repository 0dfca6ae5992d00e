// The MIDI receive path with any messages: random, truncated, interleaved and oversized. Never a
// crash, the join buffer stays within its cap, the banks keep their size and every parameter
// change names a host parameter or record byte (below 643).
//
// Input: one byte of transfer flags (bit 3: the VST3 plug-in's receive path, which also hands
// messages to the host; bit 4: the bank of the receive's first request), then messages, each a length byte (255: a 16-bit length follows) and
// that many bytes.
#include "core/device/MidiCntrState.h"

#include "FuzzSupport.h"

#include <cstdint>

using FuzzSupport::check;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static MidiCntrState vst2State, vst3State (true);

    if (size == 0)
        return 0;

    const auto flags = data[0];
    auto& state = (flags & 8) != 0 ? vst3State : vst2State;
    state.bankReceiving = (flags & 1) != 0;
    state.transferActive = (flags & 2) != 0;
    state.transferMode = (flags & 4) != 0 ? 7 : 0;

    // A receive takes only the answer to its request in flight: the first program of bank A or B
    // (bit 4), so that its dumps can be stored and asked on from.
    if (state.bankReceiving)
        state.sendDumpRequest (5, (flags >> 4) & 1, 0);

    for (std::size_t pos = 1; pos < size;)
    {
        std::size_t length = data[pos++];

        if (length == 255 && pos + 2 <= size)
        {
            length = (std::size_t) data[pos] << 8 | data[pos + 1];
            pos += 2;
        }

        length = std::min (length, size - pos);

        if (length > 0)
            state.handleIncomingMidiMessage (nullptr, juce::MidiMessage (data + pos, (int) length));

        pos += length;
        check (state.sysexBuffer.size() <= MidiCntrState::maxSysexJoinSize);
    }

    {
        const juce::ScopedLock sl (state.dataLock);
        check (state.bankCopies[0]->programs.getSize() == 51200);
        check (state.bankCopies[1]->programs.getSize() == 51200);
        check (state.pluginBank->editBuffer.getSize() == 400);
        check (state.pluginBank->programs.getSize() == 51200);
    }

    state.takeEvents();

    for (auto change : state.takeParameterChanges())
        check (ParameterChanges::index (change) <= 642);

    state.clearHostMidi();
    return 0;
}
