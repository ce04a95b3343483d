#include "macros.h"

#include <algorithm>

namespace morvane::solver {
namespace {

// Ground the macros go over: not lava. Their keys walk and push with empty hands, under which
// unstable ground holds, and each is played with the game's own move and checked.
bool Firm(const AreaStudy& a, int c) { return KindOf(a.bare.cells[static_cast<std::size_t>(c)]) != kind::Lava; }

// A box may lie here or the player stand here.
bool Open(const AreaStudy& a, int c) {
  const auto cu = static_cast<std::size_t>(c);
  return c >= 0 && (a.floor[cu] || a.stand[0][cu] || a.stand[1][cu]);
}

std::size_t U(int i) { return static_cast<std::size_t>(i); }

MoveKey Key(int d) { return {false, static_cast<std::int8_t>(kDx[d]), static_cast<std::int8_t>(kDy[d])}; }

// The room behind the door `c` (a tunnel's last cell, the room lying in direction d): the cells
// reached from the cell past the door without crossing it. False when they reach round to the
// other side, hold no target, or lava.
bool FindRoom(const AreaStudy& a, int c, int d, GoalRoom& room) {
  constexpr std::size_t kMostCells = 100;
  const int inside = a.next[U(c)][U(d)];
  const int behind = a.next[U(c)][U(d ^ 1)];
  if (inside < 0 || behind < 0 || !Open(a, inside) || !Open(a, behind)) return false;
  room = GoalRoom{};
  room.door = c;
  room.dir = d;
  room.at.assign(kCells, -1);
  room.cells = {c, behind, inside};
  for (std::size_t i = 0; i < room.cells.size(); ++i) room.at[U(room.cells[i])] = static_cast<std::int16_t>(i);
  std::vector<int> depth(kCells, -1);
  depth[U(inside)] = 1;
  for (std::size_t i = 2; i < room.cells.size(); ++i) {
    const int x = room.cells[i];
    if (!Firm(a, x)) return false;
    if (KindOf(a.bare.cells[U(x)]) == kind::Target) room.targets.push_back(x);
    for (int e = 0; e < 4; ++e) {
      const int n = a.next[U(x)][U(e)];
      if (n < 0 || !Open(a, n) || n == c) continue;
      if (n == behind) return false;
      if (room.at[U(n)] >= 0) continue;
      if (room.cells.size() >= kMostCells) return false;
      room.at[U(n)] = static_cast<std::int16_t>(room.cells.size());
      room.cells.push_back(n);
      depth[U(n)] = depth[U(x)] + 1;
    }
  }
  if (room.targets.empty()) return false;
  std::stable_sort(room.targets.begin(), room.targets.end(), [&](int p, int q) { return depth[U(p)] > depth[U(q)]; });
  return true;
}

}  // namespace

void StudyMacros(const AreaStudy& a, Macros& m, std::uint64_t& work) {
  // The work of learning the packing orders, for all the rooms of an area: at most some 30 ms (the
  // hard levels take up to 8 ms).
  constexpr std::uint64_t kOrderBudget = 20'000'000;
  m.any = false;
  m.tunnel.fill(0);
  m.room.fill(-1);
  m.rooms.clear();
  for (int c = 0; c < kCells; ++c) {
    const auto cu = U(c);
    if (!a.floor[cu] || !Firm(a, c) || KindOf(a.bare.cells[cu]) == kind::Target) continue;
    // Along the axis of directions 2 * axis and 2 * axis + 1, walled in across it.
    for (int axis = 0; axis < 2; ++axis) {
      const int across = 2 - 2 * axis;
      if (!Open(a, a.next[cu][U(across)]) && !Open(a, a.next[cu][U(across + 1)])) {
        m.tunnel[cu] |= static_cast<std::uint8_t>(3u << (2 * axis));
      }
    }
  }
  GoalRoom room;
  for (int c = 0; c < kCells; ++c) {
    for (int d = 0; d < 4 && m.room[U(c)] < 0; ++d) {
      if (!(m.tunnel[U(c)] & (1u << d))) continue;
      const int inside = a.next[U(c)][U(d)];
      if (inside < 0 || (m.tunnel[U(inside)] & (1u << d))) continue;  // the door is the tunnel's last cell
      if (!FindRoom(a, c, d, room)) continue;
      m.room[U(c)] = static_cast<std::int16_t>(m.rooms.size());
      m.rooms.push_back(std::move(room));
    }
    m.any = m.any || m.tunnel[U(c)] != 0;
  }
  MacroPlayer player;
  const std::uint64_t before = work;
  for (GoalRoom& r : m.rooms) {
    if (work - before >= kOrderBudget) break;
    player.Order(a, r, kOrderBudget - (work - before), work);
  }
}

void LeadByPackingOrders(const Macros& m, AreaStudy& a) {
  for (const GoalRoom& room : m.rooms) {
    for (std::size_t j = 0; j < room.order.size(); ++j) {
      const int b = a.bit[U(room.order[j])];
      if (b < 0) continue;
      const int t = a.targetOfBit[U(b)];
      if (t < 0) continue;
      std::uint64_t* deeper = a.deeper.data() + U(t) * a.packWords;
      std::fill(deeper, deeper + a.packWords, 0);
      for (std::size_t i = 0; i < j; ++i) {
        const int e = a.bit[U(room.order[i])];
        if (e >= 0) deeper[U(e) / 64] |= std::uint64_t{1} << (e % 64);
      }
    }
  }
}

bool MacroPlayer::Play(const AreaStudy& a, const Macros& m, PlayState& s, int& box, int d, std::vector<MoveKey>& keys,
                       std::uint64_t& work) {
  const std::size_t before = keys.size();
  for (;;) {
    const int r = m.room[U(box)];
    if (r >= 0 && m.rooms[U(r)].dir == d) {
      Room(a, m.rooms[U(r)], s, box, keys, work);
      break;
    }
    if (!(m.tunnel[U(box)] & (1u << d))) break;
    const int to = a.next[U(box)][U(d)];
    if (to < 0 || TerrainOf(s.grid.cells[U(to)]) == terrain::Box) break;
    const PlayState was = s;
    const MoveReport report = Press(s, Key(d));
    work += 64;
    if (report.count == 0 || report.HazardCount() > 0 || s.holdsBox || TerrainOf(s.grid.cells[U(to)]) != terrain::Box ||
        CellIndex(s.playerColumn, s.playerRow) != box) {
      s = was;
      break;
    }
    keys.push_back(Key(d));
    box = to;
    if (s.boxesOffTarget == 0) break;
  }
  return keys.size() > before;
}

void MacroPlayer::Explore(const AreaStudy& a, const GoalRoom& room, std::size_t box, std::size_t player,
                          std::uint64_t& work) {
  const std::size_t n = room.cells.size();
  parent_.assign(n * n, -2);
  by_.assign(n * n, 0);
  queue_.assign(1, static_cast<int>(box * n + player));
  parent_[U(queue_[0])] = -1;
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    const std::size_t st = U(queue_[i]), b = st / n, p = st % n;
    const auto pc = U(room.cells[p]), bc = U(room.cells[b]);
    for (int e = 0; e < 4; ++e) {
      const int q = a.next[pc][U(e)];
      const int ql = q >= 0 ? room.at[U(q)] : -1;
      if (ql < 0 || other_[U(ql)]) continue;
      std::size_t next = 0;
      if (U(ql) == b) {
        if (!(a.push[bc] & (1u << e))) continue;
        const int r = a.next[bc][U(e)];
        const int rl = r >= 0 ? room.at[U(r)] : -1;
        if (rl < 0 || rl == 1 || other_[U(rl)]) continue;
        next = U(rl) * n + b;
      } else {
        if (!(a.walk[0][pc] & (1u << e))) continue;
        next = b * n + U(ql);
      }
      if (parent_[next] != -2) continue;
      parent_[next] = static_cast<std::int32_t>(st);
      by_[next] = static_cast<std::int8_t>(e);
      queue_.push_back(static_cast<int>(next));
    }
  }
  work += queue_.size() * 16 + n * n / 8;
}

