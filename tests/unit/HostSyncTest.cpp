// The host's view of the values kept in step with the plug-in's: every value that a whole
// replacement of the program changes, or that the synthesizer changes, reaches the host once, by
// one route (the processor's listeners or the VST3 component handler), on a thread where the host
// can take it. A recording host replays what it is told onto the values it read at the start and
// compares the result with the plug-in's values. Through the component handler a value comes as
// JUCE's VST3 wrapper tells one: set into the edit controller, then beginEdit, performEdit and
// endEdit; a state restore tells nothing (the wrapper gives the host every value afterwards).
#include "EditorWindowFixture.h"
#include "LibraryPageHarness.h"

#include "core/processor/StateChunks.h"
#include "editor/dialogs/BankComp.h"
#include "library/pages/Plugin_Bank.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <functional>
#include <map>
#include <thread>
#include <utility>

using namespace TestSupport;

namespace
{
using HostThreadID = juce::Thread::ThreadID;

struct ToldReport
{
    enum Route { listener, handler } route;
    enum Kind { valueChanged, gestureBegin, gestureEnd } kind;
    int index;
    float value;
    float before;   // the value the host showed when it was told
    HostThreadID thread;
    bool controllerHadIt;   // a performEdit: the edit controller answered the value told
};

// A host: the processor's listener and (optionally) its VST3 component handler. It starts from
// the values it reads when it attaches and applies every value it is told. It stands for JUCE's
// VST3 edit controller too, which is one of the processor's listeners and keeps a value of every
// parameter, set by the host and by the plug-in; a host may ask it for a value once told. As
// JUCE's controller does while the transport stands, it passes a value set into it on to the
// parameter when the parameter holds another.
class ToldHost final : public juce::AudioProcessorListener,
                            public Steinberg::Vst::IComponentHandler,
                            public Steinberg::Vst::IEditController
{
public:
    ToldHost (XelmarAudioProcessor& p, bool withHandler) : processor (p), hasHandler (withHandler)
    {
        for (auto* q : p.getParameters())
        {
            view.push_back (q->getValue());
            controllerValues.push_back (q->getValue());
        }

        p.addListener (this);

        if (hasHandler)
            p.setIComponentHandler (static_cast<Steinberg::Vst::IComponentHandler*> (this));
    }

    ~ToldHost() override
    {
        if (hasHandler)
            processor.setIComponentHandler (nullptr);

        processor.removeListener (this);
    }

    // The host sets a value (it knows the value then), on the calling thread, through the edit
    // controller.
    void set (int index, float v)
    {
        {
            const juce::ScopedLock sl (lock);
            view[(size_t) index] = v;
            controllerValues[(size_t) index] = v;
        }

        processor.getParameters()[index]->setValue (v);
    }

    std::vector<ToldReport> take()
    {
        const juce::ScopedLock sl (lock);
        auto out = reports;
        reports.clear();
        return out;
    }

    // The parameters whose value the host shows differs from the plug-in's.
    std::vector<int> differing() const
    {
        const juce::ScopedLock sl (lock);
        std::vector<int> out;

        for (int i = 0; i < (int) view.size(); ++i)
            if (view[(size_t) i] != processor.getParameters()[i]->getValue())
                out.push_back (i);

        return out;
    }

    //==============================================================================
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float v) override { add (ToldReport::listener, ToldReport::valueChanged, index, v); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add (ToldReport::listener, ToldReport::gestureBegin, index, 0.0f); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add (ToldReport::listener, ToldReport::gestureEnd, index, 0.0f); }

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override
    {
        if (auto atBegin = std::exchange (onFirstBeginEdit, nullptr))
            atBegin();

        return add (ToldReport::handler, ToldReport::gestureBegin, (int) id, 0.0f);
    }

    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue v) override { return add (ToldReport::handler, ToldReport::valueChanged, (int) id, (float) v); }
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override { return add (ToldReport::handler, ToldReport::gestureEnd, (int) id, 0.0f); }
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32) override { return Steinberg::kResultOk; }

    // The edit controller's values; nothing else of it is used.
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized (Steinberg::Vst::ParamID id) override
    {
        const juce::ScopedLock sl (lock);
        return id < controllerValues.size() ? controllerValues[id] : 0.0;
    }

    Steinberg::tresult PLUGIN_API setParamNormalized (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue v) override
    {
        {
            const juce::ScopedLock sl (lock);

            if (id >= controllerValues.size())
                return Steinberg::kInvalidArgument;

            if (controllerValues[id] == v)
                return Steinberg::kResultFalse;

            controllerValues[id] = v;
        }

        if (auto* q = processor.getParameters()[(int) id]; q->getValue() != (float) v)
            q->setValue ((float) v);

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown*) override { return Steinberg::kNotImplemented; }
    Steinberg::tresult PLUGIN_API terminate() override { return Steinberg::kNotImplemented; }
    Steinberg::tresult PLUGIN_API setComponentState (Steinberg::IBStream*) override { return Steinberg::kNotImplemented; }
    Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream*) override { return Steinberg::kNotImplemented; }
    Steinberg::tresult PLUGIN_API getState (Steinberg::IBStream*) override { return Steinberg::kNotImplemented; }
    Steinberg::int32 PLUGIN_API getParameterCount() override { return 0; }
    Steinberg::tresult PLUGIN_API getParameterInfo (Steinberg::int32, Steinberg::Vst::ParameterInfo&) override { return Steinberg::kNotImplemented; }
    Steinberg::tresult PLUGIN_API getParamStringByValue (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue, Steinberg::Vst::String128) override { return Steinberg::kNotImplemented; }
    Steinberg::tresult PLUGIN_API getParamValueByString (Steinberg::Vst::ParamID, Steinberg::Vst::TChar*, Steinberg::Vst::ParamValue&) override { return Steinberg::kNotImplemented; }
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue v) override { return v; }
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue v) override { return v; }
    Steinberg::tresult PLUGIN_API setComponentHandler (Steinberg::Vst::IComponentHandler*) override { return Steinberg::kNotImplemented; }
    Steinberg::IPlugView* PLUGIN_API createView (Steinberg::FIDString) override { return nullptr; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
    {
        using namespace Steinberg;

        if (FUnknownPrivate::iidEqual (iid, Vst::IComponentHandler_iid) || FUnknownPrivate::iidEqual (iid, FUnknown_iid))
        {
            *obj = static_cast<Vst::IComponentHandler*> (this);
            return kResultOk;
        }

        if (FUnknownPrivate::iidEqual (iid, Vst::IEditController_iid))
        {
            *obj = static_cast<Vst::IEditController*> (this);
            return kResultOk;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    // Lives on the test's stack.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // Called (once) when the first edit through the handler begins, on its thread.
    std::function<void()> onFirstBeginEdit;

private:
    XelmarAudioProcessor& processor;
    const bool hasHandler;
    juce::CriticalSection lock;
    std::vector<float> view;
    std::vector<double> controllerValues;
    std::vector<ToldReport> reports;

    Steinberg::tresult add (ToldReport::Route route, ToldReport::Kind kind, int index, float v)
    {
        const juce::ScopedLock sl (lock);
        const bool known = juce::isPositiveAndBelow (index, (int) view.size());
        const bool controllerHadIt = known && (float) controllerValues[(size_t) index] == v;
        reports.push_back ({ route, kind, index, v, known ? view[(size_t) index] : -1.0f, juce::Thread::getCurrentThreadId(), controllerHadIt });

        if (kind == ToldReport::valueChanged && known)
            view[(size_t) index] = v;

        return Steinberg::kResultOk;
    }
};

// Runs the message thread until everything posted to it before this call has been handled.
void settleMessageThread()
{
    juce::WaitableEvent done;
    juce::MessageManager::callAsync ([&done] { done.signal(); });

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        ASSERT_TRUE (runMessageLoopUntil ([&done] { return done.wait (0); }));
    else
        ASSERT_TRUE (done.wait (5000));
}

// One audio block on a thread of its own, as a host's audio thread runs it; returns that thread.
HostThreadID runAudioBlock (XelmarAudioProcessor& p, std::function<void()> beforeTheBlock = {})
{
    HostThreadID audioThread {};
    std::thread audio ([&]
    {
        audioThread = juce::Thread::getCurrentThreadId();

        if (beforeTheBlock)
            beforeTheBlock();

        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
    });
    audio.join();
    return audioThread;
}

// Each parameter's value reported at most once, and only when the host showed another, all by one
// route and on one thread, and the reported values leave the host showing what the plug-in has.
// Through the component handler each value comes between a beginEdit and an endEdit of its own
// parameter, with the edit controller answering it already.
void expectToldOnceBy (ToldHost& host, const std::vector<ToldReport>& reports, ToldReport::Route route, HostThreadID thread,
                       const juce::String& what)
{
    std::map<int, int> times;
    const bool framed = route == ToldReport::handler;
    const size_t step = framed ? 3 : 1;
    EXPECT_EQ (reports.size() % step, 0u) << what << ": an edit not begun and ended";

    for (size_t k = 0; k + step <= reports.size(); k += step)
    {
        const auto& r = reports[framed ? k + 1 : k];

        for (size_t j = k; j < k + step; ++j)
        {
            EXPECT_EQ (reports[j].route, route) << what << ": parameter " << reports[j].index;
            EXPECT_EQ (reports[j].thread, thread) << what << ": parameter " << reports[j].index;
            EXPECT_EQ (reports[j].index, r.index) << what << ": the edit of parameter " << r.index << " holds another";
        }

        EXPECT_EQ (r.kind, ToldReport::valueChanged) << what << ": parameter " << r.index;
        EXPECT_EQ (++times[r.index], 1) << what << ": parameter " << r.index << " told twice";
        EXPECT_NE (r.value, r.before) << what << ": parameter " << r.index << " told the value the host had";

        if (framed)
        {
            EXPECT_EQ (reports[k].kind, ToldReport::gestureBegin) << what << ": performEdit of parameter " << r.index << " without beginEdit";
            EXPECT_EQ (reports[k + 2].kind, ToldReport::gestureEnd) << what << ": performEdit of parameter " << r.index << " without endEdit";
            EXPECT_TRUE (r.controllerHadIt) << what << ": the edit controller answers another value of parameter " << r.index << " than the one told";
        }
    }

    const auto stale = host.differing();
    EXPECT_TRUE (stale.empty()) << what << ": the host shows other values than the plug-in's at " << stale.size()
                                << " parameters, from " << (stale.empty() ? -1 : stale.front());
}

juce::MemoryBlock recordFilledWith (juce::uint8 value)
{
    juce::MemoryBlock r (400);
    r.fillWith (value);
    return r;
}

// JUCE's message thread moved to a thread of its own, as JUCE's plug-in wrappers have it on Linux
// until the host attaches an editor to its run loop. The test's thread, the host's, runs no
// messages meanwhile; it is the message thread again once this goes.
class PluginMessageThread
{
public:
    PluginMessageThread()
    {
        thread = std::thread ([this]
        {
            auto* mm = juce::MessageManager::getInstance();
            mm->setCurrentThreadAsMessageThread();
            id = juce::Thread::getCurrentThreadId();
            started.signal();

            while (! stop)
                mm->runDispatchLoopUntil (2);
        });

        started.wait();
    }

    ~PluginMessageThread()
    {
        stop = true;
        thread.join();
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }

    HostThreadID id {};

private:
    std::thread thread;
    juce::WaitableEvent started;
    std::atomic<bool> stop { false };
};
} // namespace

//==============================================================================
// A host call that replaces the program is told at once, on the host's thread: through the VST3
// component handler (JUCE's VST3 wrapper drops or holds back what reaches its listener inside
// such a call), through the listener in the VST 2 plug-in, which has no handler. A VST3 host's
// state restore is told nothing: JUCE's wrapper has the host read every value after it.
TEST (HostSync, HostCallsTellTheReplacedValuesAtOnceOnTheHostThread)
{
    juce::MemoryBlock bankChunk, programChunk;
    {
        XelmarAudioProcessor source;
        source.deviceState.pluginBank->setProgram (3, recordFilledWith (7));
        source.setCurrentProgram (3);
        source.getStateInformation (bankChunk);
        source.getCurrentProgramStateInformation (programChunk);
    }

    struct Case
    {
        const char* what;
        std::function<void (XelmarAudioProcessor&, ToldHost&)> replace;
        bool vst3Only;
        bool restoresState = false;
    };

    const Case cases[] = {
        { "setCurrentProgram", [] (XelmarAudioProcessor& p, ToldHost&) { p.setCurrentProgram (5); }, false },
        { "changeProgramName of another slot", [] (XelmarAudioProcessor& p, ToldHost&) { p.changeProgramName (5, "Other"); }, false },
        { "changeProgramName of the current slot", [] (XelmarAudioProcessor& p, ToldHost&) { p.changeProgramName (0, "Renamed Lead"); }, false },
        { "setStateInformation", [&] (XelmarAudioProcessor& p, ToldHost&) { p.setStateInformation (bankChunk.getData(), (int) bankChunk.getSize()); }, false, true },
        { "setCurrentProgramStateInformation", [&] (XelmarAudioProcessor& p, ToldHost&) { p.setCurrentProgramStateInformation (programChunk.getData(), (int) programChunk.getSize()); }, false },
        { "PROGRAM", [] (XelmarAudioProcessor&, ToldHost& host) { host.set (384, 9.0f / 127.0f); }, true },
    };

    const auto hostThread = juce::Thread::getCurrentThreadId();

    for (const bool vst3 : { true, false })
    {
        for (const auto& c : cases)
        {
            if (c.vst3Only && ! vst3)
                continue;

            const juce::String what = juce::String (vst3 ? "VST3 " : "VST2 ") + c.what;
            auto p = makeProcessorOfWrapper (vst3 ? juce::AudioProcessor::wrapperType_VST3 : juce::AudioProcessor::wrapperType_VST);
            p->deviceState.pluginBank->setProgram (5, recordFilledWith (9));
            p->getParameters()[0]->setValue (1.0f);  // an edit the host made

            ToldHost host (*p, vst3);
            c.replace (*p, host);
            const auto atOnce = host.take();

            if (vst3 && c.restoresState)
            {
                EXPECT_TRUE (atOnce.empty()) << what << ": " << atOnce.size() << " told, the first of parameter "
                                             << (atOnce.empty() ? -1 : atOnce.front().index);
                EXPECT_FALSE (host.differing().empty()) << what << ": the state changed no value";
            }
            else
            {
                EXPECT_FALSE (atOnce.empty()) << what;
                expectToldOnceBy (host, atOnce, vst3 ? ToldReport::handler : ToldReport::listener, hostThread, what);
            }

            // Nothing more later: not on the message thread, not with the next audio block.
            settleMessageThread();
            runAudioBlock (*p);
            EXPECT_TRUE (host.take().empty()) << what;
        }
    }
}

// A change gesture of the user's is open on a parameter when the host replaces the program: that
// parameter's value goes into the open edit (performEdit alone, no second beginEdit inside it),
// and the gesture ends once, as it would have.
TEST (HostSync, AValueToldWhileItsGestureIsOpenGoesIntoThatEdit)
{
    auto p = makeProcessorOfWrapper (juce::AudioProcessor::wrapperType_VST3);
    p->deviceState.pluginBank->setProgram (5, recordFilledWith (9));
    ToldHost host (*p, true);

    p->cableValueChanged (15, 100, false, true, true);
    ASSERT_EQ (host.take().size(), 2u);

    p->setCurrentProgram (5);
    std::vector<ToldReport> ofTheGesture, ofOthers;

    for (const auto& r : host.take())
        (r.index == 15 ? ofTheGesture : ofOthers).push_back (r);

    ASSERT_EQ (ofTheGesture.size(), 1u);
    EXPECT_EQ (ofTheGesture[0].kind, ToldReport::valueChanged);
    EXPECT_EQ (ofTheGesture[0].route, ToldReport::handler);
    EXPECT_TRUE (ofTheGesture[0].controllerHadIt);
    expectToldOnceBy (host, ofOthers, ToldReport::handler, juce::Thread::getCurrentThreadId(), "the others");

    p->endGesture (15);
    const auto end = host.take();
    ASSERT_EQ (end.size(), 1u);
    EXPECT_EQ (end[0].kind, ToldReport::gestureEnd);
}

// PROGRAM chosen by the host on its audio thread (inside the VST3 process call). While the
// transport runs, the host hears of the values it replaced with that audio block, through the
// listener (which JUCE's VST3 wrapper sends as output parameter changes of the block). While it
// stands, the host sets PROGRAM on the edit controller too, on its own thread (JUCE's VST3 wrapper
// passes that on only then): the values are told there, through the handler, with the values
// they have then, except those that the host has set itself meanwhile.
TEST (HostSync, ProgramChosenOnTheAudioThreadIsToldWithItsBlockOrOnTheHostThread)
{
    struct Transport final : juce::AudioPlayHead
    {
        bool playing = false;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (playing);
            return info;
        }
    };

    for (const bool playing : { true, false })
    {
        SCOPED_TRACE (playing ? "transport running" : "transport standing");
        Transport transport;
        transport.playing = playing;
        auto p = makeProcessorOfWrapper (juce::AudioProcessor::wrapperType_VST3);
        p->setPlayHead (&transport);
        ToldHost host (*p, true);

        const auto audioThread = runAudioBlock (*p, [&]
        {
            host.set (384, 9.0f / 127.0f);
            EXPECT_TRUE (host.take().empty()) << "told before the block";
        });

        const auto withBlock = host.take();
        settleMessageThread();
        runAudioBlock (*p);
        EXPECT_TRUE (host.take().empty()) << "told afterwards";

        if (playing)
        {
            EXPECT_FALSE (withBlock.empty());
            expectToldOnceBy (host, withBlock, ToldReport::listener, audioThread, "the block");
            continue;
        }

        EXPECT_TRUE (withBlock.empty());
        host.set (0, 1.0f);
        host.set (384, 9.0f / 127.0f);
        const auto onHostThread = host.take();
        EXPECT_FALSE (onHostThread.empty());
        EXPECT_TRUE (std::none_of (onHostThread.begin(), onHostThread.end(), [] (const ToldReport& r) { return r.index == 0; }));
        expectToldOnceBy (host, onHostThread, ToldReport::handler, juce::Thread::getCurrentThreadId(), "the host's thread");

        host.set (384, 9.0f / 127.0f);
        EXPECT_TRUE (host.take().empty());
    }
}

