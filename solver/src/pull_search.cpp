#include "pull_search.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "key_index.h"
#include "ring.h"

namespace morvane::solver {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kNoWay = 1 << 20;  // the cost of an assignment that cannot be made
// The order of the pulls: pulls so far + 2 x the bound (chosen on the hard levels at 1 s: the
// bound alone found 48 of 240, weight 1 9, 2 53, 3 52).
constexpr std::size_t kWeight = 2;
// The pushes forward from the start the pulls may meet: one forward state expanded for every
// three pulled ones, up to this many states.
constexpr std::size_t kForwardEvery = 4, kForwardStates = 20000;

struct PullInfo {
  std::uint32_t parent = UINT32_MAX;  // UINT32_MAX: a state the search started from
  std::uint16_t action = 0;           // the pull that made it: the box's new cell * 4 + direction
  std::uint16_t h = 0;
  std::uint32_t g = 0;  // pulls from the targets
};

class PullSearch {
 public:
  PullSearch(const AreaStudy& a, const PlayState& start, const PassLimits& limits)
      : a_(a),
        start_(start),
        limits_(limits),
        effort_(*limits.effort),
        width_((a.bitCell.size() + kPlayerBits + 63) / 64),
        keys_(width_),
        fkeys_(width_) {
    for (int c = 0; c < kCells; ++c) {
      const auto cu = static_cast<std::size_t>(c);
      for (int d = 0; d < 4; ++d) {
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << d);
        const int n = a.next[cu][static_cast<std::size_t>(d)];
        if (n < 0) continue;
        // Walking both ways without a hazard: the region holds the player wherever it came in.
        if ((a.walk[0][cu] & bit) && (a.walk[0][static_cast<std::size_t>(n)] & (1u << (d ^ 1)))) both_[cu] |= bit;
        // A box here pushed on by a player with empty hands standing behind it.
        const int behind = a.next[cu][static_cast<std::size_t>(d ^ 1)];
        if ((a.push[cu] & bit) && behind >= 0 && (a.boxWalk[0][static_cast<std::size_t>(behind)] & bit)) {
          pushable_[cu] |= bit;
        }
      }
      if (TerrainOf(start.grid.cells[cu]) == terrain::Box) startCells_.push_back(c);
    }
    // How far a lone box is pushed from each of the start's boxes: the pulls back there.
    const std::size_t n = startCells_.size();
    dist_.assign(n * kCells, kFar);
    minDist_.fill(kFar);
    std::vector<int> queue;
    for (std::size_t j = 0; j < n; ++j) {
      std::uint16_t* dist = dist_.data() + j * kCells;
      queue.assign(1, startCells_[j]);
      dist[startCells_[j]] = 0;
      for (std::size_t i = 0; i < queue.size(); ++i) {
        const auto cu = static_cast<std::size_t>(queue[i]);
        for (int d = 0; d < 4; ++d) {
          if (!(pushable_[cu] & (1u << d))) continue;
          const int to = a.next[cu][static_cast<std::size_t>(d)];
          if (dist[to] != kFar) continue;
          dist[to] = static_cast<std::uint16_t>(dist[cu] + 1);
          queue.push_back(to);
        }
      }
      for (int c = 0; c < kCells; ++c) {
        minDist_[static_cast<std::size_t>(c)] = std::min(minDist_[static_cast<std::size_t>(c)], dist[c]);
      }
    }
    Spend(n * kCells * 8);
    startPlayer_ = CellIndex(start.playerColumn, start.playerRow);
    for (int c : startCells_) onStart_[static_cast<std::size_t>(c)] = true;
    // The pulls a box on c may ever make: toward e onto b, the player stepping on to `back`.
    for (int c = 0; c < kCells; ++c) {
      for (int e = 0; e < 4; ++e) {
        const int b = a.next[static_cast<std::size_t>(c)][static_cast<std::size_t>(e)];
        if (b < 0) continue;
        const auto bu = static_cast<std::size_t>(b);
        const int back = a.next[bu][static_cast<std::size_t>(e)];
        if (back < 0 || !(pushable_[bu] & (1u << (e ^ 1))) || a.bit[bu] < 0 || minDist_[bu] == kFar) continue;
        if (!a.stand[0][static_cast<std::size_t>(back)]) continue;
        canPull_[static_cast<std::size_t>(c)] |= static_cast<std::uint8_t>(1u << e);
      }
    }
    cur_.assign(width_, 0);
    next_.assign(width_, 0);
    goal_.assign(width_, 0);

