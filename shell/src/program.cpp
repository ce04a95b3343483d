#include "shell/program.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/privilege.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "shell/game.h"

namespace morvane {

namespace {

// Whether `dir` holds the directory `name` as a file system that ignores case would find it: the
// exact name, else the one entry that differs only in the case of ASCII letters (WELT for welt).
bool HoldsDirectory(const std::filesystem::path& dir, const std::string& name) {
  std::error_code ignored;
  if (std::filesystem::is_directory(dir / name, ignored)) return true;
  if (std::filesystem::exists(std::filesystem::symlink_status(dir / name, ignored))) return false;
  int found = 0;
  bool directory = false;
  for (std::filesystem::directory_iterator it(dir, ignored), end; it != end; it.increment(ignored)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      const auto a = static_cast<unsigned char>(entry[i]), b = static_cast<unsigned char>(name[i]);
      same = a == b || (a < 0x80 && b < 0x80 && std::tolower(a) == std::tolower(b));
    }
    if (!same) continue;
    ++found;
    directory = std::filesystem::is_directory(it->path(), ignored);
  }
  return found == 1 && directory;
}

}  // namespace

std::string MissingDirectories(const std::filesystem::path& dir) {
  bool world = HoldsDirectory(dir, "welt");
  bool user = HoldsDirectory(dir, "user");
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
    } else if (argument == "--help" || argument == "--version") {
      options.answer = argument == "--help" ? StartAnswer::Help : StartAnswer::Version;
      return options;
    } else {
      options.error =
          "Morvane: Unbekanntes Argument \"" + argument + "\". Aufruf: morvane [--symbols], Hilfe: morvane --help";
      return options;
    }
  }
  return options;
}

#ifndef MORVANE_VERSION
#error "MORVANE_VERSION is the package's version (from debian/changelog)"
#endif

std::string VersionText(const std::string& sharedDir) {
  return std::string(sharedDir.empty() ? "morvane" : "morvane-shared") + " " MORVANE_VERSION "\n";
}

std::string HelpText(const std::string& sharedDir) {
  const std::string program = sharedDir.empty() ? "morvane" : "morvane-shared";
  std::string text = "Morvane " MORVANE_VERSION
                     ": Kisten auf Ziele schieben, auf einem Textbildschirm von 40 × 25.\n\n"
                     "Aufruf: " +
                     program + " [--symbols]\n        " + program +
                     " --help | --version\n\n"
                     "  --symbols  Zeichen für den Boden (instabil, Lava, Ziel), für Terminals ohne\n"
                     "             Farben; MORVANE_SYMBOLS=1 schaltet sie ein, =0 aus\n"
                     "  --help     diese Hilfe\n"
                     "  --version  die Version\n\n";
  if (sharedDir.empty()) {
    text +=
        "Das Spiel liest und schreibt seine Dateien in den Verzeichnissen welt (Welten)\n"
        "und user (Benutzer) des Verzeichnisses, in dem es gestartet wird. morvane-play\n"
        "legt ~/.local/share/morvane mit den Beispielwelten an und startet es dort.\n\n";
  } else {
    text += "Das Spiel teilt seine Dateien in " + sharedDir + "\nmit allen Spielern des Rechners.\n\n";
  }
  text +=
      "Benutzer und Welt wählen: Tab wechselt zwischen dem oberen Feld und der Liste,\n"
      "  ↑ ↓ wählen, Enter bestätigt; \"Gast\" spielt, ohne zu speichern.\n"
      "Neuer Benutzer, neue Welt: Name (Großbuchstaben, Ziffern, _ ~), ↑ ↓ zwischen\n"
      "  Name, Passwort und Wiederholung, Enter legt an, Esc geht zurück.\n"
      "Hauptmenü: ↑ ↓ wählen, Enter öffnet, Esc verlässt ein Untermenü.\n"
      "Spielen: Pfeiltasten gehen und schieben, W S D A heben die Kiste oben, unten,\n"
      "  rechts, links auf oder legen sie ab; F1 beginnt die Area neu, Esc beendet\n"
      "  das Spiel (und speichert es, wenn gespeichert wird).\n\n"
      "Beenden: \"Exit\" oder Esc im Hauptmenü; Strg+C beendet das Spiel jederzeit,\n"
      "ohne zu speichern.\n"
      "Alles Weitere: man " +
      program + "\n";
  return text;
}

