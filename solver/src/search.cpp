#include "search.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>
#include <optional>

#include "corral.h"
#include "deadlocks.h"
#include "key_index.h"
#include "matching_cache.h"
#include "open_list.h"
#include "regions.h"

namespace morvane::solver {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kNoWay = 1 << 20;  // the cost of an assignment that cannot be made

// What a pass keeps of a state beside its key, in one word: the state it was reached from (a
// number below KeyIndex::kMaxKeys), the key that made it (cell * 8 + direction * 2 + carry) and
// the keys from the start. The bound is not kept: it is needed only to queue the state, and the
// proof works it out again for a state met at a lower cost.
class NodeInfo {
 public:
  static constexpr std::uint32_t kMaxG = (std::uint32_t{1} << 24) - 1;
  std::uint32_t g() const { return static_cast<std::uint32_t>(bits_ >> 40); }
  std::uint32_t parent() const { return static_cast<std::uint32_t>(bits_ & kParentMask); }
  std::uint16_t action() const { return static_cast<std::uint16_t>((bits_ >> 27) & 0x1FFF); }
  void Set(std::uint32_t g, std::uint32_t parent, std::uint16_t action) {
    bits_ = std::uint64_t{g} << 40 | std::uint64_t{action & 0x1FFFu} << 27 | (parent & kParentMask);
  }

 private:
  static constexpr std::uint64_t kParentMask = (std::uint64_t{1} << 27) - 1;
  std::uint64_t bits_ = 0;
};
static_assert(KeyIndex::kMaxKeys < (std::size_t{1} << 27) && kCells * 8 <= 0x2000);

// The one box a key moved, from the state being expanded: lying at a cell or in hand (cell -1:
// more than one box changed, the bound is worked out afresh).
struct Change {
  std::int16_t from = -1, to = -1;
  bool fromHeld = false, toHeld = false;
};
// A row of the bound's matching: a box lying at a cell or held there.
struct Row {
  const std::vector<std::uint16_t>* table;
  int cell;
};

class Search {
  struct Pending {
    std::uint64_t hash;
    std::uint32_t g;
    std::uint16_t action;
    bool won;
    Change change;
  };

 public:
  Search(const AreaStudy& a, const PlayState& start, int weight, std::uint32_t upperBound, const PassLimits& limits)
      : a_(a),
        weight_(weight),
        best_(upperBound),
        limits_(limits),
        effort_(*limits.effort),
        width_((a.bitCell.size() + kPlayerBits + 63) / 64),
        keys_(width_, LowBits(a, width_), kPlayerBits),
        scratch_(width_),
        macros_(weight != 1 ? limits.macros : nullptr) {
    if (limits.deadlocks) limits.deadlocks->BeginPass(effort_);
    for (int h = 0; h < 2; ++h) {
      walkTo_[h].resize(kCells);
      for (std::size_t c = 0; c < static_cast<std::size_t>(kCells); ++c) {
        for (std::size_t d = 0; d < 4; ++d) {
          const int to = a.next[c][d];
          walkTo_[h][c][d] = static_cast<std::int16_t>((a.walk[h][c] & (1u << d)) && to >= 0 ? to : kCells);
          if (h == 0 && ((a.bareCarry[0][c] & (1u << d)) ||
                         (to >= 0 && a.next[static_cast<std::size_t>(to)][d ^ 1] != static_cast<int>(c)))) {
            keysAtBoxesOnly_ = false;
          }
        }
      }
    }
    if (weight != 1 && limits.lead.shuffle != 0)
      shuffle_ = 0x9E3779B97F4A7C15ull * (2 * std::uint64_t{limits.lead.shuffle} + 1);
    ws_ = start;
    for (int c = 0; c < kCells; ++c) {
      if (TerrainOf(ws_.grid.cells[static_cast<std::size_t>(c)]) == terrain::Box) {
        ws_.grid.cells[static_cast<std::size_t>(c)] = a.bare.cells[static_cast<std::size_t>(c)];
      }
    }
    targetBits_.assign(width_, 0);
    for (int t : a.targets) {
      const int b = a.bit[static_cast<std::size_t>(t)];
      if (b >= 0) targetBits_[static_cast<std::size_t>(b) / 64] |= std::uint64_t{1} << (b % 64);
    }
    std::uint64_t* root = scratch_.data();
    std::fill(root, root + width_, 0);
    for (int c = 0; c < kCells; ++c) {
      if (TerrainOf(start.grid.cells[static_cast<std::size_t>(c)]) == terrain::Box) {
        if (a.bit[static_cast<std::size_t>(c)] < 0) return;  // on a dead cell: no state to start from
        SetBit(root, c, true);
      }
    }
    PackPlayer(root, CellIndex(start.playerColumn, start.playerRow), start.holdsBox);
    countShift_ = start.boxesOffTarget - Recount(root);
    boundKeys_.assign(kBoundCache * width_, 0);
    boundValues_.assign(kBoundCache, kNoBound);
    boundKey_.assign(width_, 0);
    parentBoxKey_.assign(width_, 0);
    if (a.prune && a.targets.size() >= kMatchingsFrom) matchings_.Reset(width_, a.targets.size(), kMatchingSlots);
    if (a.prune) {
      const std::size_t m = a.targets.size();
      lyingByCell_.resize(kCells * m);
      heldByCell_.resize(kCells * m);
      for (std::size_t c = 0; c < static_cast<std::size_t>(kCells); ++c) {
        for (std::size_t j = 0; j < m; ++j) {
          lyingByCell_[c * m + j] = a.lying[j * kCells + c];
          heldByCell_[c * m + j] = a.held[j * kCells + c];
        }
      }
    }
    // The first bound is counted before it is worked out: with hundreds of boxes it takes long,
    // and the time may be up already.
    std::size_t boxes = start.holdsBox ? 1 : 0;
    for (std::size_t w = 0; w < width_; ++w) boxes += static_cast<std::size_t>(std::popcount(BoxesIn(root, w)));
    Spend(boxes * a.targets.size());
    if (TimeUp()) return;
    const std::uint16_t h = Bound(root);
    if (h == kFar) return;
    if (weight_ != 1) regions_.emplace(a, width_, LowBits(a, width_), kPlayerBits);
    Insert(root, Hash(root));
    infos_.emplace_back();
    closed_.PushBack(false);
    Queue(0, Lead(root, h));
  }

  PassResult Run() {
    PassResult result;
    for (;;) {
      const std::int64_t node = Pop();
      if (node < 0) break;
      if (weight_ == 1 && found_ && lowest_ >= best_) break;  // lowest_: the popped state's priority
      Expand(static_cast<std::uint32_t>(node));
      if (stopped_ || (weight_ != 1 && found_) || TimeUp()) break;
    }
    result.end = stopped_ ? PassResult::Stopped : PassResult::Exhausted;
    result.complete = !macroPlayed_ && !sealCut_;
    result.states = keys_.Size();
    result.bytes = Bytes();
    result.corralled = corralled_;
    if (found_) {
      result.found = true;
      result.keys = Keys(goal_);
    }
    return result;
  }