    // The state to reach: the start's boxes, the player's region around its start cell.
    for (int c : startCells_) SetBit(goal_.data(), c, true);
    for (int c : startCells_) box_[static_cast<std::size_t>(c)] = true;
    PackPlayer(goal_.data(), Flood(CellIndex(start.playerColumn, start.playerRow)));
    for (int c : startCells_) box_[static_cast<std::size_t>(c)] = false;

    // The states to start from: every box on a target, one for each region around them.
    std::fill(cur_.begin(), cur_.end(), 0);
    for (int t : a.targets) {
      SetBit(cur_.data(), t, true);
      box_[static_cast<std::size_t>(t)] = true;
    }
    LoadRows(cur_.data());
    for (std::size_t i = 0; i < rowCell_.size(); ++i)
      rowOf_[static_cast<std::size_t>(rowCell_[i])] = static_cast<int>(i) + 1;
    Match();
    const int h = Value(p_.data());
    if (h < kNoWay && !stopped_) {
      std::vector<int> region;
      std::vector<bool> done(kCells, false);
      for (int c = 0; c < kCells; ++c) {
        const auto cu = static_cast<std::size_t>(c);
        if (!a.stand[0][cu] || box_[cu] || done[cu]) continue;
        region.push_back(Flood(c));
        for (int r : reached_) done[static_cast<std::size_t>(r)] = true;
      }
      for (int lowest : region) {
        std::copy(cur_.begin(), cur_.end(), next_.begin());
        PackPlayer(next_.data(), lowest);
        const std::uint64_t hash = Hash(next_.data());
        if (keys_.Find(next_.data(), hash) >= 0) continue;
        if (Full()) break;
        const std::uint32_t node = keys_.Insert(next_.data(), hash);
        infos_.push_back({UINT32_MAX, 0, static_cast<std::uint16_t>(std::min(h, kFar - 1))});
        Queue(node);
      }
    }
    for (int t : a.targets) box_[static_cast<std::size_t>(t)] = false;
  }

  PassResult Run() {
    PassResult result;
    result.end = PassResult::Exhausted;
    for (std::size_t round = 0; !stopped_ && !TimeUp(); ++round) {
      bool met = false;
      if (round % kForwardEvery == 0 && fkeys_.Size() < kForwardStates) {
        met = ForwardStep();
      } else {
        const std::int64_t node = Pop();
        if (node < 0) break;
        met = Expand(static_cast<std::uint32_t>(node));
      }
      if (!met) continue;
      if (Answer(result.keys)) {
        result.found = true;
        break;
      }
      // The answer did not win when played forward: not one to give (this would be a fault of
      // the pull's rules). Go on looking.
      result.keys.clear();
    }
    if (stopped_ && !result.found) result.end = PassResult::Stopped;
    result.states = keys_.Size() + fkeys_.Size();
    result.bytes = Bytes();
    return result;
  }

 private:
  // ---- states: one bit per cell a box may lie on, the region's lowest cell in the top bits ----
  static constexpr int kPlayerBits = 10;
  static constexpr int kPlayerShift = 64 - kPlayerBits;
  static constexpr std::uint64_t kBoxBits = (std::uint64_t{1} << kPlayerShift) - 1;
  void PackPlayer(std::uint64_t* k, int cell) const {
    std::uint64_t& last = k[width_ - 1];
    last = (last & kBoxBits) | (static_cast<std::uint64_t>(cell) << kPlayerShift);
  }
  int PlayerOfKey(const std::uint64_t* k) const { return static_cast<int>(k[width_ - 1] >> kPlayerShift); }
  std::uint64_t BoxesIn(const std::uint64_t* k, std::size_t w) const {
    return w + 1 == width_ ? k[w] & kBoxBits : k[w];
  }
  void SetBit(std::uint64_t* k, int cell, bool on) const {
    const int b = a_.bit[static_cast<std::size_t>(cell)];
    const std::uint64_t m = std::uint64_t{1} << (b % 64);
    k[b / 64] = on ? (k[b / 64] | m) : (k[b / 64] & ~m);
  }
  std::uint64_t Hash(const std::uint64_t* k) const { return keys_.Hash(k); }
  std::uint64_t Bytes() const {
    return keys_.Bytes() + infos_.capacity() * sizeof(PullInfo) + fkeys_.Bytes() +
           finfos_.capacity() * sizeof(PullInfo) + queued_ * sizeof(std::uint32_t) +
           buckets_.capacity() * sizeof(buckets_[0]);
  }

