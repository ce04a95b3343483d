#pragma once
// Levels in the common plain-text level format: '#' wall, '@' player, '+' player on a goal, '$' box,
// '*' box on a goal, '.' goal, blank, '-' or '_' floor. A file holds any number of levels, with
// titles ("Title: ..." after a level, or a line of text or a "; ..." comment before it).
#include <string>
#include <string_view>
#include <vector>

#include "core/area_grid.h"

namespace morvane {

struct PlainLevel {
  int number = 0;     // 1, 2, ... in the order of the file
  std::string title;  // empty when the file gives none
  int line = 0;       // first row of the level in the file
  std::vector<std::string> rows;
};

std::vector<PlainLevel> ReadPlainLevels(std::string_view text);

// How a level is named in messages: `level 3 "Title"` or `level 3 (line 17)`.
std::string LevelLabel(const PlainLevel& level);

// What the floor of an imported level is made of. Here a player can pick a box up and carry it
// anywhere, which no pushing level is made for; unstable ground gives way under a player who
// carries a box, so a level whose floor is unstable plays by pushing.
enum class LevelFloor {
  Unstable,  // every floor cell inside the level's walls that is not a goal (start and boxes too)
  Stable,    // the level as drawn, carrying allowed everywhere
};

// The level as an area: centred in the field, stable floor (31) around it and on every blank,
// walls shaped, '@' 11, '+' 14, '$' 21, '*' 24, '.' 34; with LevelFloor::Unstable the cells
// inside the walls become 32, 12 and 22 instead of 31, 11 and 21. Returns false with the reason
// the level cannot be played in this game (too large, not exactly one player, boxes and goals not
// matching, nothing left to push, or, for unstable floor, walls that do not close it in).
bool PlainLevelToArea(const PlainLevel& level, LevelFloor floor, AreaGrid& grid, std::string& reason);

}  // namespace morvane
