#include "area_study.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace morvane::solver {
namespace {

// What one key did, tried on the bare area.
struct Tried {
  bool made = false;  // the move did something and met no hazard
  int player = -1;    // where the player is afterwards
  bool holdsBox = false;
  bool box[3] = {};  // a box lies afterwards on the player's first cell, the cell ahead, behind it
  bool bare = true;  // those three cells are as on the bare area afterwards
};

// One key on the bare area with the player at `from` and at most one box, on the cell ahead when
// `boxAhead`. Uses `scratch` (the bare area) and leaves it as it was.
Tried Try(AreaStudy& a, PlayState& scratch, int from, bool holdsBox, bool boxAhead, bool carry, int d) {
  const int ahead = a.next[static_cast<std::size_t>(from)][static_cast<std::size_t>(d)];
  const int behind = a.next[static_cast<std::size_t>(ahead)][static_cast<std::size_t>(d)];
  const int touched[3] = {from, ahead, behind};
  PlayState& s = scratch;
  if (boxAhead) {
    s.grid.cells[static_cast<std::size_t>(ahead)] =
        MakeCell(terrain::Box, KindOf(a.bare.cells[static_cast<std::size_t>(ahead)]));
  }
  s.playerColumn = static_cast<std::uint8_t>(ColumnOf(from));
  s.playerRow = static_cast<std::uint8_t>(RowOf(from));
  s.holdsBox = holdsBox;
  s.boxesOffTarget = 1;
  const MoveReport r = Press(s, {carry, static_cast<std::int8_t>(kDx[d]), static_cast<std::int8_t>(kDy[d])});
  Tried t;
  t.made = r.count > 0 && r.HazardCount() == 0;
  t.player = CellIndex(s.playerColumn, s.playerRow);
  t.holdsBox = s.holdsBox;
  for (int i = 0; i < 3; ++i) {
    if (touched[i] < 0) continue;
    CellCode& cell = s.grid.cells[static_cast<std::size_t>(touched[i])];
    t.box[i] = TerrainOf(cell) == terrain::Box;
    t.bare = t.bare && cell == a.bare.cells[static_cast<std::size_t>(touched[i])];
    cell = a.bare.cells[static_cast<std::size_t>(touched[i])];
  }
  return t;
}

// The cells where the player may ever stand, with and without a box in hand: every move tried from
// every such cell with the cell ahead bare or holding a box, whatever the rest of the area holds.
void FloodPlayer(AreaStudy& a, PlayState& scratch, int start, bool holdsBox) {
  a.stand[0].fill(false);
  a.stand[1].fill(false);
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
          const Tried t = Try(a, scratch, c, h, withBox, carry, d);
          if (t.made) reach(t.player, t.holdsBox);
        }
      }
    }
  }
}