  // ---- the open list: by the bound alone, last in first out within a bucket ----
  void Queue(std::uint32_t node) {
    const std::size_t p = infos_[node].g + kWeight * infos_[node].h;
    if (p >= buckets_.size()) buckets_.resize(p + 1);
    buckets_[p].push_back(node);
    ++queued_;
    lowest_ = std::min(lowest_, p);
  }
  std::int64_t Pop() {
    for (; lowest_ < buckets_.size(); ++lowest_) {
      auto& bucket = buckets_[lowest_];
      if (!bucket.empty()) {
        const std::uint32_t node = bucket.back();
        bucket.pop_back();
        --queued_;
        return node;
      }
    }
    return -1;
  }

  // ---- the time and the memory ----
  // No room for one more state: stops the pass.
  bool Full() {
    const std::size_t kept = keys_.Size() + fkeys_.Size();
    if ((limits_.maxStates != 0 && kept >= limits_.maxStates) || keys_.Size() >= KeyIndex::kMaxKeys ||
        fkeys_.Size() >= KeyIndex::kMaxKeys || Bytes() > limits_.memoryBytes) {
      stopped_ = true;
    }
    return stopped_;
  }
  void Spend(std::uint64_t units) { effort_.work += units; }
  bool TimeUp() {
    if (DueToLook(effort_) && ClockSaysStop(limits_, Bytes(), keys_.Size() + fkeys_.Size())) stopped_ = true;
    return stopped_;
  }

  // ---- the player's region: the cells walked to both ways, boxes (box_) in the way ----
  // Fills reached_; returns the lowest cell.
  int Flood(int from) {
    ++stamp_;
    reached_.assign(1, from);
    seen_[static_cast<std::size_t>(from)] = stamp_;
    int lowest = from;
    for (std::size_t i = 0; i < reached_.size(); ++i) {
      const auto cu = static_cast<std::size_t>(reached_[i]);
      for (std::uint8_t dirs = both_[cu]; dirs != 0; dirs &= static_cast<std::uint8_t>(dirs - 1)) {
        const int to = a_.next[cu][static_cast<std::size_t>(std::countr_zero(dirs))];
        const auto tu = static_cast<std::size_t>(to);
        if (seen_[tu] == stamp_ || box_[tu]) continue;
        seen_[tu] = stamp_;
        lowest = std::min(lowest, to);
        reached_.push_back(to);
      }
    }
    Spend(reached_.size() * 8);
    return lowest;
  }

  // The lowest cell of the player's region after a pull of the box at c onto b, the player stepping
  // on to `back`, told from the region before (inRegion_, lowest `lowest`; box_ after the pull)
  // without a walk where that is cheap: the region loses b and may gain c with the ground beyond
  // it. -1 where it cannot be told so (b may cut the region in two).
  int LowestAfterPull(int c, int b, int back, int lowest) {
    const auto cu = static_cast<std::size_t>(c);
    if (inRegion_[static_cast<std::size_t>(back)] != regionStamp_) return -1;
    // The cell the box left joins the region through a neighbour in it, and with it the regions
    // of its other neighbours.
    bool joined = false;
    int others = 0;
    for (std::uint8_t dirs = both_[cu]; dirs != 0; dirs &= static_cast<std::uint8_t>(dirs - 1)) {
      const auto nu = static_cast<std::size_t>(a_.next[cu][static_cast<std::size_t>(std::countr_zero(dirs))]);
      if (box_[nu]) continue;
      if (inRegion_[nu] == regionStamp_) {
        joined = true;
      } else {
        ++others;
      }
    }
    // The cells around b that are left stay joined by two-way walks around it.
    int ring[8];
    RingAround(b, ring);
    bool open[8];
    for (int i = 0; i < 8; ++i) {
      const auto ru = static_cast<std::size_t>(ring[i]);
      open[i] = ring[i] >= 0 && !box_[ru] && (inRegion_[ru] == regionStamp_ || (ring[i] == c && joined));
    }
    if (!open[0] && !open[2] && !open[4] && !open[6]) return -1;
    bool link[8];
    for (int i = 0; i < 8; ++i) {
      link[i] = open[i] && open[(i + 1) % 8] && (both_[static_cast<std::size_t>(ring[i])] & (1u << kRingOnward[i]));
    }
    if (!RingJoined(open, link)) return -1;
    Spend(16);
    const int kept = b == lowest ? secondLowest_ : lowest;
    if (!joined) return kept;
    int least = std::min(kept, c);
    if (others > 0) {
      // The ground beyond c, walked from c without stepping back into the region.
      ++stamp_;
      reached_.assign(1, c);
      seen_[cu] = stamp_;
      for (std::size_t i = 0; i < reached_.size(); ++i) {
        const auto ru = static_cast<std::size_t>(reached_[i]);
        for (std::uint8_t dirs = both_[ru]; dirs != 0; dirs &= static_cast<std::uint8_t>(dirs - 1)) {
          const int to = a_.next[ru][static_cast<std::size_t>(std::countr_zero(dirs))];
          const auto tu = static_cast<std::size_t>(to);
          if (seen_[tu] == stamp_ || box_[tu] || inRegion_[tu] == regionStamp_) continue;
          seen_[tu] = stamp_;
          least = std::min(least, to);
          reached_.push_back(to);
        }
      }
      Spend(reached_.size() * 8);
    }
    return least;
  }

