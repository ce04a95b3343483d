#include "shell/program.h"

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "shell/game.h"
#include "storage/remove_world_data.h"

namespace morvane {

std::string MissingDirectories(const std::filesystem::path& dir) {
  std::error_code ignored;
  bool world = std::filesystem::is_directory(dir / "welt", ignored);
  bool user = std::filesystem::is_directory(dir / "user", ignored);
  if (world && user) return {};
  if (!world && !user) {
    return "Morvane: Im Arbeitsverzeichnis fehlen die Verzeichnisse \"welt\" und \"user\".";
  }
  return std::string("Morvane: Im Arbeitsverzeichnis fehlt das Verzeichnis \"") + (world ? "user" : "welt") + "\".";
}

StartOptions ReadStartOptions(const std::vector<std::string>& arguments, const char* symbolsVariable) {
  StartOptions options;
  const std::string variable = symbolsVariable ? symbolsVariable : "";
  if (variable == "1") options.symbols = CellSymbols::On;
  if (variable == "0") options.symbols = CellSymbols::Off;
  for (const std::string& argument : arguments) {
    if (argument == "--symbols") {
      options.symbols = CellSymbols::On;
    } else {
      options.error = "Morvane: Unbekanntes Argument \"" + argument + "\". Aufruf: morvane [--symbols]";
      return options;
    }
  }
  return options;
}

int RunProgram(int argc, char** argv) {
  const StartOptions options =
      ReadStartOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), std::getenv("MORVANE_SYMBOLS"));
  if (!options.error.empty()) {
    std::fprintf(stderr, "%s\n", options.error.c_str());
    return 2;
  }
  SetCellSymbols(options.symbols);
  // Checked before the terminal is touched: without these the selection screens could not be left.
  if (std::string missing = MissingDirectories("."); !missing.empty()) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return 1;
  }
  std::unique_ptr<Backend> terminal = MakeTerminalBackend();
  if (!terminal) {
    std::fprintf(stderr, "Morvane: Standardeingabe und -ausgabe müssen ein Terminal bekannten Typs (TERM) sein.\n");
    return 1;
  }
  InstallBackend(std::move(terminal));
  InstallSignalHandlers();
  SetCloseFilesHook(CloseOpenFiles);
  FinishInterruptedRemoval();  // an instance ended in the middle of one
  return RunGame(RealGameServices());
}

}  // namespace morvane
