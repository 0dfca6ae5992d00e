// The connection check as the editor starts it, against the synthesizer model: silent, answering
// with the globals the editor needs, or answering with wrong ones. The test drives the check's
// clock, one period per tick, so that giving up takes no seconds.
#include "EditorWindowFixture.h"

#include "core/ports/PortFile.h"
#include "core/settings/HelpPage.h"
#include "editor/dialogs/AboutPanel.h"
#include "editor/setup/MIDI_scan.h"

namespace
{
const std::vector<juce::uint8> globalRequest { 0xF0, 0x01, 0x23, 0x0E, 0xF7 };

// Enough ticks to give up twice over.
constexpr int tickLimit = 2 * (MIDI_scan::tryLimit + 1) * (MIDI_scan::roundLimit + 1);

void writeSettingsFile (const juce::String& text)
{
    MidiCntrState::getSettingsFile().getParentDirectory().createDirectory();
    ASSERT_TRUE (MidiCntrState::getSettingsFile().replaceWithText (text));
}
} // namespace

class ConnectionCheckTest : public DeviceLinkTest
{
protected:
    std::unique_ptr<EditorInstance> instance;
    int requestsHeard = 0;

    // A settings file too short to read: the instance falls back to the defaults, and every
    // editor it opens checks the connection (until the globals arrive while the check is shown,
    // which saves the settings).
    void SetUp() override
    {
        DeviceLinkTest::SetUp();
        writeSettingsFile ("^|1|^");
    }

    void TearDown() override
    {
        instance.reset();
        DeviceLinkTest::TearDown();
    }

    MainComp& main() { return instance->main(); }
    MIDI_scan* check() { return main().connectionCheck.get(); }

    // A new instance whose first editor the user has closed after a press on its about box (which
    // takes the check along), and its editor opened again with the check that it starts. The line to the model is held while the editor
    // starts, so that no answer can arrive before the editor has looked for one; the test takes
    // over the check's clock and waits until the model has heard the start-up requests.
    void openEditorWithCheck()
    {
        instance.reset();
        writeSettingsFile ("^|1|^");
        requestsHeard = 0;
        model->in->setHeld (true);
        instance = std::make_unique<EditorInstance>();
        ASSERT_NE (main().aboutPanel, nullptr);
        instance->mouse->click (*main().aboutPanel, 20, main().aboutPanel->getHeight() - 20);
        // The press reaches the editor as the about box's change message, behind whatever else
        // the message loop holds by then.
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return main().aboutPanel == nullptr; }));
        ASSERT_FALSE (instance->state().scanOverlayOn);
        instance->close();
        instance->open();
        ASSERT_NE (check(), nullptr);
        check()->stopTimer();
        model->in->setHeld (false);
        ASSERT_TRUE (waitFor ([&] { return globalRequestsHeard() >= 2; }));
        requestsHeard = 0;
    }

    // The global requests the model has heard so far.
    int globalRequestsHeard()
    {
        for (const auto& m : model->takeSysex())
            requestsHeard += m == globalRequest ? 1 : 0;
        return requestsHeard;
    }

    void tick()
    {
        check()->timerCallback();
        EditorInstance::settle (0);
    }
};

TEST_F (ConnectionCheckTest, OpensAtStartOnlyWhenTheSettingsFellBackAndClosesWithTheAboutBoxOrItsEditor)
{
    // The first editor of the instance: the check opens with the about box, and goes with it.
    // The synthesizer stays silent, so the globals never arrive.
    model->setSilent (true);
    instance = std::make_unique<EditorInstance>();
    ASSERT_NE (main().aboutPanel, nullptr);
    ASSERT_NE (check(), nullptr);
    EXPECT_TRUE (instance->state().scanOverlayOn);
    // A press on the about box away from the check.
    instance->mouse->click (*main().aboutPanel, 20, main().aboutPanel->getHeight() - 20);
    EditorInstance::settle();
    EXPECT_EQ (main().aboutPanel, nullptr);
    EXPECT_EQ (check(), nullptr);
    EXPECT_FALSE (instance->state().scanOverlayOn);

    // An editor closed while its check is shown: the device state keeps the flag, the next editor
    // clears it and shows no check, and the one after that checks again.
    instance->close();
    instance->open();
    ASSERT_NE (check(), nullptr);
    instance->close();
    EXPECT_TRUE (instance->state().scanOverlayOn);
    instance->open();
    EXPECT_EQ (check(), nullptr);
    EXPECT_FALSE (instance->state().scanOverlayOn);
    instance->close();
    instance->open();
    EXPECT_NE (check(), nullptr);

    // Settings that load: no check.
    instance.reset();
    model->setSilent (false);
    writeSettingsFile ("^|1|^^|2|^^|3|^");
    instance = std::make_unique<EditorInstance>();
    EXPECT_EQ (check(), nullptr);
}

