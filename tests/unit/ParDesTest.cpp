#include "core/texts/ParDes.h"
#include "core/texts/KivResor.h"
#include "core/processor/XelmarAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace
{
// One row per expected text: display kind, raw value and the exact string expected, spaces
// included.
struct TextCase
{
    int kind, value;
    const char* text;
};

// Every display kind at its boundaries and just outside them.
constexpr TextCase valueTexts[] = {
    { 2, 0, "OFF" }, { 2, 1, "SAW" }, { 2, 2, "TRI" }, { 2, 3, "SAW/TRI" }, { 2, 4, "PW 00" },
    { 2, 13, "PW 09" }, { 2, 14, "PW 10" }, { 2, 103, "PW 99" },
    { 11, 0, "Fixed Rate" }, { 11, 1, "Fixed Rate Auto" }, { 11, 2, "Fixed Time" }, { 11, 3, "Fixed Time Auto" },
    { 11, 4, "*/*" }, { 11, -1, "*/*" },
    { 37, 0, "0" }, { 37, 150, "150" }, { 37, 151, "32 st" }, { 37, 158, "1.5 st" }, { 37, 160, "2/3 st" },
    { 37, 166, "1/16 st" }, { 37, 167, "167" },
    { 38, 0, "Triangle" }, { 38, 3, "Pulse (square)" }, { 38, 4, "Random" }, { 38, 5, "*/*" },
    { 40, 0, "Off" }, { 40, 9, "Low Pass" }, { 40, 21, "LFO 3 Amt" }, { 40, 22, "LFO 4 Amt" }, { 40, 43, "Mod 4 Amt" },
    { 40, 44, "" }, { 40, -1, "" },
    { 4078, 44, "Sequencer 1 Slew" }, { 4078, 43, "Mod 4 Amt" }, { 4078, 45, "" },
    { 4080, 44, "Sequencer 3 Slew" }, { 4080, 0, "Off" },
    { 65, 0, "Off" }, { 65, 4, "Sequence Track 4" }, { 65, 20, "Noise" }, { 65, 21, "*/*" },
    { 92, 0, "Half Note" }, { 92, 3, "8th N 1/2S" }, { 92, 12, "64th N T" }, { 92, 13, "*/*" },
    { 93, 0, "Range   0" }, { 93, 12, "Range   12" },
    { 94, 0, "Normal" }, { 94, 4, "Key Step" }, { 94, 5, "*/*" },
    { 95, 0, "1 voice" }, { 95, 4, "8 voice detune3" }, { 95, 5, "*/*" },
    { 96, 0, "Low Note " }, { 96, 2, "High Note " }, { 96, 5, "Last Note Hit RT" }, { 96, 6, "*/*" },
    { 97, 0, "Up" }, { 97, 7, "2 Oct Up/Down" }, { 97, 14, "3 Oct Random" }, { 97, 15, "*/*" },
    { 119, 0, "8 Voice" }, { 119, 1, "Stack" }, { 119, 2, "Split" }, { 119, 3, "*/*" },
    { 222, 0, "0" }, { 222, 127, "127" },
    { 333, 0, "OFF" }, { 333, 1, "ON" }, { 333, 5, "ON" },
    { 444, 30, "30 bpm" }, { 444, 250, "250 bpm" },
    { 555, 0, "-127" }, { 555, 127, "0" }, { 555, 147, "20" }, { 555, 254, "127" },
    { 777, 0, "C2" }, { 777, 127, "G12" },
    { 778, 0, "C0" }, { 778, 60, "C5" }, { 778, 120, "C10" },
    { 888, 0, "-50" }, { 888, 50, "0" }, { 888, 100, "50" },
    { 0, 77, "77" }, { 567, 126, "126" }, { 12345, 9, "9" },
    // Far outside every range: still the number, or the note, with its offset.
    { 555, std::numeric_limits<int>::min(), "-2147483775" }, { 888, std::numeric_limits<int>::min(), "-2147483698" },
    { 777, std::numeric_limits<int>::max(), "G178956972" }, { 2, std::numeric_limits<int>::max(), "PW 2147483643" },
};

struct NameCase
{
    int parameter;
    const char* name;
};

// Empty names mark parameters with no name: gaps such as 10 and 102 to 114, everything from 184
// on, and -1.
constexpr NameCase parameterNames[] = {
    { 0, "OSC1 FREQ" }, { 9, "OSC2 Kbd On/Off" }, { 10, "" }, { 11, "Glide Mode" }, { 14, "Noise Level" },
    { 19, "Filter Poles" }, { 26, "Filter Env Release" }, { 29, "Voice Volume" }, { 36, "VCA Env Release" },
    { 40, "LFO 1 Mod  Destin" }, { 56, "LFO 4 Key Sync" }, { 57, "Env 3 Mod Destin" }, { 64, "Env 3 Release" },
    { 76, "Mod 4 Destination" }, { 80, "Sequence 4 Dest" }, { 82, "Mod Wheel  Dest" }, { 84, "Pressure  Dest" },
    { 86, "Breath  Destin" }, { 90, "Foot Cntr Dest" }, { 91, "BPM Tempo" }, { 98, "Repeat Mode" },
    { 99, "Unison On/Off" }, { 100, "Arp On/Off" }, { 101, "Gated Sequencer" }, { 102, "" }, { 114, "" },
    { 115, "Wav1 Rst" }, { 116, "Wav2 Rst" }, { 117, "" }, { 118, "" }, { 119, "" },
    { 120, "Seq 1 Step 1" }, { 135, "Seq 1 Step 16" }, { 136, "Seq 2 Step 1" }, { 152, "Seq 3 Step 1" },
    { 183, "Seq 4 Step 16" }, { 184, "" }, { 199, "" }, { 200, "" }, { -1, "" },
};
} // namespace

