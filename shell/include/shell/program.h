#pragma once
#include <filesystem>
#include <string>

namespace morvane {

// The whole program: start-up check, terminal, signals, then the game.
int RunProgram();

// The line for standard error naming the game directories missing in `dir`; empty when both are there.
std::string MissingDirectories(const std::filesystem::path& dir);

}  // namespace morvane
