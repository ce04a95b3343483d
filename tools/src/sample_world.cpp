/*
 * Reads worlds from a line-based text form and writes them back into it. ParseSampleWorld gathers
 * the lines of one area in a Pending record, and FinishArea turns that record into a grid and a
 * solution when the next area line or the end of the text arrives. TextUse::Build demands a name,
 * at least one area, winnable areas and keys, while other uses accept unfinished worlds. WorldText
 * goes the opposite way and adds cell lines wherever the drawn characters do not give the exact
 * code.
 */
#include "tools/sample_world.h"

#include "core/cp437.h"
#include "rules/area_census.h"
#include "rules/name_filters.h"
#include "rules/walls.h"
#include "storage/world_file.h"  // kWorldAreasMax
#include "take_line.h"
#include "tools/area_block.h"

namespace morvane {
namespace {

bool StartsWith(std::string_view line, std::string_view word) {
  // The word must end the line or be followed by a space, so "areas 3" is not taken for an area
  // line.
  return line.substr(0, word.size()) == word && (line.size() == word.size() || line[word.size()] == ' ');
}

std::string_view Rest(std::string_view line, std::string_view word) {
  // Drops the word and the one space behind it; further spaces belong to the value. Meant for
  // lines that StartsWith has accepted.
  return line.size() > word.size() ? line.substr(word.size() + 1) : std::string_view{};
}

// One start on any ground, at least one box to push, and a free target for every box off a target
// (the target under a start on a target is free).
bool IsWinnable(const AreaCensus& c) {
  const int boxes = c.BoxesOffTarget();
  // Three boxes off a target with two free targets pass when the start stands on a third target: 3
  // == 2 + 1. Boxes already on a target count on neither side.
  return c.Starts() == 1 && boxes > 0 && boxes == c.freeTargets + c.starts[kind::Target];
}

struct CellLine {
  int x = 0, y = 0;
  CellCode code = 0;
};

// What has been read of the area in progress. Rows and cells wait here because the block can only
// be placed once its full size is known.
struct Pending {
  SampleArea area;
  std::vector<std::string> rows;
  std::string keys;
  std::vector<CellLine> cells;
};

// "X Y CODE": a cell of the field and any byte.
bool ParseCellLine(std::string_view text, CellLine& cell) {
  int values[3] = {0, 0, 0};
  for (int& value : values) {
    // Each number needs at least one digit, so "3 4" fails here on its third round, as does "3 4 "
    // with nothing behind the last space.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    value = 0;
    while (!text.empty() && text[0] >= '0' && text[0] <= '9') {
      value = value * 10 + (text[0] - '0');
      // Tested after each digit, so a long row of digits is refused long before `value` could
      // overflow.
      if (value > 255) return false;
      text.remove_prefix(1);
    }
    if (!text.empty()) {
      // Exactly one space separates the numbers, and nothing may follow the third.
      if (text[0] != ' ' || &value == &values[2]) return false;
      text.remove_prefix(1);
    }
  }
  if (!InField(values[0], values[1])) return false;
  cell = {values[0], values[1], static_cast<CellCode>(values[2])};
  return true;
}

bool FinishArea(Pending& p, SampleWorld& world, std::string& error, TextUse use) {
  const std::string where = "area \"" + p.area.title + "\" (line " + std::to_string(p.area.line) + "): ";
  // Without rows there is no block to measure or place, so this comes before everything else.
  if (p.rows.empty()) {
    error = where + "no rows";
    return false;
  }
  char bad = 0;
  if (!FitsField(SizeOfBlock(p.rows))) {
    error = where + "larger than 30 x 25";
    return false;
  }
  if (!PlaceBlock(p.rows, SampleCellCode, MakeCell(terrain::Floor, kind::Stable), p.area.grid, bad)) {
    error = where + "unknown cell character '" + std::string(1, bad) + "'";
    return false;
  }
  // Applied after the rows, so a cell line wins over the character drawn there. X and Y count in
  // the whole field, not from the corner of the block, and of two lines for one cell the later
  // wins.
  for (const CellLine& cell : p.cells) p.area.grid.At(cell.x, cell.y) = cell.code;
  // Counted only now, because cell lines may have changed starts, boxes or targets.
  if (use == TextUse::Build && !IsWinnable(CountArea(p.area.grid))) {
    error = where + "needs one start and as many free targets as boxes off a target";
    return false;
  }
  // Empty keys parse without error and give an empty solution; only a build insists on having one.
  if (!ParseKeys(p.keys, p.area.solution) || (use == TextUse::Build && p.area.solution.empty())) {
    error = where + "missing or unreadable keys";
    return false;
  }
  // Moves the grid out of `p`, so the caller has to reset the record before it reads another area.
  world.areas.push_back(std::move(p.area));
  return true;
}

}  // namespace

bool SampleCellCode(char c, CellCode& code) {
  switch (c) {
    case ' ': code = MakeCell(terrain::Floor, kind::Stable); break;
    case '~': code = MakeCell(terrain::Floor, kind::Unstable); break;
    case '^': code = MakeCell(terrain::Floor, kind::Lava); break;
    case '.': code = MakeCell(terrain::Floor, kind::Target); break;
    case '@': code = MakeCell(terrain::Start, kind::Stable); break;
    case '&': code = MakeCell(terrain::Start, kind::Unstable); break;
    case '+': code = MakeCell(terrain::Start, kind::Target); break;
    case '$': code = MakeCell(terrain::Box, kind::Stable); break;
    case '%': code = MakeCell(terrain::Box, kind::Unstable); break;
    case '*': code = MakeCell(terrain::Box, kind::Target); break;
    case '#': code = MakeCell(terrain::Wall, kind::Stable); break;  // the piece follows from the neighbours
    case '=': code = MakeCell(terrain::Wall, kind::Unstable); break;
    case 'X': code = MakeCell(terrain::Wall, kind::Lava); break;
    default: return false;
  }
  return true;
}

// Keys are written with an optional count in front: "3>v" gives three steps to the right and one
// down. The arrow characters set the flag of MoveKey to false, the letters W, A, S and D set it to
// true. On failure `keys` may hold those read so far.
bool ParseKeys(std::string_view text, std::vector<MoveKey>& keys) {
  keys.clear();
  int count = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      count = count * 10 + (c - '0');
      // Bounds the repeat at 1000, which also keeps `count` from overflowing on a long number.
      if (count > 1000) return false;
      continue;
    }
    MoveKey k;
    switch (c) {
      case ' ':
        // A space may part keys, but not a count from its key: "3 >" is refused.
        if (count != 0) return false;
        continue;
      case '^': k = {false, 0, -1}; break;
      case 'v': k = {false, 0, 1}; break;
      case '<': k = {false, -1, 0}; break;
      case '>': k = {false, 1, 0}; break;
      case 'W': k = {true, 0, -1}; break;
      case 'S': k = {true, 0, 1}; break;
      case 'A': k = {true, -1, 0}; break;
      case 'D': k = {true, 1, 0}; break;
      default: return false;
    }
    keys.insert(keys.end(), static_cast<std::size_t>(count == 0 ? 1 : count), k);
    count = 0;
  }
  // A count left over at the end has no key to repeat, so the text is refused.
  return count == 0;
}

