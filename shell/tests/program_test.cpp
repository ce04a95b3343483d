#include "shell/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testing/temp_dir.h"

namespace morvane {
namespace {

TEST(StartupCheck, NamesWhatIsMissing) {
  testing::TempDir dir(false);
  EXPECT_EQ(MissingDirectories("."), "Morvane: Im Arbeitsverzeichnis fehlen die Verzeichnisse \"welt\" und \"user\".");
  std::filesystem::create_directory("welt");
  EXPECT_EQ(MissingDirectories("."), "Morvane: Im Arbeitsverzeichnis fehlt das Verzeichnis \"user\".");
  { std::ofstream("user") << "x"; }  // a file is no directory
  EXPECT_EQ(MissingDirectories("."), "Morvane: Im Arbeitsverzeichnis fehlt das Verzeichnis \"user\".");
  std::filesystem::remove("user");
  std::filesystem::create_directory("user");
  EXPECT_EQ(MissingDirectories("."), "");
  std::filesystem::remove("welt");
  EXPECT_EQ(MissingDirectories(dir.Path()), "Morvane: Im Arbeitsverzeichnis fehlt das Verzeichnis \"welt\".");
}

TEST(StartOptions, SymbolsFromTheArgumentAndTheVariable) {
  const struct {
    std::vector<std::string> arguments;
    const char* variable;
    CellSymbols symbols;
  } cases[] = {
      {{}, nullptr, CellSymbols::Auto},
      {{}, "1", CellSymbols::On},
      {{}, "0", CellSymbols::Off},
      {{}, "", CellSymbols::Auto},
      {{}, "yes", CellSymbols::Auto},
      {{"--symbols"}, nullptr, CellSymbols::On},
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
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-s"}, {"--symbols", "welt"}, {"--Symbols"}, {""}}) {
    const StartOptions options = ReadStartOptions(arguments, "1");
    EXPECT_EQ(options.error, "Morvane: Unbekanntes Argument \"" + arguments.back() + "\". Aufruf: morvane [--symbols]");
  }
}

}  // namespace
}  // namespace morvane
