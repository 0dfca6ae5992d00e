// Forwards JUCE's VST 2 includes to the free VST 2 ABI headers (Debian's fst-dev).
// JUCE includes this file inside its own namespace, so it must not include system headers.
#pragma once
#include "fstNumbers.h"
