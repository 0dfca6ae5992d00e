// What the bounded driver's main does before the first input, for the same targets run by clang's
// libFuzzer (scripts/fuzz-coverage.sh): JUCE's message manager for the whole run and a temporary
// HOME.
#include "FuzzHome.h"

#include <juce_events/juce_events.h>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Kept until the process ends: libFuzzer never returns to a caller that could end it.
    static auto* juceInit = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceInit);
    useTemporaryHome();
    return 0;
}
