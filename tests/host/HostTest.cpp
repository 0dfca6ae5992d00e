// A console host built on JUCE's plug-in hosting: loads the built Cantrelle.vst3 and the VST 2.4
// plug-in and checks what a DAW sees.
//   cantrelle_host_test <path to Cantrelle.vst3> <path to the VST 2.4 library>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include "HostWindow.h"
#include "PluginSettings.h"
#include "Vst2EntryCheck.h"

// The VST3 interfaces, to hand the plug-in's component a state of the test's own (the hosting
// module compiled into this program holds their implementation).
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#if JUCE_WINDOWS
 #undef near   // from windows.h, which the VST3 headers include there
#endif

#include "tests/support/Vst3StateStreams.h"

#if CANTRELLE_HOST_TEST_CLICKS
 #include "EditorCloseCheck.h"
 #include "GoneHostWindowCheck.h"
 #include "NoticeFlowCheck.h"
 #include "StalePictureCheck.h"
#endif

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#if ! JUCE_WINDOWS
extern "C" void installNonFatalXErrorHandler (void);
#endif

namespace
{
int passed = 0, failed = 0;

void check (bool ok, const juce::String& what)
{
    (ok ? passed : failed)++;
    std::printf ("%s  %s\n", ok ? "ok    " : "FAILED", what.toRawUTF8());
}

template <typename A, typename B>
void checkEqual (const A& actual, const B& expected, const juce::String& what)
{
    const bool ok = actual == expected;
    check (ok, what + (ok ? juce::String() : " (got " + juce::String (actual) + ", expected " + juce::String (expected) + ")"));
}

int findMarker (const juce::MemoryBlock& data, const char* marker)
{
    const auto length = std::strlen (marker);

    for (size_t i = 0; i + length <= data.getSize(); ++i)
        if (std::memcmp (data.begin() + i, marker, length) == 0)
            return (int) i;

    return -1;
}

bool near (float a, float b) { return std::abs (a - b) < 1.0e-5f; }

std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormat& format, const juce::String& path,
                                                 juce::PluginDescription& description)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);

    if (found.isEmpty())
        return {};

    description = *found[0];
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, 44100.0, 512, error);

    if (instance == nullptr)
        std::printf ("could not create %s: %s\n", path.toRawUTF8(), error.toRawUTF8());

    return instance;
}

// The parameter with the given host index among the plug-in's own 384 (the VST3 wrapper adds its
// bypass and program parameters after them).
juce::AudioProcessorParameter* parameter (juce::AudioPluginInstance& p, int index)
{
    return p.getParameters()[index];
}

// The VST3 plug-in's MIDI-control parameters 384..642, as a host sees and sets them.
juce::String midiControlName (int i)
{
    switch (i)
    {
        case 384: return "PROGRAM";
        case 386: return "MOD WHEEL";
        case 392: return "VOLUME";
        case 417: return "BANK";
        case 641: return "PITCHBEND";
        case 642: return "CHANNELPRESS";
        default:  return i <= 512 ? "CC# " + juce::String (i - 385) : "AT# " + juce::String (i - 513);
    }
}

void checkMidiControlParameters (juce::AudioPluginInstance& p, const juce::String& tag)
{
    if (p.getParameters().size() < 645)
        return;

    int misnamed = 0;
    for (int i = 384; i <= 642; ++i)
        if (parameter (p, i)->getName (64) != midiControlName (i))
            ++misnamed;

    checkEqual (misnamed, 0, tag + "parameters 384..642 are named PROGRAM, CC# 0 ... CC# 127, AT# 0 ... AT# 127, PITCHBEND, CHANNELPRESS");
    checkEqual (parameter (p, 643)->getName (64), juce::String ("Bypass"), tag + "JUCE's bypass parameter comes after them");
    checkEqual (parameter (p, 644)->getName (64), juce::String ("Program"), tag + "JUCE's program parameter comes last");

    check (near (parameter (p, 392)->getValue(), 100.0f / 127.0f), tag + "VOLUME starts at 100 of 127");
    check (near (parameter (p, 641)->getValue(), 0.0f), tag + "PITCHBEND starts at 0");

    // Scales 127, 1 and 16363, seen in the texts the plug-in gives for values the host sets (JUCE's
    // VST3 host reads values back from its own cache, so the texts are what tells).
    struct Case
    {
        int index;
        float value;
        const char* text;
    };

    const Case cases[] = {
        { 386, 64.0f / 127.0f, "64" },
        { 642, 1.0f, "127" },
        { 417, 0.6f, "B" },
        { 641, 0.5f, "8182" },
        { 641, 1.0f, "16363" },
        { 384, 5.0f / 127.0f, "B:006 Seq Acid Line" },   // slot 6 of bank copy B, the factory bank
    };

    for (const auto& c : cases)
    {
        auto* param = parameter (p, c.index);
        param->setValueNotifyingHost (c.value);
        const auto text = param->getCurrentValueAsText();
        check (text.startsWith (c.text), tag + param->getName (64) + " at " + juce::String (c.value) + " shows \"" + c.text
                                             + "\" (got \"" + text + "\")");
    }
}

// The plug-in's editor in a window of the host.
std::unique_ptr<juce::DocumentWindow> openEditor (juce::AudioPluginInstance& p)
{
    auto window = openHostWindow (p);

    if (window != nullptr)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    return window;
}