TEST_F (ConnectionCheckTest, FirstEditorWithNoPortSaysOffLineAndItsCheckOutlivesTheAboutBoxTimeOut)
{
    writePortFile (PortFile::noPort, PortFile::noPort);
    instance = std::make_unique<EditorInstance>();
    ASSERT_FALSE (instance->state().ports->inputOpen);
    ASSERT_FALSE (instance->state().ports->outputOpen);

    // From its first moment the editor says that the synthesizer is not there.
    EXPECT_EQ (main().appBar->statusLabel->getText(), MainComp::offLineText);
    ASSERT_NE (main().aboutPanel, nullptr);
    ASSERT_NE (check(), nullptr);
    check()->stopTimer();

    // The about box's time-out takes the about box only.
    auto& about = *main().aboutPanel;
    about.stopTimer();
    about.timerCallback();
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return main().aboutPanel == nullptr; }));
    ASSERT_NE (check(), nullptr);
    EXPECT_TRUE (instance->state().scanOverlayOn);

    for (int i = 0; i < tickLimit && ! check()->notConnected; ++i)
        tick();

    // Its verdict shows, with nothing over it.
    ASSERT_TRUE (check()->notConnected);
    EXPECT_TRUE (check()->hostSettingsLink->isShowing());
    EXPECT_EQ (main().getComponentAt (check()->getBounds().getCentre()), check());
    EXPECT_EQ (main().appBar->statusLabel->getText(), MainComp::offLineText);

    instance->mouse->click (*check(), 40, 40);
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return check() == nullptr; }));
    EXPECT_FALSE (instance->state().scanOverlayOn);
}

TEST_F (ConnectionCheckTest, SilentSynthesizerEndsInNotConnectedWithTheHostSettingsLink)
{
    model->setSilent (true);
    ASSERT_NO_FATAL_FAILURE (openEditorWithCheck());

    // It has a place of its own over the editor as soon as it opens.
    EXPECT_TRUE (check()->isVisible());
    EXPECT_EQ (check()->getWidth(), MIDI_scan::overlayWidth);
    EXPECT_GT (check()->getHeight(), 0);
    EXPECT_EQ (check()->getX(), (main().getWidth() - MIDI_scan::overlayWidth) / 2);
    EXPECT_TRUE (main().getLocalBounds().contains (check()->getBounds()));
    EXPECT_FALSE (check()->hostSettingsLink->isVisible());

    tick();
    EXPECT_TRUE (check()->scanning);

    for (int i = 0; i < tickLimit && ! check()->notConnected; ++i)
        tick();

    ASSERT_TRUE (check()->notConnected);
    EXPECT_FALSE (check()->scanning);
    EXPECT_TRUE (check()->warnings.isEmpty());
    EXPECT_EQ (check()->getHeight(), MIDI_scan::notConnectedHeight);
    EXPECT_TRUE (main().getLocalBounds().contains (check()->getBounds()));

    auto& link = *check()->hostSettingsLink;
    EXPECT_TRUE (link.isVisible());
    EXPECT_EQ (link.getButtonText(), "Host settings");
    // The help page installed with the plug-in that runs this code (here the test program).
    EXPECT_TRUE (link.getURL().isLocalFile());
    EXPECT_EQ (link.getURL().getLocalFile(),
               HelpPage::locate (juce::File::getSpecialLocation (juce::File::currentExecutableFile)));
    EXPECT_EQ (link.getBounds(), juce::Rectangle<int> (350, 10, 150, 24));

    // It asked as often as its limits allow, and asks no more once it has given up.
    const int limit = MIDI_scan::tryLimit * MIDI_scan::roundLimit;
    EXPECT_TRUE (waitFor ([&] { return globalRequestsHeard() >= limit; }));
    tick();
    tick();
    EditorInstance::settle (100);
    EXPECT_EQ (globalRequestsHeard(), limit);
    EXPECT_TRUE (instance->state().scanOverlayOn);

    // The user closes it with a press.
    instance->mouse->click (*check(), 40, 40);
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return check() == nullptr; }));
    EXPECT_FALSE (instance->state().scanOverlayOn);
}

