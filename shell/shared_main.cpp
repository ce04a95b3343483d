// morvane-shared: the game in the one game directory of the machine, installed setgid games.
#include "shell/program.h"

#ifndef MORVANE_SHARED_DIR
#error "MORVANE_SHARED_DIR names the shared game directory"
#endif

int main(int argc, char** argv) { return morvane::RunSharedProgram(argc, argv, MORVANE_SHARED_DIR); }
