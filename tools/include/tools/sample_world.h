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

// What a text must hold besides its areas. The sample worlds that the build turns into worlds
// carry their name and the keys that win each area, and every area is winnable (one start, as many
// free targets as boxes off a target). A user's text (morvane-import --text, what morvane-export
// writes) may leave out the name and the keys, and its areas are taken as they stand.
enum class TextUse { Build, User };

// The whole text; on failure `error` names the line and what is wrong with it. Every area must
// fit the field. "cell X Y CODE" lines of an area set cell (X, Y) of the field to the code after
// the rows are placed and the walls shaped: the codes the legend has no character for, and walls
// whose piece does not follow from their neighbours.
bool ParseSampleWorld(std::string_view text, SampleWorld& world, std::string& error, TextUse use = TextUse::Build);

// The areas as a user's text: the name, no password, and for every area the whole field with a
// "cell" line for every cell the rows alone do not give. Read back (TextUse::User), every area
// comes back byte for byte.
std::string WorldText(const NameString& name, const std::vector<AreaGrid>& areas);

}  // namespace morvane
