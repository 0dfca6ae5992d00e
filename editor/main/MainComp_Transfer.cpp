// Bank transfers: receiving banks from the synthesizer (advanced by the device state on the MIDI
// input thread, shown here through its progress events, ended here when nothing answers) and
// transmitting the bank copies to it (paced here by the timer, on the message thread, and sent by
// the output's own thread).
#include "editor/main/MainComp.h"

#include "core/processor/XelmarAudioProcessor.h"
#include "editor/widgets/BoxKeys.h"
#include "editor/widgets/ProgBar.h"

namespace
{
bool isTransmitMode (int mode)
{
    return mode == 100 || mode == 107;
}
} // namespace

void MainComp::startBankTransfer (int mode, int bank)
{
    const bool receive = mode == 0 || mode == 7;

    if ((! receive && ! isTransmitMode (mode)) || (bank != 0 && bank != 1) || progressBar != nullptr)
        return;

    if (! outputOpenOrSaySo())
        return;

    progressBar = std::make_unique<ProgBar> (getWidth(), getHeight());
    addAndMakeVisible (*progressBar);
    deviceState.transferActive = true;
    deviceState.transferMode = mode;
    progressBar->setAlwaysOnTop (true);
    progressBar->cancelButton->addListener (this);

    // The bar covers the whole editor and takes the keyboard, so that nothing else of this
    // editor takes input while the transfer runs; other plug-in instances are not affected.
    raiseDialogs();
    BoxKeys::takeFocus (*progressBar);

    stopTimer();

    if (receive)
    {
        receivePosition = bank * RecordLayout::programsPerBank;
        lastAnswerMs = deviceState.ports->now();
        deviceState.startBankReceive (mode, bank);
        startTimer (receiveTimerMs);
        return;
    }

    transmitBank = bank;
    transmitSlot = 0;
    transmitTicket = 0;
    startTimer (transmitTimerMs);
}

void MainComp::timerCallback()
{
    if (progressBar == nullptr || ! deviceState.transferActive)
        stopTimer();
    else if (isTransmitMode (deviceState.transferMode))
        advanceTransmit();
    else if (deviceState.bankReceiving)
        watchReceive();
}

void MainComp::advanceTransmit()
{
    auto& ports = *deviceState.ports;

    // The times the output's thread reports decide, not the number of ticks: JUCE's timers drift
    // and stall, and an output may take as long as the line to send a dump.
    if (transmitTicket != 0 && ! transmitPacer.isDue (ports.now(), ports.getSendReport (transmitTicket)))
        return;

    // An output closed under a running transmit takes nothing more.
    if (! ports.outputOpen)
    {
        finishBankTransfer();
        showMessage (noOutputText);
        return;
    }

    sendNextDump();
}

void MainComp::watchReceive()
{
    // Each answer makes the device state ask for the next program; a position that has not moved
    // for the time-out means that nothing answered.
    const double now = deviceState.ports->now();
    const int position = deviceState.transferBank * RecordLayout::programsPerBank + deviceState.transferProgram;

    if (position != receivePosition)
    {
        receivePosition = position;
        lastAnswerMs = now;
        return;
    }

    if (now - lastAnswerMs < receiveTimeoutMs)
        return;

    cancelBankReceive();
    finishBankTransfer();
    showMessage (noAnswerText);
}

void MainComp::sendNextDump()
{
    const int bank = transmitBank, slot = transmitSlot;
    juce::MemoryBlock record;
    {
        const juce::ScopedLock sl (deviceState.dataLock);
        record = deviceState.bankCopies[bank]->getProgramData (slot);
    }

    transmitTicket = deviceState.sendProgramDump (bank, slot, record);
    showTransferProgress (bank, slot);

    if (++transmitSlot < RecordLayout::programsPerBank)
        return;

    if (deviceState.transferMode == 107 && bank == 0)
    {
        transmitBank = 1;
        transmitSlot = 0;
        return;
    }

    finishBankTransfer();
}

void MainComp::showTransferProgress (int bank, int program)
{
    if (progressBar == nullptr)
        return;

    progressBar->setProgress (juce::jlimit (0, 127, program), (bank == 0 ? "A:" : "B:") + juce::String (program + 1));
}

void MainComp::cancelBankReceive()
{
    deviceState.cancelBankReceive();
}

void MainComp::finishBankTransfer()
{
    deviceState.transferActive = false;
    deviceState.bankReceiving = false;

    deviceState.transferMode = -1;
    hideAndDelete (progressBar);
    stopTimer();
    raiseDialogs();
}
