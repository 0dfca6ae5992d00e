// The program editor page with a factory split program, at three scales and on both layers, and the
// section overlay of every section.
#include "Pictures.h"
#include "tests/support/PageHost.h"

namespace
{
struct Slot
{
    int bank, program;
};

// The first factory program with a keyboard split (layers A and B differ and the strip shows the
// split point); bank A's first program when there is none.
Slot pickSplitProgram (MidiCntrState& state)
{
    const juce::ScopedLock sl (state.dataLock);

    for (int bank = 0; bank < 2; ++bank)
        for (int program = 0; program < state.bankCopies[bank]->getNumPrograms(); ++program)
            if (static_cast<const juce::uint8*> (state.bankCopies[bank]->getProgramData (program).getData())[119] == 2)
                return { bank, program };

    return { 0, 0 };
}

void loadFactoryProgram (XelmarAudioProcessor& processor, Slot slot)
{
    auto& state = processor.deviceState;
    juce::MemoryBlock record;
    {
        const juce::ScopedLock sl (state.dataLock);
        record = state.bankCopies[slot.bank]->getProgramData (slot.program);
    }

    state.synthBank = slot.bank;
    state.synthProgram = slot.program;
    state.storeProgramData (false, 0, 0, record);
    state.takeEvents();
}
} // namespace

static const PictureSet pagePictures ("page", [] (PictureContext& pictures)
{
    auto& processor = pictures.processor;
    loadFactoryProgram (processor, pickSplitProgram (processor.deviceState));

    {
        PageHost host (processor);

        for (const float scale : { 1.0f, 0.75f, 1.2f })
        {
            host.setScale (scale);
            pictures.write (host, "page_A_" + juce::String (scale, 2));
        }

        host.setScale (1.0f);
        host.selectLayer (1);
        pictures.write (host, "page_B_1.00");

        // The overlay over the page, on layer B for the split section (its strip shades the
        // lower zone) and on layer A for the others.
        for (int section = 0; section < editorSectionCount; ++section)
        {
            host.selectLayer (section == splitSection ? 1 : 0);
            host.openFlashSection (100 + section);
            pictures.write (host, "overlay_" + juce::String (section));
            host.closeOverlay();
        }

        host.selectLayer (0);
    }

    processor.deviceState.takeEvents();
});