 private:
  // ---- states ----
  // A state's key: one bit per cell a box may lie on, and in the top 11 bits of the last word the
  // player's cell and whether the player holds a box. (In a first pass a state after a push may
  // have the lowest cell of the player's region in place of the player's: see regions.h.)
  static constexpr int kPlayerBits = 11;
  static constexpr int kPlayerShift = 64 - kPlayerBits;
  static constexpr std::uint64_t kBoxBits = (std::uint64_t{1} << kPlayerShift) - 1;
  void PackPlayer(std::uint64_t* k, int cell, bool holds) const {
    std::uint64_t& last = k[width_ - 1];
    last =
        (last & kBoxBits) | (static_cast<std::uint64_t>(cell) << kPlayerShift) | (holds ? std::uint64_t{1} << 63 : 0);
  }
  // The box bits of a key's last word (with fewer than 11 free bits in the word before, none).
  static int LowBits(const AreaStudy& a, std::size_t width) {
    return std::max(0, static_cast<int>(a.bitCell.size()) - static_cast<int>(width - 1) * 64);
  }
  int PlayerOfKey(const std::uint64_t* k) const { return static_cast<int>((k[width_ - 1] >> kPlayerShift) & 0x3FF); }
  bool HoldsOf(const std::uint64_t* k) const { return (k[width_ - 1] >> 63) != 0; }
  // The player's cell in a state: in a first pass without macros a key may name the region in its
  // place, and the key that made the state tells the cell (every key that changes the boxes steps
  // ahead; a macro after a push would not, so with macros the keys keep the player's cell).
  int PlayerOf(std::uint32_t node) {
    if (node == 0 || !regions_ || macros_) return PlayerOfKey(keys_.Key(node));
    const std::uint16_t action = infos_[node].action();
    return a_.next[action / 8][(action / 2) % 4];
  }
  std::uint64_t BoxesIn(const std::uint64_t* k, std::size_t w) const {
    return w + 1 == width_ ? k[w] & kBoxBits : k[w];
  }

  bool HasBox(const std::uint64_t* k, int cell) const {
    const int b = a_.bit[static_cast<std::size_t>(cell)];
    return b >= 0 && ((k[b / 64] >> (b % 64)) & 1);
  }
  bool AllHold(const std::uint64_t* k, const std::vector<int>& cells) const {
    return std::all_of(cells.begin(), cells.end(), [&](int c) { return HasBox(k, c); });
  }
  void SetBit(std::uint64_t* k, int cell, bool on) const {
    const int b = a_.bit[static_cast<std::size_t>(cell)];
    const std::uint64_t m = std::uint64_t{1} << (b % 64);
    k[b / 64] = on ? (k[b / 64] | m) : (k[b / 64] & ~m);
  }
  int Recount(const std::uint64_t* k) const {
    int n = HoldsOf(k) ? 1 : 0;
    for (std::size_t w = 0; w < width_; ++w) n += std::popcount(BoxesIn(k, w) & ~targetBits_[w]);
    return n;
  }

  std::uint64_t Hash(const std::uint64_t* k) const { return keys_.Hash(k); }

  std::uint64_t Bytes() const {
    std::uint64_t bytes = keys_.Bytes() + infos_.Bytes() + closed_.Bytes() +
                          boundKeys_.capacity() * sizeof(std::uint64_t) +
                          boundValues_.capacity() * sizeof(std::uint16_t) + matchings_.Bytes() +
                          (lyingByCell_.capacity() + heldByCell_.capacity()) * sizeof(std::uint16_t);
    bytes += bucketBytes_ + buckets_.capacity() * sizeof(buckets_[0]) + stacks_.Bytes();
    if (limits_.deadlocks) bytes += limits_.deadlocks->Bytes();
    if (regions_) bytes += regions_->Bytes();
    return bytes;
  }

  static bool Same(const std::uint64_t* a, const std::uint64_t* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  std::uint32_t Insert(const std::uint64_t* k, std::uint64_t hash) { return keys_.Insert(k, hash); }

  // ---- the open list: one bucket per priority, last in first out within a bucket ----
  // Weight 0: greedy, by the bound alone; a bucket then keeps the fewest keys so far first (a heap
  // in buckets_). Otherwise the buckets are stacks_.
  std::uint32_t Priority(std::uint32_t g, std::uint16_t h) const {
    return weight_ == 0 ? h : g + static_cast<std::uint32_t>(weight_) * h;
  }
  bool LaterInBucket(std::uint32_t a, std::uint32_t b) { return infos_[a].g() > infos_[b].g(); }
  // Queues a state whose lead is h. A state met again at a lower cost is queued again: its
  // priority only falls (with weight 1; the other passes do not queue a state twice), so it is
  // taken at the lowest, and its other entries, met later, find it closed.
  void Queue(std::uint32_t node, std::uint16_t h) {
    const std::uint32_t p = Priority(infos_[node].g(), h);
    if (weight_ != 0) {
      if (p >= stacks_.Size()) {
        if (Bytes() + stacks_.ResizeBytes(p + 1) > limits_.memoryBytes) {
          stopped_ = true;
          return;
        }
        stacks_.Resize(p + 1);
      }
      stacks_.Push(p, node);
      lowest_ = std::min<std::size_t>(lowest_, p);
      return;
    }
    if (p >= buckets_.size()) {
      if (Bytes() + (p + 1 - buckets_.size()) * sizeof(buckets_[0]) > limits_.memoryBytes) {
        stopped_ = true;
        return;
      }
      buckets_.resize(p + 1);
    }
    const std::size_t room = buckets_[p].capacity();
    // A full bucket moves to one twice its size, and both are held while it does.
    if (buckets_[p].size() == room && Bytes() + 2 * room * sizeof(std::uint32_t) > limits_.memoryBytes) {
      stopped_ = true;
      return;
    }
    buckets_[p].push_back(node);
    bucketBytes_ += (buckets_[p].capacity() - room) * sizeof(std::uint32_t);
    std::push_heap(buckets_[p].begin(), buckets_[p].end(),
                   [this](std::uint32_t a, std::uint32_t b) { return LaterInBucket(a, b); });
    lowest_ = std::min<std::size_t>(lowest_, p);
  }
  std::int64_t Pop() {
    if (weight_ != 0) {
      for (; lowest_ < stacks_.Size(); ++lowest_) {
        while (!stacks_.Empty(lowest_)) {
          const std::uint32_t node = stacks_.Pop(lowest_);
          if (closed_[node]) continue;  // met again at a lower cost
          closed_.Set(node, true);
          return node;
        }
      }
      return -1;
    }
    for (; lowest_ < buckets_.size(); ++lowest_) {
      auto& bucket = buckets_[lowest_];
      while (!bucket.empty()) {
        std::pop_heap(bucket.begin(), bucket.end(),
                      [this](std::uint32_t a, std::uint32_t b) { return LaterInBucket(a, b); });
        const std::uint32_t node = bucket.back();
        bucket.pop_back();
        if (closed_[node]) continue;
        closed_.Set(node, true);
        return node;
      }
      bucketBytes_ -= bucket.capacity() * sizeof(std::uint32_t);
      std::vector<std::uint32_t>().swap(bucket);
    }
    return -1;
  }

  // ---- the time ----
  void Spend(std::uint64_t units) { effort_.work += units; }
  bool TimeUp() {
    if (!DueToLook(effort_)) return false;
    if (ClockSaysStop(limits_, Bytes(), keys_.Size())) stopped_ = true;
    return stopped_;
  }

  // ---- the lower bound ----
  // Least keys still needed: the boxes assigned to distinct targets at the least total of their
  // one-box distances (Hungarian method). kFar when some box cannot reach any target.
  std::uint16_t Bound(const std::uint64_t* k, const Change& change = Change{}) {
    if (!a_.prune) return 0;
    const std::uint16_t boxes = BoxBound(k, change);
    if (boxes == kFar || weight_ != 1) return boxes;  // the quick pass is led by the boxes alone
    // No box moves before the player stands next to it: for each box off a target, the steps
    // there and then its own keys. And with empty hands, the keys before the next box moves only
    // walk: the steps to the nearest box come on top of the boxes' bound.
    const int player = PlayerOfKey(k);
    std::uint16_t walk = 0, nearest = HoldsOf(k) ? 0 : kFar;
    Spend(width_ * 16);
    for (std::size_t w = 0; w < width_; ++w) {
      for (std::uint64_t bits = BoxesIn(k, w); bits != 0; bits &= bits - 1) {
        const std::size_t b = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        const std::uint16_t steps = a_.reach[b * kCells + static_cast<std::size_t>(player)];
        nearest = std::min(nearest, steps);
        if ((targetBits_[w] >> (b % 64)) & 1) continue;
        if (steps == kFar) return kFar;
        walk = std::max<std::uint16_t>(walk, static_cast<std::uint16_t>(steps + a_.nearestLying[b]));
      }
    }
    if (nearest == kFar) return kFar;  // no box can ever be moved, and one is off a target
    return std::max<std::uint16_t>(static_cast<std::uint16_t>(boxes + nearest), walk);
  }

  // What leads the weighted first pass: the bound, and one more for each box on a target while a
  // deeper target of its goal room (one before it in the room's packing order) is empty (a room
  // filled from its door blocks the boxes still to come; counting each such target instead found
  // fewer solutions). The proof and the greedy pass are led by the bound alone.
  std::uint16_t Lead(const std::uint64_t* k, std::uint16_t h) const {
    if (weight_ <= 1 || h == kFar) return h;
    int crowding = 0;
    for (std::size_t w = 0; w < a_.packWords; ++w) {
      for (std::uint64_t bits = BoxesIn(k, w) & targetBits_[w]; bits != 0; bits &= bits - 1) {
        const auto t =
            static_cast<std::size_t>(a_.targetOfBit[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))]);
        const std::uint64_t* deeper = a_.deeper.data() + t * a_.packWords;
        bool open = false;
        for (std::size_t v = 0; v < a_.packWords; ++v) open = open || (deeper[v] & ~BoxesIn(k, v)) != 0;
        crowding += open;
      }
    }
    return static_cast<std::uint16_t>(std::min<int>(kFar - 1, h + crowding));
  }