// The editor as a host shows it: in a window of the host, at the size the plug-in asks for; closed
// and opened again, it comes back at the size it was left at.
void checkEditor (juce::AudioPluginInstance& p, const juce::String& tag, bool isVst3)
{
    check (p.hasEditor(), tag + "has an editor");

    auto window = openEditor (p);
    check (window != nullptr, tag + "editor opens");

    if (window == nullptr)
        return;

    // The plug-in asks for its default size: 975 x 571, or 1148 x 672 on a display wider than 1147.
    auto* editor = window->getContentComponent();
    const bool wide = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getWidth() > 1147;
    check (editor->getBounds().getBottomRight() == (wide ? juce::Point<int> (1148, 672) : juce::Point<int> (975, 571)),
           tag + "editor opens at the default size (" + editor->getBounds().getBottomRight().toString() + ")");
    const auto firstSize = editor->getBounds().getBottomRight();

    editor->setSize (800, 469);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    const auto closedSize = window->getContentComponent()->getBounds().getBottomRight();
    window.reset();
    check (p.getActiveEditor() == nullptr, tag + "editor closed");

    window = openEditor (p);
    check (window != nullptr, tag + "editor opens again");

    // JUCE's VST3 hosting does not pass a host-side resize on to the plug-in's view, nor does its
    // VST 2 hosting on Windows (the plug-in's window is only moved there); its VST 2 hosting on
    // Linux resizes the plug-in's window, and the plug-in follows.
   #if JUCE_WINDOWS
    juce::ignoreUnused (isVst3);
    const bool hostResizeReachesThePlugin = false;
   #else
    const bool hostResizeReachesThePlugin = ! isVst3;
   #endif

    if (window != nullptr)
    {
        const auto reopenedSize = window->getContentComponent()->getBounds().getBottomRight();
        check (reopenedSize == (hostResizeReachesThePlugin ? closedSize : firstSize),
               tag + "reopened editor has the size the plug-in last had (" + reopenedSize.toString() + ")");
    }

    window.reset();
}

// A host edits a parameter, selects another program, reads every value, saves, moves every
// parameter (the program parameter of the VST3 wrapper too) and restores: it must read back what it
// read before it saved. The program change replaces the values, so the host has to learn of them.
void checkProgramChangeThenStateRestore (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag)
{
    juce::PluginDescription d;
    auto p = load (format, path, d);

    if (p == nullptr)
        return;

    auto& params = p->getParameters();
    parameter (*p, 0)->setValue (1.0f);  // away from what every slot holds
    p->setCurrentProgram (9);

    checkEqual (parameter (*p, 0)->getCurrentValueAsText(), juce::String ("C2"),
                tag + "after a program change the host reads the program's OSC1 FREQ");

    std::vector<float> read;
    for (auto* q : params)
        read.push_back (q->getValue());

    juce::MemoryBlock state;
    p->getStateInformation (state);

    juce::Random random (0x5946b6c);
    for (auto* q : params)
        if (q->isAutomatable() && q->getName (64) != "Bypass")
            q->setValue (random.nextFloat());

    p->setStateInformation (state.getData(), (int) state.getSize());

    juce::StringArray differing;
    for (int i = 0; i < params.size(); ++i)
        if (! near (params[i]->getValue(), read[(size_t) i]))
            differing.add (juce::String (i) + ": " + juce::String (params[i]->getValue()) + " for " + juce::String (read[(size_t) i]));

    check (differing.isEmpty(), tag + "a restored state gives back every value read before the save"
                                    + (differing.isEmpty() ? juce::String() : " (" + differing.joinIntoString (", ") + ")"));
    checkEqual (p->getCurrentProgram(), 9, tag + "a restored state gives back the program");
}

// The plug-in's own state chunk inside a saved state: JUCE's VST3 hosting keeps the component's
// state base64-encoded in XML (behind the VST3 wrapper's headers); its VST 2 hosting keeps the chunk.
juce::MemoryBlock pluginChunk (const juce::MemoryBlock& state, bool isVst3)
{
    if (! isVst3)
        return state;

    juce::MemoryBlock component;

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
        if (auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());

    return component;
}

// The byte of the edit buffer that a chunk saves after the 128 records, -1 when it has none.
int savedEditByte (const juce::MemoryBlock& chunk, int index)
{
    const int trailer = findMarker (chunk, "CurEdit1");
    const auto at = (size_t) trailer + 9 + (size_t) index;
    return trailer >= 0 && at < chunk.getSize() ? (int) (juce::uint8) chunk[at] : -1;
}

// What a VST 2 host has been told of the parameter values, starting from what it read when it began
// to listen: JUCE's VST 2 hosting passes the plug-in's automate calls on to the parameters'
// listeners, while its parameters' getValue asks the plug-in itself (and so cannot show whether the
// host heard of a change).
class ToldValues final : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ToldValues (juce::AudioPluginInstance& p) : params (p.getParameters()), values ((size_t) params.size())
    {
        for (int i = 0; i < params.size(); ++i)
        {
            values[(size_t) i] = params[i]->getValue();
            params[i]->addListener (this);
        }
    }

    ~ToldValues() override
    {
        for (auto* q : params)
            q->removeListener (this);
    }

    float operator[] (int index) const { return values[(size_t) index]; }

private:
    void parameterValueChanged (int index, float value) override { values[(size_t) index] = value; }
    void parameterGestureChanged (int, bool) override {}

    const juce::Array<juce::AudioProcessorParameter*>& params;
    std::vector<std::atomic<float>> values;
};

// Whether the host's values of the name parameters 185..199 (the name's characters after the
// first, each its code over 127) spell the name.
bool hostShowsName (const std::function<float (int)>& hostValue, const juce::String& name)
{
    for (int k = 1; k < 16; ++k)
        if (! near (hostValue (184 + k), (float) (k < name.length() ? name[k] : ' ') / 127.0f))
            return false;

    return true;
}

