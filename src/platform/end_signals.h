#pragma once

namespace tw::platform {

// The signals that ask a program to end as its own quit does: SIGTERM (logout, shutdown),
// SIGHUP (the terminal gone) and SIGINT (Ctrl+C). Catching them lets the play-through be kept
// before the program ends; their handler only records the signal (and writes one byte when
// told to), so the program itself decides when to act on it.

// For a program with an event loop: from now on these signals are caught, and each writes one
// byte to `notify_fd` (the nonblocking write end of a pipe that the loop watches). System
// calls that a signal interrupts restart.
void ForwardEndSignals(int notify_fd);

// For a program that waits in blocking reads: from now on these signals are caught, and a
// read or wait that one interrupts fails with EINTR instead of going on waiting.
void CatchEndSignals();

// Gives these signals back their default action (ending the program at once), for when nothing
// watches them any longer.
void StopCatchingEndSignals();

// The last of these signals caught since ForwardEndSignals or CatchEndSignals, 0 while none
// has come. Safe to call at any time.
int CaughtEndSignal();

}  // namespace tw::platform
