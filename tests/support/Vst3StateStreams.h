#pragma once

// A VST3 component's state as bytes, read and handed back through streams as hosts pass them:
// the SDK's MemoryStream, which does not tell its size (JUCE's VST3 wrapper then reads to the
// end), or one that does, as most hosts' streams, also one that hands its bytes over in pieces
// however many are asked for (a read may answer fewer bytes). Include after JUCE's VST3 headers.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace Vst3StateStreams
{
using Bytes = std::vector<std::uint8_t>;

class SizedStream final : public Steinberg::MemoryStream,
                          public Steinberg::ISizeableStream
{
public:
    using MemoryStream::MemoryStream;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::ISizeableStream::iid))
        {
            addRef();
            *obj = static_cast<Steinberg::ISizeableStream*> (this);
            return Steinberg::kResultOk;
        }

        return MemoryStream::queryInterface (iid, obj);
    }

    Steinberg::uint32 PLUGIN_API addRef() override  { return MemoryStream::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return MemoryStream::release(); }

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override
    {
        size = getSize();
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override { return Steinberg::kResultFalse; }

    // At most this many bytes a read (0: all that are asked for).
    Steinberg::int32 pieceSize = 0;

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        return MemoryStream::read (buffer, pieceSize > 0 ? std::min (numBytes, pieceSize) : numBytes, numBytesRead);
    }
};

inline Bytes getState (Steinberg::Vst::IComponent& component)
{
    Steinberg::IPtr<Steinberg::MemoryStream> stream (new Steinberg::MemoryStream(), false);

    if (component.getState (stream) != Steinberg::kResultOk)
        return {};

    const auto* data = reinterpret_cast<const std::uint8_t*> (stream->getData());
    return Bytes (data, data + stream->getSize());
}

inline Steinberg::tresult setState (Steinberg::Vst::IComponent& component, Bytes bytes, bool sized)
{
    Steinberg::IPtr<Steinberg::IBStream> stream;

    if (sized)
        stream = Steinberg::owned (static_cast<Steinberg::IBStream*> (new SizedStream (bytes.data(), (Steinberg::TSize) bytes.size())));
    else
        stream = Steinberg::owned (static_cast<Steinberg::IBStream*> (new Steinberg::MemoryStream (bytes.data(), (Steinberg::TSize) bytes.size())));

    return component.setState (stream);
}

// Through a stream that tells its size but answers each read with at most `pieceSize` bytes.
inline Steinberg::tresult setStateInPieces (Steinberg::Vst::IComponent& component, Bytes bytes, Steinberg::int32 pieceSize)
{
    auto* sized = new SizedStream (bytes.data(), (Steinberg::TSize) bytes.size());
    sized->pieceSize = pieceSize;
    auto stream = Steinberg::owned (static_cast<Steinberg::IBStream*> (sized));
    return component.setState (stream);
}
} // namespace Vst3StateStreams
