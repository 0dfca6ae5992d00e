// Saved states of any content handed to the VST3 plug-in's component, which JUCE's VST3 wrapper
// parses before the processor sees them, as a host hands a project's state over: never a crash,
// the answer is kResultTrue or kResultFalse, and a refused state changes nothing.
//
// The first byte chooses the stream (one that tells its size when (byte / 5) is odd) and what the
// rest of the input is (byte % 5):
//   0     the state itself
//   1..4  edits of one saved state in the forms that hosts hand over: 1 as the plug-in saves it
//         (VstW header, CcnK bank header, chunk), 2 the CcnK bank alone, 3 the chunk alone, 4 a
//         .vstpreset file. Each edit is 4 bytes: an offset, where it counts from (bit 0: the
//         start or back from the end; bit 7 set: bits 1..6 add that many 256-byte steps, else the
//         offset is within the headers or trailers), an operation (xor, set, cut there, fill 8
//         bytes) and a value. Without edits the state must load as it was saved.
#include "core/processor/StateChunks.h"
#include "core/program/ProgramRecord.h"

#include "FuzzSupport.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include "tests/support/Vst3StateStreams.h"

#include <cstdint>
#include <cstring>

using Vst3StateStreams::Bytes;
using Vst3StateStreams::getState;
using FuzzSupport::check;
using namespace Steinberg;

namespace
{
struct Plugin
{
    Plugin()
    {
        // The component class, through the wrapper's factory, as a host finds it.
        IPtr<IPluginFactory> factory (GetPluginFactory(), false);
        check (factory != nullptr);

        for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
        {
            PClassInfo info;
            check (factory->getClassInfo (i, &info) == kResultOk);

            if (std::strcmp (info.category, kVstAudioEffectClass) == 0)
            {
                void* made = nullptr;
                check (factory->createInstance (info.cid, Vst::IComponent::iid, &made) == kResultOk);
                component = IPtr<Vst::IComponent> (static_cast<Vst::IComponent*> (made), false);
                classId = FUID::fromTUID (info.cid);
            }
        }

        check (component != nullptr && component->initialize (nullptr) == kResultOk);

        // A state that differs from the plug-in's first one in every record, the edit buffer and
        // the program, loaded as a plain chunk and saved again by the plug-in.
        const auto first = getState (*component);
        juce::Random random (0x51a7e);
        juce::MemoryBlock programs ((size_t) RecordLayout::bankBytes), edit ((size_t) RecordLayout::recordSize);

        for (auto* block : { &programs, &edit })
            for (size_t i = 0; i < block->getSize(); ++i)
                (*block)[i] = (char) random.nextInt (128);

        const auto chunk = FuzzSupport::toBytes (StateChunks::makeBankChunk (programs, 77, edit));
        check (Vst3StateStreams::setState (*component, chunk, true) == kResultTrue);
        saved = getState (*component);
        check (saved != first);

        // The same state in the forms hosts hand back: behind the 16-byte VstW header there is
        // the 160-byte CcnK bank header, then the chunk.
        forms[0] = saved;
        forms[1] = Bytes (saved.begin() + 16, saved.end());
        forms[2] = Bytes (saved.begin() + 16 + 160, saved.end());

        IPtr<MemoryStream> preset (new MemoryStream(), false);
        check (Vst::PresetFile::savePreset (preset, classId, component));
        const auto* p = reinterpret_cast<const std::uint8_t*> (preset->getData());
        forms[3] = Bytes (p, p + preset->getSize());

        check (Vst3StateStreams::setState (*component, first, true) == kResultTrue);
    }

    IPtr<Vst::IComponent> component;
    FUID classId;
    Bytes saved;
    Bytes forms[4];
};

Bytes edited (Bytes state, const std::uint8_t* edits, std::size_t size)
{
    for (std::size_t k = 0; k + 4 <= size; k += 4)
    {
        if (state.empty())
            break;

        const auto where = edits[k + 1];
        const auto offset = (std::size_t) edits[k] + ((where & 0x80) != 0 ? 256u * ((where & 0x7e) >> 1) : 0u);
        const auto pos = (where & 1) == 0 ? offset : state.size() - 1 - std::min (state.size() - 1, offset);
        const auto value = edits[k + 3];

        if (pos >= state.size())
            continue;

        switch (edits[k + 2] % 4)
        {
            case 0: state[pos] ^= value; break;
            case 1: state[pos] = value; break;
            case 2: state.resize (pos); break;
            default: std::memset (state.data() + pos, value, std::min ((std::size_t) 8, state.size() - pos)); break;
        }
    }

    return state;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static Plugin plugin;
    auto& component = *plugin.component;

    const int kind = size > 0 ? data[0] % 5 : 0;
    const bool sized = size > 0 && (data[0] / 5) % 2 == 1;
    const Bytes input = kind == 0 ? Bytes (data + (size > 0 ? 1 : 0), data + size)
                                  : edited (plugin.forms[kind - 1], data + 1, size - 1);

    const auto before = getState (component);
    const auto result = Vst3StateStreams::setState (component, input, sized);
    check (result == kResultTrue || result == kResultFalse);

    if (result == kResultFalse)
        check (getState (component) == before);

    if (kind != 0 && size < 5)
        check (result == kResultTrue && getState (component) == plugin.saved);

    return 0;
}
