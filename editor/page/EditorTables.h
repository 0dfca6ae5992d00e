/*
 * Holds the program editor page's layout as compile-time tables: one row per control with its
 * parameter, label, design bounds, value range, control type, display kind and section, and one
 * row per framed section with its title and frame. The page builds a control from each row and
 * paints and hit-tests sections from the section table. editorRowOfParameter maps a parameter
 * number back to its row, and the envelope constants tie each envelope editor to its four stage
 * rows and its section. Positions are design pixels, multiplied by the page's scale when shown.
 */
#pragma once

#include <array>

// The program editor page's layout, shared by the page and its section overlay: one row per
// control and one per framed section, in the 1216 x 692 design space.

// One control: what KivCont::setup takes, and the section it belongs to (-1: none). The design
// bounds are (x, y - 16, width, height).
struct EditorControlRow
{
    // The parameter number the control edits; rows 0..101 carry their own row number and the last
    // two carry 118 and 119, which editorRowOfParameter maps back to rows 102 and 103.
    int parameter;
    // The text shown with the control; several rows share a label such as Amount or Release, so
    // the row number, not the label, tells them apart.
    const char* label;
    // Design position and size, with y 16 below the control's top: row 41 at y 523 has its top at
    // 507.
    int x, y, width, height;
    // The value range, inclusive; most rows start at 0, and the tempo row 91 runs from 30 to 250.
    int minimum, maximum;
    // One of the EditorControlType values; the table uses 0, 1, 3 and 101.
    int type;
    // The display kind handed to the control with the row; rows 78 and 80 carry kinds of their own
    // while rows 77 and 79 share 40 with the other destination menus.
    int displayKind;
    // An index into editorSectionTable, 0..9, or -1 for rows 77..80 and 93.
    int section;
};

// Control types of the table (the KivCont types).
namespace EditorControlType
{
// The type field's values; toggleBelow, 101, lies outside the others' 0..3 and is used by rows 4,
// 9, 19 and 98.
constexpr int dropDown = 0, toggle = 1, knob = 3, toggleBelow = 101;
}

// 102 parameter rows plus the split and stacking rows; row i must carry parameter i for rows
// 0..101, as editorRowOfParameter returns the parameter itself as the row.
inline constexpr int editorControlCount = 104;

