#include "shell/program.h"

#include <cstdio>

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

int RunProgram() {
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
