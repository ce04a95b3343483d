#pragma once
// The five files the program holds open: the current world's two and the current user's three.
#include "storage/outcome.h"

namespace morvane {

// Closes whichever of them are open, in the order world file, world highscore file, user data,
// TOC and index file, all of them even when one fails; the first close that failed is the outcome.
// For the fatal file-handling stop, the close before a termination or an abnormal end, fuzzing and
// tests.
FileOutcome CloseAllOpenFiles();

// How many of the five are open.
int OpenFileCount();

}  // namespace morvane