// Rows 0..101 carry parameters 0..101; row 102 the split point, row 103 the layer stacking.
// Rows 77..80 lie above the page and are never seen there; row 93 sits in no section.
// Row 102 shows its value as a note with an octave (778), like the oscillator frequencies.
inline constexpr std::array<EditorControlRow, editorControlCount> editorControlTable { {
    //  par  label                  x     y    w    h   min  max  type  kind  section
    {   0, "Osc 1 Freq",          50,   51,  65,  64,  0, 120,   3,  778,  0 },
    {   1, "Fine",               115,   51,  65,  64,  0, 100,   3,  888,  0 },
    {   2, "Shape/PW",           180,   51,  65,  64,  0, 103,   3,    2,  0 },
    {   3, "Glide",              245,   51,  65,  64,  0, 127,   3,  222,  0 },
    {   4, "Keyboard",           373,   78,  55,  32,  0,   1, 101,  333,  0 },
    {   5, "Osc 2 Freq",          50,  115,  65,  64,  0, 120,   3,  778,  0 },
    {   6, "Fine",               115,  115,  65,  64,  0, 100,   3,  888,  0 },
    {   7, "Shape/PW",           180,  115,  65,  64,  0, 103,   3,    2,  0 },
    {   8, "Glide",              245,  115,  65,  64,  0, 127,   3,  222,  0 },
    {   9, "Keyboard",           373,  143,  55,  32,  0,   1, 101,  333,  0 },
    {  10, "Sync Off / On",      163,   32, 100,  20,  0,   1,   1,  333,  0 },
    {  11, "Glide Mode",         370,   42, 100,  32,  0,   3,   0,   11,  0 },
    {  12, "Osc Slop",           424,  115,  65,  64,  0,   5,   3,  222,  0 },
    {  13, "Mix",                317,   51,  50,  64,  0, 127,   3,  222,  0 },
    {  14, "Noise",              317,  115,  50,  64,  0, 127,   3,  222,  0 },
    {  15, "Frequency",           50,  214,  65,  64,  0, 164,   3,  222,  1 },
    {  16, "Resonance",          115,  214,  65,  64,  0, 127,   3,  222,  1 },
    {  17, "Key Amount",         310,  214,  65,  64,  0, 127,   3,  222,  1 },
    {  18, "Audio Mod",          523,  278,  65,  64,  0, 127,   3,  222,  1 },
    {  19, "4 Pole",              50,  286,  65,  45,  0,   1, 101,  333,  1 },
    {  20, "Env Amount",         180,  214,  65,  64,  0, 254,   3,  555,  1 },
    {  21, "Velocity",           245,  214,  65,  64,  0, 127,   3,  222,  1 },
    {  22, "Delay",              115,  278,  65,  64,  0, 127,   3,  222,  1 },
    {  23, "Attack",             180,  278,  65,  64,  0, 127,   3,  222,  1 },
    {  24, "Decay",              245,  278,  65,  64,  0, 127,   3,  222,  1 },
    {  25, "Sustain",            310,  278,  65,  64,  0, 127,   3,  222,  1 },
    {  26, "Release",            375,  278,  65,  64,  0, 127,   3,  222,  1 },
    {  27, "VCA Level",           50,  377,  65,  64,  0, 127,   3,  222,  2 },
    {  28, "Pan Spread",         245,  377,  65,  64,  0, 127,   3,  222,  2 },
    {  29, "Voice Vol",          310,  377,  65,  64,  0, 127,   3,  222,  2 },
    {  30, "Env Amount",         115,  377,  65,  64,  0, 127,   3,  222,  2 },
    {  31, "Velocity",           180,  377,  65,  64,  0, 127,   3,  222,  2 },
    {  32, "Delay",               50,  441,  65,  64,  0, 127,   3,  222,  2 },
    {  33, "Attack",             115,  441,  65,  64,  0, 127,   3,  222,  2 },
    {  34, "Decay",              180,  441,  65,  64,  0, 127,   3,  222,  2 },
    {  35, "Sustain",            245,  441,  65,  64,  0, 127,   3,  222,  2 },
    {  36, "Release",            310,  441,  65,  64,  0, 127,   3,  222,  2 },
    {  37, "Frequency",          628,  540,  65,  64,  0, 166,   3,   37,  7 },
    {  38, "Shape",              628,  602, 115,  32,  0,   4,   0,   38,  7 },
    {  39, "Amount",             693,  540,  60,  64,  0, 127,   3,  222,  7 },
    {  40, "Destination",        628,  634, 115,  32,  0,  43,   0,   40,  7 },
    {  41, "Sync",               676,  523,  64,  16,  0,   1,   1,  333,  7 },
    {  42, "Frequency",          766,  540,  65,  64,  0, 166,   3,   37,  7 },
    {  43, "Shape",              766,  602, 115,  32,  0,   4,   0,   38,  7 },
    {  44, "Amount",             831,  540,  60,  64,  0, 127,   3,  222,  7 },
    {  45, "Destination",        766,  634, 115,  32,  0,  43,   0,   40,  7 },
    {  46, "Sync",               814,  523,  64,  16,  0,   1,   1,  333,  7 },
    {  47, "Frequency",          904,  540,  65,  64,  0, 166,   3,   37,  7 },
    {  48, "Shape",              904,  602, 115,  32,  0,   4,   0,   38,  7 },
    {  49, "Amount",             969,  540,  60,  64,  0, 127,   3,  222,  7 },
    {  50, "Destination",        904,  634, 115,  32,  0,  43,   0,   40,  7 },
    {  51, "Sync",               952,  523,  64,  16,  0,   1,   1,  333,  7 },
    {  52, "Frequency",         1042,  540,  65,  64,  0, 166,   3,   37,  7 },
    {  53, "Shape",             1042,  602, 115,  32,  0,   4,   0,   38,  7 },
    {  54, "Amount",            1107,  540,  60,  64,  0, 127,   3,  222,  7 },
    {  55, "Destination",       1042,  634, 115,  32,  0,  43,   0,   40,  7 },
    {  56, "Sync",              1090,  523,  64,  16,  0,   1,   1,  333,  7 },
    {  57, "Destination",         55,  550, 105,  32,  0,  43,   0,   40,  3 },
    {  58, "Amount",             180,  540,  65,  64,  0, 254,   3,  555,  3 },
    {  59, "Velocity",           245,  540,  65,  64,  0, 127,   3,  222,  3 },
    {  60, "Delay",              310,  540,  65,  64,  0, 127,   3,  222,  3 },
    {  61, "Attack",             115,  604,  65,  64,  0, 127,   3,  222,  3 },
    {  62, "Decay",              180,  604,  65,  64,  0, 127,   3,  222,  3 },
    {  63, "Sustain",            245,  604,  65,  64,  0, 127,   3,  222,  3 },
    {  64, "Release",            310,  604,  65,  64,  0, 127,   3,  222,  3 },
    {  65, "Mod Source",         624,  219, 110,  32,  0,  20,   0,   65,  4 },
    {  66, "Amount",             739,  222,  48,  64,  0, 254,   3,  555,  4 },
    {  67, "Mod Dest",           624,  251, 110,  32,  0,  43,   0,   40,  4 },
    {  68, "Mod Source",         624,  293, 110,  32,  0,  20,   0,   65,  4 },
    {  69, "Amount",             739,  297,  48,  64,  0, 254,   3,  555,  4 },
    {  70, "Mod Dest",           624,  325, 110,  32,  0,  43,   0,   40,  4 },
    {  71, "Mod Source",         624,  367, 110,  32,  0,  20,   0,   65,  4 },
    {  72, "Amount",             739,  370,  48,  64,  0, 254,   3,  555,  4 },
    {  73, "Mod Dest",           624,  398, 110,  32,  0,  43,   0,   40,  4 },
    {  74, "Mod Source",         624,  439, 110,  32,  0,  20,   0,   65,  4 },
    {  75, "Amount",             739,  445,  48,  64,  0, 254,   3,  555,  4 },
    {  76, "Mod Dest",           624,  473, 110,  32,  0,  43,   0,   40,  4 },
    {  77, "Sequence 1 Dest",   1207, -150, 130,  32,  0,  43,   0,   40, -1 },
    {  78, "Sequence 2 Dest",   1207, -115, 130,  32,  0,  43,   0, 4078, -1 },
    {  79, "Sequence 3 Dest",   1207,  -80, 130,  32,  0,  43,   0,   40, -1 },
    {  80, "Sequence 4 Dest",   1207,  -45, 130,  32,  0,  43,   0, 4080, -1 },
    {  81, "Amount",             926,  202,  48,  62,  0, 254,   3,  555,  5 },
    {  82, "Mod Wheel Dest.",    811,  229, 110,  32,  0,  43,   0,   40,  5 },
    {  83, "Amount",             926,  262,  48,  62,  0, 254,   3,  555,  5 },
    {  84, "Pressure Dest.",     811,  289, 110,  32,  0,  43,   0,   40,  5 },
    {  85, "Amount",             926,  322,  48,  62,  0, 254,   3,  555,  5 },
    {  86, "Breath Dest.",       811,  349, 110,  32,  0,  43,   0,   40,  5 },
    {  87, "Amount",             926,  382,  48,  62,  0, 254,   3,  555,  5 },
    {  88, "Velocity Dest.",     811,  409, 110,  32,  0,  43,   0,   40,  5 },
    {  89, "Amount",             926,  442,  48,  62,  0, 254,   3,  555,  5 },
    {  90, "Foot Dest.",         811,  469, 110,  32,  0,  43,   0,   40,  5 },
    {  91, "Tempo",              995,  222,  55,  64, 30, 250,   3,  444,  8 },
    {  92, "Clock Divide",      1055,  229,  95,  32,  0,  12,   0,   92,  8 },
    {  93, "Pitch Bend Range",   979,   70,  96,  32,  0,  12,   0,   93, -1 },
    {  94, "Sequencer Trigger", 1055,  266,  95,  32,  0,   4,   0,   94,  8 },
    {  95, "Unison Mode",       1024,  429, 110,  32,  0,   4,   0,   95,  6 },
    {  96, "Unison Assign",     1024,  465, 110,  32,  0,   5,   0,   96,  6 },
    {  97, "Arpeggiator Mode",  1055,  349,  95,  32,  0,  14,   0,   97,  8 },
    {  98, "Repeat Mode",         48,  610,  69,  45,  0,   1, 101,  333,  3 },
    {  99, "On/Off",            1060,  401, 100,  20,  0,   1,   1,  333,  6 },
    { 100, "Arp",                996,  350,  60,  20,  0,   1,   1,  333,  8 },
    { 101, "Gated Sequencer",    996,  310, 129,  20,  0,   1,   1,  333,  8 },
    { 118, "Split",             1040,  120,  50,  32,  0, 127,   0,  778,  9 },
    { 119, "Stack A/B",          960,  120,  70,  32,  0,   2,   0,  119,  9 },
} };

