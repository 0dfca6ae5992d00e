/*
 * Simulates the instrument's side of a MIDI link for tests and tools. Bytes sent to the model's
 * Destination arrive in receiveMidi on the sender's thread and may first pass a cable-rate limit.
 * parseByte then joins SysEx and keeps running status, and hands complete messages to handleShort
 * or handleSysex, which update the edit buffer, banks, globals and sounding notes and queue
 * answers. Every handler runs with lock held, and queued answers leave through the model's Source
 * only after the lock is released. Front-panel methods change the same state and send the matching
 * MIDI on the Source, and the take methods hand over what was heard and clear it.
 */
#include "tools/synthmodel/SynthModel.h"

#include <algorithm>

#include <iterator>
#include <utility>

namespace
{
// Length of a packed record: 55 groups, each a top-bit byte followed by up to seven data bytes,
// with the last group cut short so the total is 55 * 8 - 1 = 439. A program dump is then 6 + 439 +
// 1 = 446 bytes and an edit-buffer dump 4 + 439 + 1 = 444, the sizes handleSysex checks.
constexpr int packedSize = 439;
// Bytes 0..383 of a Record travel with their low seven bits; byte 384 travels only as a top bit,
// and bytes 385..399 are never sent.
constexpr int sentBytes = 384;

// Number of data bytes after a channel status: one for program change and channel pressure, two
// for every other channel message. parseByte never calls this with status 0, which is what it
// stores for system messages.
int messageLength (int status)
{
    switch (status & 0xF0)
    {
        case 0xC0:
        case 0xD0: return 1;
        default:   return 2;
    }
}
} // namespace

SynthModel::SynthModel (VirtualMidiDevices& d, const juce::String& o, const juce::String& i)
    : outName (o), inName (i), devices (d)
{
    // Every slot gets its own factory record, and the edit buffer starts as bank A program 1.
    for (int b = 0; b < 2; ++b)
        for (int p = 0; p < 128; ++p)
            banks[(size_t) b][(size_t) p] = makeFactoryRecord (b, p);

    editBuffer = banks[0][0];

    // Global parameters as on an instrument set up for the editor: all channels, parameters sent
    // as NRPN and all received, controllers and SysEx on.
    constexpr int setUpGlobals[] = { 12, 50, 0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 7, 0, 0, 12, 0 };

    // Only the first 24 globals are set here; the other 76 stay 0.
    for (size_t g = 0; g < std::size (setUpGlobals); ++g)
        globals[g] = setUpGlobals[g];

    // out is a Source, the device the plug-in opens as its input; in is a Destination whose
    // receiver is this model, so what the plug-in sends there calls receiveMidi.
    out = devices.addInput (outName);
    in = devices.addOutput (inName, *this);
}

// Removing the Destination detaches this model as its receiver and waits for any receiveMidi in
// progress, so no bytes reach the model after this.
SynthModel::~SynthModel()
{
    devices.removeOutput (in->info.identifier);
    devices.removeInput (out->info.identifier);
}

// Byte i is (i * 7 + bank * 31 + program * 13) & 0xFF, so slots differ and many bytes have bit 7
// set: for bank 0 program 0, byte 20 is 140. Bytes 184..199 then hold the name, "Model A001"
// padded with six spaces, and bytes 384..399 stay 0.
SynthModel::Record SynthModel::makeFactoryRecord (int bank, int program)
{
    Record r {};

    for (int i = 0; i < sentBytes; ++i)
        r[(size_t) i] = (juce::uint8) ((i * 7 + bank * 31 + program * 13) & 0xFF);

    const auto name = juce::String ("Model ") + (bank == 0 ? "A" : "B") + juce::String (program + 1).paddedLeft ('0', 3);

    for (int c = 0; c < 16; ++c)
        r[(size_t) (184 + c)] = (juce::uint8) (c < name.length() ? name[c] : ' ');

    return r;
}

//==============================================================================
SynthModel::Record SynthModel::getEditBuffer() const
{
    const std::lock_guard<std::mutex> g (lock);
    return editBuffer;
}

SynthModel::Record SynthModel::getProgram (int bank, int program) const
{
    const std::lock_guard<std::mutex> g (lock);
    // Bank and program are masked, so bank 2 reads bank A and program 130 reads program 2.
    return banks[(size_t) (bank & 1)][(size_t) (program & 127)];
}

