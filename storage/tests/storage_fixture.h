#pragma once
// A temporary game directory, and the open files closed afterwards. Storage needs no screen: it
// draws nothing and ends nothing, its operations return what happened.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/area_grid.h"
#include "core/cp437.h"
#include "storage/game_files.h"
#include "storage/highscores.h"
#include "storage/user_files.h"
#include "storage/world_file.h"
#include "testing/file_results.h"
#include "testing/headless.h"
#include "testing/temp_dir.h"

namespace morvane {

using Bytes = std::vector<std::uint8_t>;
using testing::ReadBytes;
using testing::SizeOf;
using testing::ValueOf;
using testing::WriteBytes;

class StorageTest : public ::testing::Test {
 protected:
  void TearDown() override { static_cast<void>(CloseAllOpenFiles()); }

  // The error number of a failed access (a read, write or lock), which the game ends on; -1 for
  // any other outcome.
  static int AccessFailureOf(const FileOutcome& outcome) { return outcome.AccessFailed() ? outcome.code : -1; }

  testing::TempDir dir_;
};

inline void PrintTo(const HighscoreEntry& entry, std::ostream* os) {
  *os << '{' << entry.name << ", " << entry.time << '}';
}

// An area whose every cell holds `value`.
inline AreaGrid FilledGrid(CellCode value) {
  AreaGrid grid;
  grid.cells.fill(value);
  return grid;
}

// Bytes [from, from + count) of a file.
inline Bytes BytesAt(const std::string& path, std::size_t from, std::size_t count) {
  Bytes all = ReadBytes(path);
  if (from + count > all.size()) return {};
  return Bytes(all.begin() + static_cast<std::ptrdiff_t>(from),
               all.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// A password block or a name as stored: length byte, text, zeros behind.
inline Bytes TextBlock(const std::string& text, std::size_t width) {
  Bytes block(width + 1, 0);
  block[0] = static_cast<std::uint8_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) block[i + 1] = static_cast<std::uint8_t>(text[i]);
  return block;
}

}  // namespace morvane