TEST (ParDes, ValueTextsAtTheBoundariesOfEveryKind)
{
    for (const auto& c : valueTexts)
        EXPECT_EQ (ParDes::getValueText (c.kind, c.value), juce::String (c.text)) << "kind " << c.kind << " value " << c.value;
}

TEST (ParDes, ParameterNames)
{
    for (const auto& c : parameterNames)
        EXPECT_EQ (ParDes::getParameterName (c.parameter), juce::String (c.name)) << c.parameter;

    // Every named parameter has its own name.
    juce::StringArray seen;
    // Only 0..199 are checked, because the table above shows every name from 184 on is empty.
    for (int n = 0; n < 200; ++n)
    {
        if (const auto name = ParDes::getParameterName (n); name.isNotEmpty())
        {
            // addIfNotAlreadyThere returns false for a repeat, which flags the second parameter to
            // use a name.
            EXPECT_TRUE (seen.addIfNotAlreadyThere (name)) << n << " " << name;
        }
    }
}

TEST (ParDes, CategoryAndNoteNames)
{
    EXPECT_EQ (ParDes::getCategoryName (0), "- Not Assigned -");
    EXPECT_EQ (ParDes::getCategoryName (11), "Sub Bass");
    EXPECT_EQ (ParDes::getCategoryName (25), "Arpeggiator");
    EXPECT_EQ (ParDes::getCategoryName (26), "");
    EXPECT_EQ (ParDes::getCategoryName (-1), "");

    EXPECT_EQ (getNoteName (0), "C0");
    EXPECT_EQ (getNoteName (13), "C#1");
    EXPECT_EQ (getNoteName (60), "C5");
    // Octaves are numbered from 0, so 60 is C5 and 127 is G10.
    EXPECT_EQ (getNoteName (127), "G10");
}

TEST (ParDes, PopupMenus)
{
    const auto itemsOf = [] (const juce::PopupMenu& m)
    {
        std::vector<std::pair<int, juce::String>> items;
        for (juce::PopupMenu::MenuItemIterator it (m); it.next();)
            items.emplace_back (it.getItem().itemID, it.getItem().text);
        return items;
    };

    const auto notes = itemsOf (ParDes::makeNoteMenu());
    ASSERT_EQ (notes.size(), 128u);
    EXPECT_EQ (notes[0], std::make_pair (1, juce::String ("C0")));
    EXPECT_EQ (notes[127], std::make_pair (128, juce::String ("G10")));

    // "*/*" values are left out; ids stay value + 1.
    const auto clock = itemsOf (ParDes::makeValueMenu (92, 14));
    ASSERT_EQ (clock.size(), 13u);
    EXPECT_EQ (clock.back(), std::make_pair (13, juce::String ("64th N T")));

    // An empty text still makes an item.
    const auto dest = itemsOf (ParDes::makeValueMenu (40, 44));
    ASSERT_EQ (dest.size(), 45u);
    // Value 44 of kind 40 shows an empty text, yet it still gets the item with id 45.
    EXPECT_EQ (dest.back(), std::make_pair (45, juce::String()));

    const auto look = ParDes::createPopupLookAndFeel();
    EXPECT_EQ (look->findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff000000));
    EXPECT_EQ (look->findColour (juce::PopupMenu::textColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (look->findColour (juce::PopupMenu::headerTextColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xff808080));
    EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedTextColourId), juce::Colour (0xffffffff));
}