int SynthModel::getGlobal (int index) const
{
    const std::lock_guard<std::mutex> g (lock);
    return globals[(size_t) index];
}

void SynthModel::setProgram (int bank, int program, const Record& record)
{
    const std::lock_guard<std::mutex> g (lock);
    banks[(size_t) (bank & 1)][(size_t) (program & 127)] = record;
}

void SynthModel::setGlobal (int index, int value)
{
    const std::lock_guard<std::mutex> g (lock);
    globals[(size_t) index] = value;
}

// Also resets the parser: a half-received SysEx or short message is dropped and running status is
// lost, so data bytes are ignored until a new status byte arrives. Sounding notes are cleared,
// while the channel, edit buffer, banks and globals are kept.
void SynthModel::powerCycle()
{
    const std::lock_guard<std::mutex> g (lock);
    nrpnMsb = nrpnLsb = -1;
    dataMsb = 0;
    status = 0;
    inSysex = false;
    noteVelocity.fill (0);
}

void SynthModel::setChannel (int ch)
{
    const std::lock_guard<std::mutex> g (lock);
    // Out-of-range channels are clamped: 0 becomes 1 and 17 becomes 16.
    channel = juce::jlimit (1, 16, ch);
}

std::vector<SynthModel::Note> SynthModel::getSoundingNotes() const
{
    const std::lock_guard<std::mutex> g (lock);
    std::vector<Note> sounding;

    for (int n = 0; n < 128; ++n)
        if (noteVelocity[(size_t) n] > 0)
            sounding.push_back ({ n, noteVelocity[(size_t) n] });

    return sounding;
}

void SynthModel::setAnswerDelayMs (int ms) { const std::lock_guard<std::mutex> g (lock); answerDelayMs = ms; }
void SynthModel::dropNextAnswer() { const std::lock_guard<std::mutex> g (lock); dropNext = true; }
void SynthModel::setSilent (bool s) { const std::lock_guard<std::mutex> g (lock); silent = s; }
void SynthModel::setAnswersLeft (int n) { const std::lock_guard<std::mutex> g (lock); answersLeft = n; }
int SynthModel::getNumAnswers() const { const std::lock_guard<std::mutex> g (lock); return answers; }
int SynthModel::getNumProgramRequests() const { const std::lock_guard<std::mutex> g (lock); return programRequests; }
// Restarts the leaky bucket empty, timed from now.
void SynthModel::setWireLimit (bool on, int bufferBytes)
{
    const std::lock_guard<std::mutex> g (lock);
    wireLimited = on;
    wireBufferBytes = bufferBytes;
    wireLevel = 0.0;
    wireTime = juce::Time::getMillisecondCounterHiRes();
}

int SynthModel::getBytesLost() const { const std::lock_guard<std::mutex> g (lock); return bytesLost; }

int SynthModel::getNumMessagesReceived() const { const std::lock_guard<std::mutex> g (lock); return messagesReceived; }

// Each take hands over everything heard since the last take and leaves the list empty.
std::vector<SynthModel::Controller> SynthModel::takeControllers()
{
    const std::lock_guard<std::mutex> g (lock);
    return std::exchange (controllers, {});
}

std::vector<std::vector<juce::uint8>> SynthModel::takeShortMessages()
{
    const std::lock_guard<std::mutex> g (lock);
    return std::exchange (shortMessages, {});
}

std::vector<std::vector<juce::uint8>> SynthModel::takeSysex()
{
    const std::lock_guard<std::mutex> g (lock);
    return std::exchange (sysexMessages, {});
}

//==============================================================================
// Front panel

void SynthModel::send (std::initializer_list<juce::uint8> bytes)
{
    out->sendRaw (std::data (bytes), (int) bytes.size());
}

