// The whole editor window inside a real processor, on the synthesizer model's virtual ports: what a
// musician does with it and what the synthesizer and the files then hold.
#include "EditorWindowFixture.h"
#include "LibraryTestSupport.h"
#include "ProgramFileFixtures.h"

#include "core/program/DSI_Program.h"
#include "core/texts/ParDes.h"
#include "editor/dialogs/AboutPanel.h"
#include "editor/dialogs/AppBar.h"
#include "editor/dialogs/BankComp.h"
#include "editor/dialogs/MsgCont.h"
#include "editor/dialogs/WriteSnd.h"
#include "editor/keyboard/KeyBrd.h"
#include "editor/page/EditorPanel.h"
#include "editor/page/FlashPanel.h"
#include "editor/sequencer/SeqClass.h"
#include "editor/sequencer/SeqPanel.h"
#include "editor/setup/MIDI_Setup.h"
#include "editor/setup/MIDI_scan.h"
#include "editor/widgets/ProgBar.h"
#include "library/common/TextInputCont.h"
#include "library/pages/LibClass.h"
#include "library/pages/Plugin_Bank.h"
#include "library/pages/TextSetCurCont.h"
#include "library/window/Lib_Manager_Comp.h"
#include "library/window/Lib_Manager_Win.h"

namespace
{
// The transmit's next turn, one pacing interval later on the link's clock, once the dump before
// it has gone.
bool nextTransmitTurn (MainComp& m, const MIDI_PORTS_Control& ports)
{
    // When the dump before never leaves, the turn returns false and the caller's ASSERT stops the
    // loop.
    if (! DeviceLinkTest::waitUntilSent (ports, m.transmitTicket))
        return false;

    // The link's clock moves only when a test sets it, so the dump before started and ended at the
    // old time. One pacer interval later is exactly its due time.
    DeviceLinkTest::LinkClock::nowMs = DeviceLinkTest::LinkClock::nowMs + m.transmitPacer.getInterval();
    // The timer callback is called directly, so each turn happens at once instead of waiting for
    // the editor's timer.
    m.timerCallback();
    return true;
}

juce::MemoryBlock recordNamed (const juce::String& name, juce::uint8 fill)
{
    // The fill byte sets every byte of the record; the name then overwrites its own bytes.
    DSI_Program p;
    // Bytes 384..399 are kept but never sent: dumps carry 0 there.
    juce::MemoryBlock bytes (400, true);
    bytes.fillWith (fill);
    // Zeroing 384..399 makes the record equal to one that comes back from the synthesizer in a
    // dump.
    std::fill_n (static_cast<juce::uint8*> (bytes.getData()) + 384, 16, (juce::uint8) 0);
    p.setData (bytes);
    p.setName (name);
    return p.getData();
}

juce::String nameOf (const juce::MemoryBlock& record)
{
    DSI_Program p;
    // DSI_Program reads the name from the record's bytes. The names the tests expect are padded
    // with blanks to 16 characters.
    p.setData (record);
    return p.getName();
}

int childIndex (const juce::Component& c)
{
    // A higher index is in front of its siblings: it is painted later and found first by the
    // mouse.
    return c.getParentComponent()->getIndexOfChildComponent (&c);
}

SynthModel::Record toRecord (const juce::MemoryBlock& bytes)
{
    // The record is zeroed first, so a shorter block leaves the rest of it 0.
    SynthModel::Record r {};
    std::copy_n (static_cast<const juce::uint8*> (bytes.getData()), std::min (r.size(), bytes.getSize()), r.begin());
    return r;
}

// The 384 bytes of a record that a dump carries.
juce::MemoryBlock soundOf (const juce::MemoryBlock& record)
{
    // jmin keeps a record shorter than 384 bytes from being read past its end.
    return { record.getData(), juce::jmin ((size_t) 384, record.getSize()) };
}

juce::MemoryBlock soundOf (const SynthModel::Record& record)
{
    return { record.data(), 384 };
}
// What a label draws of its text, blanks left out: JUCE's label fits its text into as many lines
// of its font as its height holds, and ends what does not fit with an ellipsis.
juce::String drawnText (juce::Label& label)
{
    // The label's own font, border and justification are used, so the arrangement matches what the
    // label paints.
    const auto font = label.getLookAndFeel().getLabelFont (label);
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds()).toFloat();
    juce::GlyphArrangement glyphs;
    // Lines = usable height / font height, at least 1. For example, 2.6 lines' worth of height
    // gives 2, and anything under one line gives 1.
    glyphs.addFittedText (font, label.getText(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          label.getJustificationType(), juce::jmax (1, (int) (area.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());
    juce::String drawn;

    // Blanks and line breaks are left out, so the text can be compared whatever the line breaks;
    // the caller removes spaces from the expected text.
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        if (! glyphs.getGlyph (i).isWhitespace())
            drawn += juce::String::charToString (glyphs.getGlyph (i).getCharacter());

    return drawn;
}
} // namespace

//==============================================================================
// Opening and closing

TEST_F (DeviceLinkTest, EditorShowsOffLineThenOnLineAndAReopenedEditorNoAboutBoxAndOneRegistration)
{
    // The line into the synthesizer is held until the editor has shown that it is off line.
    model->in->setHeld (true);
    // The instance opens its editor when constructed; close and open replace only the editor.
    EditorInstance instance;
    auto& state = instance.state();
    auto& status = *instance.main().appBar->statusLabel;

    // The first editor of the instance shows the about box, and says from its first moment that
    // the synthesizer has not answered.
    EXPECT_NE (instance.main().aboutPanel, nullptr);
    EXPECT_EQ (status.getText(), MainComp::offLineText);
    // One editor registers one listener of each kind. After close there are none, and after
    // reopening there is one again, not two.
    EXPECT_EQ (state.getNumListeners(), 1);
    EXPECT_EQ (state.getNumStateListeners(), 1);

    // A knob turned on the page before the synthesizer answers shows, and the label stays.
    instance.processor->cableValueChanged (3, 60, true, true, true);
    // cableValueChanged changes parameter 3 to 60. The page shows it while the input is still
    // held.
    ASSERT_TRUE (waitFor ([&] { return instance.main().editorPage->controls[3]->getShownValue() == 60; }));
    EXPECT_EQ (status.getText(), MainComp::offLineText);
    // Releasing the held input lets the synthesizer's answer through, and the status then changes
    // to the on-line text.
    model->in->setHeld (false);
    ASSERT_TRUE (waitFor ([&] { return status.getText() == MainComp::onLineText; }));

    // The size set before closing comes back with the reopened editor.
    instance.editor->setSize (800, 480);
    instance.close();
    EXPECT_EQ (state.getNumListeners(), 0);
    EXPECT_EQ (state.getNumStateListeners(), 0);

    instance.open();
    // Only the instance's first editor shows the about box.
    EXPECT_EQ (instance.main().aboutPanel, nullptr);
    EXPECT_EQ (instance.editor->getWidth(), 800);
    EXPECT_EQ (instance.editor->getHeight(), 480);
    EXPECT_EQ (state.getNumListeners(), 1);
    EXPECT_EQ (state.getNumStateListeners(), 1);
}

TEST_F (EditorWindowTest, LayoutFollowsTheWidthWithATopBarOfFixedHeight)
{
    // The scale is width / 1216. For 608 x 356 it is 0.5: the keyboard is at y 346, and the page
    // runs from y 23 for 323 pixels.
    struct Case { int width, height; float scale; };

    for (auto c : { Case { 1216, 712, 1.0f }, Case { 608, 356, 0.5f }, Case { 1459, 854, 1459.0f / 1216.0f } })
    {
        SCOPED_TRACE (c.width);
        instance->editor->setSize (c.width, c.height);
        auto& m = main();

        EXPECT_FLOAT_EQ (state().uiScale, c.scale);
        EXPECT_EQ (m.getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height));
        EXPECT_EQ (m.appBar->getBounds(), juce::Rectangle<int> (0, 0, c.width, 23));
        EXPECT_EQ (m.keyboard->getY(), (int) (692 * c.scale));
        EXPECT_EQ (m.editorPage->getBounds(), juce::Rectangle<int> (0, 23, c.width, (int) (692 * c.scale) - 23));
        // Settings 6 and 7 hold the width and height as text. The processor keeps the width too.
        EXPECT_EQ (state().settings[6], juce::String (c.width));
        EXPECT_EQ (state().settings[7], juce::String (c.height));
        EXPECT_EQ (instance->processor->editorWidth, c.width);
    }
}

TEST_F (DeviceLinkTest, EditorWindowHasItsOwnTooltipWindowAndNoDesktopOne)
{
    EditorInstance instance;
    int inEditor = 0;

    // Counts the tooltip windows that are direct children of the editor.
    for (auto* child : instance.editor->getChildren())
        inEditor += dynamic_cast<juce::TooltipWindow*> (child) != nullptr ? 1 : 0;

    EXPECT_EQ (inEditor, 1);

    // No tooltip window is on the desktop by itself.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        EXPECT_EQ (dynamic_cast<juce::TooltipWindow*> (juce::Desktop::getInstance().getComponent (i)), nullptr);
}

//==============================================================================
// Device events and parameters

TEST_F (EditorWindowTest, ParameterEventsReachTheControlsOfTheLayerShown)
{
    auto& m = main();
    auto& page = *m.editorPage;
    auto& seqTrack0 = m.sequencerPage->getTrack (0);

    // row: the control expected to show the value, -1 for none; step: the step of track 0 expected
    // to show it, -1 for none. Layer B's parameters are the same as layer A's plus 200.
    struct Case { int layer, index, value; int row; int step; };
    const Case cases[] = {
        { 0, 5, 40, 5, -1 },      // layer A parameter on layer A
        { 1, 5, 41, -1, -1 },     // ... ignored on layer B
        { 1, 205, 42, 5, -1 },    // layer B parameter on layer B
        { 0, 205, 43, -1, -1 },   // ... ignored on layer A
        { 0, 118, 44, 102, -1 },  // the split point on both layers
        { 1, 118, 45, 102, -1 },
        { 1, 119, 1, 103, -1 },
        { 1, 318, 46, -1, -1 },   // not a control of layer B
        { 0, 110, 47, -1, -1 },   // name bytes have no control
        { 0, 130, 48, -1, 10 },   // sequencer step 10 of track 0
        { 1, 130, 49, -1, -1 },
        { 1, 330, 50, -1, 10 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        m.selectLayer (c.layer);
        // Takes the step and every control value before the event, so the check can see that only
        // the expected one changed.
        const int oldStep = seqTrack0.shownValues[10];
        std::vector<int> before;

        for (auto* control : page.controls)
            before.push_back (control->getShownValue());

        // The event goes through the state's event queue; settle lets the editor handle it.
        state().postEvent (parameterChangedEvent, 0, (unsigned) c.index, (unsigned) c.value);
        EditorInstance::settle (20);

        for (int row = 0; row < page.controls.size(); ++row)
            EXPECT_EQ (page.controls[row]->getShownValue(), row == c.row ? c.value : before[(size_t) row]) << row;

        EXPECT_EQ (seqTrack0.shownValues[10], c.step == 10 ? c.value : oldStep);
    }
}

TEST_F (EditorWindowTest, KnobTurnedOnTheSynthesizerAndWheelsShowWithoutSendingAnything)
{
    auto& m = main();
    model->turnKnob (3, 77);
    model->moveModWheel (90);
    // The pitch wheel's 14-bit value shows by its upper seven bits: 100 * 128 / 128 = 100.
    model->movePitchWheel (100 * 128);
    ASSERT_TRUE (waitFor ([&] { return m.editorPage->controls[3]->getShownValue() == 77 && m.keyboard->modWheel->getValue() == 90; }));
    EXPECT_EQ (m.keyboard->pitchWheel->getValue(), 100);

    // A controller event other than the mod wheel leaves the wheel at 90.
    state().postEvent (controllerEvent, 1, 7, 10);
    EditorInstance::settle();
    EXPECT_EQ (m.keyboard->modWheel->getValue(), 90);

    // Showing what the synthesizer sent echoes nothing back to it.
    EXPECT_TRUE (model->takeControllers().empty());
    EXPECT_TRUE (model->takeShortMessages().empty());
}

TEST_F (EditorWindowTest, LayerButtonSwitchesTheValuesShownAndWhatEditsChange)
{
    auto& m = main();
    auto record = editBuffer();
    // Byte 3 is parameter 3 of layer A; byte 203 is the same parameter on layer B (offset 200).
    static_cast<juce::uint8*> (record.getData())[3] = 11;
    static_cast<juce::uint8*> (record.getData())[203] = 99;
    // Storing with false and 0, 0 writes the edit buffer, as the editBuffer checks in later tests
    // show.
    state().storeProgramData (false, 0, 0, record);
    EditorInstance::settle();

    auto& button = *m.editorPage->layerButton;
    EXPECT_EQ (m.editorPage->controls[3]->getShownValue(), 11);

    instance->click (button);
    // Once it shows layer B, the button offers layer A: id 200 and "Layer A". The second click
    // gives id 201 and "Layer B".
    EXPECT_EQ (button.buttonId, 200);
    EXPECT_EQ (button.text, "Layer A");
    EXPECT_EQ (m.editorPage->layerLetter->getText(), "B");
    EXPECT_EQ (state().layerOffset, 200);
    EXPECT_EQ (m.editorPage->controls[3]->getShownValue(), 99);

    instance->click (button);
    EXPECT_EQ (button.buttonId, 201);
    EXPECT_EQ (button.text, "Layer B");
    EXPECT_EQ (m.editorPage->controls[3]->getShownValue(), 11);
}

TEST_F (EditorWindowTest, SequencerViewShowsAReducedPageOnTopAndTheProgramViewPutsItBack)
{
    auto& m = main();
    instance->click (*m.editorPage->sequencerButton);
    EXPECT_EQ (m.viewMode, MainComp::sequencerView);
    EXPECT_TRUE (m.sequencerPage->isVisible());
    EXPECT_TRUE (m.editorPage->isAlwaysOnTop());
    // The page shown over the sequencer is drawn at 0.375 of the editor's scale.
    EXPECT_FLOAT_EQ (m.editorPage->scale, 0.375f * state().uiScale);

    instance->click (m.sequencerPage->getProgramButton());
    EXPECT_EQ (m.viewMode, MainComp::programView);
    EXPECT_FALSE (m.sequencerPage->isVisible());
    EXPECT_FALSE (m.editorPage->isAlwaysOnTop());
    EXPECT_FLOAT_EQ (m.editorPage->scale, state().uiScale);
}

//==============================================================================
// Bank transfers

TEST_F (EditorWindowTest, ReceiveAllBanksFillsBothBankCopiesWithTheProgressRunningAToB)
{
    auto& m = main();
    std::vector<int> positions;
    // A 2 ms delay per answer keeps the receive slow enough for the loop to watch the progress
    // change.
    model->setAnswerDelayMs (2);
    m.midiBankMenuChosen (200);
    ASSERT_NE (m.progressBar, nullptr);
    // The bar covers the whole editor, so it takes every click.
    EXPECT_EQ (m.progressBar->getBounds(), m.getLocalBounds());

    // The bar takes every click: the top bar's buttons underneath do nothing.
    instance->click (*m.appBar->banksButton);
    // The BANKS click underneath did not reach its button.
    EXPECT_FALSE (m.bankPanelShown);

    ASSERT_TRUE (waitFor ([&]
    {
        if (m.progressBar != nullptr && m.progressBar->getText() != "-")
        {
            const auto text = m.progressBar->getText();
            // "A:n" is position n, and "B:n" is 128 + n. For example, "B:3" is position 131, and
            // the bar's value is (131 - 1) % 128 = 2.
            const int position = (text.startsWith ("B:") ? 128 : 0) + text.substring (2).getIntValue();
            EXPECT_TRUE (text.startsWith ("A:") || text.startsWith ("B:")) << text;
            EXPECT_EQ (m.progressBar->getValue(), (position - 1) % 128);

            // Each distinct position is kept once. A sorted list shows that bank A came before
            // bank B.
            if (positions.empty() || positions.back() != position)
                positions.push_back (position);
        }
        return m.progressBar == nullptr;
    }, 20000));

    ASSERT_GT (positions.size(), 1u);
    EXPECT_TRUE (std::is_sorted (positions.begin(), positions.end()));
    EXPECT_LE (positions.front(), 128);
    EXPECT_FALSE (state().transferActive);
    EXPECT_FALSE (state().bankReceiving);
    EXPECT_EQ (state().transferMode, -1);
    // One request per program of the two banks: 2 x 128.
    EXPECT_EQ (model->getNumProgramRequests(), 256);

    // Every ninth program of both banks matches the synthesizer's factory record.
    for (int b = 0; b < 2; ++b)
        for (int p = 0; p < 128; p += 9)
            EXPECT_EQ (bankRecord (b, p), recordOf (SynthModel::makeFactoryRecord (b, p))) << b << ":" << p;
}

TEST_F (EditorWindowTest, ProgressTextNamesTheBankAndCountsFromOne)
{
    auto& m = main();
    // A silent synthesizer answers nothing, so only the posted events move the bar.
    model->setSilent (true);
    m.startBankTransfer (0, 0);
    ASSERT_NE (m.progressBar, nullptr);

    struct Case { int bank, program; const char* text; int value; };
    // The text counts from 1 and follows the program even past 127, but the value stops at 127.
    // The fill is 3 pixels per value: 127 gives 381.
    for (auto c : { Case { 0, 0, "A:1", 0 }, Case { 0, 99, "A:100", 99 }, Case { 1, 127, "B:128", 127 }, Case { 1, 130, "B:131", 127 } })
    {
        state().postEvent (bankReceiveProgressEvent, 0, (unsigned) c.bank, (unsigned) c.program);
        EditorInstance::settle (20);
        EXPECT_EQ (m.progressBar->getText(), c.text);
        EXPECT_EQ (m.progressBar->getValue(), c.value);
        EXPECT_EQ (m.progressBar->getFillBounds().getWidth(), 3 * c.value);
    }

    state().postEvent (bankReceiveFinishedEvent, 0, 0, 0);
    EditorInstance::settle (20);
    EXPECT_EQ (m.progressBar, nullptr);
}

TEST_F (EditorWindowTest, CancelledReceiveKeepsWhatCameAndALateDumpLeavesTheSoundAlone)
{
    auto& m = main();
    const auto sound = editBuffer();
    // 150 ms per answer leaves time to cancel while a request is out.
    model->setAnswerDelayMs (150);
    // The first argument is the transfer mode, as transferMode shows elsewhere (0 receives one
    // bank); the second is the bank, here B.
    m.startBankTransfer (0, 1);
    ASSERT_TRUE (waitFor ([&] { return m.progressBar != nullptr && m.progressBar->getText() == "B:2"; }));

    instance->click (*m.progressBar->cancelButton);
    EXPECT_EQ (m.progressBar, nullptr);
    EXPECT_FALSE (state().transferActive);

    // The answer to the last request arrives after CANCEL.
    EditorInstance::settle (500);

    // The late answer changes neither the edit buffer nor program 3 of bank B. Only the two
    // programs answered before the cancel are in the bank.
    EXPECT_EQ (editBuffer(), sound);
    EXPECT_EQ (bankRecord (1, 0), recordOf (SynthModel::makeFactoryRecord (1, 0)));
    EXPECT_EQ (bankRecord (1, 1), recordOf (SynthModel::makeFactoryRecord (1, 1)));
    EXPECT_NE (bankRecord (1, 2), recordOf (SynthModel::makeFactoryRecord (1, 2)));
    // Programs 1 and 2 were answered and program 3 was requested; nothing more was asked for after
    // the cancel.
    EXPECT_EQ (model->getNumProgramRequests(), 3);
}

TEST_F (EditorWindowTest, ClosingTheEditorDuringAReceiveLeavesNoHalfOpenTransfer)
{
    // Two programs come; the answer to the third request is the one in flight when the editor
    // closes, and the test sends it itself afterwards.
    model->setAnswersLeft (2);
    // Mode 7 receives both banks, starting from bank A.
    main().startBankTransfer (7, 0);
    ASSERT_TRUE (waitFor ([&] { return model->getNumProgramRequests() == 3; }));
    const auto sound = editBuffer();

    instance->close();
    EXPECT_FALSE (state().transferActive);
    EXPECT_FALSE (state().bankReceiving);

    // The answer in flight arrives with no editor: it asks for nothing more and leaves the sound.
    auto caused = eventsCausedBy (state(), SynthModel::makeProgramDump (0, 2, SynthModel::makeFactoryRecord (0, 2)));
    EXPECT_TRUE (eventsOfType (caused, programReplacedEvent).empty());
    EXPECT_EQ (model->getNumProgramRequests(), 3);
    EXPECT_EQ (editBuffer(), sound);

    // The editor opened again receives a bank from its first program. The synthesizer answers
    // three requests and then nothing, and the link's clock stands, so the receive is still
    // running when it is looked at. The editor asks for the global parameters as it opens, and
    // that request leaves on the output's thread whenever that thread runs: the synthesizer
    // counts its answer against the limit too, so it answers that request first, and the limit
    // is set once that answer has come.
    model->setAnswersLeft (-1);
    instance->open();
    EXPECT_EQ (main().progressBar, nullptr);
    ASSERT_TRUE (waitFor ([&] { return state().globalsReceived.load(); }));
    // The link's clock is set to 0 and then stands, so no timeout can end the receive.
    driveLinkClock (state(), 0.0);
    model->setAnswersLeft (3);
    main().startBankTransfer (0, 1);

    ASSERT_TRUE (waitFor ([&] { return main().progressBar != nullptr && main().progressBar->getText() == "B:3"; }));

    // Only the 384 bytes a dump carries are compared.
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ (soundOf (bankRecord (1, p)), soundOf (SynthModel::makeFactoryRecord (1, p))) << p;

    // The fourth request has no answer and the clock stands, so the receive is still running until
    // the cancel.
    EXPECT_TRUE (state().bankReceiving);
    instance->click (*main().progressBar->cancelButton);
    EXPECT_FALSE (state().transferActive);
}

TEST (TransmitPacer, NextDumpWaitsForThePreviousAndItsTimeOnTheLine)
{
    // 446 bytes at 3,125 bytes a second take 142.72 ms on the line.
    TransmitPacer pacer (446, 4.0);
    EXPECT_NEAR (pacer.getWireTime(), 142.72, 0.001);

    // A dump's time on the line (446 bytes at 3,125 bytes a second) and the margin of 4 ms.
    const double interval = 146.72;

    struct Case
    {
        const char* what;
        SendLog::Report previous;
        double due;
    };

    // Each report gives whether the dump has gone, when it started and when it ended. The next
    // dump is due at the later of start + interval and end + 4 ms. For example, an end at 1600
    // gives 1604, later than 1146.72.
    const Case cases[] = {
        { "an output that returns at once: the wire's rate", { true, 1000.0, 1000.0 }, 1000.0 + interval },
        { "an output that returns once the bytes are out", { true, 1000.0, 1000.0 + pacer.getWireTime() }, 1000.0 + interval },
        { "a send that stalled: the margin after it", { true, 1000.0, 1600.0 }, 1604.0 },
        { "a dump that waited in the queue: its own start counts", { true, 1300.0, 1300.0 }, 1300.0 + interval },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (pacer.nextDue (c.previous), c.due, 1.0e-9);
        // The check is strict: 0.01 ms before the due time is not yet due, and just after it is.
        EXPECT_FALSE (pacer.isDue (c.due - 0.01, c.previous));
        EXPECT_TRUE (pacer.isDue (c.due + 1.0e-6, c.previous));
    }

    // Still sending: never due.
    EXPECT_FALSE (pacer.isDue (1.0e9, { false, 1000.0, 0.0 }));
}

TEST_F (EditorWindowTest, TransmitAllBanksHandsEachDumpOverOnceThePreviousHasGoneAndItsTimeHasCome)
{
    auto& m = main();
    auto& ports = driveLinkClock (state(), 1000.0);
    const double interval = m.transmitPacer.getInterval();
    // The count of dumps handed over: bank * 128 + slot while the bar is up, and 256 once it has
    // gone.
    const auto handedOver = [&] { return m.progressBar != nullptr ? m.transmitBank * 128 + m.transmitSlot : 256; };
    // Sets the link's clock and runs one tick at that time.
    const auto tickAt = [&] (double ms) { LinkClock::nowMs = ms; m.timerCallback(); return handedOver(); };

    // The first dump goes at once, to a driver that does not give it back.
    VirtualMidiDevices::Destination::Stall stall (*model->in);
    m.midiBankMenuChosen (300);
    ASSERT_NE (m.progressBar, nullptr);
    EXPECT_EQ (tickAt (1000.0), 1);
    ASSERT_TRUE (waitFor ([&] { return model->in->sendsStalled == 1; }));

    // However late it gets, nothing follows a dump that has not gone.
    EXPECT_EQ (tickAt (1400.0), 1);
    stall.release();
    // The release ends the send at the clock's time, 1400.
    ASSERT_TRUE (waitUntilSent (ports, m.transmitTicket));

    // It took 400 ms: the next one waits the margin after it, not a whole interval.
    EXPECT_EQ (tickAt (1403.99), 1);
    EXPECT_EQ (tickAt (1404.0), 2);
    ASSERT_TRUE (waitUntilSent (ports, m.transmitTicket));
    EXPECT_EQ (tickAt (1404.0 + interval - 0.01), 2);
    EXPECT_EQ (tickAt (1404.0 + interval), 3);

    // The message thread stalls for seconds: one dump when it comes back, then a whole interval
    // again, never a burst to make up for the time.
    ASSERT_TRUE (waitUntilSent (ports, m.transmitTicket));
    // Six seconds late, the dump starts at 6000. The next one is due a whole interval after that,
    // so a second tick at 6000 hands nothing over.
    EXPECT_EQ (tickAt (6000.0), 4);
    ASSERT_TRUE (waitUntilSent (ports, m.transmitTicket));
    EXPECT_EQ (tickAt (6000.0), 4);
    EXPECT_EQ (tickAt (6000.0 + interval - 0.01), 4);
    EXPECT_EQ (tickAt (6000.0 + interval), 5);

    // The rest, each at its time, to the end of bank B.
    for (int i = 0; i < 300 && m.progressBar != nullptr; ++i)
        ASSERT_TRUE (nextTransmitTurn (m, ports));

    EXPECT_EQ (m.progressBar, nullptr);
    EXPECT_EQ (state().transferMode, -1);
    // Every dump was sent by the output's thread, none on the message thread.
    EXPECT_EQ (model->in->sendsOnMessageThread, 0);
    // Waits until the last dump has reached the synthesizer before comparing all 256 programs.
    ASSERT_TRUE (waitFor ([&] { return recordOf (model->getProgram (1, 127)) == bankRecord (1, 127); }));

    for (int b = 0; b < 2; ++b)
        for (int p = 0; p < 128; ++p)
            ASSERT_EQ (recordOf (model->getProgram (b, p)), bankRecord (b, p)) << b << ":" << p;
}

TEST_F (EditorWindowTest, TransmitOfOneBankRunsToItsEndAndLeavesTheOtherAlone)
{
    auto& m = main();
    auto& ports = driveLinkClock (state(), 0.0);

    // Menu item 101 transmits bank B only.
    m.midiBankMenuChosen (101);
    ASSERT_NE (m.progressBar, nullptr);
    std::vector<juce::String> progress;

    for (int i = 0; i < 200 && m.progressBar != nullptr; ++i)
    {
        ASSERT_TRUE (nextTransmitTurn (m, ports));

        if (m.progressBar != nullptr)
            progress.push_back (m.progressBar->getText());
    }

    EXPECT_EQ (m.progressBar, nullptr);
    EXPECT_FALSE (state().transferActive);
    EXPECT_EQ (state().transferMode, -1);
    // After each turn the bar's text is kept while the bar is up. The 127 texts run from "B:1" to
    // "B:127"; the turn that hands over the last dump takes the bar away.
    ASSERT_EQ (progress.size(), 127u);
    EXPECT_EQ (progress.front(), "B:1");
    EXPECT_EQ (progress.back(), "B:127");

    ASSERT_TRUE (waitFor ([&] { return recordOf (model->getProgram (1, 127)) == bankRecord (1, 127); }));

    for (int p = 0; p < 128; ++p)
    {
        ASSERT_EQ (recordOf (model->getProgram (1, p)), bankRecord (1, p)) << p;
        // Bank A on the synthesizer still holds its factory programs.
        ASSERT_EQ (model->getProgram (0, p), SynthModel::makeFactoryRecord (0, p)) << p;
    }

    // Exactly one dump per program of bank B reached the synthesizer, and nothing else.
    EXPECT_EQ (model->takeSysex().size(), 128u);
}

TEST_F (EditorWindowTest, ClosingTheEditorDuringATransmitSendsNothingMore)
{
    auto& ports = driveLinkClock (state(), 0.0);
    main().midiBankMenuChosen (300);

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (nextTransmitTurn (main(), ports));

    // The fourth is being sent, by a driver that does not give it back yet, when the editor closes.
    ASSERT_TRUE (waitUntilSent (ports, main().transmitTicket));
    // The fourth dump is handed over while the destination is stalled, so it is still being sent
    // when the editor closes.
    VirtualMidiDevices::Destination::Stall stall (*model->in);
    ASSERT_TRUE (nextTransmitTurn (main(), ports));
    ASSERT_TRUE (waitFor ([&] { return model->in->sendsStalled == 1; }));

    const auto fourth = main().transmitTicket;
    instance->close();
    EXPECT_FALSE (state().transferActive);
    EXPECT_EQ (state().transferMode, -1);
    stall.release();

    // What was handed over arrives whole; nothing comes after it, whatever the time.
    ASSERT_TRUE (waitUntilSent (ports, fourth));
    // The clock jumps far ahead, so any dump left to send would be due.
    LinkClock::nowMs = 1.0e6;
    EditorInstance::settle (200);
    const auto dumps = model->takeSysex();
    // The three dumps before and the stalled fourth arrive whole, and no fifth follows.
    ASSERT_EQ (dumps.size(), 4u);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ (recordOf (model->getProgram (0, p)), bankRecord (0, p)) << p;

    instance->open();
    EXPECT_EQ (main().progressBar, nullptr);
    EditorInstance::settle (100);

    // 446 bytes is the length of a program dump. A reopened editor sends none, so it does not take
    // up the old transmit.
    for (const auto& sysex : model->takeSysex())
        EXPECT_NE (sysex.size(), 446u);

    EXPECT_EQ (state().transferMode, -1);
}

TEST_F (EditorWindowTest, OutputClosedUnderATransmitEndsItSayingSo)
{
    auto& m = main();
    auto& ports = driveLinkClock (state(), 0.0);
    m.midiBankMenuChosen (100);
    ASSERT_TRUE (nextTransmitTurn (m, ports));
    ASSERT_TRUE (waitUntilSent (ports, m.transmitTicket));

    // Output port 0 is none: the output closes under the running transmit.
    state().selectOutputPort (0);
    LinkClock::nowMs = 1.0e6;
    // The next tick finds no output. It ends the transmit and shows the message.
    m.timerCallback();

    EXPECT_EQ (m.progressBar, nullptr);
    EXPECT_EQ (state().transferMode, -1);
    ASSERT_NE (m.messageBox, nullptr);
    EXPECT_EQ (m.messageBox->getText(), MainComp::noOutputText);
}

TEST_F (EditorWindowTest, ReceiveThatNothingAnswersEndsSayingSo)
{
    auto& m = main();
    driveLinkClock (state(), 0.0);
    const double timeout = MainComp::receiveTimeoutMs;

    // Three programs come, then nothing.
    model->setAnswersLeft (3);
    m.midiBankMenuChosen (200);
    ASSERT_NE (m.progressBar, nullptr);

    // The test's ticks are the only ones: the editor's own timer could note the third answer at
    // the clock's start.
    m.stopTimer();
    // Three programs have come, and the fourth request is out unanswered.
    ASSERT_TRUE (waitFor ([&] { return state().transferProgram == 3 && model->getNumProgramRequests() == 4; }));

    // Answers keep it going: the time counts from the last one the editor saw.
    LinkClock::nowMs = timeout - 1.0;
    m.timerCallback();
    // This tick is 0.5 ms short of a whole timeout after the answer noted at timeout - 1, so the
    // receive goes on.
    LinkClock::nowMs = 2.0 * timeout - 1.5;
    m.timerCallback();
    EXPECT_NE (m.progressBar, nullptr);
    EXPECT_EQ (m.messageBox, nullptr);

    // Exactly one timeout after the last answer seen, so the receive ends with a message.
    LinkClock::nowMs = 2.0 * timeout - 1.0;
    m.timerCallback();
    EXPECT_EQ (m.progressBar, nullptr);
    ASSERT_NE (m.messageBox, nullptr);
    EXPECT_EQ (m.messageBox->getText(), MainComp::noAnswerText);
    EXPECT_FALSE (state().transferActive);
    EXPECT_FALSE (state().bankReceiving);
    EXPECT_EQ (state().transferMode, -1);

    // The programs that came are kept.
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ (bankRecord (0, p), recordOf (SynthModel::makeFactoryRecord (0, p))) << p;
}

TEST_F (EditorWindowTest, OffLineActionsThatNeedTheSynthesizerSaySoAndDoNothingElse)
{
    auto& m = main();
    // Choosing port 0 leaves no output open.
    state().selectOutputPort (0);
    ASSERT_FALSE (state().ports->outputOpen);

    state().storeProgramData (false, 0, 0, recordNamed ("Being Edited", 9));
    EditorInstance::settle();

    struct Case
    {
        const char* what;
        std::function<void()> act;
    };

    // Menu ids: 100 transmits bank A, 300 both banks, 2 receives bank B, 200 both banks. Send item
    // 1 sends the current preset; Recv asks for the edit buffer.
    const Case cases[] = {
        { "Transmit Program Bank A", [&] { m.midiBankMenuChosen (100); } },
        { "Transmit All Banks", [&] { m.midiBankMenuChosen (300); } },
        { "Receive Program Bank B", [&] { m.midiBankMenuChosen (2); } },
        { "Receive All Banks", [&] { m.midiBankMenuChosen (200); } },
        { "Send: Current Preset", [&] { m.sendMenuChosen (1); } },
        { "Recv", [&] { instance->click (*m.appBar->recvButton); } },
    };

    const auto sound = editBuffer();
    // The synthesizer's bank and program are taken before the actions, so the check can show that
    // nothing moved.
    const int bank = state().synthBank, program = state().synthProgram;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.act();
        EditorInstance::settle();

        ASSERT_NE (m.messageBox, nullptr);
        EXPECT_EQ (m.messageBox->getText(), MainComp::noOutputText);
        EXPECT_EQ (m.progressBar, nullptr);
        EXPECT_EQ (m.writePanel, nullptr);
        EXPECT_FALSE (state().transferActive);
        EXPECT_FALSE (state().bankReceiving);
        EXPECT_EQ (editBuffer(), sound);
        EXPECT_EQ (state().synthBank, bank);
        EXPECT_EQ (state().synthProgram, program);

        // OK closes the message, so the next case starts with none.
        instance->click (*m.messageBox->okButton);
        EXPECT_EQ (m.messageBox, nullptr);
    }
}

TEST_F (EditorWindowTest, OffLineWriteAndFxBankPresetWorkOnTheLocalCopiesAndSayThatNothingWasSent)
{
    auto& m = main();
    state().selectOutputPort (0);
    ASSERT_FALSE (state().ports->outputOpen);
    state().storeProgramData (false, 0, 0, recordNamed ("Glass Pad", 3));
    EditorInstance::settle();

    // WRITE opens and stores the renamed program into the chosen slot of the bank copy.
    instance->click (*m.appBar->writeButton);
    ASSERT_NE (m.writePanel, nullptr);
    EXPECT_EQ (m.messageBox, nullptr);
    auto& dialog = *m.writePanel;
    instance->click (*dialog.bankBButton);
    instance->clickRow (*dialog.grid, 5);
    dialog.setProgramName ("Glass Pad 2");
    instance->click (*dialog.writeButton);

    EXPECT_EQ (m.writePanel, nullptr);
    // Off line, WRITE still stores the renamed record in B:6 and the edit buffer, and makes B:6
    // the selected program.
    EXPECT_EQ (bankRecord (1, 5), recordNamed ("Glass Pad 2", 3));
    EXPECT_EQ (editBuffer(), recordNamed ("Glass Pad 2", 3));
    EXPECT_EQ (state().synthBank, 1);
    EXPECT_EQ (state().synthProgram, 5);
    ASSERT_NE (m.messageBox, nullptr);
    EXPECT_EQ (m.messageBox->getText(), MainComp::storedNotSentText);
    instance->click (*m.messageBox->okButton);

    // Send > FX Bank Preset still makes the plug-in bank's program the one being edited.
    juce::MemoryBlock preset;
    {
        // The plug-in bank is read under the data lock.
        const juce::ScopedLock sl (state().dataLock);
        preset = state().pluginBank->getProgramData (state().currentProgram);
    }

    ASSERT_NE (editBuffer(), preset);
    // Send item 2 loads the plug-in bank's program into the edit buffer; the message says it was
    // not sent.
    m.sendMenuChosen (2);
    EditorInstance::settle();
    EXPECT_EQ (editBuffer(), preset);
    EXPECT_EQ (m.editorPage->programDisplay->nameText, nameOf (preset));
    ASSERT_NE (m.messageBox, nullptr);
    EXPECT_EQ (m.messageBox->getText(), MainComp::loadedNotSentText);
    instance->click (*m.messageBox->okButton);

    // Nothing was kept to go out later: with the output open again, the synthesizer hears only
    // what is sent from then on.
    const std::vector<juce::uint8> globalRequest { 0xF0, 0x01, 0x23, 0x0E, 0xF7 };
    // Port indices here are 1-based, 0 being none: the model's input is found in the output list,
    // and 1 is added.
    state().selectOutputPort (state().ports->getOutputNames().indexOf (model->inName) + 1);
    ASSERT_TRUE (state().ports->outputOpen);
    state().requestGlobals();
    std::vector<std::vector<juce::uint8>> heard;
    ASSERT_TRUE (waitFor ([&]
    {
        for (auto& sysex : model->takeSysex())
            heard.push_back (sysex);
        return std::find (heard.begin(), heard.end(), globalRequest) != heard.end();
    }));
    // Only the explicit globals request was heard, so nothing sent off line was queued for later.
    EXPECT_EQ (heard, std::vector<std::vector<juce::uint8>> { globalRequest });
}

TEST_F (EditorWindowTest, PortFieldWithNoDeviceToChooseSaysSo)
{
    auto* setup = openSetupPanel();
    ASSERT_NE (setup, nullptr);
    // With empty device lists there is nothing to choose from.
    setup->setDeviceLists ({}, {});

    struct Case
    {
        int y;
        const char* text;
    };

    // y 92 is the input field and y 142 is the output field. Each click shows its own message and
    // opens no menu.
    for (const auto& c : { Case { 92, MainComp::noInputDevicesText }, Case { 142, MainComp::noOutputDevicesText } })
    {
        instance->mouse->click (*setup, 200, c.y);
        EditorInstance::settle();
        EXPECT_EQ (WidgetTest::findMenuWindow(), nullptr);
        ASSERT_NE (main().messageBox, nullptr);
        EXPECT_EQ (main().messageBox->getText(), c.text);
        instance->click (*main().messageBox->okButton);
    }

    // The messages leave the set-up panel open.
    EXPECT_TRUE (main().setupShown);
}

//==============================================================================
// Writing, copying and pasting programs

TEST_F (EditorWindowTest, WriteStoresTheRenamedProgramInTheChosenSlotAndOnTheSynthesizer)
{
    auto& m = main();
    state().storeProgramData (false, 0, 0, recordNamed ("Glass Pad", 3));
    EditorInstance::settle();

    instance->click (*m.appBar->writeButton);
    ASSERT_NE (m.writePanel, nullptr);
    EXPECT_TRUE (m.writeShown);

    // MIDI and BANKS do nothing while the write dialog is open.
    instance->click (*m.appBar->midiButton);
    instance->click (*m.appBar->banksButton);
    EXPECT_FALSE (m.setupShown);
    EXPECT_FALSE (m.bankPanelShown);

    auto& dialog = *m.writePanel;
    instance->click (*dialog.bankBButton);
    instance->clickRow (*dialog.grid, 5);
    dialog.setProgramName ("Glass Pad 2");
    // The category menu's item ids are the category plus 1, so item 8 gives category 7 in byte
    // 117.
    m.categoryMenuChosen (8, 89, 0, 0);
    instance->click (*dialog.writeButton);
    EditorInstance::settle();

    EXPECT_EQ (m.writePanel, nullptr);
    EXPECT_FALSE (m.writeShown);
    EXPECT_EQ (state().synthBank, 1);
    EXPECT_EQ (state().synthProgram, 5);

    const auto written = bankRecord (1, 5);
    // The name is padded with blanks to 16 characters.
    EXPECT_EQ (nameOf (written), "Glass Pad 2     ");
    EXPECT_EQ (static_cast<const juce::uint8*> (written.getData())[117], 7);
    EXPECT_EQ (editBuffer(), written);
    // The display shows the bank letter and the program number counted from 1, in three digits:
    // bank 1, program 5 gives "B:006".
    EXPECT_EQ (m.editorPage->programDisplay->getNumberText(), "B:006");

    // The written program also reaches slot B:6 on the synthesizer.
    ASSERT_TRUE (waitFor ([&] { return recordOf (model->getProgram (1, 5)) == written; }));
}

TEST_F (EditorWindowTest, CopyAndPasteMoveProgramsBetweenSlotsAndTheEditBuffer)
{
    auto& m = main();
    // With nothing copied, the Paste item names nothing.
    EXPECT_EQ (itemsOf (m.makeEditMenu())[2], "Paste ");

    // An empty clipboard pastes nothing, into the edit buffer or a slot.
    const auto sound = editBuffer(), slot = bankRecord (1, 9);
    m.pasteProgram (false, 0, 0);
    m.pasteProgram (true, 1, 9);
    EditorInstance::settle();
    EXPECT_EQ (editBuffer(), sound);
    EXPECT_EQ (bankRecord (1, 9), slot);

    // Program menu item 1 copies slot A:4. Item 2, below, pastes it into slot B:10.
    m.programMenuChosen (1, 0, 3);
    const auto copied = bankRecord (0, 3);
    EXPECT_EQ (itemsOf (m.makeProgramMenu (1, 9))[2], "Paste " + nameOf (copied));
    m.programMenuChosen (2, 1, 9);
    EXPECT_EQ (bankRecord (1, 9), copied);

    // The bank list reads the pasted program without losing its place.
    m.showBankPanel (true);
    auto& grid = *m.bankPanel->grid;
    grid.setTopRow (60);
    grid.selectedRow = 70;
    // The selection and scroll position are set first, so the paste can be seen to keep them.
    m.programMenuChosen (2, 0, 70);
    EditorInstance::settle();
    EXPECT_EQ (bankRecord (0, 70), copied);
    EXPECT_EQ (grid.getTopRow(), 60);
    EXPECT_EQ (grid.selectedRow, 70);

    // EDIT: the copy keeps its name after the edit buffer changes.
    state().storeProgramData (false, 0, 0, recordNamed ("Copied Lead", 5));
    // EDIT item 1 copies the edit buffer, and the copy keeps its own bytes.
    m.editMenuChosen (1);
    state().storeProgramData (false, 0, 0, recordNamed ("Other", 6));
    // Copy names the current edit buffer and Paste names the copy, each padded to 16 characters.
    EXPECT_EQ (itemsOf (m.makeEditMenu())[1], "Copy Program: Other           ");
    EXPECT_EQ (itemsOf (m.makeEditMenu())[2], "Paste Copied Lead     ");
    m.editMenuChosen (2);
    EXPECT_EQ (nameOf (editBuffer()), "Copied Lead     ");
}

//==============================================================================
// Files

TEST_F (EditorWindowTest, ProgramAndBankFilesRoundTripAndFailuresShowAMessage)
{
    auto& m = main();
    const auto folder = juce::File::createTempFile ("").getParentDirectory().getChildFile ("cantrelle-files");
    folder.deleteRecursively();
    folder.createDirectory();

    // FILE > Save, then Load after the sound changed.
    state().storeProgramData (false, 0, 0, recordNamed ("Saved Sound", 9));
    const auto saved = editBuffer();
    // answerDialogsWith gives the file the next file dialog returns.
    answerDialogsWith (folder.getChildFile ("sound"));
    // FILE item 2 saves. The program file gets the .p_p extension and is 444 bytes.
    m.fileMenuChosen (2);
    EXPECT_EQ (folder.getChildFile ("sound.p_p").getSize(), 444);
    state().storeProgramData (false, 0, 0, recordNamed ("Other", 1));
    answerDialogsWith (folder.getChildFile ("sound.p_p"));
    m.fileMenuChosen (1);
    EXPECT_EQ (editBuffer(), saved);

    // The bank-file menu: bank A saved, then loaded into bank B.
    answerDialogsWith (folder.getChildFile ("bank"));
    // Bank-file item 200 saves bank A: 128 entries of 446 bytes. Item 101 then loads that file
    // into bank B.
    m.bankFileMenuChosen (200);
    EXPECT_EQ (folder.getChildFile ("bank.p_b").getSize(), 128 * 446);
    answerDialogsWith (folder.getChildFile ("bank.p_b"));
    m.bankFileMenuChosen (101);
    for (int p = 0; p < 128; p += 17)
        EXPECT_EQ (bankRecord (1, p), bankRecord (0, p)) << p;

    // A slot's program menu: load into one slot.
    answerDialogsWith (folder.getChildFile ("sound.p_p"));
    // Program menu item 4 loads a program file into one slot, here B:3.
    m.programMenuChosen (4, 1, 2);
    EXPECT_EQ (bankRecord (1, 2), saved);

    struct Failure { const char* what; std::function<void()> act; const char* message; };
    // A text file with nothing a program file holds, refused as a program and as a bank.
    folder.getChildFile ("junk.p_p").replaceWithText ("not a program at all, no sysex here");
    const Failure failures[] = {
        { "refused program", [&] { answerDialogsWith (folder.getChildFile ("junk.p_p")); m.fileMenuChosen (1); }, MainComp::notProgramFileText },
        { "refused bank", [&] { answerDialogsWith (folder.getChildFile ("junk.p_p")); m.bankFileMenuChosen (100); }, MainComp::notBankFileText },
        { "unwritable", [&] { answerDialogsWith (folder.getChildFile ("junk.p_p").getChildFile ("x.p_p")); m.fileMenuChosen (2); }, MainComp::cannotWriteText },
    };

    const auto bankA = bankRecord (0, 0);

    for (const auto& f : failures)
    {
        SCOPED_TRACE (f.what);
        f.act();
        ASSERT_NE (m.messageBox, nullptr);
        EXPECT_EQ (m.messageBox->getText(), f.message);
        instance->click (*m.messageBox->okButton);
        EXPECT_EQ (m.messageBox, nullptr);
        EXPECT_FALSE (m.messageShown);
    }

    // The failed loads left the edit buffer and bank A as they were.
    EXPECT_EQ (editBuffer(), saved);
    EXPECT_EQ (bankRecord (0, 0), bankA);

    // A cancelled dialog changes nothing and says nothing.
    answerDialogsWith ({});
    m.fileMenuChosen (1);
    m.bankFileMenuChosen (100);
    EXPECT_EQ (m.messageBox, nullptr);
    folder.deleteRecursively();
}

TEST_F (EditorWindowTest, BankFilesOfBothBanksFillEachBankWithItsOwnAndLargeFilesAreRefused)
{
    auto& m = main();
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("banks");
    const auto both = ProgramFiles::write (folder.getChildFile ("both.syx"), ProgramFiles::twoBanks());
    const auto one = ProgramFiles::write (folder.getChildFile ("one.p_b"), ProgramFiles::oneBank());
    const auto cut = ProgramFiles::write (folder.getChildFile ("cut.p_b"), ProgramFiles::truncatedBank());
    // A file one byte over the largest size a file may have.
    const auto huge = ProgramFiles::writeSparse (folder.getChildFile ("huge.p_b"), FileMan::maximumFileSize + 1);

    struct Case
    {
        const char* what;
        juce::File file;
        int menuItem;      // 100 + the bank loaded into; 1: FILE > Load Single Program
        int fromBank;      // slot p then holds program p of this bank of the fixtures
        int slotsLoaded;
        juce::String message;
    };

    // A file of both banks loaded into one bank fills it from the matching bank of the file and
    // says how many of its programs were used. A cut bank fills only its first 3 slots.
    const Case cases[] = {
        { "both banks into bank B", both, 101, 1, 128, "128 of the 256 programs in this file were loaded." },
        { "both banks into bank A", both, 100, 0, 128, "128 of the 256 programs in this file were loaded." },
        { "one bank into bank B", one, 101, 0, 128, {} },
        { "truncated bank into bank A", cut, 100, 0, 3, {} },
        { "too large a bank", huge, 100, 0, 0, FileMan::tooLargeText },
        { "too large a program", huge, 1, 0, 0, FileMan::tooLargeText },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const int bank = c.menuItem >= 100 ? c.menuItem - 100 : 0;
        {
            const juce::ScopedLock sl (state().dataLock);
            // Each case starts from the default bank. Slot 127 is read after that, as the value
            // for slots a load leaves alone.
            state().bankCopies[bank]->initialiseWithDefault();
        }
        const auto untouched = bankRecord (bank, 127);
        const auto edit = editBuffer();

        answerDialogsWith (c.file);
        if (c.menuItem == 1)
            m.fileMenuChosen (1);
        else
            m.bankFileMenuChosen (c.menuItem);

        // Slots below slotsLoaded hold the fixture's dumped records, and the rest are untouched. A
        // refused file loads no slot.
        for (int p = 0; p < 128; ++p)
            ASSERT_EQ (bankRecord (bank, p), p < c.slotsLoaded ? ProgramFiles::dumpedRecordFor (c.fromBank, p) : untouched) << p;
        // No bank load, and no refused program load, touches the edit buffer.
        EXPECT_EQ (editBuffer(), edit);

        EXPECT_EQ (m.messageBox != nullptr ? m.messageBox->getText() : juce::String(), c.message);
        if (m.messageBox != nullptr)
            instance->click (*m.messageBox->okButton);
    }

    folder.deleteRecursively();
}

TEST (MainCompFiles, DefaultNamesNameOnlyAFileInTheChosenFolder)
{
    // Blanks at the end are dropped, and dots and slashes are removed, so "../../etc/passwd" gives
    // "etcpasswd". A name of blanks only gives "Untitled".
    EXPECT_EQ (MainComp::defaultProgramFileName ("Brass  1        "), "Brass  1.p_p");
    EXPECT_EQ (MainComp::defaultProgramFileName ("../../etc/passwd"), "etcpasswd.p_p");
    EXPECT_EQ (MainComp::defaultProgramFileName ("                "), "Untitled.p_p");
    EXPECT_EQ (MainComp::defaultBankFileName (1), "Prophet08 Bank B.p_b");
}

//==============================================================================
// Menus

TEST_F (EditorWindowTest, EveryMenuListsItsItemsWithTheirIds)
{
    auto& m = main();
    // Bank B, program 5 is selected, so bank B is the picker's ticked bank.
    state().selectProgram (1, 4, false, false);
    state().storeProgramData (false, 0, 0, recordNamed ("Glass Pad", 3));
    m.showBankPanel (true);
    EditorInstance::settle();

    const juce::String pad ("Glass Pad       ");
    const auto slot = nameOf (bankRecord (0, 3));
    juce::String preset;
    {
        const juce::ScopedLock sl (state().dataLock);
        preset = state().pluginBank->getProgramName (state().currentProgram);
    }

    // Each line is "id text", with "-" for a separator. A submenu is its text and "  >", followed
    // by its items indented by two blanks.
    std::vector<juce::String> channels, picker { "100000 Program Bank A", "100001 Program Bank B (ticked)", "-" }, categories;

    for (int n = 1; n <= 16; ++n)
        channels.push_back (juce::String (n) + " Channel " + juce::String (n));

    for (int p = 0; p < 128; ++p)
        picker.push_back (juce::String (1000 + p) + " " + nameOf (bankRecord (1, p)));

    for (int c = 0; c < 26; ++c)
        categories.push_back (juce::String (c + 1) + " " + ParDes::getCategoryName (c));

    struct Menu
    {
        const char* what;
        std::function<juce::PopupMenu()> make;
        std::vector<juce::String> lines;
    };

    const std::vector<Menu> menus {
        { "EDIT", [&] { return m.makeEditMenu(); }, { "1 Copy Program: " + pad, "2 Paste " } },
        { "FILE", [&] { return m.makeFileMenu(); }, { "1 Load Single Program", "2 Save " + pad, "-", "3 About" } },
        { "Send", [&] { return m.makeSendMenu(); }, { "1 Current Preset: " + pad, "2 FX Bank Preset: " + preset } },
        { "channel", [&] { return m.makeChannelMenu(); }, channels },
        { "program picker", [&] { return m.makeProgramPicker(); }, picker },
        { "category", [&] { return m.makeCategoryMenu(); }, categories },
        { "program menu", [&] { return m.makeProgramMenu (0, 3); }, { "1 Copy Program: " + slot, "2 Paste ", "-", "3 Save " + slot, "4 Load Program " } },
        { "bank file", [&] { return m.makeBankFileMenu(); },
          { "100 Load Program Bank To Bank A", "101 Load Program Bank To Bank B", "-", "200 Save Program Bank A", "201 Save Program Bank B" } },
        { "MIDI bank", [&] { return m.makeMidiBankMenu(); },
          { "Receive Program Bank  >", "  1 Bank A", "  2 Bank B", "200 Receive All Banks", "-",
            "Transmit Program Bank  >", "  100 Bank A", "  101 Bank B", "300 Transmit All Banks" } },
        { "factory", [&] { return m.makeFactoryMenu(); }, { "Factory Presets  >", "  100 Bank A", "  101 Bank B", "-", "99 Initialize Program Bank B" } },
    };

    for (const auto& menu : menus)
        EXPECT_EQ (linesOf (menu.make()), menu.lines) << menu.what;

    // After a copy, both Paste items name the copied program.
    m.copyProgram();
    const std::vector<Menu> afterCopy {
        { "EDIT", [&] { return m.makeEditMenu(); }, { "1 Copy Program: " + pad, "2 Paste " + pad } },
        { "program menu", [&] { return m.makeProgramMenu (0, 3); }, { "1 Copy Program: " + slot, "2 Paste " + pad, "-", "3 Save " + slot, "4 Load Program " } },
    };

    for (const auto& menu : afterCopy)
        EXPECT_EQ (linesOf (menu.make()), menu.lines) << menu.what << " after a copy";
}

TEST_F (EditorWindowTest, EveryMenuItemReachesItsActionThroughTheMenu)
{
    auto& m = main();
    const auto folder = juce::File::createTempFile ("").getParentDirectory().getChildFile ("cantrelle-menus");
    folder.deleteRecursively();
    folder.createDirectory();

    const auto lcdAt = [this] (LCD_Comp& lcd, int x, int y)
    {
        // Points are given unscaled and multiplied by the display's scale, so they hit the same
        // place at any editor size.
        instance->mouse->click (lcd, (int) ((float) x * lcd.scale), (int) ((float) y * lcd.scale));
    };

    // Waits for a SysEx message from the plug-in; true when it came.
    const auto heardSysex = [this] (const std::vector<juce::uint8>& message)
    {
        // Keeps every message taken from the model while waiting, so a message that arrives among
        // others is still found.
        std::vector<std::vector<juce::uint8>> heard;
        return waitFor ([&]
        {
            for (auto& s : model->takeSysex())
                heard.push_back (s);
            return std::find (heard.begin(), heard.end(), message) != heard.end();
        });
    };

    const auto cancelTransfer = [&]
    {
        ASSERT_NE (m.progressBar, nullptr);
        instance->click (*m.progressBar->cancelButton);
        EXPECT_EQ (m.progressBar, nullptr);
    };

    juce::MemoryBlock saved, preset, bankABefore, bankBBefore;

    struct Row
    {
        const char* what;
        std::function<void()> before, open;
        // The positions of the items chosen, counted from 1 without separators, one per menu
        // level. For example, { 1, 2 } opens the first item's submenu and takes its second item.
        std::vector<int> path;   // empty: a button, no menu
        std::function<void()> check;
    };

    // The rows run in order and build on each other: FILE > Save sets saved for the loads, and
    // Send > FX Bank Preset sets preset for Recv.
    const std::vector<Row> rows {
        { "FILE > Save", [&] { state().storeProgramData (false, 0, 0, recordNamed ("Glass Pad", 3)); answerDialogsWith (folder.getChildFile ("sound")); },
          [&] { instance->click (*m.appBar->fileButton); }, { 2 },
          [&] { EXPECT_EQ (folder.getChildFile ("sound.p_p").getSize(), 444); saved = editBuffer(); } },
        { "FILE > Load Single Program", [&] { state().storeProgramData (false, 0, 0, recordNamed ("Other", 1)); answerDialogsWith (folder.getChildFile ("sound.p_p")); },
          [&] { instance->click (*m.appBar->fileButton); }, { 1 },
          [&] { EXPECT_EQ (editBuffer(), saved); } },
        { "FILE > About", {}, [&] { instance->click (*m.appBar->fileButton); }, { 3 },
          [&] { EXPECT_NE (m.aboutPanel, nullptr); m.showAboutPanel (false, 0); } },
        { "Send > Current Preset", [&] { model->takeSysex(); }, [&] { instance->click (*m.appBar->sendButton); }, { 1 },
          [&] { EXPECT_TRUE (heardSysex (SynthModel::makeEditBufferDump (toRecord (editBuffer())))); } },
        { "Send > FX Bank Preset", [&]
          {
              const juce::ScopedLock sl (state().dataLock);
              preset = state().pluginBank->getProgramData (state().currentProgram);
          },
          [&] { instance->click (*m.appBar->sendButton); }, { 2 },
          [&]
          {
              EXPECT_NE (preset, saved);
              EXPECT_EQ (editBuffer(), preset);
              EXPECT_TRUE (heardSysex (SynthModel::makeEditBufferDump (toRecord (preset))));
          } },
        { "Recv", [&] { state().storeProgramData (false, 0, 0, recordNamed ("Other", 2)); },
          [&] { instance->click (*m.appBar->recvButton); }, {},
          [&]
          {
              // Recv asks for the synthesizer's edit buffer, which holds the preset the row before
              // sent. Only its 384 sent bytes are compared.
              EXPECT_TRUE (heardSysex ({ 0xF0, 0x01, 0x23, 0x06, 0xF7 }));
              EXPECT_TRUE (waitFor ([&] { return soundOf (editBuffer()) == soundOf (preset); }));
          } },
        { "category of the program shown", {}, [&] { lcdAt (*m.editorPage->programDisplay, 200, 30); }, { 5 },
          [&]
          {
              // The fifth category item is category 4, written into byte 117.
              EXPECT_EQ (state().getEditBufferByte (117), 4);
              EXPECT_EQ (m.editorPage->programDisplay->getCategoryText(), ParDes::getCategoryName (4));

              // The category reaches the synthesizer before the next row listens to it.
              EXPECT_EQ (controllersHeard (4), (std::vector<SynthModel::Controller> { { 1, 99, 0 }, { 1, 98, 117 }, { 1, 6, 0 }, { 1, 38, 4 } }));
          } },
        { "program picker > Program Bank B", [&] { state().selectProgram (0, 12, false, false); model->takeControllers(); model->takeShortMessages(); },
          [&] { lcdAt (*m.editorPage->programDisplay, 110, 30); }, { 2 },
          [&] { EXPECT_EQ (editBuffer(), bankRecord (1, 12)); expectProgramSelected (1, 12); } },
        { "program picker > third program", {}, [&] { lcdAt (*m.editorPage->programDisplay, 110, 30); }, { 5 },
          [&] { EXPECT_EQ (editBuffer(), bankRecord (1, 2)); expectProgramSelected (1, 2); } },
        { "bank panel FILE > Save Program Bank A", [&]
          {
              instance->click (*m.appBar->banksButton);
              answerDialogsWith (folder.getChildFile ("bankA"));
              bankABefore = bankRecord (0, 7);
              bankBBefore = bankRecord (1, 7);
          },
          [&] { instance->click (*m.bankPanel->fileButton); }, { 3 },
          [&] { EXPECT_EQ (folder.getChildFile ("bankA.p_b").getSize(), 128 * 446); } },
        { "bank panel FILE > Save Program Bank B", [&] { answerDialogsWith (folder.getChildFile ("bankB")); },
          [&] { instance->click (*m.bankPanel->fileButton); }, { 4 },
          [&] { EXPECT_EQ (folder.getChildFile ("bankB.p_b").getSize(), 128 * 446); } },
        { "bank panel FILE > Load Program Bank To Bank A", [&] { answerDialogsWith (folder.getChildFile ("bankB.p_b")); },
          [&] { instance->click (*m.bankPanel->fileButton); }, { 1 },
          [&] { EXPECT_EQ (bankRecord (0, 7), bankBBefore); } },
        { "bank panel FILE > Load Program Bank To Bank B", [&] { answerDialogsWith (folder.getChildFile ("bankA.p_b")); },
          [&] { instance->click (*m.bankPanel->fileButton); }, { 2 },
          [&] { EXPECT_EQ (bankRecord (1, 7), bankABefore); } },
        { "bank panel MIDI > Receive Program Bank > Bank B", [&] { model->setSilent (true); model->takeSysex(); },
          [&] { instance->click (*m.bankPanel->midiButton); }, { 1, 2 },
          [&]
          {
              // Receive one bank is transfer mode 0, and both banks mode 7. Transmitting one bank
              // is mode 100, and both banks 107.
              EXPECT_EQ (state().transferMode, 0);
              EXPECT_TRUE (heardSysex ({ 0xF0, 0x01, 0x23, 0x05, 0x01, 0x00, 0xF7 }));
              cancelTransfer();
          } },
        { "bank panel MIDI > Receive All Banks", {}, [&] { instance->click (*m.bankPanel->midiButton); }, { 2 },
          [&]
          {
              EXPECT_EQ (state().transferMode, 7);
              EXPECT_TRUE (heardSysex ({ 0xF0, 0x01, 0x23, 0x05, 0x00, 0x00, 0xF7 }));
              cancelTransfer();
          } },
        { "bank panel MIDI > Transmit Program Bank > Bank B", [&] { state().storeProgramData (true, 1, 0, recordNamed ("Sent B", 5)); },
          [&] { instance->click (*m.bankPanel->midiButton); }, { 3, 2 },
          [&]
          {
              EXPECT_EQ (state().transferMode, 100);
              EXPECT_TRUE (waitFor ([&] { return soundOf (model->getProgram (1, 0)) == soundOf (bankRecord (1, 0)); }));
              cancelTransfer();
          } },
        { "bank panel MIDI > Transmit All Banks", [&] { state().storeProgramData (true, 0, 0, recordNamed ("Sent A", 6)); },
          [&] { instance->click (*m.bankPanel->midiButton); }, { 4 },
          [&]
          {
              EXPECT_EQ (state().transferMode, 107);
              EXPECT_TRUE (waitFor ([&] { return soundOf (model->getProgram (0, 0)) == soundOf (bankRecord (0, 0)); }));
              cancelTransfer();
          } },
        { "category of a program of the bank list", {},
          [&]
          {
              auto& grid = *m.bankPanel->grid;
              // A right click at x 250 in the middle of row 3, placed by the grid's top row.
              instance->mouse->click (grid, 250, (3 - grid.getTopRow()) * grid.rowHeight + grid.rowHeight / 2, true);
          },
          { 6 },
          [&] { EXPECT_EQ (static_cast<const juce::uint8*> (bankRecord (m.getGridBank(), 3).getData())[117], 5); } },
        { "category in the write dialog", [&] { instance->click (*m.appBar->writeButton); },
          [&] { lcdAt (*m.writePanel->display, 200, 30); }, { 7 },
          [&]
          {
              EXPECT_EQ (m.writePanel->display->category, 6);
              instance->click (*m.writePanel->cancelButton);
          } },
        { "channel", {}, [&] { instance->click (*m.appBar->channelLabel); }, { 5 },
          [&]
          {
              EXPECT_EQ (state().midiChannel, 5);
              EXPECT_EQ (m.appBar->channelLabel->getText(), "Chan: 5");
              // Setting 41 holds the channel as text.
              EXPECT_EQ (state().settings[41], "5");
          } },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.what);

        if (r.before)
            r.before();

        r.open();

        if (r.path.empty())
            EditorInstance::settle();
        else
            chooseFromMenu (r.path);

        r.check();
    }

