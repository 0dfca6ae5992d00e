#pragma once

// JUCE's side of the X connection, as the tests' mouse needs it (kept apart from the test files:
// Xlib's macros clash with their names).
namespace XEventQueue
{
// Has JUCE handle, now, every event that the X server has sent it for what was asked so far (a
// window shown or hidden, the input focus moved). JUCE reads its connection only when data comes
// in: a round trip of its own takes in the events that arrived by then, and they wait in Xlib's
// queue until more data comes. A person's mouse comes through the same connection, behind them;
// a mouse event handed straight to a window's peer would overtake them.
void takeIn();
} // namespace XEventQueue
