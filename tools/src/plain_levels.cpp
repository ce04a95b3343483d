/*
 * Reads levels drawn with the usual box-pushing characters out of free text and turns each into an
 * area of the game. ReadPlainLevels only splits the text into rows and titles and judges nothing.
 * PlainLevelToArea then places the rows in the field, counts what lies there and refuses a level
 * that cannot be played, with a reason for the user. On request it also changes the ground inside
 * the walls to unstable, for which a flood fill from around the block finds what lies outside.
 */
#include "tools/plain_levels.h"

#include <array>
#include <utility>

#include "rules/area_census.h"
#include "take_line.h"
#include "tools/area_block.h"

namespace morvane {
namespace {

constexpr std::string_view kBoardCharacters = "#@+$*.-_ ";

bool IsBoardRow(std::string_view line, bool insideLevel) {
  // A blank line is never a row, so it ends a level.
  if (line.find_first_not_of(' ') == std::string_view::npos) return false;
  if (line.find_first_not_of(kBoardCharacters) != std::string_view::npos) return false;
  // The first row of a level needs a wall. A ruler such as "-----" therefore starts no level, but
  // inside one it counts as a row of floor.
  return insideLevel || line.find('#') != std::string_view::npos;
}

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

bool TitleField(std::string_view line, std::string_view& title) {
  constexpr std::string_view kTitle = "title:";
  if (line.size() < kTitle.size()) return false;
  for (std::size_t i = 0; i < kTitle.size(); ++i) {
    // Setting bit 0x20 turns capitals into small letters, and ':' has that bit already, so
    // "TITLE:" matches as well.
    if ((line[i] | 0x20) != kTitle[i]) return false;
  }
  title = Trim(line.substr(kTitle.size()));
  return true;
}

// "Author: ...", "Comment: ..." and the like describe a level but do not name it.
bool IsField(std::string_view line) {
  const std::size_t colon = line.find(':');
  // Only a single word before the colon makes a field: "Author: x" is one, while "Level 3: x" has
  // a space before the colon and can still serve as a title.
  return colon != std::string_view::npos && colon > 0 && line.substr(0, colon).find(' ') == std::string_view::npos;
}

// `code` is left alone for a character outside the set; PlainLevelToArea names that character in
// its reason.
bool CellOfPlainLevel(char c, CellCode& code) {
  switch (c) {
    case '#': code = MakeCell(terrain::Wall, kind::Stable); break;
    case '@': code = MakeCell(terrain::Start, kind::Stable); break;
    case '+': code = MakeCell(terrain::Start, kind::Target); break;
    case '$': code = MakeCell(terrain::Box, kind::Stable); break;
    case '*': code = MakeCell(terrain::Box, kind::Target); break;
    case '.': code = MakeCell(terrain::Floor, kind::Target); break;
    case ' ':
    case '-':
    case '_': code = MakeCell(terrain::Floor, kind::Stable); break;
    default: return false;
  }
  return true;
}

std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// Marks every cell that can be reached from the floor around the block without crossing a wall:
// that floor, and the inside of a level whose walls leave a gap. The edge of the field closes a
// level as a wall does.
std::array<bool, kAreaBytes> OutsideTheWalls(const AreaGrid& grid, BlockSize block) {
  std::array<bool, kAreaBytes> outside{};
  std::vector<std::pair<int, int>> todo;
  auto visit = [&](int x, int y) {
    // Cells are numbered column by column, the same order as `grid.cells`, so MakeInsideUnstable
    // can use one index for both. With 25 rows, cell (3, 4) is 2 * 25 + 3 = 53.
    const auto i = static_cast<std::size_t>((x - 1) * kAreaRows + (y - 1));
    if (outside[i] || IsWallTerrain(TerrainOf(grid.At(x, y)))) return;
    // Marked when put on the list, not when taken off, so a cell is queued at most once and the
    // loop below ends.
    outside[i] = true;
    todo.emplace_back(x, y);
  };
  const int left = ColumnsLeftOf(block), top = RowsAbove(block);
  for (int x = 1; x <= kAreaColumns; ++x) {
    for (int y = 1; y <= kAreaRows; ++y) {
      // The fill starts from each cell to the left or right of the block, above it or below it.
      if (x <= left || x > left + block.columns || y <= top || y > top + block.rows) visit(x, y);
    }
  }
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    // Only the four straight neighbours are visited, since the player does not move diagonally;
    // walls that touch just at their corners still close a level.
    if (x > 1) visit(x - 1, y);
    if (x < kAreaColumns) visit(x + 1, y);
    if (y > 1) visit(x, y - 1);
    if (y < kAreaRows) visit(x, y + 1);
  }
  return outside;
}

// Floor, start and boxes inside the walls onto unstable ground; false when the player can walk
// out of the level.
bool MakeInsideUnstable(AreaGrid& grid, BlockSize block) {
  const std::array<bool, kAreaBytes> outside = OutsideTheWalls(grid, block);
  for (std::size_t i = 0; i < kAreaBytes; ++i) {
    // Looked for in a pass of its own, before any cell changes, so a refusal leaves the grid as it
    // was.
    if (outside[i] && TerrainOf(grid.cells[i]) == terrain::Start) return false;
  }
  for (std::size_t i = 0; i < kAreaBytes; ++i) {
    const CellCode code = grid.cells[i];
    const int t = TerrainOf(code);
    // Targets keep their kind, because a cell has just one kind and an unstable target would stop
    // being a target. Floor outside the walls stays stable.
    if (!outside[i] && KindOf(code) == kind::Stable &&
        (t == terrain::Start || t == terrain::Box || t == terrain::Floor)) {
      grid.cells[i] = MakeCell(t, kind::Unstable);
    }
  }
  return true;
}

}  // namespace

