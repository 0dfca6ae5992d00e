// The VST 2 preset-bank header (fxBank) that JUCE's VST3 wrapper writes in front of its state
// when the VST3 plug-in replaces a VST 2 one, and reads back from VST 2 projects. Declared here
// from what the wrapper uses of it: big-endian 32-bit fields, then the opaque chunk at offset 160.
// JUCE includes this file inside its own namespace, so it must not include system headers.
#pragma once

struct fxBank
{
    int chunkMagic;       // "CcnK"
    int byteSize;         // size of the rest, from fxMagic on
    int fxMagic;          // "FBCh": a bank stored as one opaque chunk
    int version;
    int fxID;             // the plug-in's unique ID
    int fxVersion;
    int numPrograms;
    int currentProgram;
    char future[124];

    union
    {
        struct
        {
            int size;     // size of chunk in bytes
            char chunk[1];
        } data;
    } content;
};
