/*
 * Measures a block of text rows, centres it in a field filled with one outside code, translates
 * each character through the caller's function and finally shapes the walls.
 */
#include "tools/area_block.h"

#include <algorithm>

#include "rules/walls.h"

namespace morvane {

BlockSize SizeOfBlock(const std::vector<std::string>& rows) {
  BlockSize size;
  size.rows = static_cast<int>(rows.size());
  for (const std::string& row : rows) size.columns = std::max(size.columns, static_cast<int>(row.size()));
  return size;
}

bool PlaceBlock(const std::vector<std::string>& rows, CellOfCharacter cellOf, CellCode outside, AreaGrid& grid,
                char& bad) {
  const BlockSize size = SizeOfBlock(rows);
  // A block too large fails before `grid` or `bad` is touched.
  if (!FitsField(size)) return false;
  grid.cells.fill(outside);
  const int left = ColumnsLeftOf(size);
  const int top = RowsAbove(size);
  for (int y = 0; y < size.rows; ++y) {
    const std::string& row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      CellCode code = 0;
      if (!cellOf(row[static_cast<std::size_t>(x)], code)) {
        bad = row[static_cast<std::size_t>(x)];
        return false;
      }
      // Field cells count from 1: ten columns give left = 10, so x = 0 lands in column 11.
      grid.At(left + x + 1, top + y + 1) = code;
    }
  }
  ShapeWalls(grid);
  return true;
}

}  // namespace morvane
