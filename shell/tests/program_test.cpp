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

}  // namespace
}  // namespace morvane