  // ---- a few pushes forward from the start, breadth-first: the pulls need only reach one ----
  // Expands the next forward state; true when one of its successors is a state of the pulls.
  bool ForwardStep() {
    if (fkeys_.Size() == 0) {
      if (Full()) return false;
      fkeys_.Insert(goal_.data(), Hash(goal_.data()));
      finfos_.push_back({});
      if (Meets(0, goal_.data(), Hash(goal_.data()))) return true;
    }
    if (fnext_ >= fkeys_.Size()) return false;
    const auto node = static_cast<std::uint32_t>(fnext_++);
    std::copy(fkeys_.At(node), fkeys_.At(node) + width_, cur_.begin());
    const std::uint64_t* k = cur_.data();
    SetBoxes(k, true);
    Flood(PlayerOfKey(k));
    const std::vector<int> region = reached_;
    bool met = false;
    for (const int p : region) {
      for (int d = 0; d < 4 && !met; ++d) {
        const int b = a_.next[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
        if (b < 0 || !box_[static_cast<std::size_t>(b)] || !(pushable_[static_cast<std::size_t>(b)] & (1u << d)))
          continue;
        const int t = a_.next[static_cast<std::size_t>(b)][static_cast<std::size_t>(d)];
        if (box_[static_cast<std::size_t>(t)] || a_.bit[static_cast<std::size_t>(t)] < 0) continue;
        std::copy(cur_.begin(), cur_.end(), next_.begin());
        SetBit(next_.data(), b, false);
        SetBit(next_.data(), t, true);
        box_[static_cast<std::size_t>(b)] = false;
        box_[static_cast<std::size_t>(t)] = true;
        PackPlayer(next_.data(), Flood(b));
        box_[static_cast<std::size_t>(b)] = true;
        box_[static_cast<std::size_t>(t)] = false;
        const std::uint64_t hash = Hash(next_.data());
        if (fkeys_.Find(next_.data(), hash) >= 0) continue;
        if (Full()) break;
        const std::uint32_t n = fkeys_.Insert(next_.data(), hash);
        finfos_.push_back({node, static_cast<std::uint16_t>(b * 4 + d), 0, 0});
        met = Meets(n, next_.data(), hash);
      }
      if (met || stopped_) break;
    }
    SetBoxes(k, false);
    return met;
  }
  // Whether the forward state f (key k) is one the pulls have reached.
  bool Meets(std::uint32_t f, const std::uint64_t* k, std::uint64_t hash) {
    const std::int64_t n = keys_.Find(k, hash);
    if (n < 0) return false;
    goalNode_ = static_cast<std::uint32_t>(n);
    meet_ = f;
    return true;
  }
  void SetBoxes(const std::uint64_t* k, bool on) {
    for (std::size_t w = 0; w < width_; ++w) {
      for (std::uint64_t bits = BoxesIn(k, w); bits != 0; bits &= bits - 1) {
        box_[static_cast<std::size_t>(a_.bitCell[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))])] = on;
      }
    }
  }

  // ---- the bound: the boxes matched to the start's boxes at the least total of pulls ----
  void LoadRows(const std::uint64_t* k) {
    rowCell_.clear();
    for (std::size_t w = 0; w < width_; ++w) {
      for (std::uint64_t bits = BoxesIn(k, w); bits != 0; bits &= bits - 1) {
        rowCell_.push_back(a_.bitCell[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))]);
      }
    }
  }
  int Cost(int row, int col) const {
    const std::uint16_t d =
        dist_[static_cast<std::size_t>(col - 1) * kCells + static_cast<std::size_t>(rowCell_[row - 1])];
    return d == kFar ? kNoWay : d;
  }
  // One phase of the Hungarian method: row i matched, the others' matching kept optimal.
  void Augment(int i, int* u, int* v, int* p) {
    const int n = static_cast<int>(rowCell_.size());
    minv_.assign(static_cast<std::size_t>(n + 1), INT32_MAX);
    used_.assign(static_cast<std::size_t>(n + 1), false);
    way_.assign(static_cast<std::size_t>(n + 1), 0);
    p[0] = i;
    int j0 = 0;
    do {
      used_[static_cast<std::size_t>(j0)] = true;
      const int i0 = p[j0];
      int delta = INT32_MAX, j1 = 0;
      for (int j = 1; j <= n; ++j) {
        if (used_[static_cast<std::size_t>(j)]) continue;
        const int cur = Cost(i0, j) - u[i0] - v[j];
        if (cur < minv_[static_cast<std::size_t>(j)]) {
          minv_[static_cast<std::size_t>(j)] = cur;
          way_[static_cast<std::size_t>(j)] = j0;
        }
        // Of the cheapest, a free column ends the path at once.
        if (minv_[static_cast<std::size_t>(j)] < delta || (minv_[static_cast<std::size_t>(j)] == delta && p[j] == 0)) {
          delta = minv_[static_cast<std::size_t>(j)];
          j1 = j;
        }
      }
      for (int j = 0; j <= n; ++j) {
        if (used_[static_cast<std::size_t>(j)]) {
          u[p[j]] += delta;
          v[j] -= delta;
        } else {
          minv_[static_cast<std::size_t>(j)] -= delta;
        }
      }
      j0 = j1;
      Spend(static_cast<std::uint64_t>(n) * 2);
    } while (p[j0] != 0);
    do {
      const int j1 = way_[static_cast<std::size_t>(j0)];
      p[j0] = p[j1];
      j0 = j1;
    } while (j0 != 0);
  }
  void Match() {
    const std::size_t n = rowCell_.size();
    u_.assign(n + 1, 0);
    v_.assign(n + 1, 0);
    p_.assign(n + 1, 0);
    for (int i = 1; i <= static_cast<int>(n) && !TimeUp(); ++i) Augment(i, u_.data(), v_.data(), p_.data());
  }
  int Value(const int* p) const {
    int total = 0;
    for (int j = 1; j <= static_cast<int>(rowCell_.size()); ++j) {
      if (p[j] == 0) return kNoWay;  // the matching was cut short by the time
      total += Cost(p[j], j);
    }
    return std::min(total, kNoWay);
  }
  // The matching of the boxes of k (on box_), from the one worked out last: in the order the
  // search takes its states, most differ from it in a box or two, each matched again alone.
  void MatchTo(const std::uint64_t* k) {
    freeRows_.clear();
    for (std::size_t i = 0; i < rowCell_.size(); ++i) {
      if (!box_[static_cast<std::size_t>(rowCell_[i])]) freeRows_.push_back(static_cast<int>(i) + 1);
    }
    const bool drifted = !v_.empty() && *std::min_element(v_.begin(), v_.end()) < -(1 << 28);
    if (rowCell_.empty() || drifted || freeRows_.size() * 4 > rowCell_.size()) {
      for (int c : rowCell_) rowOf_[static_cast<std::size_t>(c)] = 0;
      LoadRows(k);
      for (std::size_t i = 0; i < rowCell_.size(); ++i)
        rowOf_[static_cast<std::size_t>(rowCell_[i])] = static_cast<int>(i) + 1;
      Match();
      return;
    }
    std::size_t next = 0;
    for (std::size_t w = 0; w < width_ && next < freeRows_.size(); ++w) {
      for (std::uint64_t bits = BoxesIn(k, w); bits != 0; bits &= bits - 1) {
        const int cell = a_.bitCell[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
        if (rowOf_[static_cast<std::size_t>(cell)] != 0) continue;
        const int row = freeRows_[next++];
        rowOf_[static_cast<std::size_t>(rowCell_[static_cast<std::size_t>(row - 1)])] = 0;
        rowCell_[static_cast<std::size_t>(row - 1)] = cell;
        rowOf_[static_cast<std::size_t>(cell)] = row;
        for (int& j : p_) j = j == row ? 0 : j;
      }
    }
    p_[0] = 0;
    const int n = static_cast<int>(rowCell_.size());
    for (int row : freeRows_) {
      int least = INT32_MAX;
      for (int j = 1; j <= n; ++j) least = std::min(least, Cost(row, j) - v_[static_cast<std::size_t>(j)]);
      u_[static_cast<std::size_t>(row)] = least;
      Augment(row, u_.data(), v_.data(), p_.data());
    }
  }

  // The bound with the box of `row` moved to `cell`, from the parent's matching.
  int Moved(int row, int cell) {
    const int old = rowCell_[static_cast<std::size_t>(row - 1)];
    rowCell_[static_cast<std::size_t>(row - 1)] = cell;
    su_ = u_;
    sv_ = v_;
    sp_ = p_;
    const int n = static_cast<int>(rowCell_.size());
    int least = INT32_MAX;
    for (int j = 1; j <= n; ++j) {
      if (sp_[static_cast<std::size_t>(j)] == row) sp_[static_cast<std::size_t>(j)] = 0;
      least = std::min(least, Cost(row, j) - sv_[static_cast<std::size_t>(j)]);
    }
    su_[static_cast<std::size_t>(row)] = least;
    Augment(row, su_.data(), sv_.data(), sp_.data());
    const int h = Value(sp_.data());
    rowCell_[static_cast<std::size_t>(row - 1)] = old;
    return h;
  }

  // ---- pull deadlocks: states from which no pulls lead back to the start ----
  // The box of the pull moved from c to b (rowCell_ still holds c), the player at `player`.
  bool AliveAfter(int c, int b, int player) {
    const auto row = static_cast<std::size_t>(rowOf_[static_cast<std::size_t>(c)] - 1);
    rowCell_[row] = b;
    const bool alive = Alive(player);
    rowCell_[row] = c;
    return alive;
  }
  // The boxes (rowCell_) no pull can ever move, each of whose pulls is blocked by a wall or another
  // such box (the largest such set: none of them can be the first to move), must lie on start
  // cells; and the player, who only ever steps from cell to neighbouring cell, must reach the start's
  // cell around them.
  bool Alive(int player) {
    for (int c : rowCell_) frozen_[static_cast<std::size_t>(c)] = true;
    for (bool changed = true; changed;) {
      changed = false;
      for (int c : rowCell_) {
        const auto cu = static_cast<std::size_t>(c);
        if (!frozen_[cu]) continue;
        for (std::uint8_t dirs = canPull_[cu]; dirs != 0; dirs &= static_cast<std::uint8_t>(dirs - 1)) {
          const int e = std::countr_zero(dirs);
          const int b = a_.next[cu][static_cast<std::size_t>(e)];
          const int back = a_.next[static_cast<std::size_t>(b)][static_cast<std::size_t>(e)];
          if (frozen_[static_cast<std::size_t>(b)] || frozen_[static_cast<std::size_t>(back)]) continue;
          frozen_[cu] = false;
          changed = true;
          break;
        }
      }
    }
    frozenCells_.clear();
    bool alive = true;
    for (int c : rowCell_) {
      if (!frozen_[static_cast<std::size_t>(c)]) continue;
      frozenCells_.push_back(c);
      alive = alive && onStart_[static_cast<std::size_t>(c)];
    }
    Spend(rowCell_.size() * 4);
    if (alive && !frozenCells_.empty()) {
      // The same frozen boxes as last time (as most states have): the same reach.
      if (frozenCells_ != lastFrozen_) {
        lastFrozen_ = frozenCells_;
        ++reachStamp_;
        reachQueue_.assign(1, startPlayer_);
        reach_[static_cast<std::size_t>(startPlayer_)] = reachStamp_;
        for (std::size_t i = 0; i < reachQueue_.size(); ++i) {
          const auto cu = static_cast<std::size_t>(reachQueue_[i]);
          for (int d = 0; d < 4; ++d) {
            const int to = a_.next[cu][static_cast<std::size_t>(d)];
            if (to < 0) continue;
            const auto tu = static_cast<std::size_t>(to);
            if (reach_[tu] == reachStamp_ || frozen_[tu] || !a_.stand[0][tu]) continue;
            reach_[tu] = reachStamp_;
            reachQueue_.push_back(to);
          }
        }
        Spend(reachQueue_.size() * 8);
      }
      alive = reach_[static_cast<std::size_t>(player)] == reachStamp_;
    }
    for (int c : frozenCells_) frozen_[static_cast<std::size_t>(c)] = false;
    return alive;
  }

  // ---- expanding: every pull from the player's region ----
  // True when the goal was reached (goalNode_).
  bool Expand(std::uint32_t node) {
    std::copy(keys_.At(node), keys_.At(node) + width_, cur_.begin());
    const std::uint64_t* k = cur_.data();
    SetBoxes(k, true);
    MatchTo(k);
    if (stopped_) {
      SetBoxes(k, false);
      return false;
    }
    const int lowest = Flood(PlayerOfKey(k));
    const std::vector<int> region = reached_;
    ++regionStamp_;
    secondLowest_ = kCells;
    for (const int r : region) {
      inRegion_[static_cast<std::size_t>(r)] = regionStamp_;
      if (r != lowest) secondLowest_ = std::min(secondLowest_, r);
    }
    bool reached = false;
    for (const int b : region) {
      const auto bu = static_cast<std::size_t>(b);
      for (int d = 0; d < 4 && !reached; ++d) {
        // The box at c (ahead of the player at b) follows the player, who steps back to `back`.
        const int c = a_.next[bu][static_cast<std::size_t>(d)];
        const int back = a_.next[bu][static_cast<std::size_t>(d ^ 1)];
        if (c < 0 || back < 0 || !box_[static_cast<std::size_t>(c)] || box_[static_cast<std::size_t>(back)]) continue;
        if (!(pushable_[bu] & (1u << d)) || a_.bit[bu] < 0 || minDist_[bu] == kFar) continue;
        if (!a_.stand[0][static_cast<std::size_t>(back)]) continue;
        std::copy(cur_.begin(), cur_.end(), next_.begin());
        SetBit(next_.data(), c, false);
        SetBit(next_.data(), b, true);
        box_[static_cast<std::size_t>(c)] = false;
        box_[bu] = true;
        const int after = LowestAfterPull(c, b, back, lowest);
        PackPlayer(next_.data(), after >= 0 ? after : Flood(back));
        box_[static_cast<std::size_t>(c)] = true;
        box_[bu] = false;
        // Most pulls lead to states met before: those are looked up first.
        const std::uint64_t hash = Hash(next_.data());
        if (keys_.Find(next_.data(), hash) >= 0) continue;
        if (!AliveAfter(c, b, back)) continue;
        const int h = Moved(rowOf_[static_cast<std::size_t>(c)], b);
        if (h >= kNoWay) continue;
        if (Full()) break;
        const std::uint32_t n = keys_.Insert(next_.data(), hash);
        infos_.push_back({node, static_cast<std::uint16_t>(b * 4 + d),
                          static_cast<std::uint16_t>(std::min(h, kFar - 1)), infos_[node].g + 1});
        if (const std::int64_t f = fkeys_.Find(next_.data(), hash); f >= 0) {
          goalNode_ = n;
          meet_ = static_cast<std::uint32_t>(f);
          reached = true;
        } else {
          Queue(n);
        }
      }
      if (reached || stopped_) break;
    }
    for (int c : rowCell_) box_[static_cast<std::size_t>(c)] = false;
    return reached;
  }

  // ---- the answer: the pulls turned round, played forward from the start with Press ----
  bool Answer(std::vector<MoveKey>& keys) {
    PlayState s = start_;
    auto press = [&](int d, bool& won) {
      const MoveKey key{false, static_cast<std::int8_t>(kDx[d]), static_cast<std::int8_t>(kDy[d])};
      keys.push_back(key);
      const MoveReport r = Press(s, key);
      if (r.count == 0 || r.HazardCount() > 0) return false;
      won = s.boxesOffTarget == 0;
      return true;
    };
    // Every push as the box's cell * 4 + its direction: those from the start to the state the
    // pulls met, then the pulls from there, each turned round.
    std::vector<std::uint16_t> pushes;
    for (std::uint32_t n = meet_; finfos_[n].parent != UINT32_MAX; n = finfos_[n].parent) {
      pushes.push_back(finfos_[n].action);
    }
    std::reverse(pushes.begin(), pushes.end());
    for (std::uint32_t n = goalNode_; infos_[n].parent != UINT32_MAX; n = infos_[n].parent) {
      pushes.push_back(infos_[n].action);
    }
    std::array<std::int8_t, kCells> cameBy{};
    for (const std::uint16_t push : pushes) {
      const int b = push / 4, d = push % 4;
      const int from = a_.next[static_cast<std::size_t>(b)][static_cast<std::size_t>(d ^ 1)];
      // The walk to the cell behind the box, breadth-first on the state as it stands.
      const int player = CellIndex(s.playerColumn, s.playerRow);
      ++stamp_;
      reached_.assign(1, player);
      seen_[static_cast<std::size_t>(player)] = stamp_;
      for (std::size_t i = 0; i < reached_.size() && seen_[static_cast<std::size_t>(from)] != stamp_; ++i) {
        const auto cu = static_cast<std::size_t>(reached_[i]);
        for (int e = 0; e < 4; ++e) {
          if (!(a_.walk[0][cu] & (1u << e))) continue;
          const int to = a_.next[cu][static_cast<std::size_t>(e)];
          const auto tu = static_cast<std::size_t>(to);
          if (seen_[tu] == stamp_ || TerrainOf(s.grid.cells[tu]) != terrain::Floor) continue;
          seen_[tu] = stamp_;
          cameBy[tu] = static_cast<std::int8_t>(e);
          reached_.push_back(to);
        }
      }
      if (seen_[static_cast<std::size_t>(from)] != stamp_) return false;
      std::vector<int> walk;
      for (int c = from; c != player; c = a_.next[static_cast<std::size_t>(c)]
                                                 [static_cast<std::size_t>(cameBy[static_cast<std::size_t>(c)] ^ 1)]) {
        walk.push_back(cameBy[static_cast<std::size_t>(c)]);
      }
      bool won = false;
      for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
        if (!press(*it, won)) return false;
        if (won) return true;
      }
      if (!press(d, won)) return false;
      if (won) return true;
    }
    return false;
  }

  const AreaStudy& a_;
  const PlayState& start_;
  const PassLimits& limits_;
  Effort& effort_;
  std::size_t width_;
  KeyIndex keys_, fkeys_;
  std::vector<PullInfo> finfos_;  // the forward pushes: parent and the push (box cell * 4 + direction)
  std::uint32_t meet_ = 0;        // the forward state the pulls reached
  std::size_t fnext_ = 0;         // the next forward state to expand
  std::vector<PullInfo> infos_;
  std::vector<std::vector<std::uint32_t>> buckets_;
  std::size_t lowest_ = 0, queued_ = 0;
  bool stopped_ = false;
  std::uint32_t goalNode_ = 0;

  std::array<std::uint8_t, kCells> both_{}, pushable_{};
  std::array<std::uint8_t, kCells> canPull_{};  // the directions a box here may ever be pulled in
  std::array<bool, kCells> onStart_{}, frozen_{};
  int startPlayer_ = 0;
  std::vector<int> frozenCells_, lastFrozen_, reachQueue_;
  std::array<unsigned, kCells> reach_{};  // == reachStamp_: reached from the start's cell past lastFrozen_
  unsigned reachStamp_ = 0;
  std::vector<int> startCells_;
  std::vector<std::uint16_t> dist_;  // [start box * kCells + cell]
  std::array<std::uint16_t, kCells> minDist_{};
  std::vector<std::uint64_t> cur_, next_, goal_;
  std::array<bool, kCells> box_{};
  std::array<unsigned, kCells> seen_{};
  std::array<unsigned, kCells> inRegion_{};  // == regionStamp_: in the region of the state expanded
  unsigned regionStamp_ = 0;
  int secondLowest_ = 0;  // of that region's cells, the lowest but one
  unsigned stamp_ = 0;
  std::vector<int> reached_;

  std::vector<int> rowCell_, freeRows_;
  std::array<int, kCells> rowOf_{};  // the row + 1 of the box on a cell in rowCell_, 0: none
  std::vector<int> u_, v_, p_, su_, sv_, sp_, minv_, way_;
  std::vector<bool> used_;
};

}  // namespace

bool PullPassFits(const AreaStudy& study, const PlayState& start) {
  if (start.holdsBox || !study.prune) return false;
  std::size_t boxes = 0;
  for (int c = 0; c < kCells; ++c) {
    if (TerrainOf(start.grid.cells[static_cast<std::size_t>(c)]) != terrain::Box) continue;
    if (study.bit[static_cast<std::size_t>(c)] < 0) return false;
    ++boxes;
  }
  for (int t : study.targets) {
    if (study.bit[static_cast<std::size_t>(t)] < 0) return false;
  }
  return boxes == study.targets.size() && boxes > 0;
}

PassResult RunPullPass(const AreaStudy& study, const PlayState& start, const PassLimits& limits) {
  // Its time already up, the pass does nothing: the work it would do before it first looks at the
  // clock is the next pass's.
  if (Clock::now() >= limits.deadline) {
    PassResult stopped;
    stopped.end = PassResult::Stopped;
    return stopped;
  }
  const auto search = std::make_unique<PullSearch>(study, start, limits);
  return search->Run();
}

}  // namespace morvane::solver
