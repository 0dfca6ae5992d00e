/*
 * Turns parameter numbers and raw values into the texts the editor shows, reads typed texts back
 * into values, and shows the note and value pop-up menus. Each display kind maps a value through a
 * fixed table or a formula (an offset, a note name, a suffix). getValueForText first looks for a
 * value whose shown text matches, and only then parses the text by the kind's own rule, clamped to
 * 0..highest. Menus are shown asynchronously with their own look-and-feel, and each menu's window
 * is recorded against the component that opened it, so that closeMenusOf can dismiss the menus of
 * a component tree.
 */
#include "core/texts/ParDes.h"

#include <cstring>
#include <limits>

namespace
{
// Returns the table entry, or `otherwise` for any value outside 0..N-1, negative ones included, so
// a raw value from a host never indexes past a table.
template <size_t N>
juce::String pick (const char* const (&list)[N], int value, const juce::String& otherwise)
{
    return juce::isPositiveAndBelow (value, (int) N) ? juce::String (list[value]) : otherwise;
}

// Parameter names 0..119 by parameter number; the sequencer steps 120..183 are built from their
// track and step; 184..199 have none.
constexpr const char* parameterNames[] = {
    "OSC1 FREQ", "OSC1 Fine Tune", "OSC1 Shape", "OSC1 Glide", "OSC1 Kbd On/Off",                 // 0
    "OSC2 FREQ", "OSC2 Fine Tune", "OSC2 Shape", "OSC2 Glide", "OSC2 Kbd On/Off",                 // 5
    "",                                                                                           // 10
    "Glide Mode", "OSC Slop", "OSC 1->2 Mix", "Noise Level",                                      // 11
    "Filter Frequency", "Resonance", "Filter Kbd Amount", "Filter Audio Mod", "Filter Poles",     // 15
    "Filter Env Amount", "Filter Vel Amount", "Filter Env Delay", "Filter Env Attack",            // 20
    "Filter Env Decay", "Filter Env Sustain", "Filter Env Release",                               // 24
    "VCA Level", "Pan Spread", "Voice Volume",                                                    // 27
    "VCA Env Amount", "VCA Vel Amount", "VCA Env Delay", "VCA Env Attack", "VCA Env Decay",       // 30
    "VCA Env Sustain", "VCA Env Release",                                                         // 35
    "LFO 1 Freq", "LFO 1 Shape", "LFO 1 Amount", "LFO 1 Mod  Destin", "LFO 1 Key Sync",           // 37
    "LFO 2 Freq", "LFO 2 Shape", "LFO 2 Amount", "LFO 2 Mod  Destin", "LFO 2 Key Sync",           // 42
    "LFO 3 Freq", "LFO 3 Shape", "LFO 3 Amount", "LFO 3 Mod  Destin", "LFO 3 Key Sync",           // 47
    "LFO 4 Freq", "LFO 4 Shape", "LFO 4 Amount", "LFO 4 Mod  Destin", "LFO 4 Key Sync",           // 52
    "Env 3 Mod Destin", "Env 3 Amount", "Env 3 Vel Amount", "Env 3 Delay", "Env 3 Attack",        // 57
    "Env 3 Decay", "Env 3 Sustain", "Env 3 Release",                                              // 62
    "Mod 1 Source", "Mod 1 Amount", "Mod 1 Destination",                                          // 65
    "Mod 2 Source", "Mod 2 Amount", "Mod 2 Destination",                                          // 68
    "Mod 3 Source", "Mod 3 Amount", "Mod 3 Destination",                                          // 71
    "Mod 4 Source", "Mod 4 Amount", "Mod 4 Destination",                                          // 74
    "Sequence 1 Dest", "Sequence 2 Dest", "Sequence 3 Dest", "Sequence 4 Dest",                   // 77
    "Mod Wheel Amt", "Mod Wheel  Dest", "Pressure Amount", "Pressure  Dest",                      // 81
    "Breath Amount", "Breath  Destin",                                                            // 85
    "Velocity Amount", "Velocity Dest", "Foot Cntr Amount", "Foot Cntr Dest",                     // 87
    "BPM Tempo", "Clock Divide", "Pitch Bend Range", "Sequencer Trigger",                         // 91
    "Unison Mode", "Unison Assign", "Arp Mode", "Repeat Mode",                                    // 95
    "Unison On/Off", "Arp On/Off", "Gated Sequencer",                                             // 99
    "", "", "", "", "", "", "", "", "", "", "", "", "",                                           // 102..114
    "Wav1 Rst", "Wav2 Rst",                                                                       // 115
    "", "", "",                                                                                   // 117..119
};
// Keeps the table at exactly 120 entries, so the table lookup and the sequencer steps built from
// 120 on neither overlap nor leave a gap.
static_assert (std::size (parameterNames) == 120);

// 120 + 4 × 16 gives the sequencer steps 120..183. For example, 137 is step 17, which
// getParameterName names "Seq 2 Step 2".
constexpr int firstSequencerStep = 120;
constexpr int stepsPerTrack = 16;
constexpr int sequencerTracks = 4;

// These are the oscillator shape values 0..3; getValueText shows 4 and above as pulse widths.
constexpr const char* oscShapes[] = { "OFF", "SAW", "TRI", "SAW/TRI" };
constexpr const char* glideModes[] = { "Fixed Rate", "Fixed Rate Auto", "Fixed Time", "Fixed Time Auto" };

// LFO frequency values 151..166 are tempo-synced rates named from this table; every other value
// shows as a plain number.
constexpr int firstSyncedLfoValue = 151;
constexpr const char* syncedLfoRates[] = {
    "32 st", "16 st", "8 st", "6 st", "4 st", "3 st", "2 st", "1.5 st",
    "1 st", "2/3 st", "1/2 st", "1/3 st", "1/4 st", "1/6 st", "1/8 st", "1/16 st",
};

constexpr const char* lfoShapes[] = { "Triangle", "Reverse Sawtooth", "Sawtooth", "Pulse (square)", "Random" };

constexpr const char* modDestinations[] = {
    "Off", "Osc 1 Freq", "Osc 2 Freq", "Osc All Freq", "Osc Mix", "Noise Level",                   // 0
    "Osc 1 Pulse Width", "Osc 2 Pulse Width", "Osc All PW", "Low Pass", "Resonance", "Audio Mod",  // 6
    "VCA Level", "Output Pan", "LFO 1 Freq", "LFO 2 Freq", "LFO 3 Freq", "LFO 4 Freq",            // 12
    "LFO All Freq", "LFO 1 Amt", "LFO 2 Amt", "LFO 3 Amt", "LFO 4 Amt", "LFO All Amt",            // 18
    "Env 1 Amt", "Env 2 Amt", "Env 3 Amt", "Env All Amounts",                                     // 24
    "Env 1 Attack", "Env 2 Attack", "Env 3 Attack", "Env All Attacks",                            // 28
    "Env 1 Decay", "Env 2 Decay", "Env 3 Decay", "Env All Decays",                                // 32
    "Env 1 Release", "Env 2 Release", "Env 3 Release", "Env All Releases",                        // 36
    "Mod 1 Amt", "Mod 2 Amt", "Mod 3 Amt", "Mod 4 Amt",                                           // 40
};
// There are 44 destinations, 0..43; value 44 (slewDestination) is the one the second and fourth
// sequencer tracks add beyond this table.
static_assert (std::size (modDestinations) == 44);

constexpr const char* modSources[] = {
    "Off", "Sequence Track 1", "Sequence Track 2", "Sequence Track 3", "Sequence Track 4",
    "LFO 1", "LFO 2", "LFO 3", "LFO 4", "Filter Envelope", "Amp Envelope", "Envelope 3",
    "Pitch Bend", "Mod Wheel", "Pressure", "MIDI Breath", "MIDI Foot", "MIDI Expression",
    "Velocity", "Note Number", "Noise",
};
static_assert (std::size (modSources) == 21);

constexpr const char* clockDivisions[] = {
    "Half Note", "Quarter Note", "8th Note", "8th N 1/2S", "8th N FS", "8th N T", "16th N",
    "16th N 1/2S", "16th N S", "16th N T", "32nd N", "32nd N T", "64th N T",
};

constexpr const char* seqTriggers[] = { "Normal", "No Reset", "No Gate", "No G/R", "Key Step" };
constexpr const char* unisonModes[] = { "1 voice", "8 voice", "8 voice detune1", "8 voice detune2", "8 voice detune3" };
constexpr const char* unisonAssigns[] = { "Low Note ", "Low Note RT", "High Note ", "High Note RT", "Last Note Hit", "Last Note Hit RT" };

constexpr const char* arpModes[] = {
    "Up", "Down", "Up/Down", "Assign", "Random",
    "2 Oct Up", "2 Oct Down", "2 Oct Up/Down", "2 Oct Assign", "2 Oct Random",
    "3 Oct Up", "3 Oct Down", "3 Oct Up/Down", "3 Oct Assign", "3 Oct Random",
};

constexpr const char* stackModes[] = { "8 Voice", "Stack", "Split" };

constexpr const char* categoryNames[] = {
    "- Not Assigned -", "Keys", "Organs", "Strings", "Soft Lead", "Bright Lead", "Res Lead", "Sync",
    "Soft Bass", "Bright Bass", "Res Bass", "Sub Bass", "Brass", "Instruments", "Evolution", "Motion",
    "Synth", "Vox", "Bells", "Harmonics", "Sequence", "Percussion", "Noise", "Sound FX", "Pads",
    "Arpeggiator",
};
static_assert (std::size (categoryNames) == 26);

// Each sharp follows its natural, so noteOfText, which tries the names from the last one down,
// meets "C#" before "C" and never reads "C#3" as C with the octave "#3".
constexpr const char* noteNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

constexpr int slewDestination = 44;

// Wide enough for any int with an offset added: the texts of values far outside a kind's range
// (a host may ask for any) are still their numbers.
juce::String noteNameOf (juce::int64 note)
{
    // Negative notes have no name and show as numbers, which also keeps note % 12 from going
    // negative below.
    if (note < 0)
        return juce::String (note);

    // For example, 60 gives "C" and 5, so "C5"; 0 gives "C0" and 127 gives "G10".
    return juce::String (noteNames[note % 12]) + juce::String (note / 12);
}

// The value that a number in the display's units stands for: the number plus the offset, rounded
// and clamped into lowest..highest. Only a plain decimal number counts (a sign, digits and one
// decimal point).
std::optional<int> valueOfNumber (const juce::String& text, double offset, int lowest, int highest)
{
    const auto t = text.trim();
    // More than one sign is refused below: "+-5" trims to "5", which is two characters shorter
    // than the text.
    const auto digits = t.trimCharactersAtStart ("+-");

    // Refuses texts such as "-", ".", "1.2.3", "5e3" and "12abc", so that only a whole plain
    // decimal number is read.
    if (digits.isEmpty() || t.length() - digits.length() > 1 || ! digits.containsOnly ("0123456789.")
        || ! digits.containsAnyOf ("0123456789") || digits.indexOfChar ('.') != digits.lastIndexOfChar ('.'))
        return {};

    // The number is clamped before it is rounded: "-3.6" with offset 50 gives 46.4 and then 46,
    // and "999" with offset 127 and highest 254 gives 254.
    const double v = juce::jlimit ((double) lowest, (double) highest, t.getDoubleValue() + offset);
    return juce::roundToInt (v);
}

// The note number of a note name ("C#3", any case), or of a plain number.
std::optional<juce::int64> noteOfText (const juce::String& text)
{
    // Upper-cased so that "c#3" matches the table's "C#".
    auto t = text.trim().toUpperCase();

    // A plain number is taken as the note number itself, anywhere in the int range.
    if (const auto n = valueOfNumber (t, 0.0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        return *n;

    for (int pitch = 11; pitch >= 0; --pitch)
    {
        if (! t.startsWith (noteNames[pitch]))
            continue;

        const auto octave = t.substring ((int) std::strlen (noteNames[pitch]));

        // The octave is a plain number clamped to ±1000, so "C#3" gives 3 × 12 + 1 = 37 and "C-1"
        // gives -12.
        if (const auto o = valueOfNumber (octave, 0.0, -1000, 1000))
            return (juce::int64) *o * 12 + pitch;

        // A name that matches but is followed by no number reads as nothing; no shorter name is
        // tried after it.
        return {};
    }

    return {};
}

// The text with the prefix or suffix taken away (any case, blanks around it aside), or nothing
// when it has none.
std::optional<juce::String> without (const juce::String& text, const char* prefix, const char* suffix)
{
    auto t = text.trim();

    // The prefix is tried first, and at most one of the two is ever taken away.
    if (prefix != nullptr && t.startsWithIgnoreCase (prefix))
        return t.substring ((int) std::strlen (prefix));

    if (suffix != nullptr && t.endsWithIgnoreCase (suffix))
        return t.dropLastCharacters ((int) std::strlen (suffix));

    return {};
}
} // namespace

juce::String getNoteName (int note)
{
    return noteNameOf (note);
}

//==============================================================================
juce::String ParDes::getParameterName (int parameter)
{
    // Numbers 0..119 come from the table, where several of them hold an empty name.
    if (juce::isPositiveAndBelow (parameter, (int) std::size (parameterNames)))
        return parameterNames[parameter];

    if (parameter >= firstSequencerStep && parameter < firstSequencerStep + sequencerTracks * stepsPerTrack)
    {
        const int step = parameter - firstSequencerStep;
        return "Seq " + juce::String (step / stepsPerTrack + 1) + " Step " + juce::String (step % stepsPerTrack + 1);
    }

    // Any other number, 184 and up or negative, has no name.
    return {};
}

// Each kind gets its own text, and the plain number is the fallback, so any value a host asks
// about still shows something.
juce::String ParDes::getValueText (int displayKind, int value)
{
    const juce::String number (value);

    switch (displayKind)
    {
        case oscShapeKind:
            if (value < 0)      return number;
            if (value < 4)      return oscShapes[value];
            // Values 4..13 get a leading zero: 4 shows "PW 00", 13 shows "PW 09" and 14 shows "PW
            // 10".
            if (value < 14)     return "PW 0" + juce::String (value - 4);
            return "PW " + juce::String (value - 4);

        // Out-of-range values give noText, which makeValueMenu leaves out of its menu.
        case glideModeKind:     return pick (glideModes, value, noText);

        case lfoFreqKind:
            if (value >= firstSyncedLfoValue && value < firstSyncedLfoValue + (int) std::size (syncedLfoRates))
                return syncedLfoRates[value - firstSyncedLfoValue];
            return number;

        case lfoShapeKind:      return pick (lfoShapes, value, noText);
        // Out-of-range destinations give an empty text rather than noText.
        case modDestKind:       return pick (modDestinations, value, {});
        // Value 44 lies one past the destination table, so only these two kinds give it a name.
        case seq2DestKind:      return value == slewDestination ? "Sequencer 1 Slew" : pick (modDestinations, value, {});
        case seq4DestKind:      return value == slewDestination ? "Sequencer 3 Slew" : pick (modDestinations, value, {});
        case modSourceKind:     return pick (modSources, value, noText);
        case clockDivideKind:   return pick (clockDivisions, value, noText);
        // The spaces are part of the shown text; getValueForText strips "Range" and reads the
        // rest, which valueOfNumber trims.
        case bendRangeKind:     return "Range   " + number;
        case seqTriggerKind:    return pick (seqTriggers, value, noText);
        case unisonModeKind:    return pick (unisonModes, value, noText);
        case unisonAssignKind:  return pick (unisonAssigns, value, noText);
        case arpModeKind:       return pick (arpModes, value, noText);
        case stackSplitKind:    return pick (stackModes, value, noText);
        // Every non-zero value shows "ON"; read back, "ON" finds 1, the lowest value that shows
        // it.
        case onOffKind:         return value == 0 ? "OFF" : "ON";
        case tempoKind:         return number + " bpm";
        // Widened so the subtraction never overflows: 0 shows -127, 127 shows 0 and 254 shows 127.
        case bipolarKind:       return juce::String ((juce::int64) value - 127);
        // The split point counts from C2: value 0 shows "C2" and 36 shows "C5".
        case splitPointKind:    return noteNameOf ((juce::int64) value + 24);
        case oscPitchKind:      return noteNameOf (value);
        // Value 0 shows -50 and 50 shows 0.
        case fineTuneKind:      return juce::String ((juce::int64) value - 50);
        case numberKind:
        default:                return number;
    }
}

// Values run 0..highest, and a negative highest gives nothing. Each of the two searches below
// calls getValueText once per value, so the cost grows with highest.
std::optional<int> ParDes::getValueForText (int displayKind, const juce::String& text, int highest)
{
    if (highest < 0)
        return {};

    // A text shown for a value reads back as the lowest value showing it.
    for (int v = 0; v <= highest; ++v)
        if (getValueText (displayKind, v) == text)
            return v;

    const auto typed = text.trim();

    // This second search forgives case and surrounding blanks, so "off" or " saw " still finds its
    // value.
    for (int v = 0; v <= highest; ++v)
        if (getValueText (displayKind, v).trim().equalsIgnoreCase (typed))
            return v;

    // From here on, parsed values are forced into 0..highest instead of being refused when they
    // fall outside.
    const auto clamped = [highest] (juce::int64 v) { return (int) juce::jlimit ((juce::int64) 0, (juce::int64) highest, v); };

    switch (displayKind)
    {
        case oscPitchKind:
        case splitPointKind:
            // For a split point, "C5" is note 60, and taking away 24 gives 36; a plain "200" gives
            // 176, which is then clamped to highest.
            if (const auto note = noteOfText (typed))
                return clamped (*note - (displayKind == splitPointKind ? 24 : 0));
            return {};

        case oscShapeKind:
            // Only text starting with "PW" is read: "PW 5" gives 9, and widths are clamped up to
            // 4, so a typed width never lands on the named shapes 0..3 unless highest is below 4.
            if (const auto width = without (typed, "PW", nullptr))
                return valueOfNumber (*width, 4.0, juce::jmin (4, highest), highest);
            return {};

        // Undoes getValueText's shift: "-5" gives 122.
        case bipolarKind:       return valueOfNumber (typed, 127.0, 0, highest);
        case fineTuneKind:      return valueOfNumber (typed, 50.0, 0, highest);
        // Reads "120 bpm", "120bpm" or a plain "120".
        case tempoKind:         return valueOfNumber (without (typed, nullptr, "bpm").value_or (typed), 0.0, 0, highest);
        case bendRangeKind:     return valueOfNumber (without (typed, "Range", nullptr).value_or (typed), 0.0, 0, highest);

        // The kinds whose texts are words: no number stands for a value.
        case glideModeKind:
        case lfoShapeKind:
        case modDestKind:
        case seq2DestKind:
        case seq4DestKind:
        case modSourceKind:
        case clockDivideKind:
        case seqTriggerKind:
        case unisonModeKind:
        case unisonAssignKind:
        case arpModeKind:
        case stackSplitKind:
        case onOffKind:
            return {};

        case lfoFreqKind:
        case numberKind:
        default:
            // LFO frequencies are parsed as plain numbers; a synced rate's text was already found
            // by the searches above.
            return valueOfNumber (typed, 0.0, 0, highest);
    }
}

juce::String ParDes::getCategoryName (int category)
{
    // Category numbers run 0..25; any other number gives an empty text.
    return pick (categoryNames, category, {});
}

//==============================================================================
juce::PopupMenu ParDes::makeNoteMenu()
{
    juce::PopupMenu menu;

    // Item ids are note + 1, since JUCE reserves 0 for a dismissed menu; chosenValue turns them
    // back into notes.
    for (int n = 0; n < 128; ++n)
        menu.addItem (n + 1, getNoteName (n));

    return menu;
}

juce::PopupMenu ParDes::makeValueMenu (int displayKind, int highest)
{
    juce::PopupMenu menu;

    for (int v = 0; v <= highest; ++v)
    {
        const auto text = getValueText (displayKind, v);

        // Values that show noText get no item, so the ids can skip numbers, but each id still
        // equals value + 1.
        if (text != noText)
            menu.addItem (v + 1, text);
    }

    return menu;
}

std::unique_ptr<juce::LookAndFeel_V2> ParDes::createPopupLookAndFeel()
{
    // Gives black menus with white text and a grey highlight. The caller owns the returned object
    // and has to keep it alive for as long as a menu uses it.
    auto lf = std::make_unique<juce::LookAndFeel_V2>();
    lf->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff000000));
    lf->setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
    lf->setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xffffffff));
    lf->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff808080));
    lf->setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
    return lf;
}

