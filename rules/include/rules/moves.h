#pragma once
// The game of one area: the play state made from a stored grid, and one key press on it (an
// arrow key walks and pushes, W, S, D, A pick a box up or put it down). A press changes the play
// state and reports which cells changed and which hazards happened, in the order in which they
// happen; the play screen draws the report and asks, the solver tries presses and keeps those
// without a hazard.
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

// Where the player starts in a stored grid (an area as the world file holds it, or a saved game's
// grid with the player's mark): the last start cell in drawing order, that is the lowest row and
// within it the rightmost column. A start with a box (StartWithBox) puts the box in hand.
struct StartCell {
  bool found = false;  // the grid holds a start cell
  std::uint8_t column = 0, row = 0;
  bool holdsBox = false;
};
StartCell FindStart(const AreaGrid& grid);

// The play state of a stored grid, as an area starts: the boxes off target counted (a box in hand
// included), the player on the start cell (FindStart), and that cell made floor of its kind. False
// when the grid holds no start cell; the state is then not one to play.
bool StartPlay(const AreaGrid& grid, PlayState& state);

// One key of play: an arrow key (walk) or W, S, A, D (carry), by its direction, one of (0, -1) up,
// (0, +1) down, (-1, 0) left, (+1, 0) right.
struct MoveKey {
  bool carry = false;
  std::int8_t dx = 0, dy = 0;
  friend bool operator==(const MoveKey&, const MoveKey&) = default;
};

// One thing a move shows, in order.
struct MoveStep {
  enum Kind : std::uint8_t {
    Floor,   // the player left this cell: bare ground
    Player,  // the player, with or without a box in hand
    Box,     // a box set down or pushed here
    Hazard,  // the hazard dialog
  };
  static constexpr int kKeepGround = -1;

  Kind what = Floor;
  std::uint8_t x = 0, y = 0;
  int ground = kKeepGround;  // the cell's kind to show beneath; kKeepGround: the ground as last shown
  bool holdsBox = false;     // Player: which smiley
  HazardKind hazard = HazardKind::WalkedIntoLava;

  friend bool operator==(const MoveStep&, const MoveStep&) = default;
};

// What one press did; empty when nothing happened.
struct MoveReport {
  // The most a press shows: holding a box, the player pushes a box off unstable ground into lava
  // (the cell left, the collapse, the player, the box in lava, the box).
  static constexpr int kMostSteps = 5;
  std::array<MoveStep, kMostSteps> steps{};
  std::uint8_t count = 0;
  std::uint8_t hazards = 0;  // of the steps, the hazards

  void Add(const MoveStep& step) {
    MORVANE_CHECK(count < kMostSteps);
    steps[count++] = step;
    hazards += step.what == MoveStep::Hazard;
  }
  int HazardCount() const { return hazards; }
  HazardKind HazardAt(int index) const;  // index-th hazard, 0-based
};

// One key press on the play state. A key whose first cell lies off the field does nothing; else
// the arrow keys walk or push (a box moves only onto floor inside the field), and W, S, A, D put
// the box down when the player holds one and pick up the box ahead otherwise.
inline MoveReport Press(PlayState& state, MoveKey key);

// Press's two halves, reached through Press alone: the cell ahead must lie inside the field. (Press
// itself is inline: it lies in the innermost loop of the solver.)
namespace detail {
MoveReport Walk(PlayState& state, int dx, int dy);
MoveReport Carry(PlayState& state, int dx, int dy);
}  // namespace detail

inline MoveReport Press(PlayState& state, MoveKey key) {
  if (!InField(state.playerColumn + key.dx, state.playerRow + key.dy)) return MoveReport{};
  return key.carry ? detail::Carry(state, key.dx, key.dy) : detail::Walk(state, key.dx, key.dy);
}

}  // namespace morvane
