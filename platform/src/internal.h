#pragma once
// Pieces shared by the platform's own sources.
#include <string>
#include <vector>

#include "platform/key_decoder.h"

namespace morvane::internal {

// A descriptor that turns readable when a signal has been noted, so that a key wait blocked in
// poll() wakes and the console loop takes the signal. -1 before InstallSignalHandlers.
int SignalWakeDescriptor();
void DrainSignalWake();
// Makes the descriptor readable; safe inside a signal handler.
void WakeKeyWait();

// Whether terminfo has an entry for $TERM that can show the game: one with cursor addressing
// (not dumb, not a generic or unknown type).
bool TerminalUsable();
// The key sequences of $TERM's entry.
std::vector<KeySequence> TerminfoKeys();
// A terminfo string as the terminal is to get it: its padding ($<...>) turned into the delay or
// the padding characters it stands for (tputs), or dropped where the terminal needs none.
std::string Padded(const std::string& value);
// Clears the terminal with terminfo's clear capability, cursor to the top left (outside curses).
void ClearTerminalScreen();

}  // namespace morvane::internal
