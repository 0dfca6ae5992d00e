#pragma once

// On X the editor's window is a subwindow of the host's window that holds it, and the X server
// destroys it together with that window. A host that destroys its window before it closes the
// editor leaves JUCE holding a window that is gone, which JUCE goes on asking about, giving the
// focus to, painting and at last destroying. Each of those is an X error about a window of the
// plug-in's own, on the plug-in's own connection, which Xlib would hand to the process's error
// handler: the host's, and Xlib's default one ends the process.
//
// Such errors are kept on that connection: an error that a window (or drawable) made on the
// plug-in's connection does not exist is dropped there. Every other error of that connection,
// and every error of any other connection (the host's own), reaches the handler as before; the
// handler, which is the host's, is never touched. Elsewhere than on X it does nothing.
namespace GoneWindowErrors
{
// Sets this up for JUCE's connection as it is now (JUCE opens a new one after all its windows
// and instances have gone): called whenever an editor is made. Message thread only.
void keepOnOwnConnection();
} // namespace GoneWindowErrors