bool ParseSampleWorld(std::string_view text, SampleWorld& world, std::string& error, TextUse use) {
  // Starts from an empty world, so nothing of an earlier parse remains; after a failure it may
  // hold the areas finished so far.
  world = SampleWorld{};
  bool haveName = false;
  Pending pending;
  bool inArea = false;
  int lineNumber = 0;
  while (!text.empty()) {
    std::string_view line = TakeLine(text);
    ++lineNumber;
    const std::string at = "line " + std::to_string(lineNumber) + ": ";

    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '|') {
      if (!inArea) {
        error = at + "a row outside an area";
        return false;
      }
      std::string_view row = line.substr(1);
      // The closing bar is optional, but it keeps spaces at the end of a row visible: "|# |" gives
      // "# ".
      if (!row.empty() && row.back() == '|') row.remove_suffix(1);
      pending.rows.emplace_back(row);
    } else if (StartsWith(line, "keys")) {
      if (!inArea) {
        error = at + "keys outside an area";
        return false;
      }
      // Several keys lines join without a gap, so a count may even run across them: "keys 1" and
      // "keys 2v" together read as "12v".
      pending.keys += Rest(line, "keys");
    } else if (StartsWith(line, "cell")) {
      CellLine cell;
      if (!inArea || !ParseCellLine(Rest(line, "cell"), cell)) {
        error = at + (inArea ? "a cell line is \"cell X Y CODE\" (X 1 to 30, Y 1 to 25, CODE 0 to 255)"
                             : "a cell outside an area");
        return false;
      }
      pending.cells.push_back(cell);
    } else if (StartsWith(line, "area")) {
      // A new area line is what ends the one before it; the last area has no such line and is
      // finished after the loop.
      if (inArea && !FinishArea(pending, world, error, use)) return false;
      pending = Pending{};
      pending.area.title = Rest(line, "area");
      pending.area.line = lineNumber;
      inArea = true;
    } else if (StartsWith(line, "world") && !inArea) {
      world.name = Rest(line, "world");
      if (!IsWorldName(world.name)) {
        error = at + "a world name is 1 to 8 digits, capitals, '_' or '~'";
        return false;
      }
      haveName = true;
    } else if (StartsWith(line, "password") && !inArea) {
      world.password = Cp437(Rest(line, "password"));
      // Measured after the conversion to CP437, where each character takes one byte.
      if (world.password.size() > kPasswordMax) {
        error = at + "a password has at most 10 characters";
        return false;
      }
    } else {
      error = at + "not understood: " + std::string(line);
      return false;
    }
  }
  // Runs before the count of areas is checked below, so that the last area is included.
  if (inArea && !FinishArea(pending, world, error, use)) return false;
  if (!haveName && use == TextUse::Build) {
    error = "no world name";
    return false;
  }
  // A world made in the game holds no area until the editor saves one; the build wants one at least.
  if ((use == TextUse::Build && world.areas.empty()) || world.areas.size() > static_cast<std::size_t>(kWorldAreasMax)) {
    error = use == TextUse::Build ? "a world holds 1 to 255 areas" : "a world holds at most 255 areas";
    return false;
  }
  return true;
}