namespace {

// The terminal, the signals and the game, once the game directory is settled.
int RunOnTerminal() {
  std::unique_ptr<Backend> terminal = MakeTerminalBackend();
  if (!terminal) {
    std::fprintf(stderr, "Morvane: Standardeingabe und -ausgabe müssen ein Terminal bekannten Typs (TERM) sein.\n");
    return 1;
  }
  InstallBackend(std::move(terminal));
  InstallSignalHandlers();
  SetCloseFilesHook(CloseOpenFiles);
  UseLockWaitNotice();
  return RunGame(RealGameServices());  // it finishes a removal an ended instance left first
}

// A terminal type or a locale as a plain name, which ncurses and the C library look up in the
// system's directories.
bool IsPlainName(const char* name) {
  return name != nullptr && name[0] != '\0' && name[0] != '.' && std::strchr(name, '/') == nullptr;
}

// The symbols mode from the arguments and MORVANE_SYMBOLS. -1 when the game is to be played;
// otherwise the exit status, after the answer to --help or --version on standard output, or the
// line on standard error for an argument that is not known (2).
int TakeStartOptions(int argc, char** argv, const std::string& sharedDir) {
  const StartOptions options = ReadStartOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
                                                std::getenv("MORVANE_SYMBOLS"));
  if (!options.error.empty()) {
    std::fprintf(stderr, "%s\n", options.error.c_str());
    return 2;
  }
  if (options.answer != StartAnswer::Play) {
    const std::string text = options.answer == StartAnswer::Help ? HelpText(sharedDir) : VersionText(sharedDir);
    const bool written = std::fputs(text.c_str(), stdout) >= 0;
    return std::fflush(stdout) == 0 && written ? 0 : 1;
  }
  SetCellSymbols(options.symbols);
  return -1;
}

}  // namespace

std::string SharedDirectoryProblem(const std::string& dir) {
  if (int err = UseSharedGameDirectory(dir)) {
    return err == 2 ? "Morvane: Das Spielverzeichnis " + dir + " fehlt."
                    : "Morvane: Kein Zugriff auf das Spielverzeichnis " + dir + ".";
  }
  for (const char* name : {"welt", "user"}) {
    FileHandle folder;
    const int err = DirectoryOpen(folder, name);
    DirectoryClose(folder);
    if (err == 2) return "Morvane: Im Spielverzeichnis " + dir + " fehlt das Verzeichnis \"" + name + "\".";
    if (err != 0) {
      return "Morvane: Kein Zugriff auf " + dir + "/" + name + " (morvane-shared muss setgid games installiert sein).";
    }
  }
  return {};
}

int RunProgram(int argc, char** argv) {
  if (int status = TakeStartOptions(argc, argv, ""); status >= 0) return status;
  // Checked before the terminal is touched: without these the selection screens could not be left.
  if (std::string missing = MissingDirectories("."); !missing.empty()) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return 1;
  }
  return RunOnTerminal();
}

void KeepSharedGameEnvironment() {
  // Nothing from the caller may choose a file to read: the terminal's type and the locale stay
  // only as plain names; the switch of the symbols mode and what tells a multiplexer or Konsole
  // apart choose no file.
  static const char* const kNamed[] = {"TERM", "LANG", "LC_ALL", "LC_CTYPE"};
  KeepOnlyEnvironment({"TERM", "LANG", "LC_ALL", "LC_CTYPE", "MORVANE_SYMBOLS", "STY", "TMUX", "KONSOLE_VERSION"});
  for (const char* name : kNamed) {
    if (!IsPlainName(std::getenv(name))) ::unsetenv(name);
  }
}

int RunSharedProgram(int argc, char** argv, const std::string& dir) {
  if (!GiveUpGroupRight()) {
    std::fprintf(stderr, "Morvane: Das Gruppenrecht ließ sich nicht abgeben.\n");
    return 1;
  }
  KeepSharedGameEnvironment();
  if (int status = TakeStartOptions(argc, argv, dir); status >= 0) return status;
  if (!LiftFileSizeLimit()) {
    std::fprintf(
        stderr,
        "Morvane: Mit einer Grenze der Dateigröße (ulimit -f) kann das Spiel seine Dateien nicht ganz schreiben.\n");
    return 1;
  }
  if (std::string problem = SharedDirectoryProblem(dir); !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  return RunOnTerminal();
}

}  // namespace morvane