    folder.deleteRecursively();
}

TEST_F (EditorWindowTest, ChannelChosenFromTheMenuIsShownSavedAndUsedForLaterMessages)
{
    auto& m = main();
    pickFromMenu (*m.appBar->channelLabel, 16);

    EXPECT_EQ (state().midiChannel, 16);
    EXPECT_EQ (m.appBar->channelLabel->getText(), "Chan: 16");
    EXPECT_EQ (state().settings[41], "16");

    instance->processor->cableValueChanged (20, 33, true, true, true);
    // The four controllers of one parameter change all go out on the chosen channel.
    const auto heard = controllersHeard (4);
    ASSERT_EQ (heard.size(), 4u);
    for (const auto& c : heard)
        EXPECT_EQ (c.channel, 16);
}

TEST_F (EditorWindowTest, ProgramPickerSelectsInTheBankCopiesAndIgnoresBanksThatDoNotExist)
{
    auto& m = main();
    state().selectProgram (0, 12, false, false);
    EditorInstance::settle();

    auto picker = m.makeProgramPicker();
    EXPECT_TRUE (isTicked (picker, 100000));
    // 2 bank items and 128 program items.
    EXPECT_EQ (itemsOf (picker).size(), 130u);

    // The picker's bank B item keeps program 12 and loads bank B's copy of it.
    m.programPickerChosen (100001);
    EXPECT_EQ (state().synthBank, 1);
    EXPECT_EQ (state().synthProgram, 12);
    EXPECT_EQ (editBuffer(), bankRecord (1, 12));
    expectProgramSelected (1, 12);

    // Any controller 32 value is stored; a bank that does not exist offers no programs.
    state().synthBank = 5;
    picker = m.makeProgramPicker();
    // With bank 5 only the two bank items remain, and neither is ticked.
    EXPECT_EQ (itemsOf (picker).size(), 2u);
    EXPECT_FALSE (isTicked (picker, 100000) || isTicked (picker, 100001));

    m.showBankPanel (true);
    EXPECT_EQ (m.bankPanel->grid->rowCount, 0);
    // The factory menu has no bank to act on and does not open.
    m.showFactoryMenu();
    EditorInstance::settle();
    EXPECT_EQ (WidgetTest::findMenuWindow(), nullptr);
}