void MacroPlayer::Flood(const AreaStudy& a, const GoalRoom& room, std::size_t from, std::uint64_t& work) {
  const std::size_t n = room.cells.size();
  seen_.assign(n, 0);
  flood_.assign(1, static_cast<int>(from));
  seen_[from] = 1;
  for (std::size_t i = 0; i < flood_.size(); ++i) {
    const auto pc = U(room.cells[U(flood_[i])]);
    for (int e = 0; e < 4; ++e) {
      const int q = a.next[pc][U(e)];
      const int ql = q >= 0 ? room.at[U(q)] : -1;
      if (ql < 0 || ql == 1 || other_[U(ql)] || seen_[U(ql)] || !(a.walk[0][pc] & (1u << e))) continue;
      seen_[U(ql)] = 1;
      flood_.push_back(ql);
    }
  }
  work += n * 8;
}

int MacroPlayer::Settle(const AreaStudy& a, const GoalRoom& room, std::size_t target, bool last, std::uint64_t& work) {
  const std::size_t n = room.cells.size();
  for (const int st : queue_) {
    if (U(st) / n != target) continue;
    if (last) return st;
    other_[target] = 1;
    Flood(a, room, U(st) % n, work);
    other_[target] = 0;
    if (seen_[0]) return st;
  }
  return -1;
}

