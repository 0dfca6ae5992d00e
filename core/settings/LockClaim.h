#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// A claim on a lock (FileLock's second step): a file that only one holder can create (O_EXCL,
// CREATE_NEW, also on a network file system), so that it needs no lock service of the file
// system. It names its holder (its host, process and a token of its own) and says whether the
// holder took the system's lock on the lock file first. The holder refreshes its time every
// staleAfterMs / 8, from a thread of its own, and deletes it when it lets go.
//
// A claim left by a holder that died is stale, and the next holder deletes it: at once when its
// holder held the system's lock that the next holder now has, or when it names a process of this
// host (this boot, this process namespace) that no longer runs; otherwise once it has stayed as
// it was (content, identity, modification time) for staleAfterMs while the holders of this copy of
// the plug-in's code looked at it. A holder that stops for that long (a suspended process) loses
// its claim. A stale claim is deleted by one holder at a time, under a claim of the same kind on a
// second file (the breaker's), after checking that it is still the claim judged stale.
class LockClaim
{
public:
    enum class Taking
    {
        taken,
        busy,         // another holder has it
        cannotMake    // no claim file can be made here (the folder cannot be written, or something
                      // else has the claim file's name)
    };

    // One try at the claim file (a stale claim is deleted on the way). On `taken`, `claim` holds
    // it.
    static Taking take (const juce::File& claimFile, bool withSystemLock, std::unique_ptr<LockClaim>& claim);

    // Lets the claim go: its file is deleted, unless another holder has taken its name meanwhile.
    ~LockClaim();

    // How long a claim that nobody refreshes keeps others out, when nothing else shows that its
    // holder has gone. Tests shorten it.
    static inline std::atomic<int> staleAfterMs { 4000 };

private:
   #if JUCE_WINDOWS
    using Native = void*;   // the claim file's HANDLE
   #else
    using Native = int;     // the claim file's descriptor
   #endif

    LockClaim (const juce::File& file, Native own);
    void refreshUntilLetGo();

    const juce::File file;
    const Native own;
    std::mutex mutex;
    std::condition_variable wake;
    bool lettingGo = false;
    std::thread beat;

    JUCE_DECLARE_NON_COPYABLE (LockClaim)
};