TEST_F (EditorWindowTest, FactoryMenuActsOnTheBankTheListShows)
{
    auto& m = main();
    m.showBankPanel (true);
    instance->click (*m.bankPanel->bankBButton);
    state().synthBank = 0;  // the synthesizer moved meanwhile
    const auto bankA = bankRecord (0, 4);

    EXPECT_EQ (itemsOf (m.makeFactoryMenu())[99], "Initialize Program Bank B");
    // The menu acts on the bank the list shows, B, not on the synthesizer's bank.
    m.factoryMenuChosen (99, m.getGridBank());
    EXPECT_EQ (nameOf (bankRecord (1, 4)), "Untitled        ");
    EXPECT_EQ (bankRecord (0, 4), bankA);

    // Item 100 fills the shown bank B; its slot 4 then equals bank A's slot 4.
    m.factoryMenuChosen (100, m.getGridBank());
    EXPECT_EQ (bankRecord (1, 4), bankA);

    // A category list instead of a bank: PRESETS does nothing.
    instance->click (*m.bankPanel->categoryButtons[3]);
    // A category list shows no single bank: -1.
    EXPECT_EQ (m.getGridBank(), -1);
}

TEST_F (EditorWindowTest, BankPanelRowsSelectProgramsOrLoadThemWithoutMidi)
{
    auto& m = main();
    instance->click (*m.appBar->banksButton);
    ASSERT_TRUE (m.bankPanelShown);
    auto& grid = *m.bankPanel->grid;

    auto& display = *m.editorPage->programDisplay;
    // A row click sends the program change and loads the bank copy into the edit buffer.
    instance->clickRow (grid, 7);
    EXPECT_EQ (state().synthProgram, 7);
    EXPECT_EQ (editBuffer(), bankRecord (0, 7));
    expectProgramSelected (0, 7);
    // Row 7 is program 8 of bank A.
    EXPECT_EQ (display.getNumberText(), "A:008");

    // "Use Loaded Data": the program comes into the editor without a message, the synthesizer
    // keeps its program, and the display names the program loaded by its number and its name.
    instance->mouse->click (*m.bankPanel->useLoadedSwitch, 5, 8);
    EditorInstance::settle();
    EXPECT_TRUE (state().useLoadedData);
    instance->clickRow (grid, 9);
    EditorInstance::settle();
    EXPECT_EQ (editBuffer(), bankRecord (0, 9));
    EXPECT_EQ (state().synthProgram, 7);
    EXPECT_EQ (display.getNumberText(), "A:010");
    EXPECT_EQ (display.nameText, nameOf (bankRecord (0, 9)));
    EditorInstance::settle (100);
    EXPECT_TRUE (model->takeShortMessages().empty());
    EXPECT_TRUE (model->takeControllers().empty());

    // Stored again as it is, the program keeps its number; a program chosen on the synthesizer
    // is shown with the synthesizer's.
    m.sendCurrentProgram();
    EditorInstance::settle();
    EXPECT_EQ (display.getNumberText(), "A:010");
    m.copyProgram();
    EditorInstance::settle();
    EXPECT_EQ (display.getNumberText(), "A:010");
    model->selectProgram (1, 20);
    ASSERT_TRUE (waitFor ([&] { return display.getNumberText() == "B:021"; }));
    EXPECT_EQ (display.nameText, nameOf (bankRecord (1, 20)));

    instance->click (*m.bankPanel->okButton);
    EXPECT_FALSE (m.bankPanelShown);
    EXPECT_FALSE (m.bankPanel->isVisible());
}