TEST (ParDes, DismissedValuePopupReportsMinusOne)
{
    juce::Component anchor;
    anchor.setBounds (0, 0, 40, 20);
    anchor.addToDesktop (0);
    anchor.setVisible (true);

    // -2 marks no answer yet, so the loop can tell a callback of -1 from none at all.
    int result = -2;
    ParDes::showValuePopup (anchor, 92, 12, [&] (int v) { result = v; });
    juce::PopupMenu::dismissAllActiveMenus();

    // Pumps the message loop for up to about a second, because the dismissal answer arrives
    // asynchronously.
    for (int i = 0; i < 100 && result == -2; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (result, -1);
}

TEST (ParDes, ClosingAWindowDismissesTheMenusOfWhatItHoldsAndNoOthers)
{
    // A window with a control inside, and a second window.
    juce::Component window, control;
    auto other = std::make_unique<juce::Component>();
    window.setBounds (0, 0, 200, 100);
    control.setBounds (10, 10, 40, 20);
    window.addAndMakeVisible (control);
    other->setBounds (300, 0, 40, 20);

    // Both windows must be on the desktop for their popups to show.
    for (auto* w : { &window, other.get() })
    {
        w->addToDesktop (0);
        w->setVisible (true);
    }

    int ofControl = -2, ofWindow = -2, ofOther = -2;
    ParDes::showValuePopup (control, 92, 12, [&] (int v) { ofControl = v; });
    ParDes::showNotePopup (window, [&] (int v) { ofWindow = v; });
    ParDes::showValuePopup (*other, 92, 12, [&] (int v) { ofOther = v; });

    // Counts the desktop components named "menu" that are showing, which are the open popups.
    const auto menusShowing = []
    {
        int n = 0;
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* c = juce::Desktop::getInstance().getComponent (i); c->getName() == "menu" && c->isShowing())
                ++n;
        return n;
    };

    ASSERT_EQ (menusShowing(), 3);
    // Closing the window closes the popup of the control inside it and the popup of the window
    // itself, leaving the one on the other window.
    ParDes::closeMenusOf (window);
    EXPECT_EQ (menusShowing(), 1);

    for (int i = 0; i < 100 && (ofControl == -2 || ofWindow == -2); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (ofControl, -1);
    EXPECT_EQ (ofWindow, -1);
    // The remaining popup was never answered, so its callback still holds -2.
    EXPECT_EQ (ofOther, -2);

    // A menu whose owner has gone goes with the next window that closes, and answers no one.
    other.reset();
    juce::Component unrelated;
    ParDes::closeMenusOf (unrelated);
    EXPECT_EQ (menusShowing(), 0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (ofOther, -2);
}

TEST (KivResor, ImageSizes)
{
    KivResor r;
    // Size checks on the keyboard strip and key images; the pressed images match the plain ones.
    EXPECT_EQ (r.strip.getBounds(), juce::Rectangle<int> (1440, 78));

    for (const auto* image : { &r.whiteKey, &r.whiteKeyPressed })
        EXPECT_EQ (image->getBounds(), juce::Rectangle<int> (25, 152));

    for (const auto* image : { &r.blackKey, &r.blackKeyPressed })
        EXPECT_EQ (image->getBounds(), juce::Rectangle<int> (16, 100));
}

TEST (Processor, HostParameterNamesAndTexts)
{
    XelmarAudioProcessor p;
    const auto& params = p.getParameters();

    struct Case { int index; const char* name; };
    // Host indices 0..199 are layer 1 (prefix "L1") and 200 onward are layer 2 ("L2"), so 205 is
    // parameter 5 of layer 2. Parameters without a name, such as 10 and 117, give an empty host
    // name.
    for (const auto c : { Case { 0, "L1 OSC1 FREQ" }, Case { 205, "L2 OSC2 FREQ" }, Case { 117, "" }, Case { 317, "" },
                          Case { 10, "" }, Case { 383, "L2 Seq 4 Step 16" }, Case { 299, "L2 Unison On/Off" } })
        EXPECT_EQ (params[c.index]->getName (100), juce::String (c.name)) << c.index;

    // Index 384, one past layer 2's last named parameter at 383, gives empty texts.
    EXPECT_EQ (p.getHostParameterName (384), "");
    EXPECT_EQ (p.getHostParameterText (384, 0), "");

    // Texts of a host value: value * table maximum, then the display kind's rule.
    EXPECT_EQ (params[0]->getText (60.0f / 120.0f, 100), "C5");
    EXPECT_EQ (params[220]->getText (0.0f, 100), "-127");
    EXPECT_EQ (params[91]->getText (1.0f, 100), "250 bpm");
    EXPECT_EQ (params[240]->getText (22.0f / 43.0f, 100), "LFO 4 Amt");
    EXPECT_EQ (params[219]->getText (1.0f, 100), "ON");
    EXPECT_EQ (params[302]->getText (1.0f, 100), "127");  // layer B parameter 102: no name, a number
}

// A host shows getText of every value and turns what a user types back into a value through
// getValueForText: each text shown reads back as the value showing it (the lowest of those showing
// it, where several do), for every parameter.
TEST (Processor, EveryValueTextReadsBackAsItsValue)
{
    XelmarAudioProcessor p;
    juce::StringArray wrong;   // the parameters with a text read back wrong, with the first one

    for (int i = 0; i < XelmarAudioProcessor::numHostParameters; ++i)
    {
        auto* param = p.getParameters()[i];
        const int scale = p.getParameterScale (i);
        std::map<juce::String, int> firstWithText;

        for (int v = 0; v <= scale; ++v)
        {
            const auto text = param->getText ((float) v / (float) scale, 1024);
            // emplace keeps an existing entry, so expected is the lowest value that showed this
            // text, the one a repeated text must read back as.
            const int expected = firstWithText.emplace (text, v).first->second;
            const float back = param->getValueForText (text);

            if (juce::roundToInt (back * (float) scale) != expected)
            {
                wrong.add (juce::String (i) + " (\"" + text + "\" gives " + juce::String (back * (float) scale) + " for " + juce::String (expected) + ")");
                // Only the first wrong value per parameter is recorded, keeping the failure
                // message short.
                break;
            }
        }
    }

    EXPECT_TRUE (wrong.isEmpty()) << wrong.size() << " parameters read a text back wrong: " << wrong.joinIntoString (", ");
}

// Typed texts: numbers in the display's units and the shown texts however typed map to their
// value, clamped into the range; a text that stands for no value leaves the value as it is.
TEST (Processor, TypedTextsForTheHost)
{
    XelmarAudioProcessor p;
    // Parameter 15 starts at 100 of its 164 steps, so every text that stands for no value must
    // leave 100.
    p.getParameters()[15]->setValue (100.0f / 164.0f);
    p.getParameters()[11]->setValue (2.0f / 3.0f);

    struct Case
    {
        int index;
        const char* text;
        int value;
    };

    const Case cases[] = {
        { 0, "9999", 120 }, { 0, "-3", 0 }, { 0, "c#3", 37 }, { 0, " D10 ", 120 }, { 205, "C11", 120 },
        { 1, "-2", 48 }, { 1, "+7", 57 }, { 1, "-999", 0 }, { 1, "2.6", 53 },
        { 2, "saw", 1 }, { 2, "PW 50", 54 }, { 2, "pw 500", 103 }, { 2, "PW 0", 4 },
        { 19, "on", 1 }, { 19, "OFF", 0 },
        { 20, "20", 147 }, { 20, "-500", 0 },
        { 37, "1/16 st", 166 }, { 37, "99", 99 },
        { 40, "low pass", 9 }, { 96, "Low Note", 0 },
        { 91, "140", 140 }, { 91, "140 BPM", 140 }, { 91, "100000", 250 },
        { 93, "Range 7", 7 }, { 93, "7", 7 },
        { 118, "C2", 0 }, { 118, "C#3", 13 }, { 118, "0", 0 },
        { 15, "90", 90 }, { 15, "1e30", 100 }, { 15, "loud", 100 }, { 15, "", 100 }, { 15, "nan", 100 }, { 15, "--5", 100 },
        { 11, "7", 2 }, { 11, "Fixed Time", 2 },
    };

    for (const auto& c : cases)
    {
        const int scale = p.getParameterScale (c.index);
        const float x = p.getParameters()[c.index]->getValueForText (c.text);
        // Whatever the text, the value returned stays inside 0..1.
        EXPECT_GE (x, 0.0f) << c.index << " \"" << c.text << "\"";
        EXPECT_LE (x, 1.0f) << c.index << " \"" << c.text << "\"";
        EXPECT_EQ (juce::roundToInt (x * (float) scale), c.value) << c.index << " \"" << c.text << "\"";
    }
}

// A host may ask for the text of any float: beyond 0..1 it is that of the end of the range, NaN
// that of its start.
TEST (Processor, TextsOfValuesOutsideTheRange)
{
    XelmarAudioProcessor p;
    const float infinity = std::numeric_limits<float>::infinity();

    struct Case
    {
        float value, sameAs;
    };

    // NaN shows like 0, infinities and huge values like the nearer end, and 2.0 like 1.0.
    const Case cases[] = {
        { std::nanf (""), 0.0f }, { infinity, 1.0f }, { -infinity, 0.0f }, { 1.0e30f, 1.0f }, { -1.0e30f, 0.0f }, { 2.0f, 1.0f },
    };

    for (auto* param : p.getParameters())
        for (const auto& c : cases)
            EXPECT_EQ (param->getText (c.value, 100), param->getText (c.sameAs, 100)) << param->getParameterIndex() << " at " << c.value;
}
