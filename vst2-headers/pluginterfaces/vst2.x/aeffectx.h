// Forwards JUCE's VST 2 includes to the free VST 2 ABI headers (Debian's fst-dev).
#pragma once
#include "fstNumbers.h"