// Bytes above a parameter's maximum (a record of a foreign file, selected from the library) reach
// the host as the end of the range; the record keeps them.
TEST (HostSync, BytesAboveTheirMaximaAreTheEndOfTheRangeForTheHost)
{
    auto p = makeProcessorOfWrapper (juce::AudioProcessor::wrapperType_VST3);
    ToldHost host (*p, false);
    const auto record = recordFilledWith (255);
    p->setCurrentProgramStateInformation (StateChunks::makeProgramChunk (record).getData(), StateChunks::programChunkSize);

    for (const auto& r : host.take())
        EXPECT_LE (r.value, 1.0f) << r.index;

    for (int i = 0; i < 384; ++i)
        EXPECT_FLOAT_EQ (p->getParameters()[i]->getValue(), 1.0f) << i;

    EXPECT_TRUE (host.differing().empty());

    juce::MemoryBlock chunk, saved;
    p->getCurrentProgramStateInformation (chunk);
    ASSERT_TRUE (StateChunks::parseProgramChunk (chunk.getData(), (int) chunk.getSize(), saved));
    EXPECT_EQ (saved, record);
}

//==============================================================================
// Against the synthesizer model: what the synthesizer replaces or changes is told once, on the
// message thread when that is the host's, or with the next audio block, whichever comes first.
class HostSyncWithSynth : public DeviceLinkTest
{
protected:
    std::unique_ptr<XelmarAudioProcessor> processor;

