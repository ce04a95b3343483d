#pragma once
// The rules of the game: walking and pushing (arrow keys), picking a box up and putting it down
// (W, S, D, A). The rules change the play state and report which cells changed and which hazards
// happened, in the order in which they happen; the play screen draws the report and asks.
#include <array>
#include <cstdint>

#include "core/area_grid.h"
#include "core/check.h"

namespace morvane {

enum class HazardKind : std::uint8_t { WalkedIntoLava = 1, CellCollapsed = 2, BoxInLava = 3 };

// The play state of one area. The start cell is already floor; the player is not in the grid.
struct PlayState {
  AreaGrid grid;
  std::uint8_t playerColumn = 0;  // 1..30
  std::uint8_t playerRow = 0;     // 1..25
  bool holdsBox = false;
  std::int16_t boxesOffTarget = 0;  // a box in hand included; the area is won at 0
};

// One thing a move shows, in order.
struct MoveStep {
  enum Kind : std::uint8_t {
    Floor,       // the player left this cell: bare ground
    Player,      // the player, with or without a box in hand
    Box,         // a box set down or pushed here
    CarryLabel,  // the label at (32, 17) becomes "aufnehmen" (holdsBox false) or "ablegen  "
    Hazard,      // the hazard dialog
  };
  static constexpr int kKeepGround = -1;

  Kind what = Floor;
  std::uint8_t x = 0, y = 0;
  int ground = kKeepGround;  // the cell's kind to show beneath; kKeepGround: the ground as last shown
  bool holdsBox = false;     // Player: which smiley; CarryLabel: which label
  HazardKind hazard = HazardKind::WalkedIntoLava;

  friend bool operator==(const MoveStep&, const MoveStep&) = default;
};

struct MoveReport {
  // The most a move shows: holding a box, the player pushes a box off unstable ground into lava
  // (the cell left, the collapse, the player, the box in lava, the box).
  static constexpr int kMostSteps = 5;
  std::array<MoveStep, kMostSteps> steps{};
  std::uint8_t count = 0;

  void Add(const MoveStep& step) {
    MORVANE_CHECK(count < kMostSteps);
    steps[count++] = step;
  }
  int HazardCount() const;
  HazardKind HazardAt(int index) const;  // index-th hazard, 0-based
};

// An arrow key. The cell ahead must lie inside the field (the caller tests it); the cell behind
// a pushed box is tested here.
MoveReport Walk(PlayState& state, int dx, int dy);

// W, S, D, A: puts the box down when the player holds one, else picks up the box ahead.
MoveReport Carry(PlayState& state, int dx, int dy);

}  // namespace morvane