enum class AfterEdit { audioBlock, noAudioBlock, editorOpen };

// A host chooses a program through the plug-in's PROGRAM parameter (VST3), then one of the
// plug-in's own programs, edits the filter (which the two programs set differently), and saves:
// the saved state, and a second instance that restores it, hold the edit. The host learns of the
// values that each program change replaced at once, and never gets an old one back afterwards.
void checkEditAfterProgramChangesIsSaved (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag,
                                          bool isVst3, AfterEdit variant)
{
    const juce::String what = tag + (variant == AfterEdit::audioBlock ? "edit, audio block, save: "
                                     : variant == AfterEdit::noAudioBlock ? "edit, save: " : "editor open, edit, audio block, save: ");
    juce::PluginDescription d;
    auto p = load (format, path, d);

    if (p == nullptr)
        return;

    p->prepareToPlay (44100.0, 512);
    std::unique_ptr<juce::DocumentWindow> window;

    if (variant == AfterEdit::editorOpen)
    {
        window = openEditor (*p);
        check (window != nullptr, what + "editor opens");
    }

    // The host's own copy of the values: JUCE's VST3 hosting keeps one (its parameters' getValue);
    // for VST 2 it is what the host reads before setCurrentProgram and is told from then on.
    std::optional<ToldValues> told;
    const auto hostValue = [&] (int index) { return told ? (*told)[index] : parameter (*p, index)->getValue(); };

    if (isVst3)
    {
        parameter (*p, 417)->setValueNotifyingHost (1.0f);            // BANK B
        parameter (*p, 384)->setValueNotifyingHost (5.0f / 127.0f);   // PROGRAM 6 of bank B
        const auto chosen = parameter (*p, 384)->getCurrentValueAsText();
        check (chosen.startsWith ("B:006 "), what + "PROGRAM chose B:006 (" + chosen + ")");
        check (hostShowsName (hostValue, chosen.substring (6)), what + "the host shows the program chosen through PROGRAM at once");
    }
    else
    {
        // Every slot holds the same record at first: renaming the program being edited makes the
        // edit buffer differ from slot 5.
        p->changeProgramName (p->getCurrentProgram(), "Renamed By Host");
        told.emplace (*p);
    }

    check (! hostShowsName (hostValue, p->getProgramName (5)), what + "before setCurrentProgram the host shows another name");
    p->setCurrentProgram (5);
    check (hostShowsName (hostValue, p->getProgramName (5)), what + "the host shows the program chosen with setCurrentProgram at once");

    auto* filter = parameter (*p, 15);
    filter->setValueNotifyingHost (1.0f);

    if (variant != AfterEdit::noAudioBlock)
    {
        juce::AudioBuffer<float> audio (2, 512);
        audio.clear();
        juce::MidiBuffer midi;
        p->processBlock (audio, midi);
    }

    juce::MemoryBlock state;
    p->getStateInformation (state);
    checkEqual (savedEditByte (pluginChunk (state, isVst3), 15), 164, what + "the saved state holds the filter edit");
    check (near (hostValue (15), 1.0f), what + "the host still shows the edit (got " + juce::String (hostValue (15)) + ")");
    window.reset();

    auto b = load (format, path, d);

    if (b == nullptr)
        return;

    b->setStateInformation (state.getData(), (int) state.getSize());
    check (near (parameter (*b, 15)->getValue(), 1.0f), what + "a second instance shows the edit (got "
                                                          + juce::String (parameter (*b, 15)->getValue()) + ")");
    juce::MemoryBlock state2;
    b->getStateInformation (state2);
    checkEqual (savedEditByte (pluginChunk (state2, isVst3), 15), 164, what + "the second instance saves the edit");
}

using Vst3StateStreams::Bytes;

// Fields of a saved state as the test writes them: the VST2 headers' 32-bit sizes are big-endian,
// the JUCE private data's and the .vstpreset's little-endian.
void putBigEndian32 (Bytes& b, size_t at, juce::uint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + (size_t) i] = (juce::uint8) (v >> (24 - 8 * i));
}

void putLittleEndian (Bytes& b, size_t at, juce::uint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + (size_t) i] = (juce::uint8) (v >> (8 * i));
}

juce::uint64 getLittleEndian (const Bytes& b, size_t at, int bytes)
{
    juce::uint64 v = 0;
    for (int i = bytes; --i >= 0;)
        v = (v << 8) | b[at + (size_t) i];
    return v;
}