// One framed section: its title in the top left corner, its frame at (x, y, width, height).
struct EditorSectionRow
{
    // Drawn near the frame's top-left corner, 9 right and 17 down in design units as the page
    // paints it.
    const char* title;
    // The frame in design pixels, scaled for drawing and for findSection's strict hit test;
    // sections 1 to 3 share x 43 and width 562 and stack 163 apart.
    int x, y, width, height;
};

// Ten sections, so the page's right-click codes from sections run 100..109.
inline constexpr int editorSectionCount = 10;

// Section 9 (split point and layer stacking) has no title.
inline constexpr std::array<EditorSectionRow, editorSectionCount> editorSectionTable { {
    //  title                x    y   w    h
    { "OSCILLATORS",        43,  14, 454, 153 },
    { "LOW PASS FILTER",    43, 177, 562, 153 },
    { "AMP",                43, 340, 562, 153 },
    { "ENVELOPE 3",         43, 503, 562, 153 },
    { "MODULATORS",        617, 177, 176, 316 },
    { "CONTROLS",          804, 177, 176, 316 },
    { "UNISON",            991, 382, 176, 111 },
    { "LFO",               617, 503, 551, 153 },
    { "SEQUENCER & ARP",   991, 177, 176, 195 },
    { "",                  885,  98, 282,  62 },
} };