std::vector<PlainLevel> ReadPlainLevels(std::string_view text) {
  std::vector<PlainLevel> levels;
  std::string lastText;      // the last line of text since the previous level
  bool titlesAfter = false;  // the file names its levels with "Title:" lines behind them
  bool inside = false;
  int lineNumber = 0;
  while (!text.empty()) {
    std::string_view line = TakeLine(text);
    ++lineNumber;

    if (IsBoardRow(line, inside)) {
      if (!inside) {
        PlainLevel level;
        level.number = static_cast<int>(levels.size()) + 1;
        level.line = lineNumber;
        // Taken from the text in front of the level; a "Title:" line found later may clear it
        // again.
        level.title = lastText;
        levels.push_back(std::move(level));
        lastText.clear();
        inside = true;
      }
      // Spaces at the end would make the block wider than its drawing. Leading spaces stay, since
      // they hold the row in its column.
      const std::size_t last = line.find_last_not_of(' ');
      levels.back().rows.emplace_back(line.substr(0, last + 1));
      continue;
    }
    inside = false;
    std::string_view body = Trim(line);
    std::string_view title;
    if (TitleField(body, title)) {
      if (!titlesAfter) {
        // From the first "Title:" on, titles stand behind their levels.
        titlesAfter = true;
        // Titles given so far came from text in front of the levels, which in such a file is not a
        // title.
        for (PlainLevel& level : levels) level.title.clear();
      }
      // Only the first "Title:" behind a level counts, and one before the first level names
      // nothing.
      if (!levels.empty() && levels.back().title.empty()) levels.back().title = title;
      continue;
    }
    if (titlesAfter || body.empty() || IsField(body)) continue;
    // A comment line can name a level too: "; 12" before a level gives it the title "12".
    if (body[0] == ';') body = Trim(body.substr(1));
    if (!body.empty()) lastText = body;
  }
  return levels;
}

// Levels without a title are told by their first line instead, so that the user can find them in
// the file.
std::string LevelLabel(const PlainLevel& level) {
  std::string label = "level " + std::to_string(level.number);
  if (level.title.empty()) return label + " (line " + std::to_string(level.line) + ")";
  return label + " \"" + level.title + "\"";
}

bool PlainLevelToArea(const PlainLevel& level, LevelFloor floor, AreaGrid& grid, std::string& reason) {
  const BlockSize size = SizeOfBlock(level.rows);
  // Checked before PlaceBlock, which is then only given blocks that fit the 30 x 25 field.
  if (!FitsField(size)) {
    reason = std::to_string(size.columns) + " x " + std::to_string(size.rows) + " is larger than 30 x 25";
    return false;
  }
  char bad = 0;
  if (!PlaceBlock(level.rows, CellOfPlainLevel, MakeCell(terrain::Floor, kind::Stable), grid, bad)) {
    reason = std::string("the character '") + bad + "' is no part of a level";
    return false;
  }
  const AreaCensus census = CountArea(grid);
  const int players = census.Starts();
  const int boxes = census.BoxesOffTarget() + census.boxes[kind::Target];
  // A goal may be free, under the player or under a box. With 2 free goals, the player on a third
  // and one box on a fourth, there are 4 goals, and the level needs 4 boxes.
  const int goals = census.freeTargets + census.starts[kind::Target] + census.boxes[kind::Target];
  if (players != 1) {
    reason = players == 0 ? "no player" : std::to_string(players) + " players";
    return false;
  }
  if (boxes != goals) {
    reason = Count(boxes, "box", "boxes") + " and " + Count(goals, "goal", "goals");
    return false;
  }
  // As many boxes as goals and none off a goal means that the level is solved before the first
  // move.
  if (census.BoxesOffTarget() == 0) {
    reason = "no box off a goal";
    return false;
  }
  // Comes last, since it rewrites the grid; the counts above are taken from the level as drawn.
  if (floor == LevelFloor::Unstable && !MakeInsideUnstable(grid, size)) {
    reason = "its walls do not close it in (--carry imports it with stable floor)";
    return false;
  }
  return true;
}

}  // namespace morvane
