#pragma once
// The text form of the sample worlds (worlds/*.txt, described in worlds/README.md): a world name,
// its password, and areas drawn as blocks of rows, each with the keys that solve it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/area_grid.h"
#include "core/names.h"
#include "rules/moves.h"

namespace morvane {

struct SampleArea {
  std::string title;  // UTF-8, for people only; world files keep no titles
  int line = 0;       // where the area begins in the text
  AreaGrid grid;
  std::vector<MoveKey> solution;
};

struct SampleWorld {
  NameString name;
  PasswordString password;  // code page 437
  std::vector<SampleArea> areas;
};

// The legend: which code a character of an area block stands for.
bool SampleCellCode(char c, CellCode& code);

// "^ v < >" are the arrow keys, "W S A D" pick up or put down; a number before a key repeats it;
// blanks are ignored. False on any other character.
bool ParseKeys(std::string_view text, std::vector<MoveKey>& keys);

// The whole text; on failure `error` names the line and what is wrong with it. Every area must
// fit the field and be winnable (one start, as many free targets as boxes off a target).
bool ParseSampleWorld(std::string_view text, SampleWorld& world, std::string& error);

}  // namespace morvane
