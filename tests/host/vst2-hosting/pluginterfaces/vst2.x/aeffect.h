// Forwards JUCE's VST 2 hosting includes to the free VST 2 ABI headers (Debian's fst-dev).
#pragma once
#include "aeffectx.h"
