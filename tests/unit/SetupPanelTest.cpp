// The MIDI set-up panel of the real editor, opened with the top bar's MIDI button and driven by the
// mouse, with the processor on virtual ports and the synthesizer model behind them.
#include "EditorWindowFixture.h"

#include "editor/dialogs/MsgCont.h"

namespace
{
// Takes what the model's side of an extra output device receives, and nothing else.
struct IgnoringReceiver final : VirtualMidiDevices::Receiver
{
    void receiveMidi (const juce::uint8*, int) override {}
};

constexpr int inputFieldY = 92, outputFieldY = 142;
} // namespace

class SetupPanelTest : public EditorWindowTest
{
protected:
    IgnoringReceiver ignoring;

    MIDI_Setup& panel() { return *main().midiSetup; }

    // Opens the port list with a press on its field and picks the entry at `position` with the
    // keyboard, as a user would; returns once the editor has taken the choice and the panel shows
    // `shown` (the position chosen unless the device has gone).
    void choosePort (int fieldY, int position, int shown = -1)
    {
        const bool input = fieldY == inputFieldY;
        shown = shown < 0 ? position : shown;
        mouse().click (panel(), 200, fieldY);
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([] { return WidgetTest::findMenuWindow() != nullptr; }));
        auto* menu = WidgetTest::findMenuWindow();

        for (int i = 0; i <= position; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&]
        {
            return main().midiSetup != nullptr && (input ? panel().inputIndex : panel().outputIndex) == shown
                   && (shown == position || main().messageBox != nullptr);
        }));
    }

    // The lamp as drawn: lit red, or dark.
    juce::Colour lampColour (int fieldY)
    {
        const auto picture = panel().createComponentSnapshot (panel().getLocalBounds());
        return picture.getPixelAt (335, fieldY);
    }

    static bool isLit (juce::Colour c) { return c == juce::Colour (0xffff0000); }
    static bool isDark (juce::Colour c) { return c == juce::Colour (0xff432d24); }
};

TEST_F (SetupPanelTest, PortsChosenFromTheListOpenThatDeviceEvenAfterAHotPlugAndTheLampsFollow)
{
    const auto desk = devices->addInput ("Desk Keyboard Out");
    devices->addOutput ("Desk Synth In", ignoring);
    const auto cable = devices->addInput ("Loose Cable Out");

    ASSERT_NE (openSetupPanel(), nullptr);

    // The ports that the port file named are open and shown at their positions.
    EXPECT_EQ (panel().inputNames, juce::StringArray ("NONE", model->outName, "Desk Keyboard Out", "Loose Cable Out"));
    EXPECT_EQ (panel().outputNames, juce::StringArray ("NONE", model->inName, "Desk Synth In"));
    EXPECT_EQ (panel().inputIndex, 1);
    EXPECT_EQ (panel().outputIndex, 1);
    EXPECT_TRUE (isLit (lampColour (inputFieldY)));
    EXPECT_TRUE (isLit (lampColour (outputFieldY)));

    struct Step
    {
        const char* what;
        int fieldY, position;
        std::function<void()> before;
        juce::String savedName;
        bool open;
        int shown, deviceIndex;   // the panel's position and the open device's place in the list now
        juce::String message;
    };

    const std::vector<Step> steps {
        { "another input", inputFieldY, 2, {}, "Desk Keyboard Out", true, 2, 1, {} },
        { "no input", inputFieldY, 0, {}, "NONE", false, 0, -1, {} },
        { "the model's input again", inputFieldY, 1, {}, model->outName, true, 1, 0, {} },
        { "an input unplugged after the list was shown, one further down chosen", inputFieldY, 3,
          [&] { devices->removeInput (desk->info.identifier); }, "Loose Cable Out", true, 3, 1, {} },
        { "the unplugged input chosen: the port in use stays", inputFieldY, 2, {}, "Loose Cable Out", true, 3, 1,
          "Desk Keyboard Out" + juce::String (MainComp::deviceGoneText) },
        { "another output", outputFieldY, 2, {}, "Desk Synth In", true, 2, 1, {} },
        { "no output", outputFieldY, 0, {}, "NONE", false, 0, -1, {} },
        { "the model's output again", outputFieldY, 1, {}, model->inName, true, 1, 0, {} },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);

        if (s.before)
            s.before();

        choosePort (s.fieldY, s.position, s.shown);

        if (s.message.isNotEmpty())
        {
            ASSERT_NE (main().messageBox, nullptr);
            EXPECT_EQ (main().messageBox->getText(), s.message);
            instance->click (*main().messageBox->okButton);
        }

        EXPECT_EQ (main().messageBox, nullptr);
        const bool input = s.fieldY == inputFieldY;
        EXPECT_EQ (input ? panel().inputIndex : panel().outputIndex, s.shown);
        EXPECT_EQ (state().portNames[input ? 0 : 1], s.savedName);
        EXPECT_EQ (input ? state().ports->inputOpen.load() : state().ports->outputOpen.load(), s.open);
        EXPECT_EQ (input ? panel().inputOpen : panel().outputOpen, s.open);
        EXPECT_EQ (input ? state().ports->inputIndex : state().ports->outputIndex, s.deviceIndex);
        EXPECT_TRUE (s.open ? isLit (lampColour (s.fieldY)) : isDark (lampColour (s.fieldY)));
    }

    // Only the chosen input listens: the other devices were closed on the way.
    EXPECT_EQ (cable->getNumListeningPorts(), 1);
    EXPECT_EQ (desk->getNumListeningPorts(), 0);
    EXPECT_EQ (model->out->getNumListeningPorts(), 0);

    // The model's input chosen once more, and the output still the model.
    choosePort (inputFieldY, 1);
    EXPECT_EQ (model->out->getNumListeningPorts(), 1);
    EXPECT_EQ (cable->getNumListeningPorts(), 0);

    // OK writes both names to the port file and the panel goes.
    portFile().deleteFile();
    mouse().click (*panel().okButton, 30, 9);
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return main().midiSetup == nullptr; }));
    EXPECT_FALSE (main().setupShown);

    juce::MemoryBlock bytes;
    ASSERT_TRUE (portFile().loadFileAsData (bytes));
    PortFile::Names saved;
    ASSERT_EQ (PortFile::parse (bytes.getData(), bytes.getSize(), saved), PortFile::ParseResult::names);
    EXPECT_EQ (saved.input, model->outName);
    EXPECT_EQ (saved.output, model->inName);
}

