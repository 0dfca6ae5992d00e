// The factory sound set: 128 programs in bank A and 128 in bank B, built from families (a base
// sound each) and their variations. Every program starts from the default program, so whatever a
// family does not set stays at the default's values.
#include "FactoryBanks.h"
#include "Patch.h"
#include "core/program/ParameterTable.h"

#include <cstring>
#include <set>

namespace FactoryBanks
{
namespace
{
//==============================================================================
// Families: the base settings of each kind of sound.

Patch bass (const char* n)
{
    // This chain is the base for the bass programs and for every split, stack and sync entry that
    // starts from bass. Both oscillators sit at pitch16, and wheel and pressure both target
    // toCutoff. A variation's calls come after these in the same chain, so when Fat Saw Bass calls
    // osc2 again, its call is the later one for that setting.
    return Patch (n)
        .osc1 (pitch16, saw).osc2 (pitch16, square, 47).mix (56).slop (1)
        .filter (34, 24, 40).filterEnv (72, 0, 46, 20, 18, 40)
        .ampEnv (0, 60, 100, 14, 50)
        .wheel (50, toCutoff).pressure (20, toCutoff).bend (2);
}

// lead is the only family whose base chain calls glide and mono. Programs built on it, including
// the Stack entries that use lead, therefore start with both unless a variation changes them.
Patch lead (const char* n)
{
    // LFO 1 gets 0 as its fourth argument and is aimed at toOscAll, while the wheel targets
    // toLfo1Amt. pad, strings, brass, keys and bell repeat this pairing, and organ uses it with
    // toVca instead of toOscAll.
    return Patch (n)
        .osc1 (pitch8, saw).osc2 (pitch8, saw, 53).mix (64).slop (2)
        .filter (92, 18, 80).filterEnv (30, 0, 60, 60, 30, 30)
        .ampEnv (0, 0, 127, 24, 30)
        .glide (10).mono()
        .lfo (1, 76, lfoTri, 0, toOscAll).wheel (30, toLfo1Amt).pressure (30, toCutoff).bend (2);
}

// pad sets two LFOs in its base chain, LFO 2 on toCutoff and LFO 1 on toOscAll. That leaves LFO 3
// and 4 to variations such as PWM Pad and Evolving Pad, which add them.
Patch pad (const char* n)
{
    // The filter call passes false as a fourth argument here, as in strings, organ, bell and drum.
    // Dark Pad and Slow Sweep Pad pass true instead.
    return Patch (n)
        .osc1 (pitch8, saw, 47).osc2 (pitch8, saw, 53).mix (64).slop (3)
        .filter (72, 12, 48, false).filterEnv (24, 55, 80, 70, 70)
        .ampEnv (58, 80, 115, 80, 20)
        .lfo (2, 22, lfoTri, 16, toCutoff).pan (70)
        .lfo (1, 74, lfoTri, 0, toOscAll).wheel (25, toLfo1Amt).pressure (30, toCutoff).bend (2);
}

// strings follows pad's two-saw oscillator setup with different extra arguments (46 and 55 against
// 47 and 53) and no LFO 2, and it sets pan (64). String Ensemble is this base unchanged.
Patch strings (const char* n)
{
    // Slow Strings, Orchestra Swell and Tremolo Strings change only ampEnv, env3, lfo or vcaLevel
    // calls, so they keep this oscillator pair, the filter and pan (64).
    return Patch (n)
        .osc1 (pitch8, saw, 46).osc2 (pitch8, saw, 55).mix (64).slop (3)
        .filter (88, 4, 70, false).filterEnv (18, 30, 70, 90, 55, 20)
        .ampEnv (34, 60, 120, 58, 35)
        .lfo (1, 74, lfoTri, 0, toOscAll).wheel (18, toLfo1Amt).pan (64).pressure (25, toCutoff).bend (2);
}

// brass is the only family whose base chain calls env3, aimed here at toOscAll. Variations such as
// Brass Stabs and Fanfare do not call env3 again, so they keep it and reshape only the other
// envelopes or oscillators.
Patch brass (const char* n)
{
    // Synth Brass is this chain unchanged. Trumpet Lead adds mono and glide (6), the two calls
    // that only lead has in its base.
    return Patch (n)
        .osc1 (pitch8, saw, 48).osc2 (pitch8, saw, 52).mix (64).slop (2)
        .filter (56, 10, 70).filterEnv (62, 12, 52, 72, 28, 50)
        .ampEnv (6, 40, 112, 24, 45)
        .env3 (toOscAll, 3, 0, 18, 0, 0)
        .lfo (1, 74, lfoTri, 0, toOscAll).wheel (22, toLfo1Amt).pressure (35, toCutoff).bend (2);
}

// keys pairs a tri osc1 at pitch8 with a tri osc2 at pitch4. Unlike pad and strings, it makes no
// pan call. Electric Piano is this base unchanged.
Patch keys (const char* n)
{
    // keys, organ, bell, effect, sequence, arpeggio and drum make no pressure call, so pressure
    // stays at the default program's setting unless a variation calls it, as Gospel Organ and
    // Engine Hum do.
    return Patch (n)
        .osc1 (pitch8, tri).osc2 (pitch4, tri, 51).mix (40).slop (1)
        .filter (80, 0, 90).filterEnv (40, 0, 62, 30, 45, 60)
        .ampEnv (0, 78, 0, 48, 70)
        .lfo (1, 74, lfoTri, 0, toOscAll).wheel (20, toLfo1Amt).bend (2);
}

// organ passes 0 for every filterEnv argument, sets slop (0) and aims LFO 1 at toVca rather than
// toOscAll. Combo Organ is the only organ entry that moves LFO 1 back to toOscAll, and it also
// sets the wheel amount to 0.
Patch organ (const char* n)
{
    return Patch (n)
        .osc1 (pitch8, pulse (40)).osc2 (pitch4, tri).mix (56).slop (0)
        .filter (118, 0, 127, false).filterEnv (0, 0, 0, 0, 0)
        .ampEnv (0, 0, 127, 6, 0)
        .lfo (1, 82, lfoTri, 0, toVca).wheel (30, toLfo1Amt).bend (2);
}

// bell offsets osc2 to pitch8 + 17 with extra argument 80 and sets audioMod (26). Tubular Bell,
// Chime Bells and Crystal Bell use offsets 15, 28 and 31 instead, and Music Box sets audioMod to
// 0.
Patch bell (const char* n)
{
    return Patch (n)
        .osc1 (pitch8, tri).osc2 (pitch8 + 17, tri, 80).mix (44).slop (0)
        .filter (122, 0, 127, false).audioMod (26).filterEnv (24, 0, 60, 0, 60)
        .ampEnv (0, 90, 0, 84, 60)
        .lfo (1, 74, lfoTri, 0, toOscAll).wheel (16, toLfo1Amt).bend (2);
}

// effect is the only family whose base uses bend (12); every other family uses bend (2). The base
// sets noise (0), and the noise-driven variations such as Wind Noise and Thunder switch both
// oscillators off and raise noise to 127.
Patch effect (const char* n)
{
    // The base sets no LFO. Effect variations supply their own lfo calls and use only LFO 1 and
    // LFO 2, at most two per program.
    return Patch (n)
        .osc1 (pitch8, saw).osc2 (pitch8, saw, 50).mix (64).noise (0)
        .filter (90, 30, 64).filterEnv (0, 0, 60, 127, 60)
        .ampEnv (0, 60, 127, 60)
        .bend (12);
}

// A gated step-sequencer program: the four tracks are set by the variation; the filter and
// amplifier are opened by them, so the base keeps both low.
Patch sequence (const char* n, int bpm, int divide)
{
    // The base calls clock (bpm, divide) and trigger (0) but sets no tracks; each Seq variation
    // adds tracks 1 to 4 from the Steps tables below. Split Seq/Lead and Stack Pad+Seq set the
    // same ampEnvAmount (70) by hand when they add tracks.
    return Patch (n)
        .osc1 (pitch16, saw).osc2 (pitch16, square, 48).mix (50).slop (1)
        .filter (30, 40, 48).filterEnv (30, 0, 40, 30, 20, 30)
        .ampEnv (0, 40, 127, 20, 40).ampEnvAmount (70)
        .clock (bpm, divide).trigger (0)
        .wheel (40, toCutoff).bend (2);
}

// arpeggio takes tempo and division the same way as sequence, but instead of tracks it passes mode
// straight to arp. The Arp entries pick from the arp constants, including the ones with 2 and 3 in
// their names.
Patch arpeggio (const char* n, int bpm, int divide, int mode)
{
    // arp (mode) follows clock (bpm, divide) in the chain. Split Arp/Bass and Stack Bass+Arp keep
    // that same order when they turn on arp for a layer.
    return Patch (n)
        .osc1 (pitch8, saw).osc2 (pitch8, pulse (30), 52).mix (60).slop (1)
        .filter (60, 30, 70).filterEnv (60, 0, 40, 10, 30, 50)
        .ampEnv (0, 50, 40, 35, 50)
        .clock (bpm, divide).arp (mode)
        .wheel (40, toCutoff).bend (2);
}

// drum sets osc2 off, mix 0 and noise 0, so each drum variation adds only the sources it needs.
// Noise Snare and the hats raise noise, while Analog Kick and Tom Drop keep osc1 as tri and drive
// it with env3 on toOscAll.
Patch drum (const char* n)
{
    // The filter call passes false as its fourth argument; Wood Block and Metal Hit pass true
    // instead.
    return Patch (n)
        .osc1 (pitch8, tri).osc2 (pitch8, off).mix (0).noise (0).slop (0)
        .filter (100, 0, 64, false).filterEnv (0, 0, 30, 0, 30)
        .ampEnv (0, 40, 0, 30, 60)
        .bend (2);
}

//==============================================================================
// Sequencer tracks. Pitch tracks count two steps per semitone and only rise from the played note.

constexpr Steps riffMinor     { 0, 0, 24, 0, 14, 0, 20, 24, 0, 0, 24, 0, 10, 14, 20, 24 };
// Every pitch table, riffMinor included, holds sixteen even values between 0 and 34, so each step
// is a whole number of semitones. In riffMinor, 24 is 12 semitones, 14 is 7 and 20 is 10; here 6
// is 3 semitones and 30 is 15.
constexpr Steps octaveBounce  { 0, 24, 0, 24, 0, 24, 0, 24, 6, 30, 6, 30, 10, 34, 10, 34 };
// berlin cycles 0, 14, 24, 14 (root, 7 and 12 semitones), then repeats that shape lifted by 6 and
// then by 10 steps, which is 3 and then 5 semitones.
constexpr Steps berlin        { 0, 14, 24, 14, 0, 14, 24, 14, 6, 20, 30, 20, 10, 24, 34, 24 };
// The opening steps 0, 8, 14, 24 and 32 are 0, 4, 7, 12 and 16 semitones. The second half turns
// back down by another path, through 28, 22 and 4.
constexpr Steps majorRun      { 0, 8, 14, 24, 32, 24, 14, 8, 0, 8, 14, 24, 28, 22, 14, 4 };
// pentatonic uses only 0, 6, 10, 14, 20 and 24, which are 0, 3, 5, 7, 10 and 12 semitones.
constexpr Steps pentatonic    { 0, 6, 10, 14, 20, 24, 20, 14, 10, 6, 0, 6, 10, 14, 6, 0 };
// acidLine keeps half its steps on the played note (0) and jumps to 24, 30, 20 and smaller values
// in between. Seq Acid Line pairs it with osc2 off.
constexpr Steps acidLine      { 0, 0, 24, 0, 6, 0, 30, 0, 0, 24, 0, 20, 14, 0, 10, 6 };
// dorian climbs through 0, 4, 6, 10, 14, 18, 20 and 24 (0, 2, 3, 5, 7, 9, 10 and 12 semitones),
// walks back down and ends on 14.
constexpr Steps dorian        { 0, 4, 6, 10, 14, 18, 20, 24, 20, 18, 14, 10, 6, 4, 0, 14 };
// stabs keeps twelve of its steps at 0 and lifts only four, to 24, 20, 24 and 14.
constexpr Steps stabs         { 0, 0, 0, 24, 0, 0, 20, 0, 0, 0, 0, 24, 0, 14, 0, 0 };
// fifths alternates the root with 14 (7 semitones) and later moves the whole pattern up by 6
// steps, to 6, 20 and 30.
constexpr Steps fifths        { 0, 14, 0, 14, 24, 14, 0, 14, 6, 20, 6, 20, 30, 20, 6, 20 };
// walking reaches 34 (17 semitones), the highest value in any pitch table; octaveBounce and berlin
// also reach it.
constexpr Steps walking       { 0, 8, 14, 18, 24, 18, 14, 8, 10, 18, 24, 28, 34, 28, 24, 18 };
// arabic is the only pitch table with a step of 2, one semitone above the played note.
constexpr Steps arabic        { 0, 2, 8, 10, 14, 16, 22, 24, 22, 16, 14, 10, 8, 2, 0, 14 };
// rootPulse holds the played note for eight steps, then 10 and 14 (5 and 7 semitones) for four
// steps each. Seq Root Groove and Seq Dark Pulse use it.
constexpr Steps rootPulse     { 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 10, 10, 14, 14, 14, 14 };

// From here on the tables feed destinations other than pitch, and every value stays between 0 and
// 125. accents through swell appear only on tracks 2 and 4.
constexpr Steps accents       { 90, 20, 50, 20, 80, 20, 60, 30, 90, 20, 50, 20, 100, 40, 70, 30 };
// rising and falling mirror each other, moving in steps of 8 between 0 and 120.
constexpr Steps rising        { 0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120 };
constexpr Steps falling       { 120, 112, 104, 96, 88, 80, 72, 64, 56, 48, 40, 32, 24, 16, 8, 0 };
constexpr Steps scattered     { 60, 10, 95, 30, 45, 110, 20, 70, 85, 15, 55, 100, 35, 75, 5, 90 };
// pulses alternates 110 and 0, so its destination gets a lift on every other step.
constexpr Steps pulses        { 110, 0, 110, 0, 110, 0, 110, 0, 110, 0, 110, 0, 110, 0, 110, 0 };
// swell climbs to 120 at the seventh step and is back at 0 by the thirteenth, then climbs again in
// steps of 40.
constexpr Steps swell         { 0, 20, 40, 60, 80, 100, 120, 100, 80, 60, 40, 20, 0, 40, 80, 120 };

// gates, beats, offbeats and shuffle mainly serve track 3 on toVca. Beats also drives track 2 on
// toCutoff in Seq Walking Bass, and offbeats drives track 4 on toNoise in Seq Noise Hats.
constexpr Steps gates         { 120, 0, 80, 0, 120, 60, 0, 90, 120, 0, 80, 0, 120, 60, 90, 30 };
constexpr Steps beats         { 125, 60, 90, 60, 125, 60, 90, 60, 125, 60, 90, 60, 125, 70, 100, 80 };
constexpr Steps offbeats      { 40, 110, 40, 110, 40, 110, 40, 110, 40, 110, 40, 110, 40, 110, 60, 125 };
constexpr Steps shuffle       { 125, 0, 70, 100, 0, 70, 125, 0, 70, 100, 0, 70, 125, 40, 90, 60 };

// panSweep, alternate and blocks appear only on track 4. triangle also serves track 2 in Seq
// Dorian Walk, Seq Glass Steps, Seq Stereo Steps and Seq Sync Motion, and track 3 in Seq Slow
// Drift.
constexpr Steps panSweep      { 0, 16, 32, 48, 64, 80, 96, 112, 125, 112, 96, 80, 64, 48, 32, 16 };
// alternate switches between 0 and 125 on every step.
constexpr Steps alternate     { 0, 125, 0, 125, 0, 125, 0, 125, 0, 125, 0, 125, 0, 125, 0, 125 };
constexpr Steps triangle      { 0, 30, 60, 90, 120, 90, 60, 30, 0, 30, 60, 90, 120, 90, 60, 30 };
// blocks holds 0, 80, 40 and 120 for four steps each.
constexpr Steps blocks        { 0, 0, 0, 0, 80, 80, 80, 80, 40, 40, 40, 40, 120, 120, 120, 120 };

//==============================================================================
// Bank A: basses, leads, pads, strings, brass, keys, organs, bells and effects.

std::vector<Patch> bankA()
{
    // The order of this list is the order of the programs in bank A, and buildAll puts bank A
    // ahead of bank B. Inserting, removing or reordering an entry therefore moves every later
    // program's position. Names must be non-blank and unique across both banks. The values passed
    // here are range-checked only by check(), after build(), against ParameterTable. Entries that
    // pass a sync-named rate to lfo, such as Wobble Bass and Motion Pad, call clock earlier in the
    // same chain.
    return {
        // Basses
        bass ("Fat Saw Bass").osc2 (pitch16, saw, 46),
        bass ("Round Sub Bass").osc1 (pitch16, tri).osc2 (pitch32, square).mix (70).filter (50, 6, 30).filterEnv (26, 0, 50, 40, 16),
        bass ("Pluck Bass").filterEnv (92, 0, 32, 0, 16, 60).ampEnv (0, 48, 0, 18, 60),
        bass ("Acid Squelch").osc2 (pitch16, off).mix (0).filter (26, 104, 20).filterEnv (84, 0, 40, 10, 20, 70).glide (22, 3).mono(),
        bass ("Rubber Bass").osc1 (pitch16, pulse (30)).osc2 (pitch16, pulse (70), 48).filter (40, 54, 40, false).filterEnv (60, 0, 38, 24, 18, 40),
        bass ("Deep Pulse Bass").osc1 (pitch16, pulse (24)).osc2 (pitch32, square).mix (40).filter (40, 14, 30),
        bass ("Sync Growl Bass").sync().osc2 (pitch16 + 7, saw).mix (80).env3 (toOsc2, 30, 0, 40, 0, 20).filter (46, 30, 40),
        bass ("Hollow Tri Bass").osc1 (pitch16, tri).osc2 (pitch16, tri, 53).filter (60, 0, 40).filterEnv (20, 0, 40, 40, 20),
        bass ("Punch Bass").filterEnv (96, 0, 22, 30, 14, 80).ampEnv (0, 30, 96, 12, 80),
        bass ("Slap Synth Bass").osc1 (pitch16, pulse (16)).filter (36, 40, 50).filterEnv (110, 0, 18, 16, 14, 90).ampEnv (0, 40, 60, 12, 90),
        bass ("Ladder Bass").osc2 (pitch16, saw, 48).filter (30, 60, 40).filterEnv (76, 0, 50, 40, 20, 30).mono (lowNoteRetrig),
        bass ("Wobble Bass").clock (140, sixteenth).lfo (2, syncHalfStep, lfoTri, 70, toCutoff, true).filter (34, 70, 30),
        bass ("Reso Drop Bass").filter (40, 96, 30).filterEnv (-40, 0, 60, 40, 30).env3 (toCutoff, 60, 0, 30, 0, 10),
        bass ("Buzz Bass").osc2 (pitch16, saw, 44).audioMod (40).filter (48, 20, 50),
        bass ("Soft Finger Bass").osc1 (pitch16, tri).osc2 (pitch16, pulse (20)).mix (30).filter (40, 0, 50).filterEnv (40, 4, 40, 30, 14, 50).ampEnv (2, 60, 80, 16, 80),
        bass ("Octave Bass").osc2 (pitch8, saw, 49).mix (40),
        bass ("Fifth Bass").osc2 (pitch16 + 7, square).mix (40).filter (40, 20, 40),
        bass ("Slide Bass").glide (40, 3).mono (lastNote).filter (36, 44, 40),
        bass ("Thump Bass").osc1 (pitch16, tri).osc2 (pitch32, tri).noise (30).env3 (toOscAll, 40, 0, 14, 0, 0).filterEnv (50, 0, 20, 0, 14).ampEnv (0, 44, 40, 14, 70),
        bass ("Unison Mono Bass").unison (detune2, lowNoteRetrig).osc2 (pitch16, saw, 45).filter (38, 30, 40),

        // Leads
        lead ("Classic Saw Lead"),
        lead ("Square Lead").osc1 (pitch8, square).osc2 (pitch8, square, 52).filter (84, 10, 80),
        lead ("Sync Lead").sync().osc2 (pitch8 + 12, saw).mix (100).env3 (toOsc2, 40, 0, 70, 20, 30).pressure (40, toOsc2),
        lead ("Glide Lead").glide (48, 2),
        lead ("Whistle Lead").osc1 (pitch4, tri).osc2 (pitch4, off).mix (0).filter (110, 0, 127, false).filterEnv (0, 0, 0, 0, 0).noise (8),
        lead ("Reso Lead").filter (64, 90, 80).filterEnv (50, 0, 50, 40, 30, 30),
        lead ("Soft Sine Lead").osc1 (pitch8, tri).osc2 (pitch8, tri, 51).filter (64, 0, 90).filterEnv (10, 10, 40, 60, 30).ampEnv (6, 0, 127, 40, 30),
        lead ("Unison Lead").unison (detune2),
        lead ("Fifth Lead").osc2 (pitch8 + 7, saw).mix (56),
        lead ("Octave Lead").osc2 (pitch4, square).mix (50),
        lead ("Brassy Lead").filter (60, 14, 70).filterEnv (60, 8, 50, 60, 30, 60).ampEnv (4, 0, 127, 30, 50),
        lead ("Screamer").filter (70, 110, 90).pressure (60, toCutoff).audioMod (30),
        lead ("Breathy Flute").osc1 (pitch8, tri).osc2 (pitch8, off).noise (30).filter (86, 10, 110, false).filterEnv (14, 20, 40, 80, 30).ampEnv (22, 0, 127, 36, 40).lfo (1, 70, lfoTri, 4, toOscAll),
        lead ("Nasal Lead").osc1 (pitch8, pulse (12)).osc2 (pitch8, pulse (14), 52).filter (100, 24, 80),
        lead ("Dirty Lead").audioMod (80).filter (80, 40, 80).slop (5),
        lead ("Pressure Lead").filter (52, 40, 80).pressure (80, toCutoff).filterEnv (10, 0, 40, 100, 30),
        lead ("Vintage Mono").slop (5).osc2 (pitch8, saw, 56).filter (76, 30, 70).mono (lowNote),
        lead ("PWM Lead").osc1 (pitch8, square).osc2 (pitch8, pulse (40), 51).lfo (2, 60, lfoTri, 40, toPwAll),

        // Pads
        pad ("Warm Analog Pad"),
        pad ("Slow Sweep Pad").filter (40, 30, 48, true).env3 (toCutoff, 70, 100, 110, 60, 90),
        pad ("PWM Pad").osc1 (pitch8, square, 48).osc2 (pitch8, square, 52).lfo (3, 30, lfoTri, 50, toPw1).lfo (4, 34, lfoTri, 50, toPw2),
        pad ("Glass Pad").osc1 (pitch8, tri).osc2 (pitch4, pulse (20)).mix (40).filter (104, 20, 70, false),
        pad ("Dark Pad").filter (46, 20, 40, true).osc2 (pitch16, saw, 52),
        pad ("Breathing Pad").lfo (3, 20, lfoTri, 50, toVca).vcaLevel (30).ampEnvAmount (90),
        pad ("Choir Pad").osc1 (pitch8, pulse (30)).osc2 (pitch8, pulse (34), 54).filter (70, 60, 60, false).lfo (2, 16, lfoTri, 12, toResonance),
        pad ("Shimmer Pad").osc2 (pitch8 + 19, tri).mix (50).filter (96, 16, 80, false).lfo (3, 90, lfoTri, 6, toOsc2),
        pad ("Evolving Pad").env3 (toMix, 60, 110, 100, 40, 90).lfo (3, 8, lfoTri, 40, toCutoff).lfo (4, 12, lfoRandom, 10, toPan),
        pad ("Soft Haze Pad").osc1 (pitch8, tri).osc2 (pitch8, saw, 52).filter (58, 6, 40, true).ampEnv (76, 90, 110, 90),
        pad ("Airy Noise Pad").noise (60).filter (80, 40, 60, false).lfo (3, 14, lfoTri, 30, toCutoff),
        pad ("Detuned Pad").osc1 (pitch8, saw, 42).osc2 (pitch8, saw, 58).slop (5),
        pad ("Dream Pad").osc2 (pitch4, tri, 52).mix (40).lfo (3, 40, lfoTri, 20, toPan).ampEnv (70, 90, 115, 100),
        pad ("Warm Fifths Pad").osc2 (pitch8 + 7, saw, 52),
        pad ("Wide Stereo Pad").pan (127).lfo (3, 30, lfoTri, 60, toPan),
        pad ("Motion Pad").clock (100, quarterNote).lfo (3, sync2Steps, lfoTri, 40, toCutoff, true).lfo (4, sync4Steps, lfoTri, 30, toPan),
        pad ("Frozen Pad").osc1 (pitch4, tri).osc2 (pitch8, pulse (10)).filter (110, 30, 90, false).ampEnv (90, 100, 110, 110),
        pad ("Velvet Pad").osc1 (pitch8, sawTri).osc2 (pitch8, sawTri, 53).filter (62, 8, 48, true),

        // Strings
        strings ("String Ensemble"),
        strings ("Slow Strings").ampEnv (64, 70, 120, 76),
        strings ("Bright Strings").filter (110, 10, 80, false).filterEnv (24, 20, 60, 100, 50, 30),
        strings ("Chamber Strings").osc1 (pitch8, saw, 48).osc2 (pitch8, pulse (30), 52).filter (78, 10, 70, false),
        strings ("Pizzicato Synth").ampEnv (0, 50, 0, 40, 60).filterEnv (40, 0, 40, 0, 30, 50),
        strings ("Cello Section").osc1 (pitch16, saw, 47).osc2 (pitch16, saw, 53).filter (70, 10, 60, false),
        strings ("Violin Solo").mono().osc2 (pitch8, saw, 51).lfo (1, 78, lfoTri, 5, toOscAll).ampEnv (20, 40, 120, 40, 40),
        strings ("Orchestra Swell").ampEnv (80, 90, 127, 70).env3 (toCutoff, 40, 80, 90, 80, 70),
        strings ("Tremolo Strings").lfo (3, 92, lfoTri, 50, toVca).vcaLevel (20),
        strings ("Octave Strings").osc2 (pitch4, saw, 52).mix (48),
        strings ("Dark Strings").filter (60, 6, 50, true),
        strings ("Vintage Strings").osc1 (pitch8, pulse (40), 47).osc2 (pitch8, pulse (44), 54).lfo (2, 40, lfoTri, 30, toPwAll).slop (5),

        // Brass
        brass ("Synth Brass"),
        brass ("Brass Stabs").ampEnv (0, 46, 60, 20, 70).filterEnv (80, 0, 40, 40, 20, 70),
        brass ("Soft Horns").filter (44, 4, 60).filterEnv (40, 20, 60, 80, 40, 40).ampEnv (16, 40, 112, 40, 40),
        brass ("Bright Brass").filter (74, 14, 70).filterEnv (70, 8, 50, 70, 30, 60),
        brass ("Fanfare").osc2 (pitch8 + 7, saw).mix (48).filterEnv (74, 4, 50, 80, 30, 60),
        brass ("Trumpet Lead").mono().osc2 (pitch8, pulse (30), 51).filter (60, 20, 80).glide (6),
        brass ("Low Tuba").osc1 (pitch16, saw).osc2 (pitch16, square).filter (36, 6, 50).filterEnv (50, 16, 50, 60, 30, 40),
        brass ("Brass Swell").ampEnv (50, 60, 120, 40).filterEnv (70, 60, 70, 90, 40),
        brass ("Poly Brass").slop (4).osc2 (pitch8, saw, 56),
        brass ("Eighties Brass").filterEnv (90, 10, 46, 50, 30, 70).slop (4).pan (60),
        brass ("Muted Brass").filter (40, 24, 60, false).filterEnv (40, 6, 40, 40, 20, 60),
        brass ("Brass Section").osc1 (pitch8, saw, 45).osc2 (pitch8, saw, 55).pan (80),

        // Keys
        keys ("Electric Piano"),
        keys ("Tine Keys").osc2 (pitch4 + 12, tri, 51).mix (30).audioMod (14),
        keys ("Clav Pulse").osc1 (pitch8, pulse (10)).osc2 (pitch8, pulse (14), 51).mix (50).filter (70, 50, 90).filterEnv (70, 0, 30, 10, 20, 70).ampEnv (0, 50, 30, 20, 80),
        keys ("Harpsichord").osc1 (pitch8, pulse (20)).osc2 (pitch4, pulse (30)).mix (50).filter (96, 20, 100).filterEnv (30, 0, 40, 0, 30).ampEnv (0, 66, 0, 30, 30),
        keys ("Poly Synth Keys").osc1 (pitch8, saw).osc2 (pitch8, saw, 53).filter (70, 20, 80).filterEnv (50, 0, 56, 40, 40, 50).ampEnv (0, 70, 60, 40, 50),
        keys ("Hard Keys").filterEnv (70, 0, 40, 20, 30, 90).ampEnv (0, 70, 10, 40, 90),
        keys ("Soft Keys").filter (60, 0, 80).filterEnv (20, 4, 60, 40, 50, 30).ampEnv (2, 80, 20, 60, 40),
        keys ("Toy Piano").osc1 (pitch4, tri).osc2 (pitch4 + 19, tri).mix (30).ampEnv (0, 60, 0, 40, 50),
        keys ("Harp Pluck").osc2 (pitch8, saw, 50).mix (20).filter (64, 10, 100).filterEnv (50, 0, 50, 0, 60, 40).ampEnv (0, 84, 0, 70, 40),
        keys ("Marimba").osc1 (pitch8, tri).osc2 (pitch4 + 7, tri).mix (20).filter (90, 0, 110).filterEnv (10, 0, 30, 0, 20).ampEnv (0, 52, 0, 40, 60),
        keys ("Vibraphone").osc2 (pitch4, tri).mix (30).ampEnv (0, 92, 0, 80, 50).lfo (3, 80, lfoTri, 30, toVca).vcaLevel (10),
        keys ("Kalimba").osc1 (pitch8, tri).osc2 (pitch8 + 31, tri).mix (24).ampEnv (0, 56, 0, 40, 70).env3 (toOsc2, 20, 0, 20, 0, 0),
        keys ("Steel Pluck").osc1 (pitch8, saw).osc2 (pitch8 + 12, saw, 52).filter (80, 30, 110).filterEnv (60, 0, 40, 0, 40, 60).ampEnv (0, 76, 0, 60, 60),
        keys ("Koto Pluck").osc1 (pitch8, pulse (20)).osc2 (pitch4, saw).mix (40).filter (76, 40, 110).filterEnv (60, 0, 30, 0, 30, 60).ampEnv (0, 64, 0, 50, 60),

        // Organs
        organ ("Drawbar Organ"),
        organ ("Perc Organ").osc2 (pitch4 + 7, tri).mix (10).env3 (toMix, 60, 0, 36, 0, 10),
        organ ("Church Organ").osc1 (pitch16, pulse (30)).osc2 (pitch4, pulse (30)).mix (64).ampEnv (16, 0, 127, 40),
        organ ("Rock Organ").osc1 (pitch8, pulse (20)).filter (100, 20, 127, false).lfo (1, 84, lfoTri, 24, toVca).lfo (2, 82, lfoTri, 60, toPan).audioMod (20),
        organ ("Jazz Organ").osc1 (pitch8, tri).osc2 (pitch4, tri).mix (40).lfo (2, 66, lfoTri, 30, toPan),
        organ ("Reed Organ").osc1 (pitch8, pulse (20)).osc2 (pitch8, pulse (24), 51).filter (84, 20, 100, false).ampEnv (10, 0, 127, 14),
        organ ("Combo Organ").osc1 (pitch8, square).osc2 (pitch4, square).filter (96, 10, 110, false).lfo (1, 86, lfoTri, 20, toOscAll).wheel (0, toLfo1Amt),
        organ ("Flute Organ").osc1 (pitch8, tri).osc2 (pitch4, off).mix (0).noise (6).ampEnv (4, 0, 127, 10),
        organ ("Gospel Organ").osc1 (pitch8, pulse (30)).osc2 (pitch4 + 7, tri).mix (50).lfo (2, 84, lfoTri, 50, toPan).pressure (20, toCutoff),
        organ ("Full Organ").osc1 (pitch16, square).osc2 (pitch4, pulse (30)).mix (56).filter (124, 0, 127, false).pan (40),

        // Bells
        bell ("Glass Bells"),
        bell ("Tubular Bell").osc2 (pitch8 + 15, tri, 60).ampEnv (0, 110, 0, 100, 60),
        bell ("Music Box").osc1 (pitch4, tri).osc2 (pitch4 + 24, tri).mix (24).audioMod (0).ampEnv (0, 70, 0, 60, 60),
        bell ("Chime Bells").osc2 (pitch8 + 28, tri, 40).audioMod (40),
        bell ("FM Bell").audioMod (70).filter (100, 10, 127, false),
        bell ("Metal Bell").osc1 (pitch8, square).osc2 (pitch8 + 13, pulse (30), 70).audioMod (50).filter (96, 30, 127, true),
        bell ("Ice Bells").osc1 (pitch4, tri).ampEnv (0, 96, 0, 90, 40).lfo (3, 90, lfoTri, 4, toOsc2),
        bell ("Gamelan").osc2 (pitch8 + 18, tri, 30).audioMod (36).ampEnv (0, 84, 0, 80, 60),
        bell ("Celesta").osc1 (pitch4, tri).osc2 (pitch4 + 12, tri).mix (30).audioMod (10).ampEnv (0, 62, 0, 50, 60),
        bell ("Crystal Bell").osc2 (pitch8 + 31, tri, 66).audioMod (44).filter (116, 20, 127, false),
        bell ("Temple Bell").osc1 (pitch16, tri).osc2 (pitch16 + 17, tri, 76).ampEnv (0, 118, 0, 110, 40),
        bell ("Bell Pad").ampEnv (30, 100, 80, 90, 40).filterEnv (30, 30, 80, 40, 80),

        // Effects
        effect ("Wind Noise").osc1 (pitch8, off).osc2 (pitch8, off).noise (127).filter (60, 90, 0, false).lfo (1, 10, lfoRandom, 50, toCutoff).ampEnv (50, 0, 127, 70),
        effect ("Ocean Waves").osc1 (pitch8, off).osc2 (pitch8, off).noise (127).filter (50, 20, 0).lfo (1, 6, lfoTri, 70, toCutoff).lfo (2, 6, lfoTri, 60, toVca).ampEnv (60, 0, 127, 90),
        effect ("Laser Zap").osc1 (pitch4, square).env3 (toOscAll, 127, 0, 30, 0, 20).ampEnv (0, 40, 0, 30),
        effect ("Siren").osc1 (pitch8, tri).osc2 (pitch8, off).mix (0).lfo (1, 40, lfoTri, 90, toOscAll).filter (120, 0, 64, false),
        effect ("Alarm Clock").osc1 (pitch4, square).lfo (1, 96, lfoPulse, 127, toVca).vcaLevel (0).filter (110, 0, 64, false),
        effect ("Space Drone").osc1 (pitch16, saw).osc2 (pitch16 + 7, saw, 60).filter (50, 80, 30).lfo (1, 4, lfoTri, 60, toCutoff).lfo (2, 3, lfoTri, 10, toOsc2).ampEnv (80, 0, 127, 100),
        effect ("UFO Landing").osc1 (pitch8, tri).lfo (1, 100, lfoTri, 60, toOscAll).lfo (2, 10, lfoRevSaw, 80, toLfo1Freq).ampEnv (40, 0, 127, 90),
        effect ("Thunder").osc1 (pitch8, off).osc2 (pitch8, off).noise (127).filter (30, 40, 0).env3 (toCutoff, 80, 0, 90, 0, 90).ampEnv (0, 110, 0, 110),
        effect ("Bubbles").osc1 (pitch8, tri).filter (70, 110, 64).lfo (1, 96, lfoRandom, 70, toCutoff).lfo (2, 96, lfoRandom, 30, toOscAll),
        effect ("Rain Drops").osc1 (pitch8, off).osc2 (pitch8, off).noise (127).filter (90, 100, 0).lfo (1, 110, lfoRandom, 60, toCutoff).lfo (2, 100, lfoRandom, 90, toVca).vcaLevel (0),
        effect ("Robot Talk").osc1 (pitch16, pulse (10)).filter (60, 100, 64).lfo (1, 70, lfoRandom, 70, toCutoff).lfo (2, 50, lfoPulse, 40, toOscAll),
        effect ("Sci-Fi Sweep").osc1 (pitch8, saw).sync().osc2 (pitch8 + 24, saw).mix (127).env3 (toOsc2, 90, 60, 90, 0, 60).ampEnv (10, 0, 127, 70),
    };
}

//==============================================================================
// Bank B: step-sequencer programs (all four tracks), arpeggios, split and stacked layers,
// textures, percussion and more effects, and sync sounds.

std::vector<Patch> bankB()
{
    // The same ordering rule as bank A applies: these programs follow bank A's in buildAll. In
    // every Seq entry, track 1 takes a pitch table on toOscAll and track 3 goes to toVca. Split
    // and stack entries call layerB() and then describe the second layer. Split Seq/Lead calls set
    // (Param::sequencerOn, 0) and ampEnvAmount (127) after layerB(), against the tracks and
    // ampEnvAmount (70) set before it. Each Sync entry pairs sync() with an osc2 that adds an
    // offset to its pitch constant.
    return {
        // Sequences: track 1 pitch, track 2 filter, track 3 loudness, track 4 a colour of the sound.
        sequence ("Seq Minor Riff", 120, sixteenth).track (1, toOscAll, riffMinor).track (2, toCutoff, accents).track (3, toVca, gates).track (4, toMix, alternate),
        sequence ("Seq Octave Drive", 128, sixteenth).track (1, toOscAll, octaveBounce).track (2, toCutoff, rising).track (3, toVca, beats).track (4, toPan, panSweep),
        sequence ("Seq Berlin Style", 110, sixteenth).track (1, toOscAll, berlin).track (2, toCutoff, swell).track (3, toVca, beats).track (4, toResonance, triangle),
        sequence ("Seq Major Run", 124, sixteenth).track (1, toOscAll, majorRun).track (2, toCutoff, scattered).track (3, toVca, offbeats).track (4, toPw2, triangle),
        sequence ("Seq Pentatonic", 96, eighth).track (1, toOscAll, pentatonic).track (2, toCutoff, falling).track (3, toVca, shuffle).track (4, toPan, alternate),
        sequence ("Seq Acid Line", 132, sixteenth).osc2 (pitch16, off).mix (0).filter (24, 100, 30).track (1, toOscAll, acidLine).track (2, toCutoff, accents).track (3, toVca, gates).track (4, toResonance, scattered),
        sequence ("Seq Dorian Walk", 104, eighth).track (1, toOscAll, dorian).track (2, toCutoff, triangle).track (3, toVca, beats).track (4, toMix, blocks),
        sequence ("Seq Techno Stab", 130, sixteenth).osc2 (pitch16 + 7, saw).track (1, toOscAll, stabs).track (2, toCutoff, pulses).track (3, toVca, gates).track (4, toFilterEnvAmt, scattered),
        sequence ("Seq Fifth Pulse", 118, sixteenth).track (1, toOscAll, fifths).track (2, toCutoff, rising).track (3, toVca, offbeats).track (4, toPan, panSweep),
        sequence ("Seq Walking Bass", 100, eighth).osc1 (pitch16, tri).track (1, toOscAll, walking).track (2, toCutoff, beats).track (3, toVca, beats).track (4, toMix, triangle),
        sequence ("Seq Arabesque", 112, sixteenth).osc1 (pitch8, pulse (20)).osc2 (pitch8, pulse (30)).track (1, toOscAll, arabic).track (2, toCutoff, swell).track (3, toVca, shuffle).track (4, toPwAll, triangle),
        sequence ("Seq Root Groove", 122, sixteenth).track (1, toOscAll, rootPulse).track (2, toCutoff, scattered).track (3, toVca, shuffle).track (4, toResonance, blocks),
        sequence ("Seq Glass Steps", 98, sixteenth).osc1 (pitch8, tri).osc2 (pitch4, tri).filter (70, 20, 80).track (1, toOscAll, majorRun).track (2, toCutoff, triangle).track (3, toVca, gates).track (4, toAudioMod, scattered),
        sequence ("Seq Sync Motion", 126, sixteenth).sync().osc2 (pitch16 + 12, saw).mix (90).track (1, toOscAll, berlin).track (2, toOsc2, triangle).track (3, toVca, beats).track (4, toCutoff, accents),
        sequence ("Seq Dark Pulse", 90, sixteenth).filter (20, 60, 30).track (1, toOscAll, rootPulse).track (2, toCutoff, swell).track (3, toVca, beats).track (4, toLfo1Freq, blocks).lfo (1, 40, lfoTri, 20, toCutoff),
        sequence ("Seq Bell Tower", 84, eighth).osc1 (pitch8, tri).osc2 (pitch8 + 17, tri, 80).audioMod (30).filter (80, 0, 100).track (1, toOscAll, pentatonic).track (2, toAudioMod, scattered).track (3, toVca, offbeats).track (4, toPan, panSweep),
        sequence ("Seq Swing Bass", 108, sixteenthSwing).track (1, toOscAll, walking).track (2, toCutoff, accents).track (3, toVca, shuffle).track (4, toMix, alternate),
        sequence ("Seq Triplet Run", 100, sixteenthTriplet).track (1, toOscAll, majorRun).track (2, toCutoff, rising).track (3, toVca, beats).track (4, toPan, alternate),
        sequence ("Seq Noise Hats", 124, sixteenth).noise (90).osc1 (pitch16, square).track (1, toOscAll, stabs).track (2, toCutoff, pulses).track (3, toVca, gates).track (4, toNoise, offbeats),
        sequence ("Seq Slow Drift", 72, eighth).ampEnv (20, 40, 127, 60).track (1, toOscAll, fifths).track (2, toCutoff, swell).track (3, toVca, triangle).track (4, toResonance, falling),
        sequence ("Seq Rising Arc", 116, sixteenth).track (1, toOscAll, octaveBounce).track (2, toCutoff, rising).track (3, toVca, offbeats).track (4, toFilterEnvAmt, rising),
        sequence ("Seq Falling Arc", 116, sixteenth).track (1, toOscAll, dorian).track (2, toCutoff, falling).track (3, toVca, beats).track (4, toMix, falling),
        sequence ("Seq Stereo Steps", 120, eighth).pan (127).track (1, toOscAll, riffMinor).track (2, toCutoff, triangle).track (3, toVca, gates).track (4, toPan, alternate),
        sequence ("Seq Key Stepper", 100, sixteenth).trigger (4).track (1, toOscAll, berlin).track (2, toCutoff, accents).track (3, toVca, beats).track (4, toPwAll, blocks),

        // Arpeggios
        arpeggio ("Arp Up Pluck", 120, sixteenth, arpUp),
        arpeggio ("Arp Down Pluck", 120, sixteenth, arpDown),
        arpeggio ("Arp Bounce", 116, sixteenth, arpUpDown).filter (70, 40, 70),
        arpeggio ("Arp As Played", 110, eighth, arpAssign).osc1 (pitch8, square).filter (64, 20, 70),
        arpeggio ("Arp Random Glass", 100, sixteenth, arpRandom).osc1 (pitch8, tri).osc2 (pitch4, tri).filter (96, 0, 100).audioMod (20),
        arpeggio ("Arp 2 Oct Up", 126, sixteenth, arp2Up),
        arpeggio ("Arp 2 Oct Down", 126, sixteenth, arp2Down).osc2 (pitch4, pulse (30)),
        arpeggio ("Arp 2 Oct Bounce", 112, sixteenth, arp2UpDown).filter (54, 60, 70),
        arpeggio ("Arp 2 Oct Played", 104, eighthTriplet, arp2Assign),
        arpeggio ("Arp 2 Oct Random", 118, sixteenth, arp2Random).osc1 (pitch8, pulse (16)),
        arpeggio ("Arp 3 Oct Up", 132, sixteenth, arp3Up).filter (56, 50, 70),
        arpeggio ("Arp 3 Oct Down", 132, sixteenth, arp3Down),
        arpeggio ("Arp 3 Oct Bounce", 124, sixteenth, arp3UpDown).osc2 (pitch8 + 7, saw),
        arpeggio ("Arp 3 Oct Played", 96, eighth, arp3Assign).osc1 (pitch8, tri).filter (90, 10, 90),
        arpeggio ("Arp 3 Oct Random", 140, sixteenth, arp3Random).filter (50, 80, 60),
        arpeggio ("Arp Bell Cascade", 108, sixteenth, arp2Down).osc1 (pitch4, tri).osc2 (pitch4 + 17, tri, 80).audioMod (30).ampEnv (0, 70, 0, 60, 50),
        arpeggio ("Arp Swing Keys", 100, sixteenthSwing, arpUp).osc1 (pitch8, tri).osc2 (pitch4, tri).mix (40),
        arpeggio ("Arp Reso Sweep", 124, sixteenth, arpUpDown).filter (40, 100, 60).lfo (2, 12, lfoTri, 60, toCutoff),
        arpeggio ("Arp Bass Pulse", 118, eighth, arpUp).osc1 (pitch16, saw).osc2 (pitch16, square).filter (40, 30, 40),
        arpeggio ("Arp Sync Sparks", 128, sixteenth, arp2Up).sync().osc2 (pitch8 + 19, saw).mix (100).env3 (toOsc2, 40, 0, 30, 0, 20),

        // Splits: layer A below middle C, layer B from it up
        bass ("Split Bass/Lead").split (60).layerB().osc1 (pitch8, saw).osc2 (pitch8, saw, 53).filter (90, 18, 80).filterEnv (30, 0, 60, 60, 30).ampEnv (0, 0, 127, 24).glide (8),
        bass ("Split Bass/Pad").split (60).layerB().osc1 (pitch8, saw, 47).osc2 (pitch8, saw, 53).filter (72, 10, 48, false).filterEnv (20, 50, 80, 70, 70).ampEnv (50, 80, 115, 80),
        bass ("Split Bass/Piano").split (60).layerB().osc1 (pitch8, tri).osc2 (pitch4, tri).mix (40).filter (80, 0, 90).filterEnv (40, 0, 62, 30, 45, 60).ampEnv (0, 78, 0, 48, 70),
        bass ("Split Bass/Organ").split (60).layerB().osc1 (pitch8, pulse (40)).osc2 (pitch4, tri).mix (56).filter (118, 0, 127, false).filterEnv (0, 0, 0, 0, 0).ampEnv (0, 0, 127, 6),
        bass ("Split Bass/Brass").split (60).layerB().osc1 (pitch8, saw).osc2 (pitch8, saw, 52).filter (56, 10, 70).filterEnv (62, 12, 52, 72, 28, 50).ampEnv (6, 40, 112, 24),
        bass ("Split Bass/Bells").split (64).layerB().osc1 (pitch8, tri).osc2 (pitch8 + 17, tri, 80).mix (44).filter (122, 0, 127, false).audioMod (26).ampEnv (0, 90, 0, 84),
        bass ("Split Sub/String").osc1 (pitch16, tri).osc2 (pitch32, square).split (55).layerB().osc1 (pitch8, saw, 46).osc2 (pitch8, saw, 55).filter (88, 4, 70, false).ampEnv (34, 60, 120, 58),
        bass ("Split Acid/Pad").osc2 (pitch16, off).mix (0).filter (26, 100, 20).filterEnv (84, 0, 40, 10, 20, 70).split (60).layerB().osc1 (pitch8, saw).osc2 (pitch8, saw, 53).mix (64).filter (70, 10, 48, false).filterEnv (20, 60, 80, 70, 70).ampEnv (60, 80, 115, 80),
        strings ("Split Cello/Vln").osc1 (pitch16, saw, 47).osc2 (pitch16, saw, 53).split (60).layerB().osc1 (pitch8, saw, 48).osc2 (pitch8, saw, 52).filter (96, 6, 80, false),
        keys ("Split Keys/Flute").split (66).layerB().osc1 (pitch8, tri).osc2 (pitch8, off).noise (24).filter (86, 10, 110, false).ampEnv (20, 0, 127, 36).lfo (1, 70, lfoTri, 4, toOscAll),
        organ ("Split Organ/Lead").split (60).layerB().osc1 (pitch8, saw).osc2 (pitch8, saw, 53).filter (92, 18, 80).filterEnv (30, 0, 60, 60, 30).ampEnv (0, 0, 127, 24).glide (10),
        bass ("Split Arp/Bass").split (60).layerB().osc1 (pitch8, saw).osc2 (pitch8, pulse (30)).filter (60, 30, 70).filterEnv (60, 0, 40, 10, 30, 50).ampEnv (0, 50, 40, 35).clock (120, sixteenth).arp (arpUpDown),
        bass ("Split Seq/Lead").clock (120, sixteenth).track (1, toOscAll, riffMinor).track (2, toCutoff, accents).track (3, toVca, gates).track (4, toMix, alternate).ampEnvAmount (70).split (60).layerB().set (Param::sequencerOn, 0).ampEnvAmount (127).osc1 (pitch8, saw).osc2 (pitch8, saw, 53).filter (92, 18, 80).ampEnv (0, 0, 127, 24),
        bass ("Split Pluck/Pad").filterEnv (92, 0, 32, 0, 16, 60).ampEnv (0, 48, 0, 18, 60).split (58).layerB().osc1 (pitch8, pulse (30)).osc2 (pitch8, pulse (34), 54).filter (70, 40, 60, false).ampEnv (50, 80, 115, 80),
        pad ("Split Pad/Bells").split (72).layerB().osc1 (pitch8, tri).osc2 (pitch8 + 17, tri, 80).mix (44).filter (122, 0, 127, false).audioMod (26).filterEnv (24, 0, 60, 0, 60).ampEnv (0, 90, 0, 84),
        brass ("Split Tuba/Horns").osc1 (pitch16, saw).osc2 (pitch16, square).filter (36, 6, 50).split (55).layerB().osc1 (pitch8, saw).osc2 (pitch8, saw, 52).filter (50, 4, 60),

        // Stacks: both layers on every note
        pad ("Stack Pad+Bells").stack().layerB().osc1 (pitch8, tri).osc2 (pitch8 + 17, tri, 80).mix (44).filter (122, 0, 127, false).audioMod (26).filterEnv (24, 0, 60, 0, 60).ampEnv (0, 90, 0, 84),
        brass ("Stack Brass+Str").stack().layerB().osc1 (pitch8, saw, 46).osc2 (pitch8, saw, 55).filter (88, 4, 70, false).filterEnv (18, 30, 70, 90, 55).ampEnv (34, 60, 120, 58),
        keys ("Stack Keys+Pad").stack().layerB().osc1 (pitch8, saw, 47).osc2 (pitch8, saw, 53).mix (64).filter (64, 10, 48, false).filterEnv (24, 55, 80, 70, 70).ampEnv (58, 80, 110, 80).volume (100),
        bass ("Stack Bass+Sub").stack().layerB().osc1 (pitch32, tri).osc2 (pitch32, off).mix (0).filter (40, 0, 30).filterEnv (0, 0, 0, 0, 0).ampEnv (0, 60, 110, 14),
        lead ("Stack Lead+Oct").stack().layerB().osc1 (pitch4, square).osc2 (pitch4, saw, 52).filter (80, 10, 80).volume (96),
        strings ("Stack Str+Choir").stack().layerB().osc1 (pitch8, pulse (30)).osc2 (pitch8, pulse (34), 54).filter (70, 60, 60, false).lfo (2, 16, lfoTri, 12, toResonance).ampEnv (50, 70, 110, 70),
        organ ("Stack Organ+Perc").stack().layerB().osc1 (pitch4, tri).osc2 (pitch4 + 7, tri).mix (40).ampEnv (0, 44, 0, 30).filterEnv (0, 0, 0, 0, 0),
        pad ("Stack Fifth Pad").stack().layerB().osc1 (pitch8 + 7, saw, 46).osc2 (pitch8 + 7, saw, 54).pan (127),
        pad ("Stack Wide Pad").stack().lfo (3, 30, lfoTri, 40, toPan).layerB().osc1 (pitch8, saw, 44).osc2 (pitch8, saw, 56).lfo (3, 33, lfoTri, 40, toPan),
        brass ("Stack Big Brass").stack().layerB().osc1 (pitch16, saw, 48).osc2 (pitch16, saw, 52).filter (50, 10, 60),
        bell ("Stack Bells+Str").stack().layerB().osc1 (pitch8, saw, 46).osc2 (pitch8, saw, 55).mix (64).audioMod (0).filter (88, 4, 70, false).filterEnv (18, 30, 70, 90, 55).ampEnv (34, 60, 120, 58),
        keys ("Stack EP+Bell").stack().layerB().osc1 (pitch4, tri).osc2 (pitch4 + 17, tri, 80).audioMod (30).ampEnv (0, 70, 0, 60).volume (90),
        bass ("Stack Bass+Arp").stack().layerB().osc1 (pitch8, saw).osc2 (pitch8, pulse (30)).filter (60, 30, 70).filterEnv (60, 0, 40, 10, 30, 50).ampEnv (0, 50, 40, 35).clock (120, sixteenth).arp (arp2Up),
        pad ("Stack Pad+Seq").stack().layerB().osc1 (pitch8, tri).osc2 (pitch4, pulse (20)).filter (30, 40, 48).clock (110, sixteenth).ampEnvAmount (70).track (1, toOscAll, pentatonic).track (2, toCutoff, accents).track (3, toVca, gates).track (4, toPan, panSweep),
        lead ("Stack Sync Lead").stack().layerB().sync().osc2 (pitch8 + 12, saw).mix (100).env3 (toOsc2, 40, 0, 70, 20, 30),
        strings ("Stack Oct Str").stack().layerB().osc1 (pitch4, saw, 47).osc2 (pitch4, saw, 53).volume (100),
        pad ("Stack Noise Pad").stack().layerB().osc1 (pitch8, off).osc2 (pitch8, off).noise (100).filter (70, 60, 60, false).lfo (3, 14, lfoTri, 40, toCutoff),
        organ ("Stack Organ+Str").stack().layerB().osc1 (pitch8, saw, 46).osc2 (pitch8, saw, 55).filter (88, 4, 70, false).filterEnv (18, 30, 70, 90, 55).ampEnv (34, 60, 120, 58),
        keys ("Stack Harp+Pad").osc2 (pitch8, saw).mix (20).filter (64, 10, 100).ampEnv (0, 84, 0, 70, 40).stack().layerB().osc1 (pitch8, saw, 47).osc2 (pitch8, saw, 53).mix (64).filter (60, 10, 48, false).ampEnv (70, 90, 110, 90),
        bell ("Stack Glass Vox").stack().layerB().osc1 (pitch8, pulse (30)).osc2 (pitch8, pulse (34), 54).audioMod (0).filter (70, 60, 60, false).filterEnv (0, 0, 0, 0, 0).ampEnv (40, 70, 110, 70),
        brass ("Stack Horn+Flute").stack().layerB().osc1 (pitch4, tri).osc2 (pitch4, off).noise (20).filter (86, 10, 110, false).ampEnv (20, 0, 127, 36),
        pad ("Stack Dark Light").filter (44, 20, 40, true).stack().layerB().osc1 (pitch4, tri).osc2 (pitch2, tri).filter (110, 20, 90, false),
        lead ("Stack Unison Ld").stack().layerB().osc1 (pitch8, saw, 44).osc2 (pitch8, saw, 57).slop (5),
        bass ("Stack Reso Bass").stack().layerB().osc2 (pitch16, off).mix (0).filter (30, 100, 20).filterEnv (80, 0, 40, 10, 20, 70),

        // Textures
        pad ("Tidal Texture").env3 (toCutoff, 70, 90, 90, 20, 90, 0, true).filter (40, 50, 48, true),
        pad ("Glacier Drift").osc1 (pitch4, tri).osc2 (pitch8, saw, 56).lfo (3, 4, lfoTri, 60, toCutoff).lfo (4, 6, lfoRandom, 20, toMix),
        pad ("Dust Cloud").noise (80).filter (60, 70, 40, false).lfo (3, 30, lfoRandom, 50, toCutoff).lfo (4, 20, lfoRandom, 50, toPan),
        pad ("Slow Pulse Field").clock (60, quarterNote).lfo (3, sync4Steps, lfoPulse, 60, toVca, true).vcaLevel (40),
        pad ("Aurora").osc2 (pitch8 + 19, tri).lfo (3, 10, lfoTri, 30, toOsc2).env3 (toMix, 50, 100, 100, 50, 90),
        pad ("Underwater").filter (36, 80, 40, true).lfo (3, 14, lfoTri, 50, toCutoff).lfo (4, 30, lfoTri, 6, toOscAll),
        pad ("Night Machine").clock (90, eighth).lfo (3, syncHalfStep, lfoRandom, 50, toCutoff, true).lfo (4, sync2Steps, lfoSaw, 40, toPan),
        pad ("Breath Cycle").env3 (toVca, 60, 60, 60, 0, 60, 0, true).vcaLevel (10),
        pad ("Resonant Swirl").filter (50, 100, 40, true).lfo (3, 20, lfoTri, 40, toCutoff).lfo (4, 24, lfoTri, 60, toPan),
        pad ("Harmonic Drift").osc2 (pitch8 + 12, tri).audioMod (30).lfo (3, 8, lfoTri, 40, toAudioMod),
        pad ("Grain Storm").noise (50).lfo (3, 120, lfoRandom, 60, toCutoff).lfo (4, 110, lfoRandom, 50, toVca).vcaLevel (30),
        pad ("Distant Voices").osc1 (pitch8, pulse (30)).osc2 (pitch8, pulse (34), 54).filter (64, 70, 60, false).lfo (3, 12, lfoTri, 30, toResonance).lfo (4, 8, lfoTri, 40, toPan),
        pad ("Shifting Sands").env3 (toPwAll, 60, 100, 100, 30, 90, 0, true).osc1 (pitch8, square).osc2 (pitch8, square, 53),
        pad ("Lunar Tide").osc1 (pitch16, tri).osc2 (pitch8, tri, 53).lfo (3, 3, lfoTri, 80, toCutoff).ampEnv (100, 100, 120, 110),
        pad ("Crystal Cave").osc1 (pitch4, tri).osc2 (pitch4 + 7, tri).audioMod (20).lfo (3, 80, lfoRandom, 20, toCutoff).filter (100, 40, 90, false),
        pad ("Ghost Choir").osc1 (pitch8, pulse (30)).noise (40).filter (66, 80, 60, false).lfo (3, 16, lfoTri, 30, toResonance).ampEnv (90, 100, 110, 110),

        // Percussion and more effects
        drum ("Analog Kick").osc1 (pitch16, tri).env3 (toOscAll, 60, 0, 16, 0, 0).ampEnv (0, 44, 0, 30, 60),
        drum ("Noise Snare").mix (30).noise (110).filter (110, 20, 64, false).filterEnv (-40, 0, 30, 0, 20).ampEnv (0, 36, 0, 26, 70),
        drum ("Closed Hat").osc1 (pitch8, off).noise (127).filter (150, 60, 64, false).ampEnv (0, 16, 0, 10, 70),
        drum ("Open Hat").osc1 (pitch8, off).noise (127).filter (146, 40, 64, false).ampEnv (0, 52, 0, 40, 60),
        drum ("Tom Drop").osc1 (pitch8, tri).env3 (toOscAll, 24, 0, 36, 0, 0).ampEnv (0, 54, 0, 40, 60),
        drum ("Hand Clap").osc1 (pitch8, off).noise (127).filter (100, 50, 64, false).lfo (1, 120, lfoSaw, 80, toVca, true).ampEnv (0, 36, 0, 30, 60),
        drum ("Wood Block").osc1 (pitch4, tri).osc2 (pitch4 + 7, tri).mix (40).filter (110, 60, 100, true).ampEnv (0, 20, 0, 14, 70),
        drum ("Cowbell").osc1 (pitch4, square).osc2 (pitch4 + 8, square).mix (64).filter (100, 40, 64, false).ampEnv (0, 40, 0, 30, 60),
        drum ("Shaker").osc1 (pitch8, off).noise (127).filter (140, 20, 64, false).ampEnv (10, 24, 0, 20, 70),
        drum ("Metal Hit").osc1 (pitch8, square).osc2 (pitch8 + 11, square, 70).mix (60).audioMod (80).filter (120, 30, 64, true).ampEnv (0, 60, 0, 50, 60),
        drum ("Zap Drum").osc1 (pitch4, tri).env3 (toOscAll, 100, 0, 24, 0, 0).ampEnv (0, 40, 0, 30, 60),
        effect ("Heartbeat").osc1 (pitch32, tri).filter (40, 20, 0).clock (60, quarterNote).lfo (1, sync4Steps, lfoPulse, 127, toVca, true).vcaLevel (0),
        effect ("Geiger Counter").osc1 (pitch8, off).osc2 (pitch8, off).noise (127).filter (140, 0, 0, false).lfo (1, 90, lfoRandom, 127, toVca).vcaLevel (0).ampEnvAmount (0),
        effect ("Radio Tuning").osc1 (pitch8, saw).noise (60).filter (80, 110, 0).lfo (1, 30, lfoRandom, 80, toCutoff).lfo (2, 24, lfoRandom, 40, toOscAll),
        effect ("Engine Hum").osc1 (pitch32, saw).osc2 (pitch32, square, 56).filter (40, 40, 0).lfo (1, 60, lfoTri, 10, toOscAll).pressure (60, toOscAll),
        effect ("Droid Chatter").osc1 (pitch4, pulse (20)).filter (80, 90, 64).lfo (1, 100, lfoRandom, 90, toOscAll).lfo (2, 90, lfoRandom, 70, toCutoff),

        // Sync sounds
        lead ("Sync Sweep Lead").sync().osc2 (pitch8 + 12, saw).mix (110).lfo (2, 30, lfoTri, 60, toOsc2),
        lead ("Sync Wheel Lead").sync().osc2 (pitch8 + 5, saw).mix (110).wheel (80, toOsc2),
        lead ("Sync Scream").sync().osc2 (pitch8 + 19, saw).mix (127).filter (90, 60, 80).env3 (toOsc2, 60, 0, 50, 30, 30),
        lead ("Sync Pulse Lead").sync().osc1 (pitch8, square).osc2 (pitch8 + 9, pulse (30)).mix (100).pressure (60, toOsc2),
        bass ("Sync Bass Punch").sync().osc2 (pitch16 + 12, saw).mix (100).env3 (toOsc2, 50, 0, 24, 0, 10).filter (50, 20, 40),
        bass ("Sync Bass Talk").sync().osc2 (pitch16 + 7, square).mix (100).lfo (2, 60, lfoTri, 40, toOsc2),
        pad ("Sync Pad Sweep").sync().osc2 (pitch8 + 12, saw).mix (90).env3 (toOsc2, 40, 90, 100, 40, 80),
        keys ("Sync Keys").sync().osc1 (pitch8, saw).osc2 (pitch8 + 12, saw).mix (90).env3 (toOsc2, 50, 0, 40, 0, 30),
        brass ("Sync Brass").sync().osc2 (pitch8 + 7, saw).mix (80).env3 (toOsc2, 30, 10, 50, 20, 30),
        arpeggio ("Sync Arp Lines", 120, sixteenth, arp2UpDown).sync().osc2 (pitch8 + 12, saw).mix (100).lfo (2, 14, lfoTri, 50, toOsc2),
        effect ("Sync Siren").sync().osc1 (pitch8, saw).osc2 (pitch8 + 12, saw).mix (127).lfo (1, 30, lfoTri, 80, toOsc2),
        lead ("Sync Glide Lead").sync().osc2 (pitch8 + 14, saw).mix (110).glide (40, 2).env3 (toOsc2, 30, 0, 60, 40, 30),
    };
}
} // namespace

// Builds every program record in bank order, bank A first and then bank B, each through
// Patch::build(). Index p of the result is therefore program p for check() and frame().
std::vector<Record> buildAll()
{
    std::vector<Record> all;

    // The braced list puts bank A before bank B; swapping them would swap the two halves of the
    // output.
    for (const auto& bank : { bankA(), bankB() })
        for (const auto& patch : bank)
            all.push_back (patch.build());

    // Nothing is checked here; size, name and range problems are reported only by check().
    return all;
}

// Collects a message for each problem instead of stopping at the first, and an empty result means
// every test passed. Each record is read at fixed offsets: layer 1 parameters at 0 to 183, the
// name at 184 to 199, layer 2 parameters at 200 to 383, and 384 to 399, which must be 0. Every
// record must therefore hold at least 400 values.
std::vector<std::string> check (const std::vector<Record>& programs)
{
    std::vector<std::string> problems;
    // Holds the names seen so far, so a repeated name is reported on each later program that uses
    // it, never on its first use.
    std::set<std::string> names;

    // A wrong total is reported, but the per-program tests still run over every record present.
    if (programs.size() != 256)
        problems.push_back ("the banks hold " + std::to_string (programs.size()) + " programs, not 256");

    for (std::size_t p = 0; p < programs.size(); ++p)
    {
        const auto& r = programs[p];
        // The name is the 16 values from offset 184 taken as characters, padding included. Names
        // that differ anywhere in those 16 are distinct, and the message quotes all 16.
        const std::string name (r.begin() + 184, r.begin() + 200);
        // p counts from 0 across both banks, so program 130 gives the prefix program 130 followed
        // by its 16-character name in quotes.
        const std::string where = "program " + std::to_string (p) + " \"" + name + "\"";

        // npos means every one of the 16 characters is a space. Such a name is still inserted
        // below, so a second blank name also reports name used twice.
        if (name.find_first_not_of (' ') == std::string::npos)
            problems.push_back (where + ": blank name");

        // insert returns false in second when the name is already in the set.
        if (! names.insert (name).second)
            problems.push_back (where + ": name used twice");

        // Both layers use the same ParameterTable limits for parameter n. Layer index 0 reads r[n]
        // and index 1 reads r[200 + n], so parameter 5 of layer 2 is r[205]; messages number the
        // layers from 1.
        for (int layer = 0; layer < 2; ++layer)
        {
            for (int n = 0; n < 184; ++n)
            {
                const auto e = ParameterTable::entry (n);
                const int v = r[(std::size_t) (layer * 200 + n)];

                // Both limits are inclusive, and each out-of-range parameter gets its own message
                // with the value found.
                if (v < e.minimum || v > e.maximum)
                    problems.push_back (where + ": parameter " + std::to_string (n) + " of layer " + std::to_string (layer + 1)
                                        + " is " + std::to_string (v));
            }
        }

        // Parameter 117 of each layer, at offsets 117 and 317, is tested apart from the range
        // check and must be exactly 0 in both layers.
        if (r[117] != 0 || r[317] != 0)
            problems.push_back (where + ": category is not 0");

        // The 16 values after layer 2's parameters belong to no parameter and must all be 0. Each
        // nonzero one is reported by its offset.
        for (int i = 384; i < 400; ++i)
            if (r[(std::size_t) i] != 0)
                problems.push_back (where + ": byte " + std::to_string (i) + " is not 0");
    }

    // Messages come in the order found: the total first, then program by program, with layer 1
    // before layer 2.
    return problems;
}

// Wraps the records into one byte block: a zero byte, a 15-character header, the first 400 values
// of each record back to back, and a 15-character trailer. For 256 programs that is 1 + 15 +
// 102400 + 15 = 102431 bytes.
std::vector<std::uint8_t> frame (const std::vector<Record>& programs)
{
    // Both strings are 15 characters long. The memcpy calls copy 15 bytes, leaving out the
    // terminating null each array also holds.
    static const char head[] = "Prophet  Data >";
    static const char tail[] = "< Prophet  Data";

    // The buffer starts zero-filled, so byte 0, the one before the header, stays 0.
    std::vector<std::uint8_t> out (1 + 15 + programs.size() * 400 + 15, 0);
    // The header fills offsets 1 to 15, so records begin at 16.
    std::memcpy (out.data() + 1, head, 15);

    // Record i starts at 16 + 400 * i, so program 1 starts at 416. Exactly 400 values are copied
    // from each record, so every record must hold at least that many.
    for (std::size_t i = 0; i < programs.size(); ++i)
        std::memcpy (out.data() + 16 + i * 400, programs[i].data(), 400);

    // The trailer follows the last record: with 256 programs it starts at 102416 and fills out
    // through its last byte, 102430.
    std::memcpy (out.data() + 16 + programs.size() * 400, tail, 15);
    return out;
}
} // namespace FactoryBanks