bool MacroPlayer::Empty(const AreaStudy& a, const GoalRoom& room, std::uint64_t filled, std::uint64_t budget,
                        std::uint64_t& work) {
  if (filled == 0) return true;
  if (work >= budget || std::find(failed_.begin(), failed_.end(), filled) != failed_.end()) return false;
  const std::size_t k = room.targets.size();
  const bool full = filled == (std::uint64_t{1} << k) - 1;
  // The last to fill tried first: the targets nearest the door.
  for (std::size_t i = k; i-- > 0;) {
    if (!((filled >> i) & 1)) continue;
    const std::uint64_t rest = filled & ~(std::uint64_t{1} << i);
    other_.assign(room.cells.size(), 0);
    for (std::size_t j = 0; j < k; ++j) other_[U(room.at[U(room.targets[j])])] = static_cast<char>((rest >> j) & 1);
    Explore(a, room, 0, 1, work);
    if (Settle(a, room, U(room.at[U(room.targets[i])]), full, work) < 0) continue;
    if (Empty(a, room, rest, budget, work)) {
      order_.push_back(room.targets[i]);
      return true;
    }
    if (work >= budget) break;
  }
  failed_.push_back(filled);
  work += failed_.size();
  return false;
}

bool MacroPlayer::Order(const AreaStudy& a, GoalRoom& room, std::uint64_t budget, std::uint64_t& work) {
  room.order.clear();
  const std::size_t k = room.targets.size();
  if (k == 0 || k >= 64) return false;
  order_.clear();
  failed_.clear();
  const std::uint64_t start = work;
  if (!Empty(a, room, (std::uint64_t{1} << k) - 1, start + budget, work)) return false;
  room.order = order_;
  return true;
}

// The box at the door, the player behind it: the fewest keys, inside the room, to the next target
// of the packing order when the room's boxes stand on the targets before it (after which the
// player walks out again, but for the last); otherwise to the deepest free target after which
// every free cell of the room still reaches the door (or the last target).
bool MacroPlayer::Room(const AreaStudy& a, const GoalRoom& room, PlayState& s, int& box, std::vector<MoveKey>& keys,
                       std::uint64_t& work) {
  const std::size_t n = room.cells.size();
  other_.assign(n, 0);
  std::size_t inRoom = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int c = room.cells[i];
    other_[i] = TerrainOf(s.grid.cells[U(c)]) == terrain::Box && c != box;
    // A box of the room off its targets: the room was not filled in this order.
    if (other_[i] && i >= 2 && KindOf(a.bare.cells[U(c)]) != kind::Target) return false;
    inRoom += other_[i] && i >= 2;
  }
  const int player = room.at[U(CellIndex(s.playerColumn, s.playerRow))];
  if (player < 0 || other_[0]) return false;
  Explore(a, room, U(room.at[U(box)]), U(player), work);
  int goal = -1;
  std::size_t filled = 0;
  while (filled < room.order.size() && other_[U(room.at[U(room.order[filled])])]) ++filled;
  if (filled == inRoom && filled < room.order.size()) {
    goal = Settle(a, room, U(room.at[U(room.order[filled])]), filled + 1 == room.order.size(), work);
  }
  int freeTargets = 0;
  for (const int t : room.targets) freeTargets += !other_[U(room.at[U(t)])];
  first_.assign(n, -1);
  for (const int st : queue_) {
    if (first_[U(st) / n] < 0) first_[U(st) / n] = st;
  }
  for (std::size_t t = 0; t < room.targets.size() && goal < 0; ++t) {
    const auto tl = U(room.at[U(room.targets[t])]);
    if (other_[tl] || first_[tl] < 0) continue;
    if (freeTargets == 1) {
      goal = first_[tl];
      break;
    }
    // Every free cell of the room still reaches the door with this box in.
    other_[tl] = 1;
    Flood(a, room, 0, work);
    other_[tl] = 0;
    bool open = true;
    for (std::size_t i = 2; i < n && open; ++i) open = other_[i] || i == tl || seen_[i];
    if (open) goal = first_[tl];
  }
  if (goal < 0) return false;
  std::vector<int> path;
  for (std::int32_t st = goal; parent_[U(st)] >= 0; st = parent_[U(st)]) path.push_back(st);
  std::reverse(path.begin(), path.end());
  const PlayState was = s;
  const std::size_t before = keys.size();
  for (const int st : path) {
    const int e = by_[U(st)];
    const MoveReport report = Press(s, Key(e));
    work += 64;
    const int bc = room.cells[U(st) / n], pc = room.cells[U(st) % n];
    if (report.count == 0 || report.HazardCount() > 0 || s.holdsBox || CellIndex(s.playerColumn, s.playerRow) != pc ||
        TerrainOf(s.grid.cells[U(bc)]) != terrain::Box) {
      s = was;
      keys.resize(before);
      return false;
    }
    keys.push_back(Key(e));
    box = bc;
    if (s.boxesOffTarget == 0) break;
  }
  return true;
}

}  // namespace morvane::solver