// Changes the model's own state as the knob would, then sends the NRPN as four controllers. Number
// 300 with value 130 goes out as CC99 = 2, CC98 = 44, CC6 = 1, CC38 = 2. Numbers 384..483 are
// globals; higher numbers change nothing here but are still sent.
void SynthModel::turnKnob (int number, int value)
{
    int ch;
    {
        // The channel is read under the lock, and the lock is released before anything is sent.
        const std::lock_guard<std::mutex> g (lock);
        ch = channel - 1;

        if (number < 384)
            editBuffer[(size_t) number] = (juce::uint8) value;
        else if (number < 384 + numGlobals)
            globals[(size_t) (number - 384)] = value;
    }

    const auto status = (juce::uint8) (0xB0 | ch);
    send ({ status, 99, (juce::uint8) ((number >> 7) & 0x7F) });
    send ({ status, 98, (juce::uint8) (number & 0x7F) });
    send ({ status, 6, (juce::uint8) ((value >> 7) & 0x7F) });
    send ({ status, 38, (juce::uint8) (value & 0x7F) });
}

void SynthModel::playNote (int note, int velocity) { send ({ (juce::uint8) (0x90 | (channel - 1)), (juce::uint8) note, (juce::uint8) velocity }); }
void SynthModel::releaseNote (int note) { send ({ (juce::uint8) (0x80 | (channel - 1)), (juce::uint8) note, 0 }); }
// The 14-bit value goes low seven bits first, so 8192 sends 0x00 then 0x40.
void SynthModel::movePitchWheel (int v) { send ({ (juce::uint8) (0xE0 | (channel - 1)), (juce::uint8) (v & 0x7F), (juce::uint8) ((v >> 7) & 0x7F) }); }
void SynthModel::moveModWheel (int v) { send ({ (juce::uint8) (0xB0 | (channel - 1)), 1, (juce::uint8) (v & 0x7F) }); }

// The model's own messages never come back through its parser, so the edit buffer is loaded here
// directly. The bank index is masked as in getProgram, while the full value is kept in bankSelect
// and sent as CC32.
void SynthModel::selectProgram (int bank, int program)
{
    {
        const std::lock_guard<std::mutex> g (lock);
        bankSelect = bank;
        editBuffer = banks[(size_t) (bank & 1)][(size_t) (program & 127)];
    }

    send ({ (juce::uint8) (0xB0 | (channel - 1)), 32, (juce::uint8) bank });
    send ({ (juce::uint8) (0xC0 | (channel - 1)), (juce::uint8) program });
}

void SynthModel::sendRaw (const std::vector<juce::uint8>& bytes)
{
    out->sendRaw (bytes.data(), (int) bytes.size());
}

//==============================================================================
// Dump forms

std::vector<juce::uint8> SynthModel::pack (const juce::uint8* record)
{
    // Each group is one byte holding bit 7 of up to seven record bytes (bit k for byte group * 7 +
    // k), followed by those bytes' low seven bits. The loop stops at 439 bytes, so group 54
    // carries bytes 378..383 in full and byte 384 only as bit 6 of its top byte.
    std::vector<juce::uint8> packed;

    for (int group = 0; (int) packed.size() < packedSize; ++group)
    {
        juce::uint8 top = 0;

        for (int k = 0; k < 7; ++k)
        {
            const int i = group * 7 + k;
            // The bound lets byte 384's bit 7 into the last top byte, even though its low bits are
            // never pushed.
            if (i <= sentBytes && (record[i] & 0x80) != 0)
                top |= (juce::uint8) (1 << k);
        }

        packed.push_back (top);

        for (int k = 0; k < 7 && (int) packed.size() < packedSize; ++k)
            packed.push_back ((juce::uint8) (record[group * 7 + k] & 0x7F));
    }

    return packed;
}

bool SynthModel::unpack (const juce::uint8* packed, Record& record)
{
    // Reverses pack: every 8 packed bytes become 7 record bytes, with the top byte supplying bit 7
    // of each. It reads exactly 439 bytes and always returns true; bytes 385..399 come back 0, and
    // byte 384 keeps only its bit 7.
    record.fill (0);
    int out = 0;

    for (int pos = 0; pos < packedSize; pos += 8)
    {
        const auto top = packed[pos];

        // In the last group (pos 432) only six data bytes exist, so k stops at 5 and fills record
        // bytes 378..383.
        for (int k = 0; k < 7 && pos + 1 + k < packedSize; ++k)
            record[(size_t) out + (size_t) k] = (juce::uint8) (packed[pos + 1 + k] | (((top >> k) & 1) << 7));

        if (pos + 8 > packedSize)   // the final short group: its top bit 6 belongs to byte 384
            record[(size_t) out + 6] = (juce::uint8) (record[(size_t) out + 6] | (((top >> 6) & 1) << 7));

        out += 7;
    }

    return true;
}