// The rows of the split point and layer stacking controls, and their section.
inline constexpr int splitRow = 102, stackRow = 103;
// Both rows lie inside section 9's frame, which spans x 885..1167 and y 98..160: the split control
// covers 1040..1090 by 104..136 and the stacking control 960..1030 by 104..136.
inline constexpr int splitSection = 9;

// The page's row of a parameter number (0..101, 118, 119), -1 for any other number.
constexpr int editorRowOfParameter (int parameter)
{
    // Parameters 0..101 sit on the row of the same number, so parameter 40 is row 40.
    if (parameter >= 0 && parameter <= 101)
        return parameter;

    // Parameter 118 is not at row 118; it maps to the split row, 102.
    if (parameter == 118)
        return splitRow;

    // Parameter 119 maps to the stacking row, 103.
    if (parameter == 119)
        return stackRow;

    // Any other number, such as 102 through 117 or a negative one, has no control on the page.
    return -1;
}

// The envelope editors and the rows of their attack, decay, sustain and release: the filter
// envelope (0), the amplifier envelope (1) and the third envelope (2).
inline constexpr int envelopeCount = 3;
// Each envelope's four stage rows start here and run on consecutively: 23..26, 33..36 and 61..64,
// each Attack, Decay, Sustain, Release in the table.
inline constexpr std::array<int, envelopeCount> envelopeFirstRow { 23, 33, 61 };
// The sections each envelope editor sits in, the filter, amp and third-envelope frames; the page
// places each editor 3 design pixels below its section's top.
inline constexpr std::array<int, envelopeCount> envelopeSection { 1, 2, 3 };