    void SetUp() override
    {
        DeviceLinkTest::SetUp();
        processor = makeProcessorOfWrapper (juce::AudioProcessor::wrapperType_VST3);
        ASSERT_TRUE (processor->deviceState.ports->inputOpen);
    }

    void TearDown() override
    {
        processor.reset();
        DeviceLinkTest::TearDown();
    }

    // Sends the bytes, then a note as a marker; returns once the MIDI input thread has handled
    // everything before the marker.
    void fromSynthesizer (const std::vector<juce::uint8>& bytes)
    {
        model->sendRaw (bytes);
        model->playNote (1, 1);
        ASSERT_TRUE (waitForEvent (noteOnEvent));
    }

    // Waits (without running the message loop when it is another thread's) for an event of the type.
    bool waitForEvent (unsigned type)
    {
        const auto end = juce::Time::getMillisecondCounter() + 5000;

        while (juce::Time::getMillisecondCounter() < end)
        {
            for (auto e : processor->deviceState.takeEvents())
                if (DeviceEvents::type (e) == type)
                    return true;

            if (juce::MessageManager::getInstance()->isThisTheMessageThread())
                runMessageLoopFor (2);
            else
                juce::Thread::yield();
        }

        return false;
    }
};

TEST_F (HostSyncWithSynth, ProgramChangesAndDumpsFromTheSynthesizerReachTheHost)
{
    const auto messageThread = juce::Thread::getCurrentThreadId();

    struct Case
    {
        const char* what;
        std::vector<juce::uint8> bytes;
    };

    const Case cases[] = {
        { "program change", { 0xC0, 9 } },
        { "edit buffer dump", SynthModel::makeEditBufferDump (SynthModel::makeFactoryRecord (1, 20)) },
        { "program dump", SynthModel::makeProgramDump (0, 40, SynthModel::makeFactoryRecord (0, 40)) },
    };

    for (const auto& c : cases)
    {
        ToldHost host (*processor, true);
        fromSynthesizer (c.bytes);
        settleMessageThread();

        auto reports = host.take();
        reports.erase (std::remove_if (reports.begin(), reports.end(), [] (const ToldReport& r) { return r.index >= 384; }), reports.end());
        EXPECT_GT (reports.size(), 10u) << c.what;
        expectToldOnceBy (host, reports, ToldReport::listener, messageThread, c.what);
    }
}

