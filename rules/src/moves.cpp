#include "rules/moves.h"

namespace morvane {
namespace {

MoveStep FloorAt(const PlayState& s) {
  MoveStep step;
  step.what = MoveStep::Floor;
  step.x = s.playerColumn;
  step.y = s.playerRow;
  step.ground = KindOf(s.grid.At(s.playerColumn, s.playerRow));
  return step;
}

MoveStep PlayerAt(const PlayState& s, int ground) {
  MoveStep step;
  step.what = MoveStep::Player;
  step.x = s.playerColumn;
  step.y = s.playerRow;
  step.ground = ground;
  step.holdsBox = s.holdsBox;
  return step;
}

MoveStep BoxAt(int x, int y, int ground) {
  MoveStep step;
  step.what = MoveStep::Box;
  step.x = static_cast<std::uint8_t>(x);
  step.y = static_cast<std::uint8_t>(y);
  step.ground = ground;
  return step;
}

MoveStep Hazard(HazardKind kind) {
  MoveStep step;
  step.what = MoveStep::Hazard;
  step.hazard = kind;
  return step;
}

void StepOn(PlayState& s, int dx, int dy) {
  s.playerColumn = static_cast<std::uint8_t>(s.playerColumn + dx);
  s.playerRow = static_cast<std::uint8_t>(s.playerRow + dy);
}

int PlayerKind(const PlayState& s) { return KindOf(s.grid.At(s.playerColumn, s.playerRow)); }

// The player arrives on a cell on foot (walking or pushing); returns the ground to show beneath.
int Arrive(PlayState& s, MoveReport& report, bool lavaKills) {
  switch (PlayerKind(s)) {
    case kind::Stable: return kind::Stable;
    case kind::Unstable:
      if (!s.holdsBox) return kind::Unstable;
      report.Add(Hazard(HazardKind::CellCollapsed));
      return MoveStep::kKeepGround;
    case kind::Lava:
      if (lavaKills) report.Add(Hazard(HazardKind::WalkedIntoLava));
      return MoveStep::kKeepGround;
    case kind::Target: return kind::Target;
    default: return MoveStep::kKeepGround;
  }
}

}  // namespace

namespace detail {

// An arrow key: a step onto floor, or a push of the box ahead onto the floor behind it.
MoveReport Walk(PlayState& s, int dx, int dy) {
  MoveReport report;
  const int aheadTerrain = TerrainOf(s.grid.At(s.playerColumn + dx, s.playerRow + dy));

  if (aheadTerrain == terrain::Box) {
    const int bx = s.playerColumn + 2 * dx, by = s.playerRow + 2 * dy;
    if (!InField(bx, by) || TerrainOf(s.grid.At(bx, by)) != terrain::Floor) return report;
    report.Add(FloorAt(s));
    StepOn(s, dx, dy);
    if (PlayerKind(s) == kind::Target) ++s.boxesOffTarget;  // the box leaves a target
    // Pushing onto a box that lies on lava cannot happen in play; nothing kills there.
    report.Add(PlayerAt(s, Arrive(s, report, false)));
    s.grid.At(s.playerColumn, s.playerRow) = MakeCell(terrain::Floor, PlayerKind(s));

    const int behindKind = KindOf(s.grid.At(bx, by));
    int ground = MoveStep::kKeepGround;
    switch (behindKind) {
      case kind::Stable: ground = kind::Stable; break;
      case kind::Unstable: ground = kind::Unstable; break;
      case kind::Lava: report.Add(Hazard(HazardKind::BoxInLava)); break;
      case kind::Target:
        ground = kind::Target;
        --s.boxesOffTarget;
        break;
      default: break;
    }
    report.Add(BoxAt(bx, by, ground));
    s.grid.At(bx, by) = MakeCell(terrain::Box, behindKind);
    return report;
  }

  if (aheadTerrain == terrain::Floor) {
    report.Add(FloorAt(s));
    StepOn(s, dx, dy);
    report.Add(PlayerAt(s, Arrive(s, report, true)));
  }
  return report;
}

// W, S, D, A: the box in hand put down and a step off it onto the floor ahead, or the box ahead
// picked up.
MoveReport Carry(PlayState& s, int dx, int dy) {
  MoveReport report;
  const int aheadTerrain = TerrainOf(s.grid.At(s.playerColumn + dx, s.playerRow + dy));

  if (s.holdsBox) {
    if (aheadTerrain != terrain::Floor) return report;
    const int hereKind = PlayerKind(s);
    int ground = MoveStep::kKeepGround;
    if (hereKind == kind::Stable) ground = kind::Stable;
    if (hereKind == kind::Target) {
      ground = kind::Target;
      --s.boxesOffTarget;
    }
    report.Add(BoxAt(s.playerColumn, s.playerRow, ground));
    s.grid.At(s.playerColumn, s.playerRow) = MakeCell(terrain::Box, hereKind);
    StepOn(s, dx, dy);
    s.holdsBox = false;  // stepping off with empty hands: an unstable cell holds
    report.Add(PlayerAt(s, Arrive(s, report, true)));
    return report;
  }

  if (aheadTerrain != terrain::Box) return report;
  report.Add(FloorAt(s));
  StepOn(s, dx, dy);
  if (PlayerKind(s) == kind::Target) ++s.boxesOffTarget;  // the box leaves a target, now in hand
  s.holdsBox = true;
  const int ground = Arrive(s, report, false);
  s.grid.At(s.playerColumn, s.playerRow) = MakeCell(terrain::Floor, PlayerKind(s));
  report.Add(PlayerAt(s, ground));
  return report;
}

}  // namespace detail

HazardKind MoveReport::HazardAt(int index) const {
  for (int i = 0; i < count; ++i) {
    const MoveStep& step = steps[static_cast<std::size_t>(i)];
    if (step.what == MoveStep::Hazard && index-- == 0) return step.hazard;
  }
  return HazardKind::WalkedIntoLava;
}

StartCell FindStart(const AreaGrid& grid) {
  StartCell start;
  for (int y = 1; y <= kAreaRows; ++y) {
    for (int x = 1; x <= kAreaColumns; ++x) {
      const int t = TerrainOf(grid.At(x, y));
      if (t == terrain::Start || t == terrain::StartWithBox) {
        start.found = true;
        start.column = static_cast<std::uint8_t>(x);
        start.row = static_cast<std::uint8_t>(y);
        start.holdsBox = t == terrain::StartWithBox;
      }
    }
  }
  return start;
}

bool StartPlay(const AreaGrid& grid, PlayState& state) {
  state.grid = grid;
  state.boxesOffTarget = CountBoxesOffTarget(grid);  // before the start is floor: a box in hand counts
  const StartCell start = FindStart(grid);
  state.playerColumn = start.column;
  state.playerRow = start.row;
  state.holdsBox = start.holdsBox;
  if (!start.found) return false;
  CellCode& cell = state.grid.At(start.column, start.row);
  cell = MakeCell(terrain::Floor, KindOf(cell));
  return true;
}

}  // namespace morvane
