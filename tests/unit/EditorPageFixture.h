#pragma once

// The program page and its overlay in the real editor window at its full design size, on a
// processor whose ports lead to the synthesizer model, with a program whose two layers differ in
// every value.
#include "EditorWindowFixture.h"

#include "editor/page/EditorPanel.h"
#include "editor/page/FlashPanel.h"

#include <algorithm>
#include <set>

class EditorPageTest : public EditorWindowTest
{
protected:
    XelmarAudioProcessor* processor = nullptr;
    TestSupport::RecordingHost host;

    static constexpr int splitByte = 60, stackByte = 2;

    // A value of row r on layer A or B: inside the control's range, different on the two layers.
    static int fixtureValue (int row, int layer)
    {
        const auto& r = editorControlTable[(size_t) row];
        const int span = r.maximum - r.minimum + 1;
        return r.minimum + (r.parameter + layer) % span;
    }

    static juce::MemoryBlock fixtureRecord()
    {
        juce::MemoryBlock record (400, true);
        auto* bytes = static_cast<juce::uint8*> (record.getData());

        for (int row = 0; row <= 101; ++row)
        {
            bytes[row] = (juce::uint8) fixtureValue (row, 0);
            bytes[200 + row] = (juce::uint8) fixtureValue (row, 1);
        }

        bytes[118] = splitByte;
        bytes[119] = stackByte;
        return record;
    }

    void SetUp() override
    {
        EditorWindowTest::SetUp();
        processor = instance->processor.get();
        setScale (1.0f);
        processor->deviceState.storeProgramData (false, 0, 0, fixtureRecord());
        ASSERT_TRUE (waitFor ([this] { return control (16).getShownValue() == fixtureValue (16, 0); }));
        processor->addListener (&host);
    }

    void TearDown() override
    {
        processor->removeListener (&host);
        EditorWindowTest::TearDown();
    }

    void setScale (float s) { instance->setScale (s); }

    // A press outside the overlay's frame closes it.
    void closeOverlay()
    {
        mouse().click (overlay(), 5, 5);
        ASSERT_TRUE (waitFor ([&] { return ! overlay().isVisible(); }));
    }

    EditorPanel& page() { return *main().editorPage; }
    FlashPanel& overlay() { return *main().sectionOverlay; }
    KivCont& control (int row) { return *page().controls[row]; }

    // Waits until the model has heard NRPN `number` set to `value`; returns whether it did.
    bool modelHears (int number, int value)
    {
        return waitFor ([&]
        {
            decodeControllers();
            return std::find (heardNrpn.begin(), heardNrpn.end(), std::pair<int, int> { number, value }) != heardNrpn.end();
        }, 3000);
    }

    // Every NRPN number the model has heard so far, each once.
    std::set<int> nrpnNumbersHeard()
    {
        TestSupport::runMessageLoopFor (50);
        decodeControllers();
        std::set<int> numbers;
        for (auto [n, v] : heardNrpn)
            numbers.insert (n);
        return numbers;
    }

    // Waits for the host's gesture on `index` to end and returns every host call until then.
    std::vector<TestSupport::HostCall> hostCallsUntilGestureEnds (int index)
    {
        std::vector<TestSupport::HostCall> calls;
        waitFor ([&]
        {
            for (auto& c : host.take())
                calls.push_back (c);
            return ! calls.empty() && calls.back().kind == TestSupport::HostCall::gestureEnd && calls.back().index == index;
        }, 3000);
        return calls;
    }

    // The host saw changes of `index` only, each inside a gesture (begin, changes, end; a knob
    // drag ends one with every step), the last change `value`.
    void expectGesturesEndingOn (int index, int value)
    {
        using TestSupport::HostCall;
        const auto calls = hostCallsUntilGestureEnds (index);
        ASSERT_GE (calls.size(), 3u);
        bool open = false;
        float last = -1.0f;

        for (size_t i = 0; i < calls.size(); ++i)
        {
            const auto& c = calls[i];
            EXPECT_EQ (c.index, index) << "call " << i;

            if (c.kind == HostCall::valueChanged)
                last = c.value;

            EXPECT_EQ (c.kind == HostCall::gestureBegin, ! open) << "call " << i;
            EXPECT_TRUE (c.kind != HostCall::gestureEnd || (i > 0 && calls[i - 1].kind == HostCall::valueChanged)) << "call " << i;
            open = c.kind != HostCall::gestureEnd;
        }

        EXPECT_FALSE (open);
        EXPECT_FLOAT_EQ (last, (float) value / (float) processor->getParameterScale (index));
    }

    bool controlShows (KivCont& c, int value)
    {
        return waitFor ([&] { return c.getShownValue() == value; }, 3000);
    }

private:
    // The controllers the model heard, as the synthesizer reads them: data entry applies to the
    // last NRPN selection.
    void decodeControllers()
    {
        for (auto c : model->takeControllers())
        {
            if (c.number == 99) nrpnMsb = c.value;
            else if (c.number == 98) nrpnLsb = c.value;
            else if (c.number == 6) dataMsb = c.value;
            else if (c.number == 38) heardNrpn.push_back ({ nrpnMsb * 128 + nrpnLsb, dataMsb * 128 + c.value });
        }
    }

    int nrpnMsb = -1, nrpnLsb = -1, dataMsb = 0;
    std::vector<std::pair<int, int>> heardNrpn;
};