TEST_F (ConnectionCheckTest, AnswerWithWrongGlobalsListsTheSettingsToChange)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> globals;
        bool startUpRequestsLost;
        juce::StringArray warnings;
    };

    const Case cases[] = {
        { "set up as needed", {}, false, {} },
        { "set up as needed, the start-up requests lost", {}, true, {} },
        { "parameters sent as CC", { { 6, 1 } }, false, { "- Parameter send = NRPN" } },
        { "parameters received as NRPN only", { { 7, 1 } }, false, { "- Parameter Receive = ALL" } },
        { "controllers off", { { 10, 0 } }, false, { "- MIDI Controller Send/Receive = ON" } },
        { "all three wrong", { { 6, 2 }, { 7, 3 }, { 10, 0 } }, true,
          { "- MIDI Controller Send/Receive = ON", "- Parameter send = NRPN", "- Parameter Receive = ALL" } },
        { "program changes, pressure and pedal as they may be", { { 8, 0 }, { 9, 0 }, { 12, 5 } }, false, {} },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);

        for (const auto& [index, value] : std::vector<std::pair<int, int>> { { 6, 0 }, { 7, 0 }, { 8, 1 }, { 9, 1 }, { 10, 1 }, { 12, 0 } })
            model->setGlobal (index, value);

        for (const auto& [index, value] : k.globals)
            model->setGlobal (index, value);

        model->setSilent (k.startUpRequestsLost);
        ASSERT_NO_FATAL_FAILURE (openEditorWithCheck());
        model->setSilent (false);
        auto& state = instance->state();

        // The check asks again until the answer is in, then judges it on its next period.
        if (! k.startUpRequestsLost)
        {
            ASSERT_TRUE (waitFor ([&] { return state.globalsReceived.load(); }));
        }

        for (int i = 0; i < tickLimit && ! state.globalsReceived; ++i)
        {
            tick();
            waitFor ([&] { return state.globalsReceived.load(); });
        }

        ASSERT_TRUE (state.globalsReceived);
        EXPECT_EQ (globalRequestsHeard(), k.startUpRequestsLost ? 1 : 0);
        tick();
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return check() == nullptr || ! check()->warnings.isEmpty(); }));

        if (k.warnings.isEmpty())
        {
            EXPECT_FALSE (state.scanOverlayOn);
        }
        else
        {
            EXPECT_EQ (check()->warnings, k.warnings);
            EXPECT_FALSE (check()->notConnected);
            EXPECT_FALSE (check()->hostSettingsLink->isVisible());
            EXPECT_EQ (check()->getHeight(), 50 + 20 * k.warnings.size());
            EXPECT_TRUE (main().getLocalBounds().contains (check()->getBounds()));
        }
    }
}

//==============================================================================
TEST (HelpPage, LiesWhereEachPlugInLooksForIt)
{
    struct Case
    {
        const char* binary;
        const char* page;
    };

    const Case cases[] = {
        { "/p/Cantrelle.vst3/Contents/x86_64-linux/Cantrelle.so", "/p/Cantrelle.vst3/Contents/Resources/Cantrelle-Host-Settings.html" },
        { "/p/Cantrelle.vst3/Contents/x86_64-win/Cantrelle.vst3", "/p/Cantrelle.vst3/Contents/Resources/Cantrelle-Host-Settings.html" },
        { "/home/u/.vst/Cantrelle.so", "/home/u/.vst/Cantrelle-Host-Settings.html" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (HelpPage::locate (juce::File (c.binary)).getFullPathName(), juce::String (c.page)) << c.binary;
}

TEST_F (DeviceLinkTest, HelpPageNamesEverySettingTheCheckLooksForAndThePortFields)
{
    MidiCntrState state;
    {
        const juce::ScopedLock sl (state.dataLock);
        state.globalData[6] = 1;
        state.globalData[7] = 1;
        state.globalData[10] = 0;
    }

    MIDI_scan check (state);
    check.checkGlobalSettings();
    ASSERT_EQ (check.warnings.size(), 3);

    const auto page = juce::File (CANTRELLE_HELP_PAGE).loadFileAsString();
    ASSERT_TRUE (page.contains ("</html>"));

    for (const auto& warning : check.warnings)
        EXPECT_TRUE (page.contains (warning.fromFirstOccurrenceOf ("- ", false, false))) << warning;

    for (const char* text : { "MIDI In Port", "MIDI Out Port", "NOT CONNECTED!", "MIDI SysEx" })
        EXPECT_TRUE (page.contains (text)) << text;
}