// On Linux JUCE's message thread is the plug-in's own until the host attaches an editor: a value
// passed to a VST3 host from there reaches it on a thread that is not the host's, and JUCE's VST3
// hosting sets it back into the plug-in later, over newer changes. So nothing is told from there:
// what the synthesizer replaced or changed goes with the next audio block (without gestures),
// and a gesture that the time-out would end there waits for the host's thread.
TEST_F (HostSyncWithSynth, NothingIsToldFromThePluginsOwnMessageThread)
{
    ToldHost host (*processor, true);
    const auto hostThread = juce::Thread::getCurrentThreadId();

    // A control change on the host's thread opens a gesture that the time-out ends. JUCE's timer
    // thread calls its timers in the order they come due: a probe due after the time-out is
    // called after it, on the same message thread.
    processor->cableValueChanged (15, 100, false, true, true);

    struct Probe final : juce::Timer
    {
        juce::WaitableEvent called;
        void timerCallback() override { stopTimer(); called.signal(); }
    } probe;

    probe.startTimer (XelmarAudioProcessor::gestureTimeoutMs + 100);
    ASSERT_EQ (host.take().size(), 2u);
    processor->deviceState.takeEvents();

    std::vector<ToldReport> duringAndBlock;
    HostThreadID privateThread {}, audioThread {};
    {
        PluginMessageThread pluginThread;
        privateThread = pluginThread.id;

        model->sendRaw ({ 0xC0, 9 });
        model->sendRaw (SynthModel::makeEditBufferDump (SynthModel::makeFactoryRecord (1, 20)));
        model->moveModWheel (33);
        model->turnKnob (16, 77);   // the last: its change comes after the others on every thread
        ASSERT_TRUE (waitForEvent (parameterChangedEvent));

        // The gesture's time-out comes due on the plug-in's message thread.
        ASSERT_TRUE (probe.called.wait (5000));
        settleMessageThread();
        EXPECT_EQ (processor->gestureFlags[15], 1);
        audioThread = runAudioBlock (*processor);
        duringAndBlock = host.take();
    }

    for (const auto& r : duringAndBlock)
        EXPECT_NE (r.thread, privateThread) << "told from the plug-in's message thread: parameter " << r.index;

    expectToldOnceBy (host, duringAndBlock, ToldReport::listener, audioThread, "with the block");

    const auto told = [&] (int index) { return std::count_if (duringAndBlock.begin(), duringAndBlock.end(), [index] (const ToldReport& r) { return r.index == index; }); };
    EXPECT_EQ (told (384), 1);
    EXPECT_EQ (told (386), 1);
    EXPECT_EQ (told (16), 1);

    // Back on the host's thread, the gesture ends there.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return processor->gestureFlags[15] == 0; }));
    const auto after = host.take();
    ASSERT_EQ (after.size(), 1u);
    EXPECT_EQ (after[0].kind, ToldReport::gestureEnd);
    EXPECT_EQ (after[0].thread, hostThread);
}