namespace
{
// A menu shown with ParDes::showMenu and the component it belongs to. Message thread only.
struct ShownMenu
{
    // Both pointers are weak, so an entry whose menu window or owner has been deleted reads as
    // null rather than dangling.
    juce::Component::SafePointer<juce::Component> owner, window;
};

juce::Array<ShownMenu>& shownMenus()
{
    // There is one list for the whole process, reached only on the message thread.
    static juce::Array<ShownMenu> menus;
    return menus;
}

// The pop-ups' result: the chosen id minus 1, so -1 when the menu was dismissed.
std::function<void (int)> chosenValue (std::function<void (int)> onResult)
{
    return [onResult = std::move (onResult)] (int id)
    {
        // When no callback was given, the result goes nowhere.
        if (onResult != nullptr)
            onResult (id - 1);
    };
}
} // namespace

void ParDes::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, juce::Component& owner,
                       std::function<void (int)> onChosen)
{
    // Shared with the callback below, so the look-and-feel lives until the menu has ended, not
    // just until this function returns.
    std::shared_ptr<juce::LookAndFeel_V2> look = createPopupLookAndFeel();
    // The look-and-feel is set on a copy, which leaves the caller's menu untouched.
    auto shown = menu;
    shown.setLookAndFeel (look.get());

    // The callback runs only if owner still exists when the menu ends.
    juce::Component::SafePointer<juce::Component> guard (&owner);

    adoptMenusShownBy (owner, [&]
    {
        shown.showMenuAsync (options, [look, guard, onChosen = std::move (onChosen)] (int id)
        {
            if (guard != nullptr && onChosen != nullptr)
                onChosen (id);
        });
    });
}