// Every key from every cell where the player may stand, as the game makes it: not at all when its
// first cell lies off the field; the rest (a push that would put the box off the field, a lift
// towards the edge) as Press does it.
void LearnMoves(AreaStudy& a, PlayState& scratch) {
  for (auto* masks : {&a.walk[0], &a.walk[1], &a.bareCarry[0], &a.bareCarry[1], &a.boxWalk[0], &a.boxWalk[1],
                      &a.boxCarry[0], &a.boxCarry[1], &a.push, &a.lift, &a.carry, &a.carryPush}) {
    masks->fill(0);
  }
  a.putDown.fill(false);
  for (int c = 0; c < kCells; ++c) {
    const auto cu = static_cast<std::size_t>(c);
    for (int d = 0; d < 4; ++d) {
      const int ahead = a.next[cu][static_cast<std::size_t>(d)];
      if (ahead < 0) continue;
      const auto au = static_cast<std::size_t>(ahead);
      const std::uint8_t dirBit = static_cast<std::uint8_t>(1u << d);
      const bool boxMayLieAhead = a.floor[au];
      for (int h = 0; h < 2; ++h) {
        if (!a.stand[h][cu]) continue;
        const Tried t = Try(a, scratch, c, h, false, false, d);
        if (t.made && t.player == ahead && t.bare && t.holdsBox == (h != 0)) a.walk[h][cu] |= dirBit;
        if (Try(a, scratch, c, h, false, true, d).made) a.bareCarry[h][cu] |= dirBit;
        if (!boxMayLieAhead) continue;
        // A lone box ahead: walking pushes it, carrying lifts it (with empty hands).
        if (const Tried push = Try(a, scratch, c, h, true, false, d); push.made) {
          a.boxWalk[h][cu] |= dirBit;
          if (push.box[2]) a.push[au] |= dirBit;
        }
        if (const Tried lift = Try(a, scratch, c, h, true, true, d); lift.made) {
          a.boxCarry[h][cu] |= dirBit;
          if (lift.holdsBox && h == 0) a.lift[au] |= dirBit;
        }
      }
      // The player here with a box in hand.
      if (a.stand[1][cu]) {
        if (const Tried t = Try(a, scratch, c, true, false, false, d); t.made && t.holdsBox) a.carry[cu] |= dirBit;
        if (boxMayLieAhead) {
          if (const Tried t = Try(a, scratch, c, true, true, false, d); t.made && t.holdsBox) {
            a.carryPush[cu] |= dirBit;
            a.carry[cu] |= dirBit;
          }
        }
        if (const Tried t = Try(a, scratch, c, true, false, true, d); t.made && t.box[0]) a.putDown[cu] = true;
      }
    }
  }
  for (int h = 0; h < 2; ++h) {
    a.twoWay[h].fill(true);
    for (std::size_t c = 0; c < static_cast<std::size_t>(kCells); ++c) {
      for (int d = 0; d < 4; ++d) {
        if (!(a.walk[h][c] & (1u << d))) continue;
        const auto to = static_cast<std::size_t>(a.next[c][static_cast<std::size_t>(d)]);
        if (a.walk[h][to] & (1u << (d ^ 1))) continue;
        a.twoWay[h][c] = false;  // from c to `to`, and not back
        a.twoWay[h][to] = false;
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
          if (cost == 0) queue.push_front(from);
          else queue.push_back(from);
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

// The cells a box may lie on, reached from the boxes of the area and the box in hand by the lone
// box's moves.
std::vector<bool> BoxReach(const PreparedArea& p, const AreaStudy& a) {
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
  std::vector<bool> lying(static_cast<std::size_t>(kCells));
  for (int c = 0; c < kCells; ++c) lying[static_cast<std::size_t>(c)] = seen[static_cast<std::size_t>(2 * c)];
  return lying;
}

void NumberBoxCells(AreaStudy& a) {
  a.bit.fill(-1);
  for (int c = 0; c < kCells; ++c) {
    if (a.floor[static_cast<std::size_t>(c)] && !(a.prune && a.deadLying[static_cast<std::size_t>(c)])) {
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

// The targets that touch one another make a goal room; a target's depth is its distance, over
// targets, from the nearest other cell a box may lie on. A room fills best from its deepest
// targets, so that the boxes still to come are not blocked at its door.
void LearnPackingOrder(AreaStudy& a) {
  const std::size_t count = a.targets.size();
  a.packWords = (a.bitCell.size() + 63) / 64;
  a.deeper.assign(count * a.packWords, 0);
  a.targetOfBit.assign(a.bitCell.size(), -1);
  std::array<int, kCells> targetAt{};
  targetAt.fill(-1);
  for (std::size_t t = 0; t < count; ++t) targetAt[static_cast<std::size_t>(a.targets[t])] = static_cast<int>(t);
  std::vector<int> depth(count, -1), room(count, -1), queue;
  for (std::size_t t = 0; t < count; ++t) {
    const auto cu = static_cast<std::size_t>(a.targets[t]);
    for (int d = 0; d < 4 && depth[t] < 0; ++d) {
      const int n = a.next[cu][static_cast<std::size_t>(d)];
      if (n >= 0 && a.floor[static_cast<std::size_t>(n)] && targetAt[static_cast<std::size_t>(n)] < 0) depth[t] = 1;
    }
    if (depth[t] == 1) queue.push_back(static_cast<int>(t));
  }
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const auto cu = static_cast<std::size_t>(a.targets[static_cast<std::size_t>(queue[i])]);
    for (int d = 0; d < 4; ++d) {
      const int n = a.next[cu][static_cast<std::size_t>(d)];
      const int t = n >= 0 ? targetAt[static_cast<std::size_t>(n)] : -1;
      if (t >= 0 && depth[static_cast<std::size_t>(t)] < 0) {
        depth[static_cast<std::size_t>(t)] = depth[static_cast<std::size_t>(queue[i])] + 1;
        queue.push_back(t);
      }
    }
  }
  for (std::size_t t = 0; t < count; ++t) {
    if (room[t] >= 0) continue;
    room[t] = static_cast<int>(t);
    queue.assign(1, static_cast<int>(t));
    for (std::size_t i = 0; i < queue.size(); ++i) {
      const auto cu = static_cast<std::size_t>(a.targets[static_cast<std::size_t>(queue[i])]);
      for (int d = 0; d < 4; ++d) {
        const int n = a.next[cu][static_cast<std::size_t>(d)];
        const int u = n >= 0 ? targetAt[static_cast<std::size_t>(n)] : -1;
        if (u >= 0 && room[static_cast<std::size_t>(u)] < 0) {
          room[static_cast<std::size_t>(u)] = static_cast<int>(t);
          queue.push_back(u);
        }
      }
    }
  }
  for (std::size_t t = 0; t < count; ++t) {
    const int b = a.bit[static_cast<std::size_t>(a.targets[t])];
    if (b >= 0) a.targetOfBit[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(t);
  }
  for (std::size_t t = 0; t < count; ++t) {
    for (std::size_t u = 0; u < count; ++u) {
      const int b = a.bit[static_cast<std::size_t>(a.targets[u])];
      if (b < 0 || room[u] != room[t] || depth[u] <= depth[t]) continue;
      a.deeper[t * a.packWords + static_cast<std::size_t>(b) / 64] |= std::uint64_t{1} << (b % 64);
    }
  }
}

}  // namespace

PreparedArea PrepareArea(const AreaGrid& grid) {
  PreparedArea p;
  p.hasStart = StartPlay(grid, p.state);
  return p;
}

void StudyArea(const PreparedArea& p, AreaStudy& a) {
  a.bare = p.state.grid;
  int offTarget = p.state.holdsBox ? 1 : 0;
  for (int c = 0; c < kCells; ++c) {
    const auto cu = static_cast<std::size_t>(c);
    const int t = TerrainOf(a.bare.cells[cu]);
    if (t == terrain::Box) {
      a.bare.cells[cu] = MakeCell(terrain::Floor, KindOf(a.bare.cells[cu]));
      offTarget += KindOf(a.bare.cells[cu]) != kind::Target;
    }
    a.floor[cu] = t == terrain::Box;
    for (int d = 0; d < 4; ++d) {
      const int x = ColumnOf(c) + kDx[d], y = RowOf(c) + kDy[d];
      a.next[cu][static_cast<std::size_t>(d)] = static_cast<std::int16_t>(InField(x, y) ? CellIndex(x, y) : -1);
    }
  }
  a.prune = offTarget == p.state.boxesOffTarget;
  PlayState scratch;
  scratch.grid = a.bare;
  // Where the player may stand depends on where boxes may lie (the player steps onto a box's cell
  // by pushing or lifting it), and that on where the player may stand: from the boxes of the area,
  // both grow together until neither does. So a box is never thought to lie where only a hazard
  // could put it (on lava), nor the player to cross lava over such a box.
  for (;;) {
    FloodPlayer(a, scratch, CellIndex(p.state.playerColumn, p.state.playerRow), p.state.holdsBox);
    LearnMoves(a, scratch);
    const std::vector<bool> lying = BoxReach(p, a);
    bool grew = false;
    for (int c = 0; c < kCells; ++c) {
      if (lying[static_cast<std::size_t>(c)] && !a.floor[static_cast<std::size_t>(c)]) {
        a.floor[static_cast<std::size_t>(c)] = true;
        grew = true;
      }
    }
    if (!grew) break;
  }
  LearnDistances(a);
  NumberBoxCells(a);
  LearnReach(a);
  LearnPackingOrder(a);
}

std::uint64_t StudyBytes(const AreaStudy& a) {
  return sizeof(AreaStudy) + (a.targets.capacity() + a.bitCell.capacity()) * sizeof(int) +
         (a.lying.capacity() + a.held.capacity() + a.nearestLying.capacity() + a.reach.capacity()) *
             sizeof(std::uint16_t) +
         a.deeper.capacity() * sizeof(std::uint64_t) + a.targetOfBit.capacity() * sizeof(std::int16_t);
}

}  // namespace morvane::solver
