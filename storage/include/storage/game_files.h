#pragma once
// The five files the program holds open: the current world's two and the current user's three.
namespace morvane {

// Closes whichever of them are open, in the order world file, world highscore file, user data,
// TOC and index file, all of them even when one fails; 0, or the error number of the first close
// that failed. For the fatal file-handling stop, the close before a termination or an abnormal
// end, fuzzing and tests.
int CloseAllOpenFiles();

// How many of the five are open.
int OpenFileCount();

}  // namespace morvane
