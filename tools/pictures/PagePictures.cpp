// The program editor page with a factory split program, at three scales and on both layers, and the
// section overlay of every section.
#include "Pictures.h"
#include "PictureEditor.h"

#include "editor/page/EditorPanel.h"
#include "editor/page/FlashPanel.h"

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
} // namespace

static const PictureSet pagePictures ("page", [] (PictureContext& pictures)
{
    auto& processor = pictures.processor;
    const auto slot = pickSplitProgram (processor.deviceState);

    for (const float scale : { 1.0f, 0.75f, 1.2f })
    {
        PictureEditor window (processor, scale, slot.bank, slot.program);
        pictures.write (*window.main().editorPage, "page_A_" + juce::String (scale, 2));
    }

    PictureEditor window (processor, 1.0f, slot.bank, slot.program);
    auto& main = window.main();
    main.selectLayer (1);
    pictures.write (*main.editorPage, "page_B_1.00");

    // The overlay over the page, on layer B for the split section (its strip shades the lower
    // zone) and on layer A for the others; each closed as a press outside it closes it.
    for (int section = 0; section < editorSectionCount; ++section)
    {
        main.selectLayer (section == splitSection ? 1 : 0);
        main.openFlashSection (100 + section);
        pictures.write (main, window.pageArea(), "overlay_" + juce::String (section));
        main.sectionOverlay->sendSynchronousChangeMessage();
    }

    main.selectLayer (0);
    processor.deviceState.takeEvents();
});
