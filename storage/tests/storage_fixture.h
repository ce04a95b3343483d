#pragma once
// A temporary game directory with the headless screen, and the open files closed afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "accounts/file_messages.h"
#include "core/area_grid.h"
#include "core/cp437.h"
#include "storage/game_files.h"
#include "testing/headless.h"
#include "storage/user_files.h"
#include "storage/world_file.h"
#include "testing/temp_dir.h"

namespace morvane {

using Bytes = std::vector<std::uint8_t>;
using testing::ReadBytes;
using testing::SizeOf;
using testing::WriteBytes;

class StorageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CloseUserFiles();
    CloseWorld();
  }

  // Runs code that must end abnormally, and returns the error number it ended with.
  int AbnormalEndOf(const std::function<void()>& body) {
    RunResult result = RunHeadless(body);
    EXPECT_EQ(result.end, RunEnd::Exited);
    return result.status;
  }

  // Scripts the Enter that closes one message and keeps the screen as it was then (code page
  // 437 rows, one per line) in shown_.
  void AnswerMessage() {
    screen_.Check([this] {
      std::string rows;
      for (int row = 1; row <= kScreenRows; ++row) rows += screen_.Row(row) + "\n";
      shown_.push_back(rows);
    }).Enter();
  }
  bool Shown(std::size_t message, const std::string& cp437) const {
    return message < shown_.size() && shown_[message].find(cp437) != std::string::npos;
  }

  testing::TempDir dir_;
  Headless screen_;
  std::vector<std::string> shown_;
};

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