// The host replaces the program on its thread while the plug-in's own message thread takes a
// value from the synthesizer (JUCE's wrappers on Linux): the value lands after the replacement,
// before the plug-in tells the host that parameter. The edit controller passes the replaced value
// told into it on to the parameter, which holds the synthesizer's by then: the parameter keeps the
// synthesizer's value (taken as a value of the host's, the one told would replace it and go to the
// synthesizer), and the host hears of it with the next audio block.
TEST_F (HostSyncWithSynth, ASynthesizerValueThatLandsWhileAProgramIsToldIsKept)
{
    constexpr int knob = 16, turnedTo = 77;
    processor->deviceState.pluginBank->setProgram (5, recordFilledWith (9));
    ASSERT_NE (processor->deviceState.getEditBufferByte (knob), 9);

    ToldHost host (*processor, true);
    std::vector<ToldReport> reports;
    HostThreadID audioThread {};
    bool landed = false;
    {
        PluginMessageThread pluginThread;

        // The first value told is of a parameter before the knob's.
        host.onFirstBeginEdit = [&]
        {
            model->turnKnob (knob, turnedTo);
            const auto end = juce::Time::getMillisecondCounter() + 5000;

            while (! (landed = processor->deviceState.getEditBufferByte (knob) == turnedTo) && juce::Time::getMillisecondCounter() < end)
                juce::Thread::yield();
        };

        processor->setCurrentProgram (5);
        ASSERT_FALSE (host.onFirstBeginEdit) << "nothing told";
        ASSERT_TRUE (landed) << "the synthesizer's value did not arrive";
        audioThread = runAudioBlock (*processor);
        reports = host.take();
    }

    EXPECT_EQ (processor->deviceState.getEditBufferByte (knob), turnedTo) << "the synthesizer's value was replaced";
    EXPECT_TRUE (host.differing().empty()) << "the host shows other values than the plug-in's";

    std::vector<ToldReport> ofTheKnob;
    for (const auto& r : reports)
        if (r.index == knob && r.kind == ToldReport::valueChanged)
            ofTheKnob.push_back (r);

    const auto scale = (float) processor->getParameterScale (knob);
    ASSERT_EQ (ofTheKnob.size(), 2u) << "the program's value, then the synthesizer's";
    EXPECT_EQ (ofTheKnob[0].route, ToldReport::handler);
    EXPECT_FLOAT_EQ (ofTheKnob[0].value, 9.0f / scale);
    EXPECT_EQ (ofTheKnob[1].route, ToldReport::listener);
    EXPECT_EQ (ofTheKnob[1].thread, audioThread);
    EXPECT_FLOAT_EQ (ofTheKnob[1].value, (float) turnedTo / scale);
}

