#pragma once
// One area: 30 columns x 25 rows, stored column by column (750 bytes, as on disk).
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/cell_code.h"
#include "core/check.h"

namespace morvane {

constexpr int kAreaColumns = 30;
constexpr int kAreaRows = 25;
constexpr std::size_t kAreaBytes = 750;

// Whether (x, y) is a cell of the field.
constexpr bool InField(int x, int y) { return x >= 1 && x <= kAreaColumns && y >= 1 && y <= kAreaRows; }

struct AreaGrid {
  std::array<CellCode, kAreaBytes> cells{};

  // x 1..30, y 1..25 (checked in test builds)
  CellCode& At(int x, int y) { return cells[Index(x, y)]; }
  CellCode At(int x, int y) const { return cells[Index(x, y)]; }

  friend bool operator==(const AreaGrid&, const AreaGrid&) = default;

 private:
  static std::size_t Index(int x, int y) {
    MORVANE_CHECK(InField(x, y));
    return static_cast<std::size_t>((x - 1) * kAreaRows + (y - 1));
  }
};

// Boxes not yet on a target (the box in the player's hands included).
std::int16_t CountBoxesOffTarget(const AreaGrid& grid);

// The content the editor gives a new area: lava floor everywhere, start on unstable ground at (1, 1).
AreaGrid NewAreaGrid();

}  // namespace morvane
