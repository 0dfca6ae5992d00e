#pragma once

// Stands in for the editor window around the top bar and the dialogs: an editor-sized window, a
// processor whose bank copies the program lists show, and the owner's end of the buttons. The
// dialogs are driven by the mouse through the window, as a person would.
#include "WidgetTestSupport.h"

#include "editor/widgets/KivBut.h"

namespace DialogHarness
{
// Which buttons were pressed, in order, as the owner's kivbutChangeListener sees them.
class ButtonLog : public kivbutChangeListener
{
public:
    void listenTo (std::initializer_list<KivBut*> buttons)
    {
        for (auto* b : buttons)
            b->addListener (this);
    }

    void kivbutClicked (KivBut* source) override { pressed.push_back (source); }

    std::vector<KivBut*> take()
    {
        auto out = pressed;
        pressed.clear();
        return out;
    }

private:
    std::vector<KivBut*> pressed;
};

struct Editor
{
    // The editor scale that layouts read.
    explicit Editor (float scale = 1.0f)
    {
        processor.deviceState.uiScale = scale;
    }

    // A click in the middle of a button.
    void click (KivBut& button)
    {
        mouse.click (button, button.getWidth() / 2, button.getHeight() / 2);
    }

    // Gives the record in one slot of a bank copy a category (record byte 117).
    void setCategory (int bank, int program, int category)
    {
        auto& copy = *processor.deviceState.bankCopies[bank];
        auto record = copy.getProgramData (program);
        static_cast<juce::uint8*> (record.getData())[117] = (juce::uint8) category;
        copy.setProgram (program, record);
    }

    XelmarAudioProcessor processor;
    WidgetTest::Window window { 1216, 692 };
    WidgetTest::Mouse mouse { window };
    ButtonLog owner;
};
} // namespace DialogHarness