TEST_F (SetupPanelTest, PortFileIsWrittenWheneverThePanelClosesAndNeverAtShutdownWithoutIt)
{
    devices->addInput ("Desk Keyboard Out");

    struct Close
    {
        const char* how;
        std::function<void()> close;
    };

    const Close closes[] = {
        { "the MIDI button", [&] { instance->click (*main().appBar->midiButton); } },
        { "OK", [&] { mouse().click (*panel().okButton, 30, 9); EditorInstance::settle(); } },
        { "closing the editor", [&] { instance->close(); } },
    };

    int position = 2;

    for (const auto& c : closes)
    {
        SCOPED_TRACE (c.how);
        ASSERT_NE (openSetupPanel(), nullptr);
        choosePort (inputFieldY, position);
        const auto chosen = panel().inputNames[position];
        portFile().deleteFile();

        c.close();

        if (instance->editor != nullptr)
        {
            EXPECT_EQ (main().midiSetup, nullptr);
        }

        juce::MemoryBlock bytes;
        ASSERT_TRUE (portFile().loadFileAsData (bytes));
        PortFile::Names saved;
        ASSERT_EQ (PortFile::parse (bytes.getData(), bytes.getSize(), saved), PortFile::ParseResult::names);
        EXPECT_EQ (saved.input, chosen);
        EXPECT_EQ (saved.output, model->inName);
        position = 3 - position;
    }

    // A port changed without the panel, and the plug-in shut down: the file stays as it was.
    instance->open();
    portFile().deleteFile();
    state().selectInputPort (1);
    instance.reset();
    EXPECT_FALSE (portFile().exists());
}

// Off-line then on-line when the synthesizer answers: MainCompTest's
// SetupPanelRequestsGlobalsAndItsOkSavesThePorts.
TEST_F (SetupPanelTest, StatusStartsUnknownAndStaysOffLineWhileTheSynthesizerIsSilent)
{
    // The request waits on the line until the off-line state has been seen; before its event has
    // come round, the panel does not know.
    model->in->setHeld (true);
    auto& midi = *main().appBar->midiButton;
    mouse().click (midi, midi.getWidth() / 2, midi.getHeight() / 2);
    ASSERT_NE (main().midiSetup, nullptr);
    EXPECT_EQ (panel().statusLine->getText(), "------");
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return panel().statusLine->getText() == MainComp::offLineText; }));

    // A silent synthesizer leaves the panel, closed and opened again with the MIDI button, off-line.
    model->setSilent (true);
    model->in->setHeld (false);
    instance->click (*main().appBar->midiButton);
    ASSERT_EQ (main().midiSetup, nullptr);
    ASSERT_NE (openSetupPanel(), nullptr);
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return panel().statusLine->getText() == MainComp::offLineText; }));
    TestSupport::runMessageLoopFor (600);
    EXPECT_EQ (panel().statusLine->getText(), MainComp::offLineText);
    EXPECT_EQ (main().appBar->statusLabel->getText(), MainComp::offLineText);
}