// A project file damaged on disk hands the VST3 plug-in's component bytes that were never its
// state, which JUCE's VST3 wrapper parses before the processor: each damaged state is refused
// (kResultFalse, the plug-in exactly as it was) or loaded, never a crash, and one whose sizes do
// not fit it is refused; every well-formed form of a state still loads afterwards. The states go
// to the component itself: JUCE's VST3 hosting wraps what it is given in XML of its own.
void checkDamagedVst3States (juce::AudioPluginFormat& format, const juce::String& path)
{
    const juce::String tag = "[VST3 damaged states] ";
    std::printf ("\n%s\n", tag.toRawUTF8());

    juce::PluginDescription d;
    auto p = load (format, path, d);

    // The client that JUCE's hosting visits with lives only during the visit.
    struct Vst3Access final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            component = client.getIComponentPtr();
            if (savePreset)
                preset = client.getPreset();
        }

        Steinberg::Vst::IComponent* component = nullptr;
        bool savePreset = false;
        juce::MemoryBlock preset;
    } access;

    if (p != nullptr)
        p->getExtensions (access);

    auto* component = access.component;
    check (component != nullptr, tag + "the plug-in's component is reached");

    if (component == nullptr)
        return;

    // A: the plug-in's first state. B: another program, a program renamed, a filter edit and
    // JUCE's bypass on (kept in the wrapper's private data at the end of the state).
    const auto stateA = Vst3StateStreams::getState (*component);
    p->setCurrentProgram (9);
    p->changeProgramName (9, "Damage Control");
    parameter (*p, 15)->setValueNotifyingHost (1.0f);
    parameter (*p, 643)->setValueNotifyingHost (1.0f);
    const auto stateB = Vst3StateStreams::getState (*component);
    check (stateB.size() > 176 + 51229 && stateB != stateA, tag + "two different states saved");

    if (stateB.size() <= 176 + 51229 || stateB == stateA)
        return;

    // B in the forms hosts hand back: as saved (a 16-byte VstW header, then a 160-byte CcnK
    // bank header, then the chunk: the processor's state and JUCE's private data), the CcnK bank
    // alone (VST 2 projects), the chunk alone, and the .vstpreset file that JUCE's hosting
    // writes of B (some hosts hand over the whole file).
    access.savePreset = true;
    p->getExtensions (access);
    const auto& presetFile = access.preset;
    const auto* presetData = static_cast<const juce::uint8*> (presetFile.getData());
    check (presetFile.getSize() > 48 + 51229, tag + "a .vstpreset of the state written");

    if (presetFile.getSize() <= 48 + 51229)
        return;

    struct Form
    {
        const char* name;
        Bytes bytes;
    };

    const Form forms[] = {
        { "VstW", stateB },
        { "CcnK", Bytes (stateB.begin() + 16, stateB.end()) },
        { "chunk", Bytes (stateB.begin() + 176, stateB.end()) },
        { "vstpreset", Bytes (presetData, presetData + presetFile.getSize()) },
    };

    struct Case
    {
        juce::String name;
        Bytes bytes;
        bool mustRefuse;
    };

    std::vector<Case> cases;
    const auto& saved = forms[0].bytes;
    const auto& preset = forms[3].bytes;
    const size_t size = saved.size();
    const size_t privateSizeAt = size - 15 - 8;   // before the "JUCEPrivateData" mark at the end
    const size_t chunkSize = size - 176;

    // Cut short: a cut inside the declared data of the VstW, CcnK or .vstpreset form is refused
    // (below 4 bytes there is no form to tell); a cut chunk alone goes to the processor.
    std::vector<size_t> cuts;
    for (size_t n = 0; n <= 200; ++n)
        cuts.push_back (n);
    for (size_t n : { 1000, 51229, 51229 + 176 })
        cuts.push_back (n);
    for (size_t back = 1; back <= 40; ++back)
        cuts.push_back (size - back);

    for (const auto& form : forms)
        for (auto n : cuts)
            if (n < form.bytes.size())
                cases.push_back ({ juce::String (form.name) + " cut to " + juce::String ((int) n),
                                   Bytes (form.bytes.begin(), form.bytes.begin() + (std::ptrdiff_t) n),
                                   n >= 4 && std::strcmp (form.name, "chunk") != 0 });

    // One bit flipped in the VstW header, the CcnK bank's fields and chunk size, the private
    // data's size and mark, the .vstpreset's header and chunk list.
    const auto presetListAt = (size_t) getLittleEndian (preset, 40, 8);
    const std::pair<size_t, size_t> savedFields[] = { { 0, 16 }, { 16, 16 + 32 }, { 16 + 156, 16 + 160 }, { privateSizeAt, size } };
    const std::pair<size_t, size_t> presetFields[] = { { 0, 48 }, { presetListAt, preset.size() } };

    const auto flipBits = [&cases] (const Form& form, size_t from, size_t to)
    {
        for (auto at = from; at < to; ++at)
            for (int bit = 0; bit < 8; ++bit)
            {
                auto b = form.bytes;
                b[at] ^= (juce::uint8) (1 << bit);
                cases.push_back ({ juce::String (form.name) + " byte " + juce::String ((int) at) + " bit " + juce::String (bit), b, false });
            }
    };

    for (auto [from, to] : savedFields)
        flipBits (forms[0], from, to);
    for (auto [from, to] : presetFields)
        flipBits (forms[3], from, to);

    // Negative and huge sizes in each size field, and sizes just past the data: all refused.
    const auto withField = [&cases] (const Form& form, const char* field, size_t at, int bytes, bool bigEndian, juce::uint64 value)
    {
        auto b = form.bytes;
        if (bigEndian)
            putBigEndian32 (b, at, (juce::uint32) value);
        else
            putLittleEndian (b, at, value, bytes);
        cases.push_back ({ juce::String (form.name) + " " + field + " " + juce::String::toHexString ((juce::int64) value), b, true });
    };

    for (juce::uint64 v : { 0xffffffffull, 0x80000000ull, 0x7fffffffull, 0xfffffff8ull, (juce::uint64) size - 7 })
        withField (forms[0], "VstW header length", 4, 4, true, v);

    for (juce::uint64 v : { 0xffffffffull, 0x80000000ull, 0x7fffffffull, (juce::uint64) chunkSize + 1 })
        withField (forms[0], "CcnK chunk size", 16 + 156, 4, true, v);

    for (juce::uint64 v : { ~0ull, 1ull << 63, 1ull << 32, (juce::uint64) chunkSize - 15, (juce::uint64) chunkSize })
        withField (forms[0], "private data size", privateSizeAt, 8, false, v);

    for (juce::uint64 v : { ~0ull, 0x7fffffffull, (juce::uint64) preset.size(), (juce::uint64) preset.size() - 4 })
        withField (forms[3], "chunk list offset", 40, 8, false, v);

    for (juce::uint64 v : { 0xffffffffull, 0x7fffffffull, 0ull })
        withField (forms[3], "chunk list entries", presetListAt + 4, 4, false, v);

    size_t presetComp = 0;
    for (auto at = presetListAt + 8; at + 20 <= preset.size(); at += 20)
        if (std::memcmp (preset.data() + at, "Comp", 4) == 0)
            presetComp = at;

    check (presetComp != 0, tag + "the .vstpreset lists the component's state");

    for (juce::uint64 v : { ~0ull, 1ull << 63, (juce::uint64) preset.size() })
        withField (forms[3], "Comp offset", presetComp + 4, 8, false, v);

    for (juce::uint64 v : { ~0ull, (1ull << 63) - 1, (juce::uint64) preset.size() + 1 })
        withField (forms[3], "Comp size", presetComp + 12, 8, false, v);

    // Every case from state A, in a stream that tells its size and in one that does not: refused
    // leaves A, loaded is undone by loading A again.
    const auto loadA = [component, &stateA]
    {
        return Vst3StateStreams::setState (*component, stateA, true) == Steinberg::kResultTrue
               && Vst3StateStreams::getState (*component) == stateA;
    };

    check (loadA(), tag + "the first state loads again");

    juce::StringArray changedByRefusal, notRefused, otherAnswer;
    int refused = 0;

    for (const auto& c : cases)
    {
        for (const bool sized : { true, false })
        {
            const auto name = c.name + (sized ? " (sized stream)" : "");
            const auto result = Vst3StateStreams::setState (*component, c.bytes, sized);

            if (result == Steinberg::kResultFalse)
            {
                ++refused;
                if (Vst3StateStreams::getState (*component) != stateA)
                    changedByRefusal.add (name);
            }
            else if (result != Steinberg::kResultTrue)
                otherAnswer.add (name);

            if (c.mustRefuse && result != Steinberg::kResultFalse)
                notRefused.add (name);

            if (Vst3StateStreams::getState (*component) != stateA)
                loadA();
        }
    }

    std::printf ("%d damaged states, each through both kinds of stream: %d of %d answers refused\n",
                 (int) cases.size(), refused, 2 * (int) cases.size());
    check (otherAnswer.isEmpty(), tag + "every answer is kResultTrue or kResultFalse" + (otherAnswer.isEmpty() ? juce::String() : " (not: " + otherAnswer.joinIntoString (", ") + ")"));
    check (changedByRefusal.isEmpty(), tag + "a refused state leaves the programs, the edit buffer and the rest as they were"
                                           + (changedByRefusal.isEmpty() ? juce::String() : " (changed: " + changedByRefusal.joinIntoString (", ") + ")"));
    check (notRefused.isEmpty(), tag + "a state whose sizes do not fit is refused" + (notRefused.isEmpty() ? juce::String() : " (not: " + notRefused.joinIntoString (", ") + ")"));

    // Every well-formed form loads B afterwards, bypass and all.
    for (const auto& form : forms)
    {
        for (const bool sized : { true, false })
        {
            const bool loaded = Vst3StateStreams::setState (*component, form.bytes, sized) == Steinberg::kResultTrue
                                && Vst3StateStreams::getState (*component) == stateB;
            check (loaded, tag + "the " + form.name + " form loads afterwards" + (sized ? " (sized stream)" : ""));
            loadA();
        }

        // A host's stream may answer a read with fewer bytes than asked for.
        const bool loaded = Vst3StateStreams::setStateInPieces (*component, form.bytes, 1000) == Steinberg::kResultTrue
                            && Vst3StateStreams::getState (*component) == stateB;
        check (loaded, tag + "the " + form.name + " form loads afterwards from a stream that hands it over in pieces");
        loadA();
    }
}