std::vector<juce::uint8> SynthModel::makeProgramDump (int bank, int program, const Record& record)
{
    // Layout F0 01 23 02 bank program, the packed record, then F7: the form handleSysex stores as
    // a program dump.
    std::vector<juce::uint8> dump { 0xF0, 0x01, 0x23, 0x02, (juce::uint8) bank, (juce::uint8) program };
    const auto packed = pack (record.data());
    dump.insert (dump.end(), packed.begin(), packed.end());
    dump.push_back (0xF7);
    return dump;
}

std::vector<juce::uint8> SynthModel::makeEditBufferDump (const Record& record)
{
    // The same as a program dump but with command 03 and no bank or program.
    std::vector<juce::uint8> dump { 0xF0, 0x01, 0x23, 0x03 };
    const auto packed = pack (record.data());
    dump.insert (dump.end(), packed.begin(), packed.end());
    dump.push_back (0xF7);
    return dump;
}

std::vector<juce::uint8> SynthModel::makeGlobalDump() const
{
    // Each global goes as two 4-bit nibbles, low first, so 50 becomes 02 03. Only the low 8 bits
    // of a value travel, and the dump is 4 + 200 + 1 = 205 bytes.
    std::vector<juce::uint8> dump { 0xF0, 0x01, 0x23, 0x0F };

    for (auto g : globals)
    {
        dump.push_back ((juce::uint8) (g & 0x0F));
        dump.push_back ((juce::uint8) ((g >> 4) & 0x0F));
    }

    dump.push_back (0xF7);
    return dump;
}

//==============================================================================
// What arrives

void SynthModel::receiveMidi (const juce::uint8* bytes, int size)
{
    std::vector<std::vector<juce::uint8>> toSend;
    int delay = 0;

    {
        const std::lock_guard<std::mutex> g (lock);

        // Works as a leaky bucket that refuses a whole piece if it would overflow. With level 500,
        // a 512-byte buffer and 2 ms since the last piece, the level falls to 493.75, so a 20-byte
        // piece (513.75) is lost unparsed while a 15-byte piece fits.
        if (wireLimited)
        {
            // The buffer drains at the cable's 3.125 bytes per millisecond.
            const double now = juce::Time::getMillisecondCounterHiRes();
            wireLevel = std::max (0.0, wireLevel - (now - wireTime) * 3.125);
            wireTime = now;

            if (wireLevel + size > wireBufferBytes)
            {
                bytesLost += size;
                return;
            }

            wireLevel += size;
        }

        for (int i = 0; i < size; ++i)
            parseByte (bytes[i]);

        // Answers made while parsing are taken out under the lock and sent after it is released,
        // each scheduled answerDelayMs later on the model's Source.
        delay = answerDelayMs;
        toSend.swap (pendingAnswers);
    }

    for (auto& a : toSend)
        out->sendRaw (a.data(), (int) a.size(), delay);
}

void SynthModel::parseByte (juce::uint8 b)
{
    // Real-time bytes leave SysEx and running status untouched.
    if (b >= 0xF8)
        return;   // real-time messages may come anywhere

    if (b == 0xF0)
    {
        inSysex = true;
        sysex.assign (1, b);
        return;
    }

    if (inSysex)
    {
        if (b == 0xF7)
        {
            sysex.push_back (b);
            inSysex = false;
            ++messagesReceived;
            sysexMessages.push_back (sysex);
            handleSysex();
            return;
        }

        if (b < 0x80)
        {
            // Past 65536 bytes further data is dropped, but the F7 still completes the message.
            if (sysex.size() < 65536)
                sysex.push_back (b);
            return;
        }

        // The status byte that ended it is then handled as a new status below.
        inSysex = false;   // a status byte ends an unfinished SysEx
    }

    if (b >= 0x80)
    {
        // System common bytes (F1..F7 outside SysEx) clear running status, so their data bytes are
        // ignored.
        status = b >= 0xF0 ? 0 : b;
        data.clear();
        return;
    }

    // Data bytes with no status, such as those after powerCycle, are dropped.
    if (status == 0)
        return;

    data.push_back (b);

    // Status is kept, so 90 3C 64 3E 64 yields two note-ons.
    if ((int) data.size() == messageLength (status))
    {
        handleShort();
        data.clear();   // running status
    }
}

