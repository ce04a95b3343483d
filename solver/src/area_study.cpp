#include "area_study.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace morvane::solver {
namespace {

struct Tried {
  bool made = false;  // the move did something and met no hazard
  PlayState after;
};

// One key on the bare area with the player at `from` and at most one box (at `box`, -1 none).
Tried Try(const AreaGrid& bare, int from, bool holdsBox, int box, bool carry, int d) {
  Tried t;
  PlayState& s = t.after;
  s.grid = bare;
  if (box >= 0) s.grid.cells[static_cast<std::size_t>(box)] = MakeCell(terrain::Box, KindOf(bare.cells[static_cast<std::size_t>(box)]));
  s.playerColumn = static_cast<std::uint8_t>(ColumnOf(from));
  s.playerRow = static_cast<std::uint8_t>(RowOf(from));
  s.holdsBox = holdsBox;
  s.boxesOffTarget = 1;
  const MoveReport r = carry ? Carry(s, kDx[d], kDy[d]) : Walk(s, kDx[d], kDy[d]);
  t.made = r.count > 0 && r.HazardCount() == 0;
  return t;
}

bool BoxAt(const PlayState& s, int cell) {
  return cell >= 0 && TerrainOf(s.grid.cells[static_cast<std::size_t>(cell)]) == terrain::Box;
}
int PlayerCell(const PlayState& s) { return CellIndex(s.playerColumn, s.playerRow); }

// The cells where the player may ever stand, with and without a box in hand: every move tried from
// every such cell with the cell ahead bare or holding a box, whatever the rest of the area holds.
void FloodPlayer(AreaStudy& a, int start, bool holdsBox) {
  std::deque<std::pair<int, bool>> queue;
  auto reach = [&](int cell, bool h) {
    if (!a.stand[h][static_cast<std::size_t>(cell)]) {
      a.stand[h][static_cast<std::size_t>(cell)] = true;
      queue.emplace_back(cell, h);
    }
  };
  reach(start, holdsBox);
  while (!queue.empty()) {
    const auto [c, h] = queue.front();
    queue.pop_front();
    for (int d = 0; d < 4; ++d) {
      const int ahead = a.next[static_cast<std::size_t>(c)][static_cast<std::size_t>(d)];
      if (ahead < 0) continue;  // like the game: a move whose first cell is off the field is not made
      for (int withBox = 0; withBox < 2; ++withBox) {
        if (withBox && !a.floor[static_cast<std::size_t>(ahead)]) continue;
        for (int carry = 0; carry < 2; ++carry) {
          const Tried t = Try(a.bare, c, h, withBox ? ahead : -1, carry, d);
          if (t.made) reach(PlayerCell(t.after), t.after.holdsBox);
        }
      }
    }
  }
}

void LearnMoves(AreaStudy& a) {
  for (int c = 0; c < kCells; ++c) {
    const auto cu = static_cast<std::size_t>(c);
    for (int d = 0; d < 4; ++d) {
      const int ahead = a.next[cu][static_cast<std::size_t>(d)];
      const int back = a.next[cu][static_cast<std::size_t>(d ^ 1)];
      if (ahead < 0) continue;
      const std::uint8_t dirBit = static_cast<std::uint8_t>(1u << d);
      for (int h = 0; h < 2; ++h) {
        if (!a.stand[h][cu]) continue;
        const Tried t = Try(a.bare, c, h, -1, false, d);
        if (t.made && PlayerCell(t.after) == ahead && t.after.grid == a.bare && t.after.holdsBox == (h != 0)) {
          a.walk[h][cu] |= dirBit;
        }
        if (Try(a.bare, c, h, -1, true, d).made) a.bareCarry[h][cu] |= dirBit;
        if (a.floor[static_cast<std::size_t>(ahead)]) {
          if (Try(a.bare, c, h, ahead, false, d).made) a.boxWalk[h][cu] |= dirBit;
          if (Try(a.bare, c, h, ahead, true, d).made) a.boxCarry[h][cu] |= dirBit;
        }
      }
      if (a.floor[cu] && back >= 0) {
        for (int h = 0; h < 2; ++h) {
          if (!a.stand[h][static_cast<std::size_t>(back)]) continue;
          if (const Tried t = Try(a.bare, back, h, c, false, d); t.made && BoxAt(t.after, ahead)) a.push[cu] |= dirBit;
          if (const Tried t = Try(a.bare, back, h, c, true, d); t.made && t.after.holdsBox && !(h != 0)) {
            a.lift[cu] |= dirBit;
          }
        }
      }
      if (a.stand[1][cu]) {
        if (const Tried t = Try(a.bare, c, true, -1, false, d); t.made && t.after.holdsBox) a.carry[cu] |= dirBit;
        if (a.floor[static_cast<std::size_t>(ahead)]) {
          if (const Tried t = Try(a.bare, c, true, ahead, false, d); t.made && t.after.holdsBox) {
            a.carryPush[cu] |= dirBit;
            a.carry[cu] |= dirBit;
          }
        }
        if (const Tried t = Try(a.bare, c, true, -1, true, d); t.made && BoxAt(t.after, c)) a.putDown[cu] = true;
      }
    }
  }
}

// Least keys that move one box, alone in the area, from lying or held at a cell to lying on each
// target: a push, a lift and a set-down cost one key each, a step with the box in hand one key,
// except a step that may push another box at the same time, which costs nothing (so that the sum
// over the boxes never exceeds the keys still needed: no key then lowers it by more than one).
void LearnDistances(AreaStudy& a) {
  // Node n: cell n / 2, held when n is odd. Edges reversed: into[n] lists (from, cost).
  std::vector<std::vector<std::pair<int, int>>> into(static_cast<std::size_t>(2 * kCells));
  auto edge = [&](int from, int to, int cost) { into[static_cast<std::size_t>(to)].emplace_back(from, cost); };
  for (int c = 0; c < kCells; ++c) {
    const auto cu = static_cast<std::size_t>(c);
    for (int d = 0; d < 4; ++d) {
      const int ahead = a.next[cu][static_cast<std::size_t>(d)];
      if (a.push[cu] & (1u << d)) edge(2 * c, 2 * ahead, 1);
      if (a.carry[cu] & (1u << d)) edge(2 * c + 1, 2 * ahead + 1, (a.carryPush[cu] & (1u << d)) ? 0 : 1);
    }
    if (a.lift[cu]) edge(2 * c, 2 * c + 1, 1);
    if (a.putDown[cu]) edge(2 * c + 1, 2 * c, 1);
  }
  for (int c = 0; c < kCells; ++c) {
    if (a.floor[static_cast<std::size_t>(c)] && KindOf(a.bare.cells[static_cast<std::size_t>(c)]) == kind::Target) {
      a.targets.push_back(c);
    }
  }
  const std::size_t count = a.targets.size();
  a.lying.assign(count * kCells, kFar);
  a.held.assign(count * kCells, kFar);
  std::vector<std::uint16_t> dist(static_cast<std::size_t>(2 * kCells));
  for (std::size_t t = 0; t < count; ++t) {
    dist.assign(dist.size(), kFar);
    std::deque<int> queue;
    dist[static_cast<std::size_t>(2 * a.targets[t])] = 0;
    queue.push_back(2 * a.targets[t]);
    while (!queue.empty()) {
      const int n = queue.front();
      queue.pop_front();
      for (const auto& [from, cost] : into[static_cast<std::size_t>(n)]) {
        const int via = dist[static_cast<std::size_t>(n)] + cost;
        if (via < dist[static_cast<std::size_t>(from)]) {
          dist[static_cast<std::size_t>(from)] = static_cast<std::uint16_t>(via);
          if (cost == 0) queue.push_front(from); else queue.push_back(from);
        }
      }
    }
    for (int c = 0; c < kCells; ++c) {
      a.lying[t * kCells + static_cast<std::size_t>(c)] = dist[static_cast<std::size_t>(2 * c)];
      a.held[t * kCells + static_cast<std::size_t>(c)] = dist[static_cast<std::size_t>(2 * c + 1)];
    }
  }
  for (int c = 0; c < kCells; ++c) {
    bool lying = false, held = false;
    for (std::size_t t = 0; t < count; ++t) {
      lying = lying || a.lying[t * kCells + static_cast<std::size_t>(c)] != kFar;
      held = held || a.held[t * kCells + static_cast<std::size_t>(c)] != kFar;
    }
    a.deadLying[static_cast<std::size_t>(c)] = !lying;
    a.deadHeld[static_cast<std::size_t>(c)] = !held;
  }
}

// The cells a box may ever lie on, reached from the boxes of the area and the box in hand.
void NumberBoxCells(const PreparedArea& p, AreaStudy& a) {
  std::vector<bool> seen(static_cast<std::size_t>(2 * kCells), false);
  std::deque<int> queue;
  auto reach = [&](int n) {
    if (!seen[static_cast<std::size_t>(n)]) {
      seen[static_cast<std::size_t>(n)] = true;
      queue.push_back(n);
    }
  };
  for (int c = 0; c < kCells; ++c) {
    if (TerrainOf(p.state.grid.cells[static_cast<std::size_t>(c)]) == terrain::Box) reach(2 * c);
  }
  if (p.state.holdsBox) reach(2 * CellIndex(p.state.playerColumn, p.state.playerRow) + 1);
  while (!queue.empty()) {
    const int n = queue.front();
    queue.pop_front();
    const int c = n / 2;
    const auto cu = static_cast<std::size_t>(c);
    for (int d = 0; d < 4; ++d) {
      const int ahead = a.next[cu][static_cast<std::size_t>(d)];
      if (n % 2 == 0 && (a.push[cu] & (1u << d))) reach(2 * ahead);
      if (n % 2 == 1 && (a.carry[cu] & (1u << d))) reach(2 * ahead + 1);
    }
    if (n % 2 == 0 && a.lift[cu]) reach(n + 1);
    if (n % 2 == 1 && a.putDown[cu]) reach(n - 1);
  }
  a.bit.fill(-1);
  for (int c = 0; c < kCells; ++c) {
    if (seen[static_cast<std::size_t>(2 * c)] && !(a.prune && a.deadLying[static_cast<std::size_t>(c)])) {
      a.bit[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(a.bitCell.size());
      a.bitCell.push_back(c);
    }
  }
}

// Every key moves the player by one cell: a box is not moved before the player has walked, pushed
// or carried its way to a cell next to it, so those steps come before the box's own keys.
void LearnReach(AreaStudy& a) {
  const std::size_t n = a.bitCell.size();
  a.nearestLying.assign(n, kFar);
  a.reach.assign(n * kCells, kFar);
  std::vector<int> queue;
  for (std::size_t b = 0; b < n; ++b) {
    const int box = a.bitCell[b];
    const auto bu = static_cast<std::size_t>(box);
    for (std::size_t t = 0; t < a.targets.size(); ++t) {
      a.nearestLying[b] = std::min(a.nearestLying[b], a.lying[t * kCells + bu]);
    }
    std::uint16_t* dist = a.reach.data() + b * kCells;
    queue.clear();
    for (int d = 0; d < 4; ++d) {
      const int from = a.next[bu][static_cast<std::size_t>(d ^ 1)];
      if (from >= 0 && ((a.push[bu] | a.lift[bu]) & (1u << d)) && dist[from] != 0) {
        dist[from] = 0;
        queue.push_back(from);
      }
    }
    for (std::size_t i = 0; i < queue.size(); ++i) {
      const int c = queue[i];
      for (int d = 0; d < 4; ++d) {
        const int to = a.next[static_cast<std::size_t>(c)][static_cast<std::size_t>(d)];
        if (to < 0 || dist[to] != kFar) continue;
        if (!a.stand[0][static_cast<std::size_t>(to)] && !a.stand[1][static_cast<std::size_t>(to)]) continue;
        dist[to] = static_cast<std::uint16_t>(dist[c] + 1);
        queue.push_back(to);
      }
    }
  }
}

}  // namespace

PreparedArea PrepareArea(const AreaGrid& grid) {
  PreparedArea p;
  PlayState& s = p.state;
  s.grid = grid;
  s.boxesOffTarget = CountBoxesOffTarget(grid);
  // The last start in drawing order (row by row, left to right) is the one the game takes.
  for (int y = 1; y <= kAreaRows; ++y) {
    for (int x = 1; x <= kAreaColumns; ++x) {
      const int t = TerrainOf(grid.At(x, y));
      if (t == terrain::Start || t == terrain::StartWithBox) {
        p.hasStart = true;
        s.playerColumn = static_cast<std::uint8_t>(x);
        s.playerRow = static_cast<std::uint8_t>(y);
        s.holdsBox = t == terrain::StartWithBox;
      }
    }
  }
  if (p.hasStart) {
    CellCode& start = s.grid.At(s.playerColumn, s.playerRow);
    start = MakeCell(terrain::Floor, KindOf(start));
  }
  return p;
}

void StudyArea(const PreparedArea& p, AreaStudy& a) {
  a.bare = p.state.grid;
  for (int c = 0; c < kCells; ++c) {
    const auto cu = static_cast<std::size_t>(c);
    const int t = TerrainOf(a.bare.cells[cu]);
    if (t == terrain::Box) a.bare.cells[cu] = MakeCell(terrain::Floor, KindOf(a.bare.cells[cu]));
    a.floor[cu] = t == terrain::Box || t == terrain::Floor;
    for (int d = 0; d < 4; ++d) {
      const int x = ColumnOf(c) + kDx[d], y = RowOf(c) + kDy[d];
      const bool inside = x >= 1 && x <= kAreaColumns && y >= 1 && y <= kAreaRows;
      a.next[cu][static_cast<std::size_t>(d)] = static_cast<std::int16_t>(inside ? CellIndex(x, y) : -1);
    }
  }
  int offTarget = p.state.holdsBox ? 1 : 0;
  for (int c = 0; c < kCells; ++c) {
    const CellCode code = p.state.grid.cells[static_cast<std::size_t>(c)];
    offTarget += TerrainOf(code) == terrain::Box && KindOf(code) != kind::Target;
  }
  a.prune = offTarget == p.state.boxesOffTarget;
  FloodPlayer(a, CellIndex(p.state.playerColumn, p.state.playerRow), p.state.holdsBox);
  LearnMoves(a);
  LearnDistances(a);
  NumberBoxCells(p, a);
  LearnReach(a);
}

}  // namespace morvane::solver