  // States that differ in the player's cell only (hands empty) share their bound: kept in a
  // small cache keyed by the boxes and the box in hand. The slot of a key's bound (the key so
  // kept left in boundKey_).
  std::size_t BoundSlot(const std::uint64_t* k) {
    std::uint64_t* key = boundKey_.data();
    std::copy(k, k + width_, key);
    if (!HoldsOf(k)) key[width_ - 1] &= kBoxBits;
    return (Hash(key) >> 20) & (kBoundCache - 1);
  }
  void PrefetchBound(const std::uint64_t* k) {
    const std::size_t at = BoundSlot(k);
    __builtin_prefetch(boundKeys_.data() + at * width_);
    __builtin_prefetch(boundValues_.data() + at);
  }

  std::uint16_t BoxBound(const std::uint64_t* k, const Change& change) {
    const std::size_t at = BoundSlot(k);
    const std::uint64_t* key = boundKey_.data();
    std::uint64_t* cached = boundKeys_.data() + at * width_;
    if (boundValues_[at] != kNoBound && Same(cached, key, width_)) return boundValues_[at];
    const std::uint16_t h = change.from >= 0 || change.fromHeld ? Reassignment(k, change) : Assignment(k);
    std::copy(key, key + width_, cached);
    boundValues_[at] = h;
    return h;
  }

  // The boxes of a key and the box in hand, the player's cell left out unless it holds one.
  const std::uint64_t* BoxKey(const std::uint64_t* k) {
    std::uint64_t* key = parentBoxKey_.data();
    std::copy(k, k + width_, key);
    if (!HoldsOf(key)) key[width_ - 1] &= kBoxBits;
    return key;
  }

  // The matching of the state being expanded (parentRows_ ... parentP_) kept for the expansion of
  // its successors. Each path moves the potentials: a matching far from zero is not kept (its
  // successors then start afresh), so that they stay far from overflowing.
  void KeepMatching() {
    const std::size_t m = a_.targets.size();
    for (std::size_t j = 0; j <= m; ++j) {
      if (std::abs(parentU_[j]) > kFarPotential || std::abs(parentV_[j]) > kFarPotential) return;
    }
    Spend(4 * m);
    const std::uint64_t* key = BoxKey(parentKey_);
    int* data = matchings_.Claim(matchings_.Slot(Hash(key)), key);
    data[0] = static_cast<int>(parentRows_.size());
    for (std::size_t i = 0; i < parentRows_.size(); ++i) {
      data[1 + i] = parentRows_[i].cell * 2 + (parentRows_[i].table == &a_.held);
    }
    int* u = data + 1 + (m + 1);
    std::copy(parentU_.begin(), parentU_.end(), u);
    std::copy(parentV_.begin(), parentV_.end(), u + (m + 1));
    for (std::size_t j = 0; j <= m; ++j) u[2 * (m + 1) + j] = static_cast<int>(parentP_[j]);
  }

  // The matching of the state being expanded from that of the state it was reached from, when
  // that one is kept and one box moved between them (lying or in hand): its row changed and
  // matched again by one augmenting path, as in Reassignment. False when it cannot be had so.
  bool MatchingFromBefore() {
    if (matchings_.Empty() || expanding_ == 0) return false;
    const std::uint64_t* before = keys_.Key(infos_[expanding_].parent());
    const bool held = HoldsOf(before), holds = HoldsOf(parentKey_);
    int from = -1, to = -1;
    for (std::size_t w = 0; w < width_; ++w) {
      const std::uint64_t was = BoxesIn(before, w), is = BoxesIn(parentKey_, w);
      for (std::uint64_t bits = was ^ is; bits != 0; bits &= bits - 1) {
        const int b = static_cast<int>(w * 64) + std::countr_zero(bits);
        int& cell = ((was >> (b % 64)) & 1) ? from : to;
        if (cell >= 0) return false;
        cell = a_.bitCell[static_cast<std::size_t>(b)];
      }
    }
    // The row that changed: a box lying at `from` or the one in hand, now lying at `to` or in hand
    // at the player's cell; none when only the player moved.
    const bool fromHeld = held, toHeld = holds;
    bool moved = true;
    if (!held && !holds) {
      if ((from < 0) != (to < 0)) return false;
      moved = from >= 0;
    } else if (!held) {  // a lift
      if (from < 0 || to >= 0) return false;
      to = PlayerOfKey(parentKey_);
    } else if (!holds) {  // a set-down
      if (from >= 0 || to < 0) return false;
    } else {  // steps with the box in hand
      if (from >= 0 || to >= 0) return false;
      to = PlayerOfKey(parentKey_);
      moved = to != PlayerOfKey(before);
    }
    const std::uint64_t* key = BoxKey(before);
    const std::size_t slot = matchings_.Slot(Hash(key));
    if (!matchings_.Find(slot, key)) return false;
    const std::size_t m = a_.targets.size();
    Spend(m * m);
    const int* data = matchings_.Data(slot);
    parentRows_.resize(static_cast<std::size_t>(data[0]));
    parentCost_.assign(m * m, 0);
    int r = -1;
    for (std::size_t i = 0; i < parentRows_.size(); ++i) {
      Row& row = parentRows_[i];
      row = {data[1 + i] % 2 != 0 ? &a_.held : &a_.lying, data[1 + i] / 2};
      if (moved && r < 0 && (fromHeld ? row.table == &a_.held : row.table == &a_.lying && row.cell == from)) {
        r = static_cast<int>(i);
        row = {toHeld ? &a_.held : &a_.lying, to};
      }
      if (!CostRow(row, parentCost_.data() + i * m)) return false;
    }
    if (moved != (r >= 0)) return false;
    const int* u = data + 1 + (m + 1);
    u_.assign(u, u + (m + 1));
    v_.assign(u + (m + 1), u + 2 * (m + 1));
    p_.resize(m + 1);
    for (std::size_t j = 0; j <= m; ++j) p_[j] = static_cast<std::size_t>(u[2 * (m + 1) + j]);
    if (r >= 0) Rematch(static_cast<std::size_t>(r) + 1, m);
    parentU_ = u_;
    parentV_ = v_;
    parentP_ = p_;
    return true;
  }

