#include "shell/program.h"

int main() { return morvane::RunProgram(); }
