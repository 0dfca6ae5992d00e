/*
 * Builds one 400-byte program record through chained setter calls and hands out copies of it with
 * build(). Every parameter number is an offset within a layer, and set() adds the current layer
 * base: 0 for layer A, 200 for layer B. The name, the layer mode and the split point are written
 * at fixed bytes instead. Setters edit layer A until layerB() copies A into B and sends them to B.
 * build() copies A over B only when B was never started, so a single-layer program comes out with
 * two identical layers.
 */
#pragma once

// A small builder for Prophet '08 program records, used by the factory sound set. Every setter
// names what it changes; values are the record's own (see core/program/ParameterTable.h for the ranges),
// except that bipolar amounts are given as -127..127.
#include "FactoryBanks.h"
#include "resources/DefaultProgram.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace FactoryBanks
{
// Parameter numbers of one layer.
namespace Param
{
// Offsets within one layer's 184 bytes, so cutoff in layer B lands at byte 215. Unnamed gaps
// belong to the helpers: the four envelope stages after each delay, and the LFO and mod-slot
// blocks.
constexpr int osc1Freq = 0, osc1Fine = 1, osc1Shape = 2, osc1Glide = 3, osc1Key = 4;
constexpr int osc2Freq = 5, osc2Fine = 6, osc2Shape = 7, osc2Glide = 8, osc2Key = 9;
constexpr int oscSync = 10, glideMode = 11, oscSlop = 12, oscMix = 13, noise = 14;
constexpr int cutoff = 15, resonance = 16, filterKey = 17, audioMod = 18, fourPole = 19;
constexpr int filterEnvAmount = 20, filterEnvVelocity = 21, filterEnvDelay = 22;
constexpr int vcaLevel = 27, panSpread = 28, voiceVolume = 29;
constexpr int ampEnvAmount = 30, ampEnvVelocity = 31, ampEnvDelay = 32;
constexpr int lfo1 = 37;  // each LFO: freq, shape, amount, destination, key sync; the next at +5
constexpr int env3Dest = 57, env3Amount = 58, env3Velocity = 59, env3Delay = 60;
constexpr int mod1 = 65;  // each slot: source, amount, destination; the next at +3
constexpr int seq1Dest = 77;
constexpr int wheelAmount = 81, wheelDest = 82, pressureAmount = 83, pressureDest = 84;
constexpr int breathAmount = 85, breathDest = 86, velocityAmount = 87, velocityDest = 88;
constexpr int footAmount = 89, footDest = 90;
constexpr int tempo = 91, clockDivide = 92, bendRange = 93, seqTrigger = 94;
constexpr int unisonMode = 95, unisonAssign = 96, arpMode = 97, env3Repeat = 98;
constexpr int unisonOn = 99, arpOn = 100, sequencerOn = 101;
constexpr int splitPoint = 118, layerMode = 119;
// Track 4, step 16 gives 120 + 48 + 15 = 183, the last byte of a layer, which is why the layer
// copies run over 184 bytes.
constexpr int firstStep = 120;  // track t (1..4), step s (1..16): 120 + 16 (t - 1) + s - 1
} // namespace Param

// Oscillator shapes: off, saw, triangle, saw + triangle, then pulse widths 0..99 (50 = square).
enum Shape { off = 0, saw = 1, tri = 2, sawTri = 3 };
// Shapes 4..103 are pulse widths, so pulse (0) is 4 and square is 54.
constexpr int pulse (int width) { return 4 + width; }
constexpr int square = pulse (50);

// Oscillator pitches: 24 is the played note (8'); 12 an octave down, 36 an octave up.
constexpr int pitch32 = 0, pitch16 = 12, pitch8 = 24, pitch4 = 36, pitch2 = 48;

enum LfoShape { lfoTri = 0, lfoRevSaw = 1, lfoSaw = 2, lfoPulse = 3, lfoRandom = 4 };

// LFO rates: 0..150 free running (about 72 is a vibrato), then rates locked to the tempo.
enum LfoSync { sync32Steps = 151, sync16Steps, sync8Steps, sync6Steps, sync4Steps, sync3Steps, sync2Steps,
               // The enumerators count on one by one from 151, so sync1p5Steps is 158 and
               // syncSixteenthStep is 166.
               sync1p5Steps, sync1Step, sync2of3Step, syncHalfStep, syncThirdStep, syncQuarterStep,
               syncSixthStep, syncEighthStep, syncSixteenthStep };

// Stored as-is in the destination bytes of the LFOs, envelope 3, the mod slots, the controllers
// and the sequencer tracks.
enum Dest
{
    toOff = 0, toOsc1 = 1, toOsc2 = 2, toOscAll = 3, toMix = 4, toNoise = 5, toPw1 = 6, toPw2 = 7,
    toPwAll = 8, toCutoff = 9, toResonance = 10, toAudioMod = 11, toVca = 12, toPan = 13,
    toLfo1Freq = 14, toLfo2Freq = 15, toLfo3Freq = 16, toLfo4Freq = 17, toLfoAllFreq = 18,
    toLfo1Amt = 19, toLfo2Amt = 20, toLfo3Amt = 21, toLfo4Amt = 22, toLfoAllAmt = 23,
    toFilterEnvAmt = 24, toAmpEnvAmt = 25, toEnv3Amt = 26, toAllEnvAmt = 27,
    toFilterAttack = 28, toAmpAttack = 29, toEnv3Attack = 30, toAllAttack = 31,
    toFilterDecay = 32, toAmpDecay = 33, toEnv3Decay = 34, toAllDecay = 35,
    toFilterRelease = 36, toAmpRelease = 37, toEnv3Release = 38, toAllRelease = 39,
    toMod1Amt = 40, toMod2Amt = 41, toMod3Amt = 42, toMod4Amt = 43
};

enum Source
{
    fromOff = 0, fromSeq1 = 1, fromSeq2 = 2, fromSeq3 = 3, fromSeq4 = 4, fromLfo1 = 5, fromLfo2 = 6,
    fromLfo3 = 7, fromLfo4 = 8, fromFilterEnv = 9, fromAmpEnv = 10, fromEnv3 = 11, fromBend = 12,
    fromWheel = 13, fromPressure = 14, fromBreath = 15, fromFoot = 16, fromExpression = 17,
    fromVelocity = 18, fromNote = 19, fromNoise = 20
};

enum ClockDivide { halfNote = 0, quarterNote = 1, eighth = 2, eighthHalfSwing = 3, eighthFullSwing = 4,
                   eighthTriplet = 5, sixteenth = 6, sixteenthHalfSwing = 7, sixteenthSwing = 8,
                   sixteenthTriplet = 9, thirtySecond = 10 };

enum ArpMode { arpUp = 0, arpDown = 1, arpUpDown = 2, arpAssign = 3, arpRandom = 4,
               arp2Up = 5, arp2Down = 6, arp2UpDown = 7, arp2Assign = 8, arp2Random = 9,
               arp3Up = 10, arp3Down = 11, arp3UpDown = 12, arp3Assign = 13, arp3Random = 14 };

enum UnisonMode { oneVoice = 0, allVoices = 1, detune1 = 2, detune2 = 3, detune3 = 4 };
enum KeyAssign { lowNote = 0, lowNoteRetrig = 1, highNote = 2, highNoteRetrig = 3, lastNote = 4, lastNoteRetrig = 5 };

// A sixteen-step sequencer track. Pitch tracks count two steps per semitone.
using Steps = std::array<int, 16>;

class Patch
{
public:
    // Starts from DefaultProgram::record, so every parameter no setter touches keeps that record's
    // value.
    explicit Patch (const std::string& programName) : record (DefaultProgram::record) { name (programName); }

    // Raw access to one parameter of the layer being edited.
    Patch& set (int parameter, int value) { record[(std::size_t) (layer + parameter)] = (std::uint8_t) value; return *this; }
    // Maps -127..127 onto 0..254: -127 becomes 0, 0 becomes 127 and 127 becomes 254. set() keeps
    // only the low byte of the int and checks no range.
    Patch& bipolar (int parameter, int amount) { return set (parameter, amount + 127); }
    // Reads from the layer being edited, so after layerB() it returns layer B's value.
    int get (int parameter) const { return record[(std::size_t) (layer + parameter)]; }

    // The name sits in bytes 184..199, between the two layers, so both layers share it and
    // layerB()'s copy leaves it alone.
    Patch& name (const std::string& text)
    {
        // An over-long name stops the whole build instead of being cut short.
        if (text.size() > 16)
        {
            std::fprintf (stderr, "factory banks: the name \"%s\" is longer than 16 characters\n", text.c_str());
            std::abort();
        }

        // Shorter names are padded with spaces: "Pad" fills three bytes and leaves 13 spaces.
        for (int i = 0; i < 16; ++i)
            record[(std::size_t) (184 + i)] = (std::uint8_t) (i < (int) text.size() ? text[(std::size_t) i] : ' ');
        return *this;
    }

    //==============================================================================
    // Oscillators
    Patch& osc1 (int freq, int shape, int fine = 50) { return set (Param::osc1Freq, freq).set (Param::osc1Shape, shape).set (Param::osc1Fine, fine); }
    Patch& osc2 (int freq, int shape, int fine = 50) { return set (Param::osc2Freq, freq).set (Param::osc2Shape, shape).set (Param::osc2Fine, fine); }
    Patch& mix (int osc2Share) { return set (Param::oscMix, osc2Share); }
    Patch& noise (int level) { return set (Param::noise, level); }
    Patch& sync (bool on = true) { return set (Param::oscSync, on ? 1 : 0); }
    Patch& slop (int amount) { return set (Param::oscSlop, amount); }
    Patch& glide (int time, int mode = 0) { return set (Param::osc1Glide, time).set (Param::osc2Glide, time).set (Param::glideMode, mode); }
    Patch& osc2Fixed() { return set (Param::osc2Key, 0); }

    //==============================================================================
    // Filter and amplifier
    Patch& filter (int cutoffValue, int res, int keyAmount = 64, bool fourPoles = true)
    {
        // keyAmount defaults to 64 and the four-pole switch to on, stored as 1 or 0.
        return set (Param::cutoff, cutoffValue).set (Param::resonance, res).set (Param::filterKey, keyAmount).set (Param::fourPole, fourPoles ? 1 : 0);
    }
    Patch& cutoff (int value) { return set (Param::cutoff, value); }
    Patch& resonance (int value) { return set (Param::resonance, value); }
    Patch& audioMod (int value) { return set (Param::audioMod, value); }

    // Envelope amount (-127..127), delay-free ADSR and velocity.
    Patch& filterEnv (int amount, int a, int d, int s, int r, int velocity = 0)
    {
        // The filter envelope amount is bipolar, so 0 stores 127. ampEnvAmount() writes its value
        // raw.
        bipolar (Param::filterEnvAmount, amount).set (Param::filterEnvVelocity, velocity);
        return adsr (Param::filterEnvDelay, a, d, s, r);
    }
    Patch& ampEnv (int a, int d, int s, int r, int velocity = 0)
    {
        // Only velocity and ADSR are written here. The amp envelope amount keeps its default
        // unless ampEnvAmount() is called.
        set (Param::ampEnvVelocity, velocity);
        return adsr (Param::ampEnvDelay, a, d, s, r);
    }
    Patch& vcaLevel (int level) { return set (Param::vcaLevel, level); }
    Patch& ampEnvAmount (int amount) { return set (Param::ampEnvAmount, amount); }
    Patch& pan (int spread) { return set (Param::panSpread, spread); }
    Patch& volume (int level) { return set (Param::voiceVolume, level); }

    // Envelope 3: destination, amount (-127..127), ADSR, velocity, repeat.
    Patch& env3 (int dest, int amount, int a, int d, int s, int r, int velocity = 0, bool repeat = false)
    {
        set (Param::env3Dest, dest).bipolar (Param::env3Amount, amount).set (Param::env3Velocity, velocity);
        set (Param::env3Repeat, repeat ? 1 : 0);
        // adsr() writes the delay as 0, so env3Delay() must come after env3() for a delay to
        // survive.
        return adsr (Param::env3Delay, a, d, s, r);
    }
    Patch& env3Delay (int time) { return set (Param::env3Delay, time); }

    //==============================================================================
    // Modulation
    Patch& lfo (int n, int freq, int shape, int amount, int dest, bool keySync = false)
    {
        // LFO n (1..4) starts at 37 + 5 (n - 1). LFO 4 takes bytes 52..56, right before env3Dest
        // at 57.
        const int base = Param::lfo1 + 5 * (n - 1);
        return set (base, freq).set (base + 1, shape).set (base + 2, amount).set (base + 3, dest).set (base + 4, keySync ? 1 : 0);
    }
    Patch& mod (int slot, int source, int amount, int dest)
    {
        // Slot s starts at 65 + 3 (s - 1), so slot 4 covers 74..76, just before seq1Dest at 77.
        // The amount is bipolar; the source and destination are raw.
        const int base = Param::mod1 + 3 * (slot - 1);
        return set (base, source).bipolar (base + 1, amount).set (base + 2, dest);
    }
    // Each controller amount gets the same +127 offset as the other bipolar amounts.
    Patch& wheel (int amount, int dest) { return bipolar (Param::wheelAmount, amount).set (Param::wheelDest, dest); }
    Patch& pressure (int amount, int dest) { return bipolar (Param::pressureAmount, amount).set (Param::pressureDest, dest); }
    Patch& breath (int amount, int dest) { return bipolar (Param::breathAmount, amount).set (Param::breathDest, dest); }
    Patch& velocity (int amount, int dest) { return bipolar (Param::velocityAmount, amount).set (Param::velocityDest, dest); }
    Patch& bend (int semitones) { return set (Param::bendRange, semitones); }

    //==============================================================================
    // Voices, clock, arpeggiator and sequencer
    Patch& unison (int mode, int assign = lastNote) { return set (Param::unisonOn, 1).set (Param::unisonMode, mode).set (Param::unisonAssign, assign); }
    // Mono is unison with one voice, so it still turns the unison switch on.
    Patch& mono (int assign = lastNote) { return unison (oneVoice, assign); }
    Patch& clock (int bpm, int divide) { return set (Param::tempo, bpm).set (Param::clockDivide, divide); }
    Patch& arp (int mode) { return set (Param::arpOn, 1).set (Param::arpMode, mode); }

    Patch& track (int t, int dest, const Steps& steps)
    {
        // Any track also switches the whole sequencer on. Track t's destination is at 77 + t - 1,
        // so track 4's is at 80.
        set (Param::sequencerOn, 1).set (Param::seq1Dest + t - 1, dest);

        // Steps are stored without the bipolar offset.
        for (int s = 0; s < 16; ++s)
            set (Param::firstStep + 16 * (t - 1) + s, steps[(std::size_t) s]);

        return *this;
    }
    Patch& trigger (int mode) { return set (Param::seqTrigger, mode); }

    //==============================================================================
    // Layers. A program is one layer (copied to layer B when built) unless layer B is edited:
    // layerB() starts layer B as a copy of layer A and directs the setters to it.
    Patch& layerB()
    {
        // Copies layer A over layer B, which discards any earlier B edits if this runs a second
        // time.
        for (int i = 0; i < 184; ++i)
            record[(std::size_t) (200 + i)] = record[(std::size_t) i];

        // From here on every setter and get() address layer B, until layerA() is called.
        layer = 200;
        // This stays true after layerA(), so build() never overwrites B once it has been started.
        twoLayers = true;
        return *this;
    }
    // Later edits go to A only. B keeps the copy taken when layerB() ran.
    Patch& layerA() { layer = 0; return *this; }

    // Stack plays both layers on every note; split plays layer A below the note, B from it up.
    Patch& stack() { return layerMode (1, record[118]); }
    // Mode 1 stacks and mode 2 splits. stack() keeps the split point already in byte 118 of layer
    // A.
    Patch& split (int note) { return layerMode (2, note); }

    // Returns a copy, so the patch can still be edited and built again.
    Record build() const
    {
        Record r = record;

        // Single-layer programs get an exact copy of A in B, including A's layer mode and split
        // point.
        if (! twoLayers)
            for (int i = 0; i < 184; ++i)
                r[(std::size_t) (200 + i)] = r[(std::size_t) i];

        return r;
    }

private:
    // Each envelope takes five consecutive bytes (delay, attack, decay, sustain, release): the
    // filter envelope spans 22..26 and the amp envelope 32..36.
    Patch& adsr (int delayParameter, int a, int d, int s, int r)
    {
        return set (delayParameter, 0).set (delayParameter + 1, a).set (delayParameter + 2, d).set (delayParameter + 3, s).set (delayParameter + 4, r);
    }

    Patch& layerMode (int mode, int note)
    {
        // Writes at the fixed bases 0 and 200 rather than through set(), so both layers agree
        // whichever one is being edited.
        for (int base : { 0, 200 })
        {
            record[(std::size_t) (base + Param::splitPoint)] = (std::uint8_t) note;
            record[(std::size_t) (base + Param::layerMode)] = (std::uint8_t) mode;
        }
        return *this;
    }

    Record record;
    // The base that set() and get() add to each parameter number.
    int layer = 0;
    // Set by layerB(). It tells build() not to copy layer A over B.
    bool twoLayers = false;
};
} // namespace FactoryBanks