TEST_F (EditorWindowTest, AfterUseLoadedDataTheDisplayNamesWhatIsSelectedEvenWithTheSameSound)
{
    // B:007 holds the same record as B:008, which "Use Loaded Data" loads before each case; each
    // case then selects that same record another way, and the display names what was selected.
    auto& m = main();
    auto& display = *m.editorPage->programDisplay;
    // The synthesizer starts on B:021, so the display has a program to fall back to.
    model->selectProgram (1, 20);
    ASSERT_TRUE (waitFor ([&] { return display.getNumberText() == "B:021"; }));
    instance->click (*m.appBar->banksButton);
    ASSERT_TRUE (m.bankPanelShown);
    auto& grid = *m.bankPanel->grid;

    const auto loaded = bankRecord (1, 7);
    SynthModel::Record loadedBytes {};
    std::copy_n (static_cast<const juce::uint8*> (loaded.getData()), loadedBytes.size(), loadedBytes.begin());
    state().storeProgramData (true, 1, 6, loaded);
    {
        const juce::ScopedLock sl (state().dataLock);
        state().pluginBank->setProgram (9, loaded);
    }

    struct Case
    {
        const char* what;
        std::function<void()> select;
        const char* number;
    };

    // Selections that name a slot show it as B:007. An edit-buffer dump and the host's program
    // name no slot, so the display goes back to the synthesizer's B:021.
    const Case cases[] = {
        { "a bank-list row with Use Loaded Data off", [&] { state().useLoadedData = false; instance->clickRow (grid, 6); }, "B:007" },
        { "a program chosen on the synthesizer", [&] { model->selectProgram (1, 6); }, "B:007" },
        { "a program dump received", [&] { model->sendRaw (SynthModel::makeProgramDump (1, 6, loadedBytes)); }, "B:007" },
        { "an edit-buffer dump received", [&] { model->sendRaw (SynthModel::makeEditBufferDump (loadedBytes)); }, "B:021" },
        { "the host's program", [&] { instance->processor->setCurrentProgram (9); }, "B:021" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // The synthesizer goes to B:021 by way of B:020, so that its selection is known to have
        // arrived whatever it was on before.
        model->selectProgram (1, 19);
        ASSERT_TRUE (waitFor ([&] { return state().synthProgram == 19; }));
        model->selectProgram (1, 20);
        ASSERT_TRUE (waitFor ([&] { return state().synthProgram == 20 && display.getNumberText() == "B:021"; }));
        ASSERT_EQ (grid.filterValue, 1);
        // Top row 0 keeps row 7 where clickRow expects it.
        grid.setTopRow (0);

        state().useLoadedData = true;
        instance->clickRow (grid, 7);
        ASSERT_TRUE (waitFor ([&] { return display.getNumberText() == "B:008"; }));
        ASSERT_EQ (editBuffer(), loaded);

        c.select();
        EXPECT_TRUE (waitFor ([&] { return display.getNumberText() == c.number; })) << display.getNumberText();
        EXPECT_EQ (editBuffer(), loaded);
        // What each case sent is taken off the model, so the next case starts with nothing queued.
        model->takeControllers();
        model->takeShortMessages();
    }
}

//==============================================================================
// Dialogs

TEST_F (EditorWindowTest, WhatOpensLastLiesInFrontOfWhatWasOpenAndTakesItsClicks)
{
    // The synthesizer is silent, so that the connection check keeps scanning and a receive waits.
    model->setSilent (true);

    // A right click on the page's background inside the section, at whatever scale the page has.
    const auto openSection = [this] (int section)
    {
        auto& page = *main().editorPage;
        const auto frame = page.getSectionBounds (section).toNearestIntEdges();

        // Walks right from the frame's left edge, at its middle height, to the first point where
        // the page itself, not a child, is hit inside the section.
        for (juce::Point<int> at { frame.getX() + 1, frame.getCentreY() }; at.x < frame.getRight(); ++at.x)
        {
            if (page.getComponentAt (at) == &page && page.findSection (at.x, at.y) == section)
            {
                instance->mouse->click (page, at.x, at.y, true);
                break;
            }
        }

        // The page tells the editor by a change message.
        waitFor ([this] { return main().sectionOverlay->isVisible(); });
        // nullptr when no overlay showed, so the caller's ASSERT fails.
        return main().sectionOverlay->isVisible() ? main().sectionOverlay.get() : nullptr;
    };

    using Open = std::function<juce::Component*()>;
    const Open programView = [this] { return main().editorPage.get(); };
    const Open sequencerView = [this] { instance->click (*main().editorPage->sequencerButton); return main().editorPage.get(); };
    const Open overlay = [&] { return (juce::Component*) openSection (1); };
    const Open bankPanel = [this] { instance->click (*main().appBar->banksButton); return main().bankPanelShown ? main().bankPanel.get() : nullptr; };
    const Open setupPanel = [this] { instance->click (*main().appBar->midiButton); return main().midiSetup.get(); };
    const Open writeDialog = [this] { instance->click (*main().appBar->writeButton); return main().writePanel.get(); };
    const Open check = [this] { main().showConnectionCheck (true); return main().connectionCheck.get(); };
    const Open message = [this] { main().showMessage ("Hello"); return main().messageBox.get(); };
    const Open about = [this] { main().showAboutPanel (true, 0); return main().aboutPanel.get(); };
    const Open progress = [this] { main().startBankTransfer (0, 0); return main().progressBar.get(); };

    struct Pair
    {
        const char *first, *second;
        const Open &openFirst, &openSecond;
    };

    const Pair pairs[] = {
        { "program view", "section overlay", programView, overlay },
        { "sequencer view", "section overlay on the reduced page", sequencerView, overlay },
        { "section overlay", "bank panel", overlay, bankPanel },
        { "section overlay", "set-up panel", overlay, setupPanel },
        { "section overlay", "write dialog", overlay, writeDialog },
        { "section overlay", "message box", overlay, message },
        { "bank panel", "set-up panel", bankPanel, setupPanel },
        { "bank panel", "write dialog", bankPanel, writeDialog },
        { "bank panel", "about box", bankPanel, about },
        { "bank panel", "progress bar", bankPanel, progress },
        { "set-up panel", "bank panel", setupPanel, bankPanel },
        { "set-up panel", "write dialog", setupPanel, writeDialog },
        { "set-up panel", "about box", setupPanel, about },
        { "write dialog", "message box", writeDialog, message },
        { "connection check", "set-up panel", check, setupPanel },
        { "connection check", "bank panel", check, bankPanel },
        { "connection check", "about box", check, about },
    };

    for (const auto& p : pairs)
    {
        SCOPED_TRACE (juce::String (p.first) + ", then " + p.second);
        auto& m = main();
        // SafePointer, because opening the second box may delete the first.
        juce::Component::SafePointer<juce::Component> first (p.openFirst());
        ASSERT_NE (first, nullptr);
        auto* second = p.openSecond();
        ASSERT_NE (second, nullptr);

        // What the mouse reaches at the middle of the box opened last, and where it covers the
        // one opened before, is that box.
        std::vector<juce::Point<int>> points { second->getBounds().getCentre() };

        if (first != nullptr && first->isVisible())
            if (const auto both = first->getBounds().getIntersection (second->getBounds()); ! both.isEmpty())
                points.push_back (both.getCentre());

        for (const auto point : points)
        {
            auto* found = m.getComponentAt (point);
            // A control inside the box counts as the box.
            EXPECT_TRUE (found == second || second->isParentOf (found)) << point.toString() << " reaches "
                                                                      << (found != nullptr ? found->getName() : juce::String ("nothing"));
        }

        // A fresh editor for each pair, so no box is left open from the pair before.
        instance->close();
        instance->open();
    }
}

TEST_F (EditorWindowTest, ListsOpenOnTheProgramScrolledAsFarAsTheListAllows)
{
    auto& m = main();

    struct Case
    {
        const char* what;
        int program;
        std::function<KivGrid&()> open;
        std::function<void()> close;
    };

    const Case cases[] = {
        { "bank panel, first opening, near the end", 125, [&]() -> KivGrid& { m.showBankPanel (true); return *m.bankPanel->grid; }, [&] { m.showBankPanel (false); } },
        { "write dialog, near the end", 115, [&]() -> KivGrid& { m.showWritePanel (true); return *m.writePanel->grid; }, [&] { m.showWritePanel (false); } },
        { "bank panel, near the start", 3, [&]() -> KivGrid& { m.showBankPanel (true); return *m.bankPanel->grid; }, [&] { m.showBankPanel (false); } },
        { "write dialog, near the start", 3, [&]() -> KivGrid& { m.showWritePanel (true); return *m.writePanel->grid; }, [&] { m.showWritePanel (false); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        state().selectProgram (1, c.program, false, false);
        auto& grid = c.open();
        const int visible = grid.getVisibleRows();
        ASSERT_GT (visible, 8);

        // The program is selected and shown; the list is full down to its last row.
        EXPECT_EQ (grid.selectedRow, c.program);
        // The list scrolls to the program unless that would leave empty rows. With 20 rows shown,
        // program 125 gives top row 108 and program 3 gives 3.
        EXPECT_EQ (grid.getTopRow(), juce::jmin (c.program, 128 - visible));
        EXPECT_EQ (grid.getScrollPosition(), grid.getTopRow());
        c.close();
    }
}

TEST_F (EditorWindowTest, ProgressAndMessageBoxesStayCentredInsideTheEditorAtEverySize)
{
    auto& m = main();
    model->setSilent (true);
    m.startBankTransfer (0, 0);
    const juce::String notice ("Damaged file kept as Sync Folder/P08_data damaged (2).dat: banks A and B came from it");
    m.showMessage (notice);

    // From the largest size the resize corner allows down to the smallest, and back.
    for (const auto size : { juce::Point<int> { 1459, 1036 }, { 500, 300 }, { 452, 150 }, { 975, 571 } })
    {
        SCOPED_TRACE (size.toString());
        instance->editor->setSize (size.x, size.y);
        const auto area = m.getLocalBounds();

        auto& bar = *m.progressBar;
        EXPECT_EQ (bar.getBounds(), area);
        // The 400 x 40 track is centred: at 500 x 300 it sits at 50, 130.
        EXPECT_EQ (bar.getTrackBounds().getPosition(), juce::Point<int> ((size.x - 400) / 2, (size.y - 40) / 2));
        EXPECT_TRUE (area.contains (bar.cancelButton->getBounds()));

        auto& message = *m.messageBox;
        // The box is 460 wide, or the whole width when narrower, and 100 high. At 452 x 150 it
        // fills the width at x 0, y 25.
        const int width = juce::jmin (460, size.x);
        EXPECT_EQ (message.getBounds(), area);
        EXPECT_EQ (message.getBox(), juce::Rectangle<int> ((size.x - width) / 2, (size.y - 100) / 2, width, 100));
        EXPECT_TRUE (area.contains (message.getBox()));
        EXPECT_TRUE (message.getBox().contains (message.okButton->getBounds()));
        // A notice of a file set aside beside a link's target is said whole, clear of the box's
        // border.
        EXPECT_TRUE (message.getBox().reduced (8, 0).contains (message.getTextLabel().getBounds()));
        // The whole notice is drawn, with no ellipsis.
        EXPECT_EQ (drawnText (message.getTextLabel()), notice.removeCharacters (" "));
    }
}

TEST_F (EditorWindowTest, ClosingTheEditorTakesItsMenusAndReplaceQuestionAndLeavesPendingDialogsWithoutEffect)
{
    const auto lcdAt = [this] (int x, int y)
    {
        auto& lcd = *main().editorPage->programDisplay;
        instance->mouse->click (lcd, (int) ((float) x * lcd.scale), (int) ((float) y * lcd.scale));
    };

    // A text field's own menu: a click gives the field the focus, a right click opens the menu.
    const auto fieldMenu = [] (juce::TextEditor& field)
    {
        // The mouse is bound to the field's own top-level window, which for the library's pages is
        // not the editor's.
        WidgetTest::Mouse mouse (*field.getTopLevelComponent());
        mouse.click (field, 20, 10);
        mouse.click (field, 20, 10, true);
    };

    const auto libraryPages = [this]() -> Lib_Manager_Comp&
    {
        instance->click (*main().appBar->menuIcon);
        // The menu icon opens the library window, whose manager holds the pages.
        return *main().libraryWindow->managerComp;
    };

    struct Menu
    {
        const char* what;
        std::function<void()> open;
    };

    const Menu menus[] = {
        { "write dialog's name field", [&]
          {
              instance->click (*main().appBar->writeButton);
              main().writePanel->openRename ("Glass Pad");
              fieldMenu (*main().writePanel->getRenameBox()->textEditor);
          } },
        { "library's name prompt", [&]
          {
              auto& pages = libraryPages();
              pages.showLibraryPage();
              ASSERT_TRUE (LibraryTest::settle (*pages.libraryPage));
              pages.libraryPage->askAddCurrent();
              fieldMenu (*pages.libraryPage->prompt->textEditor);
          } },
        { "preset-bank page's name field", [&]
          {
              auto& pages = libraryPages();
              pages.showPresetBankPage();
              pages.presetBankPage->showSetCurrent();
              fieldMenu (*pages.presetBankPage->setCurrentBox->textEditor);
          } },
        { "program picker, at the mouse", [&] { lcdAt (110, 30); } },
        { "category menu, at the mouse", [&] { lcdAt (200, 30); } },
        { "program menu of the bank list, at the mouse", [&]
          {
              instance->click (*main().appBar->banksButton);
              instance->clickRow (*main().bankPanel->grid, 2, true);
          } },
        { "FILE, at its button", [&] { instance->click (*main().appBar->fileButton); } },
        { "port list of the set-up panel, at the mouse", [&]
          {
              instance->click (*main().appBar->midiButton);
              instance->mouse->click (*main().midiSetup, 200, 92);
          } },
        { "split point notes, at the mouse", [&] { instance->mouse->click (*main().editorPage->keyZone, 100, 9); } },
    };

    for (const auto& menu : menus)
    {
        SCOPED_TRACE (menu.what);
        menu.open();
        // Each menu must be open before the close.
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([] { return WidgetTest::findMenuWindow() != nullptr; }));
        instance->close();
        // Closing the editor must take the menu with it within 2 s.
        EXPECT_TRUE (TestSupport::runMessageLoopUntil ([] { return WidgetTest::findMenuWindow() == nullptr; }, 2000));
        instance->open();
    }

    // A file dialog and the replace question answered after the editor has gone do nothing; the
    // replace question on screen goes with the editor.
    const auto folder = juce::File::createTempFile ("").getParentDirectory().getChildFile ("cantrelle-closed");
    folder.deleteRecursively();
    folder.createDirectory();
    const auto existing = folder.getChildFile ("sound.p_p");
    existing.replaceWithText ("kept");
    const auto programFile = folder.getChildFile ("other.p_p");
    // A real program file, so a load that went ahead would change the edit buffer.
    const auto image = FileMan::makeProgramFileImage (recordNamed ("Other", 8));
    programFile.replaceWithData (image.getData(), image.getSize());
    state().storeProgramData (false, 0, 0, recordNamed ("Before", 4));
    EditorInstance::settle();
    const auto sound = editBuffer();

    std::function<void (const juce::File&)> pendingDialog;
    std::function<void (bool)> pendingQuestion;

    enum Question { noQuestion, questionHeld, questionOnScreen };

    // The file dialog is held by the test, and the replace question too unless it is shown.
    const auto holdDialogs = [&] (Question question)
    {
        // The file dialog's answer is kept rather than given, so the test can give it after the
        // editor has gone.
        main().fileMan.showDialog = [&] (int, const juce::String&, const juce::File&, const juce::String&,
                                         std::function<void (const juce::File&)> done) { pendingDialog = done; };

        // When the question is held it is kept too. Otherwise the editor's own question window
        // shows.
        if (question != questionOnScreen)
            main().fileMan.askToReplace = [&] (const juce::File&, std::function<void (bool)> answer) { pendingQuestion = answer; };
    };

    struct Pending
    {
        const char* what;
        int fileMenuItem;
        juce::File answer;
        Question question;
    };

    const Pending pendings[] = {
        { "Load Single Program", 1, programFile, noQuestion },
        { "Save", 2, folder.getChildFile ("new"), noQuestion },
        { "Save over a file, asked to replace it", 2, folder.getChildFile ("sound"), questionHeld },
        { "Save over a file, the replace question on screen", 2, folder.getChildFile ("sound"), questionOnScreen },
    };

    for (const auto& p : pendings)
    {
        SCOPED_TRACE (p.what);
        holdDialogs (p.question);
        main().fileMenuChosen (p.fileMenuItem);
        ASSERT_TRUE (pendingDialog != nullptr);

        if (p.question == questionHeld)
        {
            pendingDialog (p.answer);
            ASSERT_TRUE (pendingQuestion != nullptr);
            instance->close();
            // The held question is answered yes after the close. The file must still keep "kept".
            pendingQuestion (true);
        }
        else if (p.question == questionOnScreen)
        {
            pendingDialog (p.answer);
            auto* question = WidgetTest::findAlertWindow();
            ASSERT_NE (question, nullptr);
            EXPECT_EQ (question->getName(), "Replace File");
            instance->close();
            const bool gone = TestSupport::runMessageLoopUntil ([] { return WidgetTest::findAlertWindow() == nullptr; }, 2000);
            EXPECT_TRUE (gone) << "the question of a closed editor is still on screen";

            // A question left behind would keep every later window from the mouse and keys.
            if (! gone)
                delete WidgetTest::findAlertWindow();
        }
        else
        {
            instance->close();
            pendingDialog (p.answer);
        }

        EditorInstance::settle();
        // No pending answer changed the edit buffer, the existing file, or created new.p_p.
        EXPECT_EQ (editBuffer(), sound);
        EXPECT_EQ (existing.loadFileAsString(), "kept");
        EXPECT_FALSE (folder.getChildFile ("new.p_p").exists());
        // Cleared, so a later case cannot call a callback left over from this one.
        pendingDialog = nullptr;
        pendingQuestion = nullptr;
        instance->open();
    }

    folder.deleteRecursively();
}

TEST_F (EditorWindowTest, SequencerDestinationPastTheRangeShowsItsSlewOnBothPages)
{
    auto& m = main();

    // The second and fourth tracks go one past the others' destinations, to the slew of the
    // track before; the value before it first, as a musician turning the knob would.
    for (const auto& [number, slew] : { std::pair { 78, "Sequencer 1 Slew" }, std::pair { 80, "Sequencer 3 Slew" } })
    {
        SCOPED_TRACE (number);
        auto& onPage = *m.editorPage->controls[number];
        auto& onSequencer = *m.sequencerPage->getControlFor (number);

        for (const auto& [value, text] : { std::pair<int, juce::String> { 43, "Mod 4 Amt" }, std::pair<int, juce::String> { 44, slew } })
        {
            model->turnKnob (number, value);
            EXPECT_TRUE (waitFor ([&] { return onSequencer.getValueText() == text && onPage.getValueText() == text; }))
                << value << ": " << onSequencer.getValueText() << " / " << onPage.getValueText();
            // The sequencer page's knob stays at 43, the last regular destination, while its text
            // names the slew.
            EXPECT_EQ (onSequencer.getShownValue(), 43);
        }
    }
}

TEST_F (EditorWindowTest, DialogsStayInFrontOfTheKeyboardPanelAfterALayout)
{
    auto& m = main();
    m.showWritePanel (true);
    m.showMessage ("Hello");
    instance->editor->setSize (900, 530);

    // A higher child index lies in front, so the write dialog is in front of the keyboard and the
    // message in front of the dialog.
    EXPECT_GT (childIndex (*m.writePanel), childIndex (*m.keyboard));
    EXPECT_GT (childIndex (*m.messageBox), childIndex (*m.writePanel));
    EXPECT_EQ (m.messageBox->getBounds(), m.getLocalBounds());
    // The boxes are not modal, so no modal component blocks other windows.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (EditorWindowTest, SetupPanelRequestsGlobalsAndItsOkSavesThePorts)
{
    auto& m = main();
    model->in->setHeld (true);   // the synthesizer answers once the panel has shown OFF-LINE
    instance->click (*m.appBar->midiButton);
    ASSERT_TRUE (m.setupShown);
    // The held input keeps the synthesizer's answer back until the panel has shown the off-line
    // text.
    ASSERT_TRUE (waitFor ([&] { return m.midiSetup->statusLine->getText() == MainComp::offLineText; }));
    EXPECT_EQ (m.appBar->statusLabel->getText(), MainComp::offLineText);
    // The panel's index counts from 1, one more than the ports' own index.
    EXPECT_EQ (m.midiSetup->inputIndex, state().ports->inputIndex + 1);
    model->in->setHeld (false);
    ASSERT_TRUE (waitFor ([&] { return m.midiSetup->statusLine->getText() == MainComp::onLineText; }));

    // The port file is deleted first, so its presence afterwards shows that OK wrote it.
    portFile().deleteFile();
    instance->click (*m.midiSetup->okButton);
    EditorInstance::settle();
    EXPECT_FALSE (m.setupShown);
    EXPECT_EQ (m.midiSetup, nullptr);
    EXPECT_TRUE (portFile().existsAsFile());
}

TEST_F (DeviceLinkTest, TwoInstancesWithOpenBoxesDoNotBlockEachOther)
{
    EditorInstance first (40), second (700);
    first.main().showAboutPanel (false, 0);
    second.main().showAboutPanel (false, 0);
    first.main().showMessage ("One");
    first.main().startBankTransfer (0, 0);
    EditorInstance::settle();

    // None of the open boxes is modal, so the second instance still takes clicks.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    second.click (*second.main().appBar->banksButton);
    EXPECT_TRUE (second.main().bankPanelShown);
    EXPECT_FALSE (first.main().bankPanelShown);

    // The first instance's receive runs to its end against the answering synthesizer.
    ASSERT_TRUE (waitFor ([&] { return first.main().progressBar == nullptr; }, 10000));
}

TEST_F (EditorWindowTest, TransmitKeepsToTheCableRateWhereABurstWouldLoseBytes)
{
    model->setWireLimit (true);
    const auto record = bankRecord (0, 0);

    // Three dumps handed over at once overrun the interface's buffer.
    MIDI_PORTS_Control::Ticket ticket = 0;
    // Three dumps sent at once, without pacing.
    for (int slot = 0; slot < 3; ++slot)
        ticket = state().sendProgramDump (0, slot, record);

    ASSERT_TRUE (waitUntilSent (*state().ports, ticket));
    // Sending without pacing overran the interface's buffer and lost bytes.
    EXPECT_GT (model->getBytesLost(), 0);

    // The transmit, on the real clock, loses nothing however late the timer runs.
    model->setWireLimit (true);
    const int lostBefore = model->getBytesLost();
    auto& m = main();
    m.startBankTransfer (100, 1);
    // The transmit runs on the real clock until four dumps have been handed over.
    ASSERT_TRUE (waitFor ([&] { return m.transmitSlot >= 4; }, 10000));
    const auto last = m.transmitTicket;
    instance->click (*m.progressBar->cancelButton);

    // The dumps handed over are sent by the output's thread, which may still be at it.
    ASSERT_TRUE (waitUntilSent (*state().ports, last));
    // The paced dumps lost no byte.
    EXPECT_EQ (model->getBytesLost(), lostBefore);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ (recordOf (model->getProgram (1, p)), bankRecord (1, p)) << p;
}

TEST_F (EditorWindowTest, MenuIconShowsTheLibraryWindowWhichHidesAndComesBackAsItWas)
{
    auto& m = main();
    instance->click (*m.appBar->menuIcon);
    ASSERT_NE (m.libraryWindow, nullptr);
    auto* window = m.libraryWindow.get();
    EXPECT_TRUE (window->isShowing());
    EXPECT_EQ (window->getWidth(), MainComp::libraryWidth);
    EXPECT_EQ (window->getHeight(), MainComp::libraryHeight);

    // On the desktop, centred over the editor.
    EXPECT_TRUE (window->isOnDesktop());
    // The library window is centred over the editor on the screen.
    EXPECT_EQ (window->getScreenBounds().getCentre(), instance->editor->getScreenBounds().getCentre());

    auto& comp = *window->managerComp;
    comp.showLibraryPage();
    const auto position = window->getPosition();
    // The hide command from the library window's own caption strip hides it.
    m.winToolCommand (comp.windowButtons.get(), WinMovCan::hideCommand);
    EXPECT_FALSE (window->isVisible());

    // Another caption strip's command does nothing.
    WinMovCan other;
    instance->click (*m.appBar->menuIcon);
    // A command from a caption strip that is not the library window's changes neither the window
    // nor its place.
    m.winToolCommand (&other, WinMovCan::hideCommand);
    EXPECT_EQ (m.libraryWindow.get(), window);
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getPosition(), position);
    // The window came back on the page it showed before it was hidden.
    EXPECT_EQ (comp.title, "LIBRARY");
}
