/*
 * Checks what the program decides before play begins: whether its directories are there, what the
 * arguments ask for, what the help and version texts say, and which environment variables survive
 * for the shared game. Most tests run a table of cases through one function and compare whole
 * messages, so a changed German wording fails here too. The option tests pass the variable's value
 * in as a parameter and leave the environment alone. The directory tests work on real files in a
 * temporary directory, and the environment test changes the process's own variables and puts them
 * back.
 */
#include "shell/program.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/temp_dir.h"

namespace morvane {
namespace {

TEST(StartupCheck, NamesWhatIsMissing) {
  testing::TempDir dir(false);
  // Two missing names take the plural wording and are joined by "und"; a single one takes the
  // singular.
  EXPECT_EQ(MissingDirectories("."), "Morvane: Im Arbeitsverzeichnis fehlen die Verzeichnisse \"welt\" und \"user\".");
  std::filesystem::create_directory("welt");
  EXPECT_EQ(MissingDirectories("."), "Morvane: Im Arbeitsverzeichnis fehlt das Verzeichnis \"user\".");
  { std::ofstream("user") << "x"; }  // a file is no directory
  EXPECT_EQ(MissingDirectories("."), "Morvane: Im Arbeitsverzeichnis fehlt das Verzeichnis \"user\".");
  // The file has to go first, since a directory cannot be made under a name that is taken.
  std::filesystem::remove("user");
  std::filesystem::create_directory("user");
  EXPECT_EQ(MissingDirectories("."), "");
  std::filesystem::remove("welt");
  // The same directory under its full path: "user" is found there and only "welt" is reported.
  EXPECT_EQ(MissingDirectories(dir.Path()), "Morvane: Im Arbeitsverzeichnis fehlt das Verzeichnis \"welt\".");
  // Spelt as a file system that ignores case left them; two spellings of one name are neither.
  std::filesystem::create_directory("WELT");
  std::filesystem::rename("user", "USER");
  EXPECT_EQ(MissingDirectories("."), "");
  // Needs a file system that tells case apart. "WELT" and "Welt" now lie side by side with no
  // exact "welt", so neither is picked and the name counts as missing.
  std::filesystem::create_directory("Welt");
  EXPECT_EQ(MissingDirectories("."), "Morvane: Im Arbeitsverzeichnis fehlt das Verzeichnis \"welt\".");
}

TEST(StartOptions, SymbolsFromTheArgumentAndTheVariable) {
  const struct {
    std::vector<std::string> arguments;
    // nullptr stands for an unset variable. Unset, empty and "yes" all give Auto without an error.
    const char* variable;
    CellSymbols symbols;
  } cases[] = {
      {{}, nullptr, CellSymbols::Auto},      {{}, "1", CellSymbols::On},     {{}, "0", CellSymbols::Off},
      {{}, "", CellSymbols::Auto},           {{}, "yes", CellSymbols::Auto}, {{"--symbols"}, nullptr, CellSymbols::On},
      {{"--symbols"}, "0", CellSymbols::On},  // the argument wins
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable ? c.variable : "(unset)");
    const StartOptions options = ReadStartOptions(c.arguments, c.variable);
    EXPECT_EQ(options.symbols, c.symbols);
    EXPECT_EQ(options.error, "");
  }
}

TEST(StartOptions, AnUnknownArgumentIsNamed) {
  const struct {
    std::vector<std::string> arguments;
    std::string named;
  } cases[] = {
      {{"-s"}, "-s"}, {{"--symbols", "welt"}, "welt"}, {{"--Symbols"}, "--Symbols"},
      {{""}, ""},     {{"-h", "--help"}, "-h"},
  };
  for (const auto& c : cases) {
    const StartOptions options = ReadStartOptions(c.arguments, "1");
    EXPECT_EQ(options.error,
              "Morvane: Unbekanntes Argument \"" + c.named + "\". Aufruf: morvane [--symbols], Hilfe: morvane --help");
    // An error leaves the answer at Play, even for "-h" followed by "--help", so a caller has to
    // look at the error before the answer.
    EXPECT_EQ(options.answer, StartAnswer::Play);
  }
}

TEST(StartOptions, HelpAndVersionAnswerInTheirOrder) {
  const struct {
    std::vector<std::string> arguments;
    StartAnswer answer;
  } cases[] = {
      {{"--help"}, StartAnswer::Help},
      {{"--version"}, StartAnswer::Version},
      {{"--symbols", "--help"}, StartAnswer::Help},
      {{"--version", "--help"}, StartAnswer::Version},
      {{"--help", "--bogus"}, StartAnswer::Help},  // what follows the answer is not looked at
      {{"--symbols"}, StartAnswer::Play},
  };
  for (const auto& c : cases) {
    // front() needs a first element, so each case here must have at least one argument.
    SCOPED_TRACE(c.arguments.front());
    const StartOptions options = ReadStartOptions(c.arguments, nullptr);
    EXPECT_EQ(options.answer, c.answer);
    EXPECT_EQ(options.error, "");
  }
}

TEST(StartOptions, TheHelpNamesTheOptionsTheFirstKeysAndTheEnd) {
  for (const std::string& shared : {std::string(), std::string("/var/games/morvane")}) {
    const std::string help = HelpText(shared);
    const std::string program = shared.empty() ? "morvane" : "morvane-shared";
    for (const std::string& part : {"Aufruf: " + program + " [--symbols]", std::string("--help"),
                                    std::string("--version"), std::string("Tab wechselt"), std::string("Hauptmenü"),
                                    std::string("Beenden: \"Exit\" oder Esc"), "man " + program}) {
      EXPECT_NE(help.find(part), std::string::npos) << part;
    }
    // Neither help text may mention the other variant's place for its files.
    EXPECT_EQ(help.find(shared.empty() ? "/var/games" : "~/.local"), std::string::npos);
    EXPECT_EQ(VersionText(shared), program + " " MORVANE_VERSION "\n");
  }
}

TEST(SharedGame, KeepsOnlyPlainNamesOfTheTerminalAndTheLocale) {
  // Copies of the text, because the pointers in environ do not outlast the changes below.
  std::vector<std::string> before;
  for (char** entry = environ; *entry != nullptr; ++entry) before.emplace_back(*entry);
  const struct {
    const char* name;
    const char* value;
    // A variable can go for its name (HOME, LOCPATH) or for its value (TERM as "../x"). A slash
    // alone does not decide it: TMUX keeps its path.
    bool kept;
  } cases[] = {
      {"TERM", "xterm-256color", true},    {"TERM", "../x", false},          {"LANG", "de_DE.ISO-8859-1", true},
      {"LC_ALL", "/tmp/locale", false},    {"LC_CTYPE", "de_DE@euro", true}, {"LC_CTYPE", "..", false},
      {"LOCPATH", "/tmp", false},          {"TERMINFO", "/tmp", false},      {"HOME", "/tmp", false},
      {"MORVANE_SYMBOLS", "1", true},      {"STY", "1.pts-0.host", true},    {"TMUX", "/tmp/tmux-0/default,1,0", true},
      {"KONSOLE_VERSION", "221203", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    ::setenv(c.name, c.value, 1);
    KeepSharedGameEnvironment();
    const char* value = std::getenv(c.name);
    EXPECT_EQ(value ? std::string(value) : "(removed)", c.kept ? c.value : "(removed)");
  }
  ::clearenv();
  // putenv stores the pointer itself, so each entry gets its own copy that is never freed.
  for (const std::string& entry : before) ::putenv(::strdup(entry.c_str()));
}

TEST(StartupCheck, TheSharedDirectoryNeedsItsFoldersWithoutLinks) {
  testing::TempDir dir(false);
  const std::string shared = (dir.Path() / "shared").string();
  const struct {
    const char* made;  // what is in the shared directory
    std::string line;
  } cases[] = {
      {"", "Morvane: Das Spielverzeichnis " + shared + " fehlt."},
      {"dir", "Morvane: Im Spielverzeichnis " + shared + " fehlt das Verzeichnis \"welt\"."},
      {"welt", "Morvane: Im Spielverzeichnis " + shared + " fehlt das Verzeichnis \"user\"."},
      {"welt user-link",
       "Morvane: Kein Zugriff auf " + shared + "/user (morvane-shared muss setgid games installiert sein)."},
      {"welt user", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.made);
    std::filesystem::remove_all(shared);
    const std::string made = c.made;
    if (!made.empty()) std::filesystem::create_directory(shared);
    if (made.find("welt") != std::string::npos) std::filesystem::create_directory(shared + "/welt");
    // "user-link" also contains "user", so it must be tested first.
    if (made.find("user-link") != std::string::npos) {
      // The link leads to an existing directory, so the case fails for being a link and not for a
      // lost target.
      std::filesystem::create_directory_symlink(shared + "/welt", shared + "/user");
    } else if (made.find("user") != std::string::npos) {
      std::filesystem::create_directory(shared + "/user");
    }
    // With both folders missing (the "dir" case) only "welt" is named, unlike MissingDirectories,
    // which lists both.
    EXPECT_EQ(SharedDirectoryProblem(shared), c.line);
    UseWorkingDirectory();
  }
}

}  // namespace
}  // namespace morvane
