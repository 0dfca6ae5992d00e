// The connection check, opened and closed through the harness as the main component does, with
// its own timer running against the synthesizer model: silent, answering with the globals the
// editor needs, or answering with wrong ones.
#include "SetupHarness.h"

namespace
{
const std::vector<juce::uint8> globalRequest { 0xF0, 0x01, 0x23, 0x0E, 0xF7 };

// The longest the check may take to give up, with room for a loaded machine.
constexpr int checkTimeoutMs = 4 * MIDI_scan::timerPeriodMs * (MIDI_scan::tryLimit + 1) * (MIDI_scan::roundLimit + 1);
} // namespace

class ConnectionCheckTest : public SetupWindowTest
{
protected:
    MIDI_scan* check() { return harness->connectionCheck.get(); }

    int globalRequestsHeard()
    {
        int n = 0;
        for (const auto& m : model->takeSysex())
            n += m == globalRequest ? 1 : 0;
        return n;
    }
};

TEST_F (ConnectionCheckTest, SilentSynthesizerEndsInNotConnectedWithTheHostSettingsLink)
{
    model->setSilent (true);
    harness->showConnectionCheck (true);

    // It has a place of its own over the editor as soon as it opens, and says it is scanning.
    ASSERT_NE (check(), nullptr);
    EXPECT_TRUE (check()->isVisible());
    EXPECT_EQ (check()->getWidth(), MIDI_scan::overlayWidth);
    EXPECT_GT (check()->getHeight(), 0);
    EXPECT_EQ (check()->getX(), (harness->getWidth() - MIDI_scan::overlayWidth) / 2);
    EXPECT_TRUE (harness->getLocalBounds().contains (check()->getBounds()));
    EXPECT_FALSE (check()->hostSettingsLink->isVisible());

    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return check()->scanning; }, checkTimeoutMs));
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return check()->notConnected; }, checkTimeoutMs));

    EXPECT_FALSE (check()->scanning);
    EXPECT_TRUE (check()->warnings.isEmpty());
    EXPECT_EQ (check()->getHeight(), MIDI_scan::notConnectedHeight);
    EXPECT_TRUE (harness->getLocalBounds().contains (check()->getBounds()));

    auto& link = *check()->hostSettingsLink;
    EXPECT_TRUE (link.isVisible());
    EXPECT_EQ (link.getButtonText(), "Host settings");
    EXPECT_EQ (link.getURL().toString (true), MIDI_scan::hostSettingsAddress);
    EXPECT_EQ (link.getBounds(), juce::Rectangle<int> (350, 10, 150, 24));

    // It asked as often as its limits allow, and asks no more once it has given up.
    EXPECT_EQ (globalRequestsHeard(), MIDI_scan::tryLimit * MIDI_scan::roundLimit);
    TestSupport::runMessageLoopFor (3 * MIDI_scan::timerPeriodMs);
    EXPECT_EQ (globalRequestsHeard(), 0);
    EXPECT_TRUE (state->scanOverlayOn);

    // The user closes it with a press.
    mouse->click (*check(), 40, 40);
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return check() == nullptr; }));
    EXPECT_FALSE (state->scanOverlayOn);
}

TEST_F (ConnectionCheckTest, AnswerWithWrongGlobalsListsTheSettingsToChange)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> globals;
        bool loseFirstAnswer;
        juce::StringArray warnings;
    };

    const Case cases[] = {
        { "set up as needed", {}, false, {} },
        { "set up as needed, first answer lost", {}, true, {} },
        { "parameters sent as CC", { { 6, 1 } }, false, { "- Parameter send = NRPN" } },
        { "parameters received as NRPN only", { { 7, 1 } }, false, { "- Parameter Receive = ALL" } },
        { "controllers off", { { 10, 0 } }, false, { "- MIDI Controller Send/Receive = ON" } },
        { "all three wrong", { { 6, 2 }, { 7, 3 }, { 10, 0 } }, false,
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

        if (k.loseFirstAnswer)
            model->dropNextAnswer();

        harness->showConnectionCheck (true);

        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return check() == nullptr || ! check()->warnings.isEmpty(); }, checkTimeoutMs));

        if (k.warnings.isEmpty())
        {
            EXPECT_EQ (check(), nullptr);
            EXPECT_FALSE (state->scanOverlayOn);
        }
        else
        {
            EXPECT_EQ (check()->warnings, k.warnings);
            EXPECT_FALSE (check()->notConnected);
            EXPECT_FALSE (check()->hostSettingsLink->isVisible());
            EXPECT_EQ (check()->getHeight(), 50 + 20 * k.warnings.size());
            EXPECT_TRUE (harness->getLocalBounds().contains (check()->getBounds()));
        }

        closeEditor();
        openEditor();
    }
}