  std::uint16_t Assignment(const std::uint64_t* k) {
    rows_.clear();
    for (std::size_t w = 0; w < width_; ++w) {
      for (std::uint64_t bits = BoxesIn(k, w); bits != 0; bits &= bits - 1) {
        const int cell = a_.bitCell[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
        rows_.push_back({&a_.lying, cell});
      }
    }
    if (HoldsOf(k)) rows_.push_back({&a_.held, PlayerOfKey(k)});
    const std::size_t n = rows_.size(), m = a_.targets.size();
    if (n > m) return kFar;
    // Rows of no cost to every target fill the matrix up to a square: then every target is
    // matched, and a changed row is matched again by one augmenting path (Reassignment).
    Spend(m * m);
    cost_.assign(m * m, 0);
    for (std::size_t i = 0; i < n; ++i) {
      if (!CostRow(rows_[i], cost_.data() + i * m)) return kFar;
    }
    u_.assign(m + 1, 0);
    v_.assign(m + 1, 0);
    p_.assign(m + 1, 0);
    way_.assign(m + 1, 0);
    for (std::size_t i = 1; i <= m; ++i) Augment(i, m, cost_.data());
    const int total = -v_[0];
    return total >= kNoWay || total >= kFar ? kFar : static_cast<std::uint16_t>(total);
  }

  // The row's one-box distances to the targets; false when it reaches none.
  bool CostRow(const Row& row, int* cost) const {
    const std::size_t m = a_.targets.size();
    const std::uint16_t* from =
        (row.table == &a_.held ? heldByCell_ : lyingByCell_).data() + static_cast<std::size_t>(row.cell) * m;
    bool none = true;
    for (std::size_t j = 0; j < m; ++j) {
      const std::uint16_t d = from[j];
      cost[j] = d == kFar ? kNoWay : d;
      none = none && d == kFar;
    }
    return !none;
  }

  // The matching of the state being expanded, worked out once for its successors (and kept for
  // the states that will be expanded from those).
  void ReadyParent() {
    if (parentReady_) return;
    parentReady_ = true;
    parentValid_ = MatchingFromBefore();
    if (!parentValid_ && Assignment(parentKey_) != kFar) {
      parentValid_ = true;
      parentRows_ = rows_;
      parentCost_ = cost_;
      parentU_ = u_;
      parentV_ = v_;
      parentP_ = p_;
    }
    if (parentValid_) {
      if (!matchings_.Empty()) KeepMatching();
      ++rowStamp_;
      heldRow_ = -1;
      for (std::size_t i = 0; i < parentRows_.size(); ++i) {
        if (parentRows_[i].table == &a_.held) {
          heldRow_ = static_cast<int>(i);
        } else {
          rowSeen_[static_cast<std::size_t>(parentRows_[i].cell)] = rowStamp_;
          rowAt_[static_cast<std::size_t>(parentRows_[i].cell)] = static_cast<int>(i);
        }
      }
    }
  }

  // The bound of a state that differs from the one being expanded in one box: the expanded
  // state's matching (worked out once for all its successors) with that box's row changed and
  // matched again by one augmenting path. The potentials stay feasible for every other row, and
  // the changed row's are made so by the path's first step, so the result is the least total.
  std::uint16_t Reassignment(const std::uint64_t* k, const Change& change) {
    ReadyParent();
    int r = -1;
    if (parentValid_) {
      if (change.fromHeld) {
        r = heldRow_;
      } else if (rowSeen_[static_cast<std::size_t>(change.from)] == rowStamp_) {
        r = rowAt_[static_cast<std::size_t>(change.from)];
      }
    }
    if (r < 0) return Assignment(k);
    // The parent's cost matrix with the changed row in place, put back afterwards.
    const std::size_t m = a_.targets.size();
    Spend(8 * m);
    u_ = parentU_;
    v_ = parentV_;
    p_ = parentP_;
    const Row row{change.toHeld ? &a_.held : &a_.lying, change.to};
    int* cost = parentCost_.data() + static_cast<std::size_t>(r) * m;
    parentRow_.assign(cost, cost + m);
    int total = 0;
    if (CostRow(row, cost)) {
      Rematch(static_cast<std::size_t>(r) + 1, m);
      for (std::size_t j = 1; j <= m; ++j) total += parentCost_[(p_[j] - 1) * m + (j - 1)];
    } else {
      total = kNoWay;
    }
    std::copy(parentRow_.begin(), parentRow_.end(), cost);
    return total >= kNoWay || total >= kFar ? kFar : static_cast<std::uint16_t>(total);
  }

  // Row `ru` (counted from 1) of the parent's costs matched again by one augmenting path, the
  // column it had set free.
  void Rematch(std::size_t ru, std::size_t m) {
    for (std::size_t j = 1; j <= m; ++j) {
      if (p_[j] == ru) p_[j] = 0;
    }
    u_[ru] = 0;
    way_.assign(m + 1, 0);
    Augment(ru, m, parentCost_.data());
  }

  // One step of the Hungarian method: row i (1-based) matched by the cheapest augmenting path.
  void Augment(std::size_t i, std::size_t m, const int* cost) {
    std::uint64_t work = 0;
    {
      p_[0] = i;
      std::size_t j0 = 0;
      minv_.assign(m + 1, 1 << 30);
      used_.assign(m + 1, 0);
      do {
        work += 2 * m;
        used_[j0] = 1;
        const std::size_t i0 = p_[j0];
        int delta = 1 << 30;
        std::size_t j1 = 0;
        for (std::size_t j = 1; j <= m; ++j) {
          if (used_[j]) continue;
          const int cur = cost[(i0 - 1) * m + (j - 1)] - u_[i0] - v_[j];
          if (cur < minv_[j]) {
            minv_[j] = cur;
            way_[j] = j0;
          }
          // Of the cheapest, a free column ends the path at once.
          if (minv_[j] < delta || (minv_[j] == delta && p_[j] == 0)) {
            delta = minv_[j];
            j1 = j;
          }
        }
        for (std::size_t j = 0; j <= m; ++j) {
          if (used_[j]) {
            u_[p_[j]] += delta;
            v_[j] -= delta;
          } else {
            minv_[j] -= delta;
          }
        }
        j0 = j1;
      } while (p_[j0] != 0);
      do {
        const std::size_t j1 = way_[j0];
        p_[j0] = p_[j1];
        j0 = j1;
      } while (j0 != 0);
    }
    Spend(work);
  }

  // ---- frozen boxes ----
  // A box that can never be pushed or lifted again, the boxes around it taken as they stand (a
  // box that is frozen only because this one is counts as frozen: none of them can go first).
  bool Frozen(const std::uint64_t* k, int cell) {
    if (++freezeCalls_ > 64) return false;  // give up: not frozen, as far as we know
    const auto cu = static_cast<std::size_t>(cell);
    const std::size_t mark = frozen_.size();
    onStack_[cu] = true;
    auto blocks = [&](int c) {
      return c >= 0 && HasBox(k, c) && (onStack_[static_cast<std::size_t>(c)] || Frozen(k, c));
    };
    bool frozen = true;
    for (int d = 0; d < 4 && frozen; ++d) {
      const int ahead = a_.next[cu][static_cast<std::size_t>(d)];
      const int back = a_.next[cu][static_cast<std::size_t>(d ^ 1)];
      if ((a_.push[cu] & (1u << d)) && !a_.deadLying[static_cast<std::size_t>(ahead)] && !blocks(ahead) &&
          !blocks(back)) {
        frozen = false;
      } else if ((a_.lift[cu] & (1u << d)) && !a_.deadHeld[cu] && !blocks(back)) {
        frozen = false;
      }
    }
    onStack_[cu] = false;
    if (frozen) {
      frozen_.push_back(cell);
    } else {
      frozen_.resize(mark);
    }
    return frozen;
  }

  // True when the box at `cell` is frozen with some frozen box off a target.
  bool FrozenOffTarget(const std::uint64_t* k, int cell) {
    freezeCalls_ = 0;
    frozen_.clear();
    if (!Frozen(k, cell)) return false;
    for (int c : frozen_) {
      if (KindOf(a_.bare.cells[static_cast<std::size_t>(c)]) != kind::Target) return true;
    }
    return false;
  }

  // ---- expanding a state ----
  void Place(const std::uint64_t* k, bool on) {
    for (std::size_t w = 0; w < width_; ++w) {
      for (std::uint64_t bits = BoxesIn(k, w); bits != 0; bits &= bits - 1) {
        const auto cell =
            static_cast<std::size_t>(a_.bitCell[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))]);
        ws_.grid.cells[cell] = on ? MakeCell(terrain::Box, KindOf(a_.bare.cells[cell])) : a_.bare.cells[cell];
      }
    }
  }

  // Breadth-first walk from `from` with the boxes of k; fills walkDist_ (kFar: not reached), the
  // reached cells in order and, with `ways`, cameBy_. Without a branch on the cells met: each is
  // written at the end of the queue, which moves past it only when it is new; a box, ground met
  // before and a direction without a walk (it leads to the cell past the field's last) are all
  // told by one stamp.
  template <bool ways = false>
  void WalkFrom(const std::uint64_t* k, int from, bool holds) {
    const std::uint32_t stamp = ++stamp_;
    walkSeen_[kCells] = stamp;
    for (std::size_t w = 0; w < width_; ++w) {
      for (std::uint64_t bits = BoxesIn(k, w); bits != 0; bits &= bits - 1) {
        walkSeen_[static_cast<std::size_t>(a_.bitCell[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))])] =
            stamp;
      }
    }
    std::int16_t* queue = walkQueue_.data();
    std::int8_t* by = walkQueueBy_.data();
    queue[0] = static_cast<std::int16_t>(from);
    by[0] = -1;
    walkSeen_[static_cast<std::size_t>(from)] = stamp;
    const std::array<std::int16_t, 4>* to = walkTo_[holds].data();
    std::size_t end = 1, layerEnd = 1;  // the queue holds the cells by their distance
    std::uint16_t dist = 0;
    for (std::size_t i = 0; i < end; ++i) {
      if (i == layerEnd) {
        ++dist;
        layerEnd = end;
      }
      const auto c = static_cast<std::size_t>(queue[i]);
      seenAt_[c] = stamp;
      walkDist_[c] = dist;
      walkPos_[c] = static_cast<std::uint16_t>(i);
      if constexpr (ways) cameBy_[c] = by[i];
      for (int d = 0; d < 4; ++d) {
        const std::int16_t t = to[c][static_cast<std::size_t>(d)];
        const bool fresh = walkSeen_[static_cast<std::size_t>(t)] != stamp;
        walkSeen_[static_cast<std::size_t>(t)] = stamp;
        queue[end] = t;
        if constexpr (ways) by[end] = static_cast<std::int8_t>(d);
        end += fresh;
      }
    }
    reached_.assign(queue, queue + end);
  }

  void Expand(std::uint32_t node) {
    const std::uint64_t* key = keys_.Key(node);
    std::copy(key, key + width_, scratch_.begin());
    const std::uint64_t* k = scratch_.data();
    const bool holds = HoldsOf(k);
    const std::uint32_t g = infos_[node].g();
    const auto count = static_cast<std::int16_t>(Recount(k) + countShift_);
    parentKey_ = k;
    parentReady_ = false;
    expanding_ = node;
    Place(k, true);
    WalkFrom(k, regions_ ? PlayerOf(node) : PlayerOfKey(k), holds);
    Spend(reached_.size() * 64);  // the walk there and the keys tried from each cell
    if (regions_ && !FirstInRegion(k, holds)) {
      Place(k, false);
      return;
    }
    if (Corralled(k, g, holds, count)) {
      reached_.clear();  // only the corral's pushes were tried
    } else if (!holds && keysAtBoxesOnly_) {
      TryAtBoxes(k, g, count);
      reached_.clear();  // the same keys as below tried
    }
    for (const int c : reached_) {
      const auto cu = static_cast<std::size_t>(c);
      for (int d = 0; d < 4; ++d) {
        const int ahead = a_.next[cu][static_cast<std::size_t>(d)];
        if (ahead < 0) continue;  // like the game: a move whose first cell is off the field is not made
        // Only the keys that, tried on the bare area, did something here.
        const std::uint8_t dirBit = static_cast<std::uint8_t>(1u << d);
        if (TerrainOf(ws_.grid.cells[static_cast<std::size_t>(ahead)]) == terrain::Box) {
          if (a_.boxWalk[holds][cu] & dirBit) TryKey(k, g + walkDist_[cu] + 1, c, d, false, holds, count);
          if (a_.boxCarry[holds][cu] & dirBit) TryKey(k, g + walkDist_[cu] + 1, c, d, true, holds, count);
        } else if (a_.bareCarry[holds][cu] & dirBit) {
          TryKey(k, g + walkDist_[cu] + 1, c, d, true, holds, count);
        }
        if (stopped_) break;
      }
      if (stopped_) break;
    }
    Place(k, false);
    // The index and the cache of bounds are far larger than the caches: ask for every
    // successor's slots first.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      keys_.Prefetch(pending_[i].hash);
      if (a_.prune) PrefetchBound(pendingKeys_.data() + i * width_);
    }
    if (shuffle_ != 0) Shuffle();
    for (std::size_t i = 0; i < pending_.size() && !stopped_; ++i)
      Admit(node, pendingKeys_.data() + i * width_, pending_[i]);
    pending_.clear();
    pendingKeys_.clear();
  }

  // With empty hands, where no carry key onto bare ground does anything, only the keys towards a
  // box: those from the cells next to the boxes that the walk reached, in the order of the loop
  // over all reached cells in Expand (the walk's order, then the direction).
  void TryAtBoxes(const std::uint64_t* k, std::uint32_t g, std::int16_t count) {
    atBoxes_.clear();
    for (std::size_t w = 0; w < width_; ++w) {
      for (std::uint64_t bits = BoxesIn(k, w); bits != 0; bits &= bits - 1) {
        const auto box =
            static_cast<std::size_t>(a_.bitCell[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))]);
        for (std::size_t d = 0; d < 4; ++d) {
          const int c = a_.next[box][d ^ 1];
          if (c < 0 || seenAt_[static_cast<std::size_t>(c)] != stamp_) continue;
          const auto cu = static_cast<std::size_t>(c);
          if ((a_.boxWalk[0][cu] | a_.boxCarry[0][cu]) & (1u << d)) {
            atBoxes_.push_back(static_cast<std::uint32_t>(walkPos_[cu]) * 4 + static_cast<std::uint32_t>(d));
          }
        }
      }
    }
    std::sort(atBoxes_.begin(), atBoxes_.end());
    for (const std::uint32_t at : atBoxes_) {
      const int c = reached_[at / 4];
      const auto cu = static_cast<std::size_t>(c);
      const int d = static_cast<int>(at % 4);
      const std::uint8_t dirBit = static_cast<std::uint8_t>(1u << d);
      if (a_.boxWalk[0][cu] & dirBit) TryKey(k, g + walkDist_[cu] + 1, c, d, false, false, count);
      if (a_.boxCarry[0][cu] & dirBit) TryKey(k, g + walkDist_[cu] + 1, c, d, true, false, count);
      if (stopped_) break;
    }
  }

  // The successors in an order drawn from the pass's seed (xorshift, Fisher-Yates).
  void Shuffle() {
    for (std::size_t i = pending_.size(); i > 1; --i) {
      shuffle_ ^= shuffle_ << 13;
      shuffle_ ^= shuffle_ >> 7;
      shuffle_ ^= shuffle_ << 17;
      const std::size_t j = shuffle_ % i;
      if (j == i - 1) continue;
      std::swap(pending_[i - 1], pending_[j]);
      std::swap_ranges(pendingKeys_.begin() + static_cast<std::ptrdiff_t>((i - 1) * width_),
                       pendingKeys_.begin() + static_cast<std::ptrdiff_t>(i * width_),
                       pendingKeys_.begin() + static_cast<std::ptrdiff_t>(j * width_));
    }
  }

  // In the first passes, a corral that restricts the state: only its pushes are tried (corral.h).
  // Not with a box in hand, nor where the count of boxes off target is not the bound's.
  bool Corralled(const std::uint64_t* k, std::uint32_t g, bool holds, std::int16_t count) {
    if (weight_ == 1 || holds || !a_.prune) return false;
    std::uint64_t work = 0;
    const bool restricted = corrals_.Restrict(ws_.grid, seenAt_, stamp_, corralPushes_, work);
    Spend(work * 4);
    if (limits_.deadlocks && !(restricted && corralPushes_.empty()) && CorralDead(k)) return true;
    if (!restricted) return false;
    ++corralled_;
    for (const CorralPush& p : corralPushes_) {
      TryKey(k, g + walkDist_[static_cast<std::size_t>(p.from)] + 1, p.from, p.dir, false, holds, count);
      if (stopped_) break;
    }
    return true;
  }

  // A corral whose boxes alone can never all lie on targets (deadlocks.h): the state is lost.
  bool CorralDead(const std::uint64_t* k) {
    const std::vector<int>& cells = corrals_.MetCells();
    const std::vector<int>& boxes = corrals_.MetBoxes();
    for (const CorralFinder::Met& m : corrals_.Corrals()) {
      if (limits_.deadlocks->CorralDead(k, boxes.data() + m.boxes, static_cast<int>(m.boxCount), cells.data() + m.cells,
                                        static_cast<int>(m.cellCount), reached_.front(), effort_))
        return true;
    }
    return false;
  }

  // A first pass expands a state only when no state with the same boxes and hand and the player
  // in the same region was expanded before it: it would try the same keys again.
  bool FirstInRegion(const std::uint64_t* k, bool holds) {
    std::uint64_t* named = next_.data();
    std::copy(k, k + width_, named);
    regionLowest_ = regions_->Lowest(reached_, holds);
    PackPlayer(named, regionLowest_ >= 0 ? regionLowest_ : reached_.front(), holds);
    // Moving a large set to a bigger one is not begun when the time would be up before it is done,
    // nor when it would not fit: the set fills up further first.
    for (;;) {
      const std::size_t moves = regions_->Moves();
      const bool late = moves > 0 && limits_.deadline != Clock::time_point::max() &&
                        Clock::now() + regions_->MoveTime() >= limits_.deadline;
      if (!late && Bytes() + regions_->Growth() <= limits_.memoryBytes) break;
      if (moves == 0 || !regions_->Crowd()) {
        stopped_ = true;
        return false;
      }
    }
    return regions_->Add(named);
  }

  // Plays one key from cell c with the game's own move; the state it leads to, unless it is dead,
  // waits in pending_ to be admitted.
  void TryKey(const std::uint64_t* k, std::uint32_t g, int c, int d, bool carry, bool holds, std::int16_t count) {
    if (g >= best_) return;
    const int ahead = a_.next[static_cast<std::size_t>(c)][static_cast<std::size_t>(d)];
    const int behind = a_.next[static_cast<std::size_t>(ahead)][static_cast<std::size_t>(d)];
    const int touched[3] = {c, ahead, behind};
    CellCode before[3];
    for (int i = 0; i < 3; ++i) before[i] = touched[i] >= 0 ? ws_.grid.cells[static_cast<std::size_t>(touched[i])] : 0;
    ws_.playerColumn = static_cast<std::uint8_t>(ColumnOf(c));
    ws_.playerRow = static_cast<std::uint8_t>(RowOf(c));
    ws_.holdsBox = holds;
    ws_.boxesOffTarget = count;
    const MoveReport report = Press(ws_, {carry, static_cast<std::int8_t>(kDx[d]), static_cast<std::int8_t>(kDy[d])});
    if (report.count == 0 || report.HazardCount() > 0) {
      for (int i = 0; i < 3; ++i) {
        if (touched[i] >= 0) ws_.grid.cells[static_cast<std::size_t>(touched[i])] = before[i];
      }
      return;
    }
    std::uint64_t* next = next_.data();
    std::copy(k, k + width_, next);
    bool representable = true;
    int newBoxes[3];
    int newCount = 0;
    for (int i = 0; i < 3; ++i) {
      const int cell = touched[i];
      if (cell < 0) continue;
      const bool box = TerrainOf(ws_.grid.cells[static_cast<std::size_t>(cell)]) == terrain::Box;
      if (a_.bit[static_cast<std::size_t>(cell)] < 0) {
        representable = representable && !box;
        continue;
      }
      if (box && !HasBox(k, cell)) newBoxes[newCount++] = cell;
      SetBit(next, cell, box);
    }
    const bool sealed = macros_ && macros_->anySealed && TouchesSealedRoom(k, touched);
    int player = CellIndex(ws_.playerColumn, ws_.playerRow);
    const bool nowHolds = ws_.holdsBox;
    bool won = ws_.boxesOffTarget == 0;
    std::uint32_t macroKeys = 0;
    if (macros_ && representable && !sealed && !won && !holds && !nowHolds && newCount == 1) {
      macroKeys = PlayMacro(next, newBoxes[0], player, won, d);
    }
    if (!won && limits_.goalCells && !nowHolds) won = AllHold(next, *limits_.goalCells);
    PackPlayer(next, player, nowHolds);
    int named = -1;  // the lowest cell of the player's region, where a push lets it be told cheaply
    if (regions_ && !macros_ && regionLowest_ >= 0 && !holds && !nowHolds && newCount == 1) {
      named = regions_->LowestAfterPush(reached_, regionLowest_, ahead, d, ws_.grid, seenAt_.data(), stamp_);
    }
    for (int i = 0; i < 3; ++i) {
      if (touched[i] >= 0) ws_.grid.cells[static_cast<std::size_t>(touched[i])] = before[i];
    }
    sealCut_ = sealCut_ || sealed;
    if (!representable || sealed || Same(next, k, width_)) return;
    if (named >= 0) PackPlayer(next, named, false);

    const auto action = static_cast<std::uint16_t>(c * 8 + d * 2 + (carry ? 1 : 0));
    if (a_.prune) {
      for (int i = 0; i < newCount; ++i) {
        if (a_.deadLying[static_cast<std::size_t>(newBoxes[i])]) return;
      }
      if (nowHolds && a_.deadHeld[static_cast<std::size_t>(player)]) return;
      for (int i = 0; i < newCount; ++i) {
        if (FrozenOffTarget(next, newBoxes[i])) return;
      }
      if (limits_.deadlocks && !nowHolds && newCount == 1 &&
          limits_.deadlocks->Dead(next, newBoxes[0], player, effort_))
        return;
    }
    Change change;
    if (!holds && !nowHolds && newCount == 1) {  // a push
      change.from = static_cast<std::int16_t>(ahead);
      change.to = static_cast<std::int16_t>(newBoxes[0]);
    } else if (!holds && nowHolds) {  // a lift
      change.from = static_cast<std::int16_t>(ahead);
      change.to = static_cast<std::int16_t>(player);
      change.toHeld = true;
    } else if (holds && !nowHolds && newCount == 1) {  // a set-down
      change.fromHeld = true;
      change.to = static_cast<std::int16_t>(newBoxes[0]);
    } else if (holds && nowHolds && newCount == 0) {  // a step with the box in hand
      change.fromHeld = change.toHeld = true;
      change.to = static_cast<std::int16_t>(player);
    }
    pendingKeys_.insert(pendingKeys_.end(), next, next + width_);
    pending_.push_back({Hash(next), g + macroKeys, action, won, change});
  }

  // True when the key just pressed (on ws_, from the state k) moved a box inside a sealed room or
  // put one there (sealed_rooms.h): only the macro from the door does.
  bool TouchesSealedRoom(const std::uint64_t* k, const int (&touched)[3]) const {
    for (const int cell : touched) {
      if (cell < 0 || !macros_->sealed[static_cast<std::size_t>(cell)]) continue;
      if ((TerrainOf(ws_.grid.cells[static_cast<std::size_t>(cell)]) == terrain::Box) != HasBox(k, cell)) return true;
    }
    return false;
  }

  // The macro after a push of a box onto `box` in direction d, played on a copy of the state: the
  // successor's boxes, player and win updated; the count of its keys after the push, 0 when
  // none was played.
  std::uint32_t PlayMacro(std::uint64_t* next, int& box, int& player, bool& won, int d) {
    if (!(macros_->tunnel[static_cast<std::size_t>(box)] & (1u << d)) &&
        macros_->room[static_cast<std::size_t>(box)] < 0) {
      return 0;
    }
    macroState_ = ws_;
    int to = box;
    std::uint64_t work = 0;
    macroKeys_.clear();
    const bool played = macroPlayer_.Play(a_, *macros_, macroState_, to, d, macroKeys_, work);
    Spend(work);
    if (!played || a_.bit[static_cast<std::size_t>(to)] < 0) return 0;
    macroPlayed_ = true;
    SetBit(next, box, false);
    SetBit(next, to, true);
    box = to;
    player = CellIndex(macroState_.playerColumn, macroState_.playerRow);
    won = macroState_.boxesOffTarget == 0;
    return static_cast<std::uint32_t>(macroKeys_.size());
  }

  // Keeps a state that a key led to, unless it is known at no higher cost.
  void Admit(std::uint32_t node, const std::uint64_t* next, const Pending& p) {
    const std::uint32_t g = p.g;
    if (g >= best_) return;
    const std::int64_t seen = keys_.Find(next, p.hash);
    if (seen >= 0) {
      NodeInfo& info = infos_[static_cast<std::size_t>(seen)];
      if (weight_ != 1 || info.g() <= g || (closed_[static_cast<std::size_t>(seen)] && !p.won)) return;
      info.Set(g, node, p.action);
      if (p.won) {
        Goal(static_cast<std::uint32_t>(seen), g);
      } else {
        Queue(static_cast<std::uint32_t>(seen), Bound(next, p.change));
      }
      return;
    }
    if (TimeUp()) return;
    const std::uint16_t h = p.won ? 0 : Bound(next, p.change);
    if (h == kFar || g + h >= best_) return;
    if ((limits_.maxStates != 0 && keys_.Size() >= limits_.maxStates) || keys_.Size() >= KeyIndex::kMaxKeys ||
        g > NodeInfo::kMaxG || !RoomToKeep()) {
      stopped_ = true;
      return;
    }
    const std::uint32_t n = Insert(next, p.hash);
    NodeInfo& info = infos_.emplace_back();
    closed_.PushBack(p.won);
    info.Set(g, node, p.action);
    if (p.won) {
      Goal(n, g);
    } else {
      Queue(n, Lead(next, h));
    }
  }

  // Room for one more state. Where a bigger index would not fit in the memory or in the time,
  // the index (and the set of regions) first fill up further: slower to look in, but the pass
  // goes on.
  bool RoomToKeep() {
    for (;;) {
      if (Bytes() + Growth() <= limits_.memoryBytes && TimeToGrow()) return true;
      bool crowded = keys_.Moves() != 0 && keys_.Crowd();
      if (regions_ && regions_->Moves() != 0) crowded = regions_->Crowd() || crowded;
      if (!crowded) return false;
    }
  }

  // Moving a large index to a bigger one takes a while (KeyIndex::MoveTime): not begun when the
  // time would be up before it is done.
  bool TimeToGrow() const {
    if (keys_.Moves() == 0 || limits_.deadline == Clock::time_point::max()) return true;
    return Clock::now() + keys_.MoveTime() < limits_.deadline;
  }

  // Room the next state may need at once: a chunk of keys and infos, or a bigger table.
  std::uint64_t Growth() const {
    std::uint64_t more = keys_.Growth() + (sizeof(NodeInfo) << 12) + closed_.ChunkBytes() + OpenStacks::Growth();
    if (regions_) more += regions_->Growth();
    return more;
  }

  void Goal(std::uint32_t node, std::uint32_t g) {
    if (g < best_) {
      best_ = g;
      goal_ = node;
      found_ = true;
    }
  }

  // ---- the keys of a solution ----
  std::vector<MoveKey> Keys(std::uint32_t node) {
    std::vector<std::uint32_t> chain;
    for (std::uint32_t n = node; n != 0; n = infos_[n].parent()) chain.push_back(n);
    std::reverse(chain.begin(), chain.end());
    std::vector<MoveKey> keys;
    std::uint32_t from = 0;
    for (const std::uint32_t n : chain) {
      const std::uint64_t* k = keys_.Key(from);
      std::copy(k, k + width_, scratch_.begin());
      Place(scratch_.data(), true);
      WalkFrom<true>(scratch_.data(), PlayerOf(from), HoldsOf(scratch_.data()));
      const std::uint16_t action = infos_[n].action();
      const int cell = action / 8, d = (action / 2) % 4;
      const MoveKey key{(action & 1) != 0, static_cast<std::int8_t>(kDx[d]), static_cast<std::int8_t>(kDy[d])};
      // A push that a macro followed leaves the player elsewhere than the push alone: the macro,
      // played again from the same state, gives the same keys.
      macroKeys_.clear();
      if (macros_ && !key.carry && !HoldsOf(scratch_.data())) {
        macroState_ = ws_;
        macroState_.playerColumn = static_cast<std::uint8_t>(ColumnOf(cell));
        macroState_.playerRow = static_cast<std::uint8_t>(RowOf(cell));
        macroState_.holdsBox = false;
        macroState_.boxesOffTarget = static_cast<std::int16_t>(Recount(scratch_.data()) + countShift_);
        Press(macroState_, key);
        const int player = CellIndex(macroState_.playerColumn, macroState_.playerRow);
        if (player != PlayerOfKey(keys_.Key(n))) {
          int box = a_.next[static_cast<std::size_t>(player)][static_cast<std::size_t>(d)];
          std::uint64_t work = 0;
          macroPlayer_.Play(a_, *macros_, macroState_, box, d, macroKeys_, work);
        }
      }
      Place(scratch_.data(), false);
      std::vector<MoveKey> walk;
      for (int c = cell; cameBy_[static_cast<std::size_t>(c)] >= 0;) {
        const int by = cameBy_[static_cast<std::size_t>(c)];
        walk.push_back({false, static_cast<std::int8_t>(kDx[by]), static_cast<std::int8_t>(kDy[by])});
        c = a_.next[static_cast<std::size_t>(c)][static_cast<std::size_t>(by ^ 1)];
      }
      keys.insert(keys.end(), walk.rbegin(), walk.rend());
      keys.push_back(key);
      keys.insert(keys.end(), macroKeys_.begin(), macroKeys_.end());
      from = n;
    }
    return keys;
  }

  std::vector<Pending> pending_;
  std::vector<std::uint64_t> pendingKeys_;
  std::uint64_t shuffle_ = 0;  // the state of the order's draws; 0: none

  const AreaStudy& a_;
  int weight_;
  std::uint32_t best_;
  PassLimits limits_;
  Effort& effort_;
  std::size_t width_;  // words of a state's key
  KeyIndex keys_;
  class InfoChunks {
   public:
    NodeInfo& operator[](std::size_t i) { return *chunks_.At(i); }
    NodeInfo& emplace_back() { return *chunks_.At(chunks_.Add()); }
    std::uint64_t Bytes() const { return chunks_.Bytes(); }

   private:
    Chunks<NodeInfo> chunks_;
  } infos_;
  NodeBits closed_;
  std::optional<ExpandedRegions> regions_;  // the first passes: the regions expanded
  int regionLowest_ = -1;                   // of the state being expanded; -1: not two-way
  std::vector<std::vector<std::uint32_t>> buckets_;
  std::size_t lowest_ = 0;
  std::uint64_t bucketBytes_ = 0;  // the room they hold
  OpenStacks stacks_;
  std::vector<std::uint64_t> targetBits_;
  std::vector<std::uint64_t> scratch_;
  std::vector<std::uint64_t> next_ = std::vector<std::uint64_t>(width_);
  int countShift_ = 0;
  bool stopped_ = false;
  bool found_ = false;
  std::uint32_t goal_ = 0;
  PlayState ws_;

  const Macros* macros_;
  MacroPlayer macroPlayer_;
  PlayState macroState_;
  bool macroPlayed_ = false;
  bool sealCut_ = false;            // a key was left out for a sealed room: not every state was seen
  std::vector<MoveKey> macroKeys_;  // a macro's keys after its push

  std::uint32_t stamp_ = 0;
  std::array<std::uint32_t, kCells> seenAt_{};
  std::array<std::uint16_t, kCells> walkDist_{};
  std::array<std::int8_t, kCells> cameBy_{};
  std::vector<int> reached_;
  // The walk's own: [holdsBox][cell][direction] the cell a walk goes to, kCells where there is none;
  // the cells met (and the boxes) stamped; the queue.
  std::vector<std::array<std::int16_t, 4>> walkTo_[2];
  std::vector<std::uint32_t> walkSeen_ = std::vector<std::uint32_t>(kCells + 1, 0);
  std::vector<std::int16_t> walkQueue_ = std::vector<std::int16_t>(kCells + 1);
  std::vector<std::int8_t> walkQueueBy_ = std::vector<std::int8_t>(kCells + 1);
  std::array<std::uint16_t, kCells> walkPos_{};  // a reached cell's place in reached_
  // Keys with empty hands do something only towards a box (no carry key onto bare ground does,
  // and the cells' neighbours are each other's): see TryAtBoxes.
  bool keysAtBoxesOnly_ = true;
  std::vector<std::uint32_t> atBoxes_;

  CorralFinder corrals_{a_};
  std::vector<CorralPush> corralPushes_;
  std::uint64_t corralled_ = 0;

  std::array<bool, kCells> onStack_{};
  std::vector<int> frozen_;
  int freezeCalls_ = 0;

  static constexpr std::size_t kBoundCache = std::size_t{1} << 16;
  static constexpr std::uint16_t kNoBound = 0xFFFE;
  std::vector<std::uint64_t> boundKeys_, boundKey_;
  std::vector<std::uint16_t> boundValues_;
  std::vector<Row> rows_;
  // The study's one-box distances by cell: [cell * targets + target], a row's costs side by side.
  std::vector<std::uint16_t> lyingByCell_, heldByCell_;
  std::vector<int> cost_, u_, v_, minv_;
  std::vector<std::size_t> p_, way_;
  std::vector<char> used_;
  // The matching of the state being expanded, for its successors (Reassignment).
  const std::uint64_t* parentKey_ = nullptr;
  bool parentReady_ = false, parentValid_ = false;
  std::vector<Row> parentRows_;
  std::vector<int> parentCost_, parentU_, parentV_, parentRow_;
  std::vector<std::size_t> parentP_;
  int heldRow_ = -1;
  std::uint32_t rowStamp_ = 0;
  std::array<std::uint32_t, kCells> rowSeen_{};
  std::array<int, kCells> rowAt_{};
  // The matchings of recent states (with fewer targets, working one out afresh costs little).
  static constexpr std::size_t kMatchingsFrom = 3;
  static constexpr std::size_t kMatchingSlots = 4096;
  static constexpr int kFarPotential = 1 << 24;
  MatchingCache matchings_;
  std::vector<std::uint64_t> parentBoxKey_;
  std::uint32_t expanding_ = 0;
};

}  // namespace

PassResult RunPass(const AreaStudy& study, const PlayState& start, int weight, std::uint32_t upperBound,
                   const PassLimits& limits) {
  Search search(study, start, weight, upperBound, limits);
  return search.Run();
}

}  // namespace morvane::solver