// A value that the synthesizer sends again, as it is, is not told again: the host has it.
TEST_F (HostSyncWithSynth, AValueTheHostHasIsNotToldAgain)
{
    ToldHost host (*processor, true);
    std::vector<ToldReport> reports;
    {
        PluginMessageThread pluginThread;
        model->turnKnob (16, processor->deviceState.getEditBufferByte (16));
        ASSERT_TRUE (waitForEvent (parameterChangedEvent));
        settleMessageThread();
        runAudioBlock (*processor);
        reports = host.take();
    }

    EXPECT_TRUE (reports.empty()) << reports.size() << " told, the first of parameter " << (reports.empty() ? -1 : reports.front().index);
}

//==============================================================================
// The editor's bank panel and the preset-bank page replace the program on the message thread:
// the host is told at once through the listener (JUCE's wrapper passes it on from there).
TEST_F (EditorWindowTest, BankPanelSelectionLeavesTheHostShowingTheProgram)
{
    ToldHost host (*instance->processor, true);
    auto& m = main();
    instance->click (*m.appBar->banksButton);
    ASSERT_TRUE (m.bankPanelShown);
    host.take();

    instance->clickRow (*m.bankPanel->grid, 7);
    ASSERT_EQ (editBuffer(), bankRecord (0, 7));
    expectToldOnceBy (host, host.take(), ToldReport::listener, juce::Thread::getCurrentThreadId(), "bank panel");
}

