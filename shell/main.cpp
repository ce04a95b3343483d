/*
 * Passes the command line to RunProgram and returns its exit status.
 */
#include "shell/program.h"

int main(int argc, char** argv) { return morvane::RunProgram(argc, argv); }
