#pragma once
// An area given as a block of text rows, one character a cell, as the sample worlds and imported
// levels are written. The block is placed in the middle of the 30 x 25 field; the cells around it
// hold `outside`, and every wall gets the piece that joins it to its neighbours, as the editor
// gives it.
#include <string>
#include <vector>

#include "core/area_grid.h"

namespace morvane {

// Turns one character into a cell code; returns false for a character it does not know.
using CellOfCharacter = bool (*)(char c, CellCode& code);

struct BlockSize {
  int columns = 0;  // the longest row
  int rows = 0;
};
BlockSize SizeOfBlock(const std::vector<std::string>& rows);
constexpr bool FitsField(BlockSize size) { return size.columns <= kAreaColumns && size.rows <= kAreaRows; }
// The cells of the field before the block's first column and above its first row.
constexpr int ColumnsLeftOf(BlockSize size) { return (kAreaColumns - size.columns) / 2; }
constexpr int RowsAbove(BlockSize size) { return (kAreaRows - size.rows) / 2; }

// The block must fit the field and hold only characters that cellOf knows (short rows are filled
// with `outside`); returns false, with the offending character in `bad`, otherwise.
bool PlaceBlock(const std::vector<std::string>& rows, CellOfCharacter cellOf, CellCode outside, AreaGrid& grid,
                char& bad);

}  // namespace morvane
