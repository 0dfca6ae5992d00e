#pragma once

// Key presses and releases delivered to a window as the X server delivers a keyboard's: JUCE's
// own key handling then runs as for a person typing, including its record of which keys are down.
// Xlib lives in XKeyEvents.c, away from JUCE (their macros clash).
#ifdef __cplusplus
extern "C" {
#endif

// keysym is X's (the lower-case character for letters); `time` is the X server time in
// milliseconds, which JUCE reads to tell auto-repeat from a release: a release followed by a press
// of the same key at the same time is auto-repeat. With `shifted` the event carries the shift
// state, so a letter reads as upper case. Returns 0 when no display could be opened.
int sendXKeyEvent (unsigned long window, unsigned long keysym, int press, unsigned long time, int shifted);

// Presses or releases a modifier key (Shift, Control, Alt) as the keyboard itself does, through
// the XTEST extension: the server then counts it as held, and every event it sends meanwhile (a
// pointer entering the window, for one) carries it in its state. JUCE takes the modifiers from
// such events, so a modifier only sent to the window would be forgotten at the next one. The key
// event reaches the window that has the input focus. Returns 0 without a display or XTEST.
int holdXModifier (unsigned long keysym, int press);

// Sends the window an event that JUCE ignores. JUCE reads X events when its connection has data:
// events that an earlier round trip already read sit in Xlib's queue until more data comes.
void sendXWakeEvent (unsigned long window);

#ifdef __cplusplus
}
#endif
