#pragma once
// The program as a whole, from the check of the game directories to the closing notice.
#include <filesystem>
#include <string>
#include <vector>

#include "screenkit/cell_look.h"

namespace morvane {

// The whole program: arguments, start-up check, terminal, signals, then the game.
int RunProgram(int argc, char** argv);

// The shared game (morvane-shared, installed setgid games), in the game directory `dir`: gives
// the group right up, keeps only what KeepSharedGameEnvironment keeps of the environment, takes
// the game's files from `dir` alone (UseSharedGameDirectory), then runs as RunProgram does.
int RunSharedProgram(int argc, char** argv, const std::string& dir);

// Removes every environment variable but TERM, LANG, LC_ALL and LC_CTYPE, each only as a plain
// name (no '/', not starting with '.'), and MORVANE_SYMBOLS, STY, TMUX and KONSOLE_VERSION.
void KeepSharedGameEnvironment();

// Sets `dir` up as the shared game directory; the line for standard error when it or its welt/
// or user/ cannot be used (missing, no access, a link), empty otherwise.
std::string SharedDirectoryProblem(const std::string& dir);

// The line for standard error naming the game directories missing in `dir`; empty when both are there.
std::string MissingDirectories(const std::filesystem::path& dir);

// What the command line and the environment ask for. The arguments are --symbols (the symbols
// mode on), --help and --version; MORVANE_SYMBOLS=1 turns the symbols mode on, =0 off, any other
// value or none leaves it to the terminal's colours. The argument wins over the variable. The
// arguments count in their order: the first --help or --version is the answer (the game is not
// played), and an argument that is not known before it is the `error`, the line for standard
// error (then nothing else counts).
enum class StartAnswer { Play, Help, Version };
struct StartOptions {
  CellSymbols symbols = CellSymbols::Auto;
  StartAnswer answer = StartAnswer::Play;
  std::string error;
};
StartOptions ReadStartOptions(const std::vector<std::string>& arguments, const char* symbolsVariable);

// The answers to --help and --version of the per-user game (`sharedDir` empty) or of the shared
// game in `sharedDir`: the options, the keys of the first screens and how to end; the program's
// name and the package's version.
std::string HelpText(const std::string& sharedDir);
std::string VersionText(const std::string& sharedDir);

}  // namespace morvane