void ParDes::adoptMenusShownBy (juce::Component& owner, const std::function<void()>& show)
{
    auto& desktop = juce::Desktop::getInstance();
    // Counting the windows before showing lets the new ones be told apart from those already open.
    const int windowsBefore = desktop.getNumComponents();
    juce::Component::SafePointer<juce::Component> guard (&owner);

    show();

    // A menu's window is put on the desktop as the menu is shown.
    auto& menus = shownMenus();
    // Entries of closed menus are dropped here, so the list does not grow with every menu shown.
    menus.removeIf ([] (const ShownMenu& m) { return m.window == nullptr; });

    // Only new desktop windows named "menu" are taken, and each is tied to its owner for
    // closeMenusOf.
    for (int i = windowsBefore; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->getName() == "menu")
            menus.add ({ guard, window });
}

void ParDes::closeMenusOf (juce::Component& root)
{
    // Works on a copy, so that anything that runs while a menu closes and adds or removes entries
    // does not disturb the loop.
    for (const auto& m : std::vector<ShownMenu> (shownMenus().begin(), shownMenus().end()))
    {
        auto* owner = m.owner.getComponent();

        // Escape is the menu's own way out: it hides and the menu ends as dismissed.
        if (m.window != nullptr && (owner == nullptr || owner == &root || root.isParentOf (owner)))
            m.window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }
}

void ParDes::showNotePopup (juce::Component& owner, std::function<void (int)> onResult)
{
    showMenu (makeNoteMenu(), juce::PopupMenu::Options(), owner, chosenValue (std::move (onResult)));
}

void ParDes::showValuePopup (juce::Component& attachTo, int displayKind, int highest, std::function<void (int)> onResult)
{
    // The menu is attached to the component, so it opens beside it and is closed along with it by
    // closeMenusOf.
    showMenu (makeValueMenu (displayKind, highest), juce::PopupMenu::Options().withTargetComponent (&attachTo), attachTo,
              chosenValue (std::move (onResult)));
}