// A program changed inside a host call (the host sets PROGRAM or JUCE's program parameter on the
// edit controller): the plug-in tells the host each value that changed, and the edit controller
// answers each one as soon as it is told, as for a value that JUCE's wrapper tells (a host may ask
// the controller for the value then). JUCE's hosting keeps its edit controller to itself and sets
// every value that performEdit brings into it before anyone can ask, so here the plug-in's module
// is hosted as JUCE's hosting hosts it (the component and the controller from its factory,
// connected, the component's state handed to the controller), with a component handler that asks
// the controller for each value at its performEdit (and then sets a value it did not answer, as
// JUCE's hosting does).
class ControllerAskingHandler final : public Steinberg::Vst::IComponentHandler
{
public:
    Steinberg::Vst::IEditController* controller = nullptr;
    int told = 0;
    juce::StringArray unanswered;

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32) override { return Steinberg::kResultOk; }

    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        ++told;
        const auto answer = controller != nullptr ? controller->getParamNormalized (id) : -1.0;

        if (answer != value)
        {
            unanswered.add (juce::String ((int) id) + ": " + juce::String (answer) + " for " + juce::String (value));

            // As JUCE's hosting does after it asked.
            controller->setParamNormalized (id, value);
        }

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Vst::IComponentHandler::iid)
            || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
        {
            *obj = static_cast<Steinberg::Vst::IComponentHandler*> (this);
            return Steinberg::kResultOk;
        }

        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    // Lives on the check's stack, longer than the plug-in.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

