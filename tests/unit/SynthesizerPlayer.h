#pragma once

#include "tools/synthmodel/SynthModel.h"

#include <atomic>
#include <chrono>
#include <thread>

// The synthesizer played by a person: knobs, notes, wheels, program selections and dumps, on the
// thread that calls this, until `stop` is set.
inline void playTheSynthesizer (SynthModel& model, std::atomic<bool>& stop)
{
    juce::Random r (7);
    const auto edit = SynthModel::makeEditBufferDump (SynthModel::makeFactoryRecord (1, 3));

    for (int i = 0; ! stop; ++i)
    {
        switch (i % 6)
        {
            case 0: model.turnKnob (r.nextInt (184), r.nextInt (128)); break;
            case 1: model.playNote (40 + r.nextInt (40), 1 + r.nextInt (127)); break;
            case 2: model.movePitchWheel (r.nextInt (16384)); break;
            case 3: model.moveModWheel (r.nextInt (128)); break;
            case 4: if (i % 60 == 4) model.selectProgram (r.nextInt (2), r.nextInt (128)); break;
            default: model.sendRaw (SynthModel::makeProgramDump (r.nextInt (2), r.nextInt (128), SynthModel::makeFactoryRecord (0, i % 128))); break;
        }

        if (i % 30 == 0)
            model.sendRaw (edit);

        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
}
