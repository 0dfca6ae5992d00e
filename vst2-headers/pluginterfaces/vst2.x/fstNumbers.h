// Included by the two forwarding headers: fst's headers with the one opcode number they leave
// open filled in. JUCE includes this inside its own namespace, so it must not include system
// headers.
#pragma once

// fst knows the keyboard-focus opcode only by name (it gives it a placeholder number that no host
// sends), so JUCE's answer to it would never reach a host. VST 2 hosts send it as opcode 57 and
// pass keys to an editor that answers 1.
#define effKeysRequired fstUnnumberedKeysRequired
#include <pluginterfaces/fst/aeffectx.h>
#undef effKeysRequired
enum { effKeysRequired = 57 };