class PresetBankPageHost : public ::testing::Test, public LibraryTest::PageHarness<Plugin_Bank>
{
};

TEST_F (PresetBankPageHost, LoadsOverTheCurrentSlotLeaveTheHostShowingTheProgram)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getNonexistentChildFile ("host-sync", "");
    ASSERT_TRUE (folder.createDirectory());

    // A program-bank file of two dumps, a plain preset bank and one the plug-in wrote.
    juce::MemoryBlock dumps;
    for (int i = 0; i < 2; ++i)
    {
        const auto d = SynthModel::makeProgramDump (0, i, SynthModel::makeFactoryRecord (1, 60 + i));
        dumps.append (d.data(), d.size());
    }

    juce::MemoryBlock plain;
    plain.append (StateChunks::bankHeader, StateChunks::bankHeaderLength);
    plain.append (StateChunks::versionText, StateChunks::versionLength);
    for (int i = 0; i < 128; ++i)
        plain.append (LibraryTest::makeRecord ("Plain" + juce::String (i), 2, 30 + i % 90).getData(), 400);

    juce::MemoryBlock own;
    {
        XelmarAudioProcessor other;
        other.deviceState.pluginBank->setProgram (0, recordFilledWith (3));
        other.setCurrentProgram (0);
        other.getStateInformation (own);
    }

    struct Case
    {
        const char* what;
        std::function<void()> load;
        bool replacesTheEditBuffer = true;
    };

    const auto fileWith = [&] (const char* name, const juce::MemoryBlock& data)
    {
        const auto f = folder.getChildFile (name);
        f.replaceWithData (data.getData(), data.getSize());
        return f;
    };

    const Case cases[] = {
        { "bank A", [&] { page->handleLoadChoice (Plugin_Bank::fromBankCopy); } },
        { "bank B", [&] { page->handleLoadChoice (Plugin_Bank::fromBankCopy + 1); } },
        { "program-bank file", [&] { dialogs.answer = fileWith ("two.p_b", dumps); page->handleLoadChoice (Plugin_Bank::loadProgramBankItem); } },
        { "plain .fxb", [&] { dialogs.answer = fileWith ("plain.fxb", plain); page->handleLoadChoice (Plugin_Bank::loadPresetBankItem); }, false },
        { "own .fxb", [&] { dialogs.answer = fileWith ("own.fxb", own); page->handleLoadChoice (Plugin_Bank::loadPresetBankItem); }, false },
    };

    for (const auto& c : cases)
    {
        // The current slot holds something else first.
        setSlot (0, recordFilledWith (1));
        processor->setCurrentProgram (0);
        ToldHost recorder (*processor, true);
        const auto before = editBuffer();

        c.load();

        // A preset bank brings the 128 programs only: the program being edited stays as it is.
        if (c.replacesTheEditBuffer)
            EXPECT_NE (editBuffer(), before) << c.what;
        else
            EXPECT_EQ (editBuffer(), before) << c.what;

        expectToldOnceBy (recorder, recorder.take(), ToldReport::listener, juce::Thread::getCurrentThreadId(), c.what);
    }

    folder.deleteRecursively();
}
