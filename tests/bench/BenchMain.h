#pragma once

// The main function of a benchmark that needs JUCE's GUI and one processor: the device state
// keeps its files under HOME, so the run gets a throw-away one.
#include "core/processor/XelmarAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

extern "C" void installNonFatalXErrorHandler (void);

namespace BenchMain
{
// Runs the benchmarks with `processor` pointing at a processor made for the run.
inline int run (int argc, char** argv, XelmarAudioProcessor*& processor)
{
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("cantrelle-bench-home", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    // A page on screen (on a bare Xvfb) meets JUCE's harmless X errors.
    installNonFatalXErrorHandler();

    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        XelmarAudioProcessor p;
        processor = &p;

        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        processor = nullptr;
    }

    home.deleteRecursively();
    return 0;
}
} // namespace BenchMain
