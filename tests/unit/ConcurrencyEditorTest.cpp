// The editor opened and closed, and bank receives started and cancelled in it, while the
// synthesizer sends on the MIDI input thread: for ThreadSanitizer. The editor is on no window:
// painting runs on the message thread alone, and under the sanitizer it would take minutes.
#include "EditorWindowFixture.h"
#include "SynthesizerPlayer.h"

#include "editor/widgets/ProgBar.h"

#include <thread>

class ConcurrencyEditor : public DeviceLinkTest {};

TEST_F (ConcurrencyEditor, EditorComesAndGoesWhileTheSynthesizerSendsAndBanksArrive)
{
    EditorInstance instance { EditorInstance::OffScreen {} };
    std::atomic<bool> stop { false };
    std::thread player ([&] { playTheSynthesizer (*model, stop); });

    for (int round = 0; round < 8; ++round)
    {
        auto& main = instance.main();
        main.startBankTransfer (round % 2 == 0 ? 0 : 7, round % 2);
        EditorInstance::settle (30);

        // Every other round the editor closes in the middle of the receive.
        if (round % 2 == 0 && main.progressBar != nullptr)
        {
            main.kivbutClicked (main.progressBar->cancelButton.get());   // CANCEL pressed
            EditorInstance::settle (20);
        }

        instance.close();
        EXPECT_FALSE (instance.state().transferActive);
        EXPECT_FALSE (instance.state().bankReceiving);
        EXPECT_EQ (instance.state().getNumListeners(), 0);
        instance.open();
        EXPECT_EQ (instance.state().getNumListeners(), 1);
    }

    stop = true;
    player.join();
    EditorInstance::settle (50);
    EXPECT_EQ (instance.main().progressBar, nullptr);
}