// The plug-in's module, entered as a VST3 host enters it, and its factory.
class Vst3Module
{
public:
    explicit Vst3Module (const juce::File& bundleOrBinary)
    {
        // A bundle holds the binary under Contents (the .so on Linux); a Windows host is given
        // the binary itself.
        auto binary = bundleOrBinary;

       #if JUCE_WINDOWS
        const auto pattern = "*.vst3";
       #else
        const auto pattern = "*.so";
       #endif

        if (binary.isDirectory())
            binary = binary.getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, pattern)[0];

        if (! library.open (binary.getFullPathName()))
            return;

       #if JUCE_WINDOWS
        using Entry = bool (*)();
        const auto entry = reinterpret_cast<Entry> (library.getFunction ("InitDll"));
        entered = entry == nullptr || entry();   // InitDll is optional
       #else
        using Entry = bool (*) (void*);
        const auto entry = reinterpret_cast<Entry> (library.getFunction ("ModuleEntry"));
        entered = entry != nullptr && entry (library.getNativeHandle());
       #endif

        using GetFactory = Steinberg::IPluginFactory* (PLUGIN_API*) ();

        if (entered)
            if (const auto getFactory = reinterpret_cast<GetFactory> (library.getFunction ("GetPluginFactory")))
                factory = getFactory();
    }

    ~Vst3Module()
    {
        if (factory != nullptr)
            factory->release();

        if (! entered)
            return;

       #if JUCE_WINDOWS
        const auto exitName = "ExitDll";
       #else
        const auto exitName = "ModuleExit";
       #endif

        using Exit = bool (*)();
        const auto exit = reinterpret_cast<Exit> (library.getFunction (exitName));

        if (exit != nullptr)
            exit();
    }

    Steinberg::IPluginFactory* factory = nullptr;

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

private:
    juce::DynamicLibrary library;
    bool entered = false;
};

template <typename Interface>
Interface* queryFrom (Steinberg::FUnknown* object)
{
    void* found = nullptr;

    if (object == nullptr || object->queryInterface (Interface::iid, &found) != Steinberg::kResultOk)
        return nullptr;

    return static_cast<Interface*> (found);
}

void checkProgramChangesAnsweredByTheEditController (const juce::String& path)
{
    const juce::String tag = "[VST3 edit controller] ";
    std::printf ("\n%s\n", tag.toRawUTF8());

    ControllerAskingHandler handler;   // outlives the plug-in, which keeps it until it goes
    Vst3Module module { juce::File (path) };
    check (module.factory != nullptr, tag + "the module gives its factory");

    if (module.factory == nullptr)
        return;

    using namespace Steinberg;
    Vst::IComponent* component = nullptr;

    for (int32 i = 0; i < module.factory->countClasses() && component == nullptr; ++i)
    {
        PClassInfo info;

        if (module.factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            module.factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
    }

    TUID controllerId {};
    Vst::IEditController* controller = nullptr;

    if (component != nullptr && component->initialize (nullptr) == kResultOk && component->getControllerClassId (controllerId) == kResultOk)
        module.factory->createInstance (controllerId, Vst::IEditController::iid, reinterpret_cast<void**> (&controller));

    check (component != nullptr && controller != nullptr, tag + "the component and the edit controller are created");

    if (controller == nullptr)
    {
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }

        return;
    }

    // As JUCE's hosting sets them up: the handler, the two connected, the component's state.
    controller->initialize (nullptr);
    controller->setComponentHandler (&handler);
    auto* componentPoint = queryFrom<Vst::IConnectionPoint> (component);
    auto* controllerPoint = queryFrom<Vst::IConnectionPoint> (controller);

    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);
    }

    {
        const auto state = Vst3StateStreams::getState (*component);
        IPtr<MemoryStream> stream (new MemoryStream(), false);
        stream->write (const_cast<std::uint8_t*> (state.data()), (int32) state.size(), nullptr);
        stream->seek (0, IBStream::kIBSeekSet, nullptr);
        controller->setComponentState (stream);
    }

    Vst::ParamID programParameter = Vst::kNoParamId;

    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};

        if (controller->getParameterInfo (i, info) == kResultOk && (info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
            programParameter = info.id;
    }

    check (programParameter != Vst::kNoParamId, tag + "JUCE's program parameter is found");
    handler.controller = controller;

    struct Case
    {
        const char* what;
        Vst::ParamID id;
        double value;
    };

    // PROGRAM chooses slot 10 of bank A (a factory program); JUCE's program parameter then slot
    // 5 of the plug-in's bank, another record.
    const Case cases[] = {
        { "PROGRAM", 384, 9.0 / 127.0 },
        { "JUCE's program parameter", programParameter, 5.0 / 127.0 },
    };

    for (const auto& c : cases)
    {
        handler.told = 0;
        handler.unanswered.clear();
        controller->setParamNormalized (c.id, c.value);
        const auto& missed = handler.unanswered;
        check (handler.told > 10 && missed.isEmpty(),
               tag + "a program chosen through " + c.what + " is told (" + juce::String (handler.told) + " values), each value answered by the edit controller when told"
                   + (missed.isEmpty() ? juce::String() : " (" + juce::String (missed.size()) + " not, from " + missed.joinIntoString (", ", 0, 4) + ")"));
    }

    handler.controller = nullptr;

    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        controllerPoint->disconnect (componentPoint);
        componentPoint->disconnect (controllerPoint);
    }

    for (auto* point : { componentPoint, controllerPoint })
        if (point != nullptr)
            point->release();

    controller->terminate();
    controller->release();
    component->terminate();
    component->release();
}

