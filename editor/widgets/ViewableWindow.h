#pragma once

// Whether the platform shows a native window of the editor: on X11 its map state, which is
// "viewable" only when the window and every window around it (a host's, which JUCE cannot see)
// are mapped; on Windows whether it and every window around it are visible. Elsewhere JUCE's own
// view of the component is taken as it is: any native window counts as shown. Message thread only; `nativeWindow` is a handle as ComponentPeer::getNativeHandle
// gives it.
namespace ViewableWindow
{
bool isViewable (void* nativeWindow);
} // namespace ViewableWindow