namespace {

// The legend's character for a code, before the walls are shaped; 0 when it has none.
char CharacterOf(CellCode code) {
  // Asks SampleCellCode for each candidate instead of keeping a second table, so reading and
  // writing agree. Wall characters are missing from the list because a shaped wall has another
  // code than its character gives; they are told by kind below.
  for (char c : std::string_view(" ~^.@&+$%*")) {
    CellCode known = 0;
    if (SampleCellCode(c, known) && known == code) return c;
  }
  if (IsWallCode(code)) {
    switch (KindOf(code)) {
      case kind::Stable: return '#';
      case kind::Unstable: return '=';
      case kind::Lava: return 'X';
      default: break;
    }
  }
  return 0;
}

}  // namespace

// Areas are titled by number and get no keys line, so the result suits a reader that does not need
// solutions, not TextUse::Build.
std::string WorldText(const NameString& name, const std::vector<AreaGrid>& areas) {
  std::string text = "; A Morvane world in text form: morvane-import --text reads it back.\nworld " + name + "\n";
  for (std::size_t n = 0; n < areas.size(); ++n) {
    const AreaGrid& grid = areas[n];
    std::vector<std::string> rows(kAreaRows, std::string(kAreaColumns, ' '));
    for (int y = 1; y <= kAreaRows; ++y) {
      for (int x = 1; x <= kAreaColumns; ++x) {
        const char c = CharacterOf(grid.At(x, y));
        // A code without a character is drawn as a space, which reads back as stable floor; the
        // comparison below then adds its cell line.
        rows[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)] = c == 0 ? ' ' : c;
      }
    }
    // The rows fill the field, so they are placed where they stand; what they give is compared
    // with the area, and every cell that differs gets its code.
    AreaGrid given;
    char bad = 0;
    // Uses the same placement as FinishArea, so `given` is what a reader would get from the rows
    // alone. Every character in them comes from the legend, so none can be refused.
    PlaceBlock(rows, SampleCellCode, MakeCell(terrain::Floor, kind::Stable), given, bad);
    text += "\narea " + std::to_string(n + 1) + "\n";
    for (const std::string& row : rows) text += "|" + row + "|\n";
    for (int x = 1; x <= kAreaColumns; ++x) {
      for (int y = 1; y <= kAreaRows; ++y) {
        if (given.At(x, y) == grid.At(x, y)) continue;
        text += "cell " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(grid.At(x, y)) + "\n";
      }
    }
  }
  return text;
}

}  // namespace morvane
