#pragma once

// Keeps a top-level window of the plug-in in front of the host's window that holds the plug-in's
// editor, the way a dialog stays in front of the window it belongs to: on Windows the host's
// top-level window becomes the window's owner, on Linux (X11) the window is marked transient for
// it. Such a window has no taskbar entry of its own, goes with the host's window when that is
// minimised, and does not float over other applications. Message thread only.
//
// Handles are the platform's native window handles as JUCE's ComponentPeer::getNativeHandle
// gives them (an HWND, an X window id).
namespace HostWindowTie
{
// The host's top-level window around a native window of the editor; null when there is none (on
// Windows also when that window belongs to another process).
void* findHostWindow (void* editorWindow);

// Ties `window` (a top-level window) to `hostWindow`; a null hostWindow unties it. Returns whether
// it was done.
bool tie (void* window, void* hostWindow);

// The window that `window` is tied to; null when none.
void* getTiedWindow (void* window);
} // namespace HostWindowTie
