#pragma once
// The editor's start screen and the choice of an area: a new one at the end, or one by number.
#include <cstdint>

namespace morvane {

enum class ChooseResult : std::uint8_t { NewArea = 1, ExistingArea = 2, Leave = 3 };

struct AreaChoice {
  ChooseResult result = ChooseResult::Leave;
  std::uint8_t number = 0;  // NewArea: count + 1; ExistingArea: 1..count; Leave: nothing
};

// Title, the number of areas of the world and the key legend.
void EditorStartScreen(std::uint8_t count);

// Offers the items for a world of `count` areas and reads keys until one is chosen or Esc.
// The cursor is hidden when it returns.
AreaChoice ChooseArea(std::uint8_t count);

// The same for the open world.
AreaChoice ChooseArea();

}  // namespace morvane
