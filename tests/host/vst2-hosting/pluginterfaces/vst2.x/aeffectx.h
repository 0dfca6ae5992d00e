// Forwards JUCE's VST 2 hosting includes to the free VST 2 ABI headers (Debian's fst-dev), with
// one change: JUCE's hosting code sizes VstSpeakerArrangement as holding 8 speakers, while fst
// declares an open array; the fst type is renamed out of the way and the 8-entry form declared.
// JUCE includes this file inside its own namespace, so it must not include system headers.
#pragma once
#define VstSpeakerArrangement fstOpenSpeakerArrangement
#include <pluginterfaces/fst/aeffectx.h>
#undef VstSpeakerArrangement

struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    VstSpeakerProperties speakers[8];
};