TEST_F (SetupPanelTest, OnlyAPressInsideAPortFieldOpensItsList)
{
    ASSERT_NE (openSetupPanel(), nullptr);

    struct Press
    {
        int x, y;
        bool opens;
    };

    const Press presses[] = {
        { 61, 81, true }, { 349, 103, true }, { 200, 131, true }, { 200, 153, true },
        { 60, 92, false }, { 350, 92, false }, { 200, 80, false }, { 200, 104, false },
        { 200, 130, false }, { 200, 154, false }, { 500, 92, false },
    };

    for (const auto& p : presses)
    {
        mouse().click (panel(), p.x, p.y);

        // A list that opens is dismissed again.
        if (p.opens)
            EXPECT_TRUE (dismissMenu()) << p.x << "," << p.y;
        else
        {
            TestSupport::runMessageLoopFor (60);
            EXPECT_EQ (WidgetTest::findMenuWindow(), nullptr) << p.x << "," << p.y;
        }
    }

    // A dismissed list changes nothing, and with no device present the list does not open.
    EXPECT_EQ (panel().inputIndex, 1);
    panel().setDeviceLists ({}, { juce::MidiDeviceInfo ("Some Out", "some-out") });
    mouse().click (panel(), 200, inputFieldY);
    TestSupport::runMessageLoopFor (60);
    EXPECT_EQ (WidgetTest::findMenuWindow(), nullptr);
}

TEST_F (SetupPanelTest, GlobalsOpensAndClosesThePageAndItsCloseBoxClosesItAfterTheClick)
{
    ASSERT_NE (openSetupPanel(), nullptr);
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return state().globalsReceived.load(); }));
    model->takeSysex();
    auto& globals = *panel().globalsButton;

    mouse().click (globals, 30, 9);
    ASSERT_NE (panel().globalsPage, nullptr);
    EXPECT_TRUE (panel().globalsPageOpen);
    EXPECT_FALSE (panel().instructions->isVisible());
    EXPECT_EQ (panel().globalsPage->getBounds(), juce::Rectangle<int> (38, 285, 750, 350));

    // Opening asked the synthesizer for its globals.
    const std::vector<juce::uint8> globalRequest { 0xF0, 0x01, 0x23, 0x0E, 0xF7 };
    std::vector<std::vector<juce::uint8>> heard;
    EXPECT_TRUE (waitFor ([&] { for (auto& m : model->takeSysex()) heard.push_back (m); return ! heard.empty(); }));
    EXPECT_EQ (heard, std::vector<std::vector<juce::uint8>> { globalRequest });

    mouse().click (globals, 30, 9);
    EXPECT_EQ (panel().globalsPage, nullptr);
    EXPECT_FALSE (panel().globalsPageOpen);
    EXPECT_TRUE (panel().instructions->isVisible());

    // The close box asks for closing; the page goes only after its own click has returned, and
    // no sooner than the delay after the request.
    const auto pageGone = [&] { return panel().globalsPage == nullptr; };
    mouse().click (globals, 30, 9);
    ASSERT_NE (panel().globalsPage, nullptr);
    const auto requested = juce::Time::getMillisecondCounterHiRes();
    mouse().click (*panel().globalsPage, 750 - 20, 15);
    EXPECT_NE (panel().globalsPage, nullptr);
    const auto closedAt = TestSupport::timeFirstSeen (pageGone, 3000);
    ASSERT_GT (closedAt, 0.0);
    EXPECT_GE (closedAt, requested + MIDI_Setup::closeDelayMs);
    EXPECT_FALSE (panel().globalsPageOpen);
    EXPECT_TRUE (panel().instructions->isVisible());

    // A second request 60 ms after the first puts the closing off until the delay after it. Where
    // a busy machine took longer than the delay to come back, the page may be gone already.
    mouse().click (globals, 30, 9);
    ASSERT_NE (panel().globalsPage, nullptr);
    const auto firstRequest = juce::Time::getMillisecondCounterHiRes();
    mouse().click (*panel().globalsPage, 750 - 20, 15);
    TestSupport::runMessageLoopUntilTime (firstRequest + 60.0);

    if (panel().globalsPage != nullptr)
    {
        const auto secondRequest = juce::Time::getMillisecondCounterHiRes();
        mouse().click (*panel().globalsPage, 750 - 20, 15);
        const auto closedAfterSecond = TestSupport::timeFirstSeen (pageGone, 3000);
        ASSERT_GT (closedAfterSecond, 0.0);
        EXPECT_GE (closedAfterSecond, secondRequest + MIDI_Setup::closeDelayMs);
    }

    EXPECT_TRUE (TestSupport::runMessageLoopUntil (pageGone));
}