// The settings folder's files as each system's code of the plug-in replaces them (the Windows code
// under Wine): a temporary file of the plug-in's that a host killed while it wrote left behind
// goes when an instance starts, and a folder of such a name stays; an instance that goes writes
// its bank copies whole and leaves no temporary file.
void checkSettingsFolderFiles (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag)
{
    const auto folder = settingsFolder();
    folder.deleteRecursively();
    folder.createDirectory();

    const auto leftover = folder.getChildFile (".P08_data.dat.0123456789abcdef.cantrelle-temp");
    const auto folderOfThatName = folder.getChildFile (".p08Lib.p_l.fedcba9876543210.cantrelle-temp");
    leftover.replaceWithText ("the start of a bank-copy file");
    folderOfThatName.createDirectory();

    {
        juce::PluginDescription d;
        auto p = load (format, path, d);
        check (p != nullptr, tag + "plug-in loads beside a leftover temporary file");
        check (! leftover.exists(), tag + "a leftover temporary file goes when an instance starts");
        check (folderOfThatName.isDirectory(), tag + "a folder with a temporary file's name stays");
    }

    // "*Prop08 Data >", banks A and B of 128 programs of 400 bytes, "< Prop08 Data".
    juce::MemoryBlock data;
    folder.getChildFile ("P08_data.dat").loadFileAsData (data);
    checkEqual ((int) data.getSize(), 14 + 2 * 128 * 400 + 13, tag + "the bank copies are written whole at the end");
    check (findMarker (data, "*Prop08 Data >") == 0 && findMarker (data, "< Prop08 Data") == (int) data.getSize() - 13,
           tag + "the bank-copy file begins and ends with its markers");
    checkEqual (folder.findChildFiles (juce::File::findFiles, false, "*.cantrelle-temp").size(), 0,
                tag + "no temporary file is left");

    folder.deleteRecursively();
}