void SynthModel::handleShort()
{
    // Messages on every channel are counted and recorded first; only those on the model's channel
    // then change its state.
    ++messagesReceived;
    const int ch = (status & 0x0F) + 1;

    if ((status & 0xF0) == 0xB0)
        controllers.push_back ({ ch, data[0], data[1] });
    else
    {
        std::vector<juce::uint8> m { (juce::uint8) status };
        m.insert (m.end(), data.begin(), data.end());
        shortMessages.push_back (m);
    }

    if (ch != channel)
        return;

    switch (status & 0xF0)
    {
        case 0xB0:
            switch (data[0])
            {
                case 99: nrpnMsb = data[1]; break;
                case 98: nrpnLsb = data[1]; break;
                case 6:  dataMsb = data[1]; break;
                // A value applies at CC38, using the last CC6 as its MSB. The 99/98 selection and
                // dataMsb persist, so another CC38 alone writes the same parameter again. With 99
                // = 3, 98 = 10, 6 = 0, 38 = 5, global 10 (number 394) becomes 5.
                case 38:
                    if (nrpnMsb >= 0 && nrpnLsb >= 0)
                        applyNrpn (nrpnMsb * 128 + nrpnLsb, dataMsb * 128 + data[1]);
                    break;
                case 32: bankSelect = data[1]; break;
                default: break;
            }
            break;

        case 0xC0:
            // Loads from the bank last selected by CC32, masked to A or B; data[0] is below 128,
            // as all data bytes are.
            editBuffer = banks[(size_t) (bankSelect & 1)][(size_t) data[0]];
            break;

        case 0x90:
            // A note-on of velocity 0 stores 0, which getSoundingNotes treats as not sounding.
            noteVelocity[data[0]] = data[1];
            break;

        case 0x80:
            noteVelocity[data[0]] = 0;
            break;

        default:
            break;
    }
}

void SynthModel::applyNrpn (int number, int value)
{
    // Numbers 0..383 write the edit buffer, stored as an 8-bit byte, and 384..483 the globals;
    // other numbers are ignored.
    if (number < 384)
        editBuffer[(size_t) number] = (juce::uint8) value;
    else if (number < 384 + numGlobals)
        globals[(size_t) (number - 384)] = value;
}

void SynthModel::answer (std::vector<juce::uint8> bytes)
{
    // Silent or an exhausted count drops the answer without using up a count. dropNext does use
    // one of answersLeft but is not counted in answers. With answersLeft = 2 and dropNext set, the
    // first request gets no reply, the second does, and then the model falls silent.
    if (silent || answersLeft == 0)
        return;

    if (answersLeft > 0)
        --answersLeft;

    if (dropNext)
    {
        dropNext = false;
        return;
    }

    ++answers;
    pendingAnswers.push_back (std::move (bytes));
}

void SynthModel::handleSysex()
{
    // s is the joined message including F0 and F7, and s[3] is the command. Requests are answered
    // through answer(), while dumps are stored without a reply.
    const auto& s = sysex;

    if (s.size() < 5 || s[1] != 0x01 || s[2] != 0x23)
        return;

    switch (s[3])
    {
        case 0x05:
            // A program request must be exactly F0 01 23 05 bank program F7. It is counted even if
            // the answer is then withheld.
            if (s.size() == 7)
            {
                ++programRequests;
                answer (makeProgramDump (s[4], s[5], banks[(size_t) (s[4] & 1)][(size_t) (s[5] & 127)]));
            }
            break;

        // Edit-buffer and global requests need only the five-byte minimum checked above.
        case 0x06:
            answer (makeEditBufferDump (editBuffer));
            break;

        case 0x0E:
            answer (makeGlobalDump());
            break;

        case 0x02:
            // A program dump is stored only at 446 bytes and for bank 0 or 1; the program number
            // is masked.
            if (s.size() == 446 && s[4] < 2)
                unpack (s.data() + 6, banks[s[4]][s[5] & 127]);
            break;

        case 0x03:
            if (s.size() == 444)
                unpack (s.data() + 4, editBuffer);
            break;

        default:
            break;
    }
}
