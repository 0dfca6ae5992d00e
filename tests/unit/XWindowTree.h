#pragma once

// Where a native window sits in the X window tree (kept apart from JUCE: Xlib's macros clash with
// its names).
namespace XWindowTree
{
// The parent of an X window (the root window for a top-level one); 0 when it cannot be asked.
unsigned long parentOf (unsigned long window);
} // namespace XWindowTree