void checkPlugin (juce::AudioPluginFormat& format, const juce::String& path, bool isVst3)
{
    const juce::String tag = isVst3 ? "[VST3] " : "[VST2] ";
    std::printf ("\n%s%s\n", tag.toRawUTF8(), path.toRawUTF8());

    checkSettingsFolderFiles (format, path, tag);

    juce::PluginDescription d;
    auto a = load (format, path, d);
    check (a != nullptr, tag + "plug-in loads");

    if (a == nullptr)
        return;

    checkEqual (d.name, juce::String ("Cantrelle"), tag + "name");
    checkEqual (d.manufacturerName, juce::String ("Harrowick"), tag + "vendor");
    check (! d.isInstrument, tag + "an effect, not an instrument");

    if (isVst3)
    {
        checkEqual (d.version, juce::String ("2.4.0"), tag + "version");
        checkEqual (d.category, juce::String ("Fx"), tag + "category");
    }

    checkEqual (a->getTotalNumInputChannels(), 2, tag + "2 audio inputs");
    checkEqual (a->getTotalNumOutputChannels(), 2, tag + "2 audio outputs");
    check (a->acceptsMidi(), tag + "accepts MIDI");
    check (a->producesMidi(), tag + "produces MIDI");

    // Parameters: 384 of ours, in record order, value = byte / table maximum; the VST3 plug-in
    // adds its 259 MIDI-control parameters, and JUCE's VST3 wrapper its bypass and program
    // parameters after them.
    const int numParams = a->getParameters().size();
    check (isVst3 ? numParams == 643 + 2 : numParams == 384,
           tag + (isVst3 ? "643 parameters of the plug-in's own, then JUCE's two" : "384 parameters of the plug-in's own")
               + " (got " + juce::String (numParams) + ")");

    if (numParams >= 384)
    {
        check (near (parameter (*a, 0)->getValue(), 24.0f / 120.0f), tag + "parameter 0 is OSC1 FREQ 24 of 120");
        check (near (parameter (*a, 91)->getValue(), 120.0f / 250.0f), tag + "parameter 91 is the tempo 120 of 250");
        check (near (parameter (*a, 215)->getValue(), 126.0f / 164.0f), tag + "parameter 215 is layer B filter 126 of 164");
        check (near (parameter (*a, 383)->getValue(), 0.0f), tag + "parameter 383 is the last sequencer step of layer B");

        // Names and value texts as a host shows them.
        checkEqual (parameter (*a, 0)->getName (64), juce::String ("L1 OSC1 FREQ"), tag + "name of parameter 0");
        checkEqual (parameter (*a, 291)->getName (64), juce::String ("L2 BPM Tempo"), tag + "name of parameter 291");
        checkEqual (parameter (*a, 117)->getName (64), juce::String(), tag + "parameter 117 has no name");
        checkEqual (parameter (*a, 317)->getName (64), juce::String(), tag + "parameter 317 has no name");
        checkEqual (parameter (*a, 0)->getCurrentValueAsText(), juce::String ("C2"), tag + "text of parameter 0");
        checkEqual (parameter (*a, 91)->getCurrentValueAsText(), juce::String ("120 bpm"), tag + "text of parameter 91");
        checkEqual (parameter (*a, 20)->getCurrentValueAsText(), juce::String ("0"), tag + "text of parameter 20");
        checkEqual (parameter (*a, 19)->getCurrentValueAsText(), juce::String ("ON"), tag + "text of parameter 19");
    }

    if (isVst3)
        checkMidiControlParameters (*a, tag);

    // Programs.
    checkEqual (a->getNumPrograms(), 128, tag + "128 programs");
    checkEqual (a->getProgramName (0).trimEnd(), juce::String ("Untitled"), tag + "program 0 is named Untitled");
    a->setCurrentProgram (5);
    checkEqual (a->getCurrentProgram(), 5, tag + "program 5 can be selected");

    // An unsaved edit in the program being edited survives the host's project save and restore.
    a->prepareToPlay (44100.0, 512);
    parameter (*a, 15)->setValueNotifyingHost (1.0f);
    juce::MemoryBlock state;
    a->getStateInformation (state);
    check (state.getSize() > 51229, tag + "state saved (" + juce::String ((int) state.getSize()) + " bytes)");

    juce::PluginDescription d2;
    auto b = load (format, path, d2);
    check (b != nullptr, tag + "second instance loads");

    if (b != nullptr)
    {
        b->setStateInformation (state.getData(), (int) state.getSize());
        juce::MemoryBlock state2;
        b->getStateInformation (state2);
        check (state2 == state, tag + "state round-trips into a second instance byte for byte");
        checkEqual (b->getCurrentProgram(), 5, tag + "second instance is on program 5");

        check (near (parameter (*b, 15)->getValue(), 1.0f), tag + "second instance shows the unsaved filter edit (got "
                                                             + juce::String (parameter (*b, 15)->getValue()) + ")");
    }

    checkProgramChangeThenStateRestore (format, path, tag);

    for (auto variant : { AfterEdit::audioBlock, AfterEdit::noAudioBlock, AfterEdit::editorOpen })
        checkEditAfterProgramChangesIsSaved (format, path, tag, isVst3, variant);

    // The saved state carries the program and the edit buffer after the 128 records.
    const auto chunk = pluginChunk (state, isVst3);
    const int trailer = findMarker (chunk, "CurEdit1");
    check (trailer > 0 && (size_t) trailer + 8 < chunk.getSize() && (juce::uint8) chunk[(size_t) trailer + 8] == 5,
           tag + "saved state holds program 5");
    checkEqual (savedEditByte (chunk, 15), 164, tag + "saved state holds the edited filter value");

    // Audio passes through unchanged and the host's MIDI is discarded.
    juce::AudioBuffer<float> audio (2, 512);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            audio.setSample (ch, i, 0.5f * std::sin (0.05f * (float) i + (float) ch));

    juce::AudioBuffer<float> original (audio);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 20);
    a->processBlock (audio, midi);

    bool same = true;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            same = same && audio.getSample (ch, i) == original.getSample (ch, i);

    check (same, tag + "audio passes through unchanged");
    checkEqual (midi.getNumEvents(), 0, tag + "the host's MIDI is discarded");
    a->releaseResources();

    checkEditor (*a, tag, isVst3);

    if (isVst3)
    {
        checkDamagedVst3States (format, path);
        checkProgramChangesAnsweredByTheEditController (path);
    }
   #if CANTRELLE_HOST_TEST_CLICKS
    checkEditorClosesOverFileDialogs (format, path, tag, check);
    checkHostHidesTheEditor (format, path, tag, isVst3, check);
    checkNoticeFlows (format, path, tag, isVst3, check);
    checkClosedWindowsLeaveNoPicture (format, path, tag, check);
    checkEditorOutlivesItsHostWindow (format, path, tag, check);
   #endif
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::printf ("usage: %s <Cantrelle.vst3> <VST 2.4 plug-in>\n", argv[0]);
        return 2;
    }

   #if ! JUCE_WINDOWS
    installNonFatalXErrorHandler();
   #endif

    // The plug-in keeps its settings under HOME: keep them out of the real user's folder.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("cantrelle-host-home", "", false);
    home.createDirectory();
   #if JUCE_WINDOWS
    _putenv_s ("APPDATA", home.getFullPathName().toRawUTF8());
   #else
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
   #endif

    {
        juce::ScopedJuceInitialiser_GUI juceInit;

        juce::VST3PluginFormat vst3;
        checkPlugin (vst3, juce::File (argv[1]).getFullPathName(), true);

        juce::VSTPluginFormat vst2;
        checkPlugin (vst2, juce::File (argv[2]).getFullPathName(), false);

        std::printf ("\n[VST2 entry]\n");
        const auto e = checkVst2Entry (juce::File (argv[2]));
        check (e.loaded, "VSTPluginMain is exported");
        check (e.refusedVersionZero, "no plug-in when the host answers 0 to the version query");
        check (e.created && e.magicOk, "a plug-in for a VST 2.4 host");
        checkEqual (e.uniqueId, (int) juce::ByteOrder::bigEndianInt ("Kvn4"), "unique ID Kvn4");
        checkEqual (e.effectName, juce::String ("Cantrelle"), "effect name");
        checkEqual (e.vendor, juce::String ("Harrowick"), "vendor");
        checkEqual (e.vendorVersion, 240, "vendor version");
        check (e.categoryIsEffect, "category effect (" + juce::String (e.category) + ")");
        checkEqual (e.numInputs, 2, "2 inputs");
        checkEqual (e.numOutputs, 2, "2 outputs");
        checkEqual (e.numParams, 384, "384 parameters");
        checkEqual (e.numPrograms, 128, "128 programs");
        check (e.programChunks, "programs as chunks");
        check (e.receivesMidi, "receives MIDI events");
        check (e.sendsMidi, "sends MIDI events");
        check (e.wantsKeys, "asks for the keys (its editor takes keyboard focus)");
    }

    home.deleteRecursively();
    std::printf ("\n%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
