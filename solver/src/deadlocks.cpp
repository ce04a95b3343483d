#include "deadlocks.h"

#include <algorithm>
#include <cstdlib>

#include "search.h"

namespace morvane::solver {
namespace {

constexpr int kWindow = 1;                     // the boxes within this many cells of the one that moved, either way
constexpr int kEscape = 3;                     // a box farther than this from it: the small search gives up
constexpr std::size_t kMaxSmall = 300;         // states of one small search
constexpr std::size_t kMaxCorralSmall = 2000;  // states of a corral's small search
constexpr bool kCorralFewest = true;
constexpr int kCorralMargin = 1;  // a corral's box this far from the corral and its fence: given up
constexpr std::size_t kIndexSize = 4096;
constexpr std::size_t kAliveSize = std::size_t{1} << 16;
constexpr std::size_t kMostPatterns = 200'000;
constexpr std::uint64_t kFreeWork = 5'000'000;

// A few cells in order (std::sort's unrolled loops make the compiler fear for the bounds).
void SortFew(std::int16_t* cells, int count) {
  for (int i = 1; i < count; ++i) {
    for (int j = i; j > 0 && cells[j - 1] > cells[j]; --j) std::swap(cells[j - 1], cells[j]);
  }
}

// The name of a set of cells in order, begun from `seed`, for the cache of sets found not dead
// (never 0, which marks a free slot).
std::uint64_t SetHash(std::uint64_t seed, const std::int16_t* cells, int count) {
  std::uint64_t hash = seed;
  for (int i = 0; i < count; ++i) {
    hash ^= static_cast<std::uint64_t>(cells[i]) + 1;
    hash *= 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 29;
  }
  return hash | 1;
}

int Apart(int a, int b) { return std::max(std::abs(ColumnOf(a) - ColumnOf(b)), std::abs(RowOf(a) - RowOf(b))); }

}  // namespace

Deadlocks::Deadlocks(const AreaStudy& study)
    : a_(study),
      at_(kCells),
      alive_(kAliveSize, 0),
      insideAt_(kCells, 0),
      index_(kIndexSize, 0),
      indexStamp_(kIndexSize, 0),
      expandedIndex_(kIndexSize, 0),
      expandedStamp_(kIndexSize, 0),
      seenAt_(kCells, 0) {
  ws_.grid = study.bare;
}

std::uint64_t Deadlocks::Bytes() const {
  return patterns_.capacity() * sizeof(Pattern) + cells_.capacity() * sizeof(std::int16_t) +
         alive_.capacity() * sizeof(std::uint64_t) + kCells * sizeof(at_[0]) + atBytes_;
}

void Deadlocks::BeginPass(const Effort& effort) { passBegan_ = effort.work; }

bool Deadlocks::HasBox(const std::uint64_t* key, int cell) const {
  const int b = a_.bit[static_cast<std::size_t>(cell)];
  return b >= 0 && ((key[b / 64] >> (b % 64)) & 1);
}

bool Deadlocks::Matches(const Pattern& p, const std::uint64_t* key, int player) const {
  if (!((p.player[static_cast<std::size_t>(player) / 64] >> (player % 64)) & 1)) return false;
  for (int i = 0; i < p.count; ++i) {
    if (!HasBox(key, cells_[p.first + static_cast<std::uint32_t>(i)])) return false;
  }
  return true;
}

bool Deadlocks::Dead(const std::uint64_t* key, int box, int player, Effort& effort) {
  for (const std::uint32_t id : at_[static_cast<std::size_t>(box)]) {
    if (Matches(patterns_[id], key, player)) return true;
  }
  // Learning begins once the pass has done some work of its own (as much as before its first look
  // at the clock: small areas are done by then, and a pass stopped at that look has had all of it
  // for its own search), and pauses while it has taken more than a twelfth of the work, past its
  // first milliseconds.
  if (effort.work < passBegan_ + Effort::kLookEvery || (learnt_ > kFreeWork && learnt_ * 12 > effort.work) ||
      patterns_.size() >= kMostPatterns)
    return false;

  // The box that moved and the boxes nearest to it within the window.
  std::int16_t cells[kMaxBoxes];
  int count = 0;
  cells[count++] = static_cast<std::int16_t>(box);
  const int x = ColumnOf(box), y = RowOf(box);
  for (int ring = 1; ring <= kWindow && count < kMaxBoxes; ++ring) {
    for (int dx = -ring; dx <= ring && count < kMaxBoxes; ++dx) {
      for (int dy = -ring; dy <= ring && count < kMaxBoxes; ++dy) {
        if (std::max(std::abs(dx), std::abs(dy)) != ring || !InField(x + dx, y + dy)) continue;
        const int c = CellIndex(x + dx, y + dy);
        if (HasBox(key, c)) cells[count++] = static_cast<std::int16_t>(c);
      }
    }
  }
  if (count < 2) return false;
  SortFew(cells, count);
  const std::uint64_t hash = SetHash(0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(player), cells, count);
  std::uint64_t& slot = alive_[(hash >> 17) & (kAliveSize - 1)];
  if (slot == hash) return false;

  std::uint64_t work = 0;
  const bool dead = Unwinnable(cells, count, player, box, kMaxSmall, work);
  effort.work += work;
  learnt_ += work;
  if (!dead) {
    slot = hash;
    return false;
  }
  // As few boxes as still cannot be won (a pattern of fewer boxes is met in more states), kept with
  // every cell the player could walk to from where it stands: from there it cannot win them either.
  for (int i = count - 1; i >= 0 && count > 2; --i) {
    std::int16_t fewer[kMaxBoxes];
    std::copy(cells, cells + i, fewer);
    std::copy(cells + i + 1, cells + count, fewer + i);
    std::uint64_t more = 0;
    const bool still = Unwinnable(fewer, count - 1, player, box, kMaxSmall, more);
    effort.work += more;
    learnt_ += more;
    if (!still) continue;
    std::copy(fewer, fewer + count - 1, cells);
    --count;
  }
  Learn(cells, count, player);
  return true;
}

void Deadlocks::Learn(const std::int16_t* cells, int count, int player) {
  Pattern p{};
  p.first = static_cast<std::uint32_t>(cells_.size());
  p.count = count;
  cells_.insert(cells_.end(), cells, cells + count);
  Small s{};
  std::fill(s.cells, s.cells + kMaxCorralBoxes, std::int16_t{-1});
  std::copy(cells, cells + count, s.cells);
  boxes_ = count;
  PlaceBoxes(s, true);
  Walk(player, false);
  PlaceBoxes(s, false);
  for (const int c : reached_) p.player[static_cast<std::size_t>(c) / 64] |= std::uint64_t{1} << (c % 64);
  const auto id = static_cast<std::uint32_t>(patterns_.size());
  patterns_.push_back(p);
  for (int i = 0; i < count; ++i) {
    auto& at = at_[static_cast<std::size_t>(cells[i])];
    atBytes_ -= at.capacity() * sizeof(std::uint32_t);
    at.push_back(id);
    atBytes_ += at.capacity() * sizeof(std::uint32_t);
  }
}

bool Deadlocks::CorralDead(const std::uint64_t* key, const int* boxes, int boxCount, const int* cells, int cellCount,
                           int player, Effort& effort) {
  int count = boxCount;
  if (count == 0 || count > kMaxCorralBoxes) return false;
  std::int16_t sorted[kMaxCorralBoxes]{};
  for (int i = 0; i < count; ++i) sorted[i] = static_cast<std::int16_t>(boxes[i]);
  SortFew(sorted, count);
  // Found not dead before: the player is not asked for (it mostly stands outside the same way).
  const std::uint64_t hash = SetHash(0xC2B2AE3D27D4EB4Full, sorted, count);
  std::uint64_t& slot = alive_[(hash >> 17) & (kAliveSize - 1)];
  if (slot == hash) return false;
  for (int i = 0; i < count; ++i) {
    for (const std::uint32_t id : at_[static_cast<std::size_t>(boxes[i])]) {
      if (Matches(patterns_[id], key, player)) return true;
    }
  }
  // As the learning above, and at most a twentieth of the work for the corrals besides.
  if (effort.work < passBegan_ + Effort::kLookEvery || (corralWork_ > kFreeWork && corralWork_ * 20 > effort.work) ||
      patterns_.size() >= kMostPatterns)
    return false;
  ++inside_;
  auto mark = [&](int c) {
    const int x = ColumnOf(c), y = RowOf(c);
    for (int dx = -kCorralMargin; dx <= kCorralMargin; ++dx) {
      for (int dy = -kCorralMargin; dy <= kCorralMargin; ++dy) {
        if (InField(x + dx, y + dy)) insideAt_[static_cast<std::size_t>(CellIndex(x + dx, y + dy))] = inside_;
      }
    }
  };
  for (int i = 0; i < cellCount; ++i) mark(cells[i]);
  for (int i = 0; i < count; ++i) mark(boxes[i]);
  std::uint64_t work = 0;
  const bool dead = Unwinnable(sorted, count, player, -1, kMaxCorralSmall, work);
  effort.work += work;
  corralWork_ += work;
  if (!dead) {
    slot = hash;
    return false;
  }
  // As few of its boxes as still cannot be won, as above (the corral marked as it was).
  for (int i = count - 1; kCorralFewest && i >= 0 && count > 1; --i) {
    std::int16_t fewer[kMaxCorralBoxes]{};
    int k = 0;
    for (int j = 0; j < count; ++j) {
      if (j != i) fewer[k++] = sorted[j];
    }
    std::uint64_t more = 0;
    const bool still = Unwinnable(fewer, count - 1, player, -1, kMaxCorralSmall, more);
    effort.work += more;
    corralWork_ += more;
    if (!still) continue;
    std::copy(fewer, fewer + count - 1, sorted);
    --count;
  }
  Learn(sorted, count, player);
  return true;
}

void Deadlocks::PlaceBoxes(const Small& s, bool on) {
  for (int i = 0; i < boxes_ && i < kMaxCorralBoxes; ++i) {
    const int c = s.cells[i];
    if (c < 0) continue;
    const auto cu = static_cast<std::size_t>(c);
    ws_.grid.cells[cu] = on ? MakeCell(terrain::Box, KindOf(a_.bare.cells[cu])) : a_.bare.cells[cu];
  }
}

void Deadlocks::Walk(int from, bool holds) {
  ++walkStamp_;
  reached_.clear();
  reached_.push_back(from);
  seenAt_[static_cast<std::size_t>(from)] = walkStamp_;
  for (std::size_t i = 0; i < reached_.size(); ++i) {
    const auto cu = static_cast<std::size_t>(reached_[i]);
    const std::uint8_t dirs = a_.walk[holds][cu];
    for (int d = 0; d < 4; ++d) {
      if (!(dirs & (1u << d))) continue;
      const int to = a_.next[cu][static_cast<std::size_t>(d)];
      const auto tu = static_cast<std::size_t>(to);
      if (seenAt_[tu] == walkStamp_ || TerrainOf(ws_.grid.cells[tu]) == terrain::Box) continue;
      seenAt_[tu] = walkStamp_;
      reached_.push_back(to);
    }
  }
}

bool Deadlocks::Seen(const Small& s, std::vector<Small>& list, std::vector<std::uint32_t>& index,
                     std::vector<std::uint32_t>& stamps) const {
  std::uint64_t h = static_cast<std::uint64_t>(s.player) * 2 + (s.holds ? 1 : 0);
  for (int i = 0; i < boxes_; ++i) {
    h ^= static_cast<std::uint64_t>(s.cells[i] + 1);
    h *= 0x9E3779B97F4A7C15ull;
    h ^= h >> 31;
  }
  for (std::size_t slot = h & (kIndexSize - 1);; slot = (slot + 1) & (kIndexSize - 1)) {
    if (stamps[slot] != stamp_) {
      stamps[slot] = stamp_;
      index[slot] = static_cast<std::uint32_t>(list.size());
      return false;
    }
    const Small& o = list[index[slot]];
    if (o.player == s.player && o.holds == s.holds && std::equal(o.cells, o.cells + boxes_, s.cells)) return true;
  }
}

bool Deadlocks::Unwinnable(const std::int16_t* cells, int count, int player, int centre, std::size_t most,
                           std::uint64_t& work) {
  boxes_ = count;
  states_.clear();
  expanded_.clear();
  ++stamp_;
  Small root{};
  std::fill(root.cells, root.cells + kMaxCorralBoxes, std::int16_t{-1});
  std::copy(cells, cells + count, root.cells);
  root.player = static_cast<std::int16_t>(player);
  root.holds = false;
  bool won = true;
  for (int i = 0; i < count; ++i)
    won = won && KindOf(a_.bare.cells[static_cast<std::size_t>(cells[i])]) == kind::Target;
  if (won) return false;
  Seen(root, states_, index_, indexStamp_);
  states_.push_back(root);

  todo_.assign(1, 0);
  while (!todo_.empty()) {
    const Small s = states_[todo_.back()];
    todo_.pop_back();
    int off = s.holds ? 1 : 0;
    for (int b = 0; b < count; ++b) {
      if (s.cells[b] >= 0 && KindOf(a_.bare.cells[static_cast<std::size_t>(s.cells[b])]) != kind::Target) ++off;
    }
    PlaceBoxes(s, true);
    Walk(s.player, s.holds);
    // The same boxes with the player elsewhere in the same region have the same keys: a region
    // where every walk can be walked back is named by its lowest cell, any other by the player's
    // own (which is never the lowest cell of a two-way region: a player there would have that one).
    Small named = s;
    for (const int c : reached_) {
      if (!a_.twoWay[s.holds][static_cast<std::size_t>(c)]) {
        named.player = s.player;
        break;
      }
      named.player = static_cast<std::int16_t>(std::min<int>(named.player, c));
    }
    work += reached_.size() * 16;
    if (Seen(named, expanded_, expandedIndex_, expandedStamp_)) {
      PlaceBoxes(s, false);
      continue;
    }
    expanded_.push_back(named);
    // 1: a win or given up; 0: on.
    auto tryKey = [&](int c, int d, bool carry) {
      const int ahead = a_.next[static_cast<std::size_t>(c)][static_cast<std::size_t>(d)];
      const int behind = a_.next[static_cast<std::size_t>(ahead)][static_cast<std::size_t>(d)];
      const int touched[3] = {c, ahead, behind};
      CellCode before[3];
      for (int t = 0; t < 3; ++t)
        before[t] = touched[t] >= 0 ? ws_.grid.cells[static_cast<std::size_t>(touched[t])] : 0;
      ws_.playerColumn = static_cast<std::uint8_t>(ColumnOf(c));
      ws_.playerRow = static_cast<std::uint8_t>(RowOf(c));
      ws_.holdsBox = s.holds;
      ws_.boxesOffTarget = static_cast<std::int16_t>(off);
      const MoveReport report = Press(ws_, {carry, static_cast<std::int8_t>(kDx[d]), static_cast<std::int8_t>(kDy[d])});
      work += 160;
      Small n = s;
      bool keep = report.count > 0 && report.HazardCount() == 0;
      bool far = false;
      if (keep) {
        int lying = 0;
        for (int b = 0; b < count; ++b) {
          const int cell = s.cells[b];
          if (cell < 0) continue;
          const bool touchedHere = cell == touched[0] || cell == touched[1] || cell == touched[2];
          if (!touchedHere) n.cells[lying++] = static_cast<std::int16_t>(cell);
        }
        for (int t = 0; t < 3 && keep; ++t) {
          const int cell = touched[t];
          if (cell < 0 || TerrainOf(ws_.grid.cells[static_cast<std::size_t>(cell)]) != terrain::Box) continue;
          const auto cu = static_cast<std::size_t>(cell);
          const bool moved = TerrainOf(before[t]) != terrain::Box;
          if (a_.bit[cu] < 0 || (moved && a_.deadLying[cu])) keep = false;
          if (moved && (centre >= 0 ? Apart(cell, centre) > kEscape : insideAt_[cu] != inside_)) far = true;
          if (lying < kMaxCorralBoxes) n.cells[lying++] = static_cast<std::int16_t>(cell);
        }
        for (int b = lying; b < kMaxCorralBoxes; ++b) n.cells[b] = -1;
        SortFew(n.cells, lying);
        n.player = static_cast<std::int16_t>(CellIndex(ws_.playerColumn, ws_.playerRow));
        n.holds = ws_.holdsBox;
        if (n.holds && a_.deadHeld[static_cast<std::size_t>(n.player)]) keep = false;
        if (n.holds && centre < 0) far = true;
      }
      const bool win = keep && ws_.boxesOffTarget == 0;
      for (int t = 0; t < 3; ++t) {
        if (touched[t] >= 0) ws_.grid.cells[static_cast<std::size_t>(touched[t])] = before[t];
      }
      if (!keep) return 0;
      if (win || far) return 1;
      if (Seen(n, states_, index_, indexStamp_)) return 0;
      if (states_.size() >= most) return 1;
      todo_.push_back(static_cast<std::uint32_t>(states_.size()));
      states_.push_back(n);
      return 0;
    };
    auto tryFrom = [&](int c, int d) {
      const auto cu = static_cast<std::size_t>(c);
      const int ahead = a_.next[cu][static_cast<std::size_t>(d)];
      if (ahead < 0) return 0;
      const auto bit = static_cast<std::uint8_t>(1u << d);
      int end = 0;
      if (TerrainOf(ws_.grid.cells[static_cast<std::size_t>(ahead)]) == terrain::Box) {
        if (a_.boxWalk[s.holds][cu] & bit) end = tryKey(c, d, false);
        if (end == 0 && (a_.boxCarry[s.holds][cu] & bit)) end = tryKey(c, d, true);
      } else if (a_.bareCarry[s.holds][cu] & bit) {
        end = tryKey(c, d, true);
      }
      return end;
    };
    int end = 0;
    if (s.holds) {
      for (std::size_t r = 0; r < reached_.size() && end == 0; ++r) {
        for (int d = 0; d < 4 && end == 0; ++d) end = tryFrom(reached_[r], d);
      }
    } else {
      // With empty hands only a key towards a box does something: from the cells next to the boxes.
      for (int b = 0; b < count && end == 0; ++b) {
        if (s.cells[b] < 0) continue;
        for (int d = 0; d < 4 && end == 0; ++d) {
          const int c = a_.next[static_cast<std::size_t>(s.cells[b])][static_cast<std::size_t>(d ^ 1)];
          if (c >= 0 && seenAt_[static_cast<std::size_t>(c)] == walkStamp_) end = tryFrom(c, d);
        }
      }
    }
    PlaceBoxes(s, false);
    if (end != 0) return false;
  }
  return true;
}

}  // namespace morvane::solver
