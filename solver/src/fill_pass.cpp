#include "fill_pass.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <utility>
#include <vector>

#include "deadlocks.h"
#include "macros.h"

namespace morvane::solver {
namespace {

using Clock = std::chrono::steady_clock;

// Below this many boxes the other passes do well enough alone (from 12 on rather than 20: 61
// against 52 of the hard levels of 12 to 19 boxes at 1 s, 18 against 17 of the medium at 10 s).
constexpr std::size_t kFewestBoxes = 12;
// The weight of the bound in each step's pass (g + w h).
constexpr int kStepWeight = 4;
// The share of a step's time (in hundredths) for that pass; the greedy pass has the rest.
constexpr int kLedShare = 50;
// What a box lying on a target counts as farther when chosen to fill another.
constexpr std::uint32_t kOnTarget = 16;
// What a box whose way is not clear counts as farther.
constexpr std::uint32_t kNotClear = 1000;
// Pairs of a target and a box tried for each target chosen, the cheapest first.
constexpr std::size_t kTried = 64;
// Steps of one target tried from one state, each with another target or box, before the pass gives up.
constexpr std::size_t kRetries = 3;

bool IsBox(CellCode code) { return TerrainOf(code) == terrain::Box; }

// What the pass knows of the real state between two steps.
class Filler {
 public:
  Filler(const AreaStudy& study, const PassLimits& limits, std::size_t most)
      : a_(study), limits_(limits), most_(most) {}

  PassResult Run(const PlayState& start) {
    PassResult result;
    result.end = PassResult::Stopped;
    result.complete = false;
    PlayState s = start;
    std::size_t most = most_;
    bool failed = false;  // a step from the state as it is found nothing
    while (s.boxesOffTarget > 0) {
      const auto now = Clock::now();
      if (now >= limits_.deadline) break;
      Look(s);
      std::vector<int> chosen, boxes;
      // Every target left at once when few are, unless that was tried from this state.
      Choose(s, !failed && Open() <= 2 * most ? Open() : most, chosen, boxes);
      if (chosen.empty()) break;
      const std::size_t open = Open();
      const std::size_t steps = (open + most_ - 1) / most_;
      // Twice its share of the time left, so that a hard step may take what easy ones left over.
      Clock::time_point until = Clock::time_point::max();
      if (limits_.deadline != Clock::time_point::max()) {
        const auto left = limits_.deadline - now;
        until = now + std::min<Clock::duration>(left, left * 2 / static_cast<long>(std::max<std::size_t>(steps, 1)));
      }
      std::vector<MoveKey> keys;
      bool found = Step(s, chosen, boxes, until, result, keys);
      PlayState after = s;
      const std::size_t before = result.keys.size();
      // A step that leaves a box no target is left for is no step.
      found = found && Replay(after, keys, result.keys) && (after.boxesOffTarget == 0 || Feasible(after));
      if (!found) {
        failed = true;
        result.keys.resize(before);
        if (chosen.size() > 1) {
          most = std::max<std::size_t>(1, chosen.size() / 2);
        } else if (banned_.size() < kRetries) {
          banned_.push_back({chosen[0], boxes[0]});  // another target or box, the state as it is
        } else if (!loose_) {
          // Last, the boxes in place may be moved out of the way too, each back on its target.
          loose_ = true;
          banned_.clear();
        } else {
          break;
        }
        continue;
      }
      s = after;
      failed = false;
      loose_ = false;
      banned_.clear();
      most = std::min(most_, most * 2);
    }
    if (s.boxesOffTarget == 0 && !result.keys.empty()) {
      result.found = true;
    } else {
      result.keys.clear();
    }
    return result;
  }

 private:
  // The targets filled and those in place: filled, with every target before them in place.
  void Look(const PlayState& s) {
    const std::size_t n = a_.targets.size();
    filled_.assign(n, 0);
    done_.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) filled_[i] = IsBox(s.grid.cells[static_cast<std::size_t>(a_.targets[i])]);
    for (bool changed = true; changed;) {
      changed = false;
      for (std::size_t i = 0; i < n; ++i) {
        if (done_[i] || !filled_[i] || !Before(i, done_)) continue;
        done_[i] = 1;
        changed = true;
      }
    }
  }

  std::size_t Open() const { return static_cast<std::size_t>(std::count(done_.begin(), done_.end(), 0)); }

  // Whether every target before target `i` is in `in`.
  bool Before(std::size_t i, const std::vector<char>& in) const {
    for (std::size_t w = 0; w < a_.packWords; ++w) {
      for (std::uint64_t bits = a_.deeper[i * a_.packWords + w]; bits != 0; bits &= bits - 1) {
        const std::size_t b = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        const int t = b < a_.targetOfBit.size() ? a_.targetOfBit[b] : -1;
        if (t >= 0 && !in[static_cast<std::size_t>(t)]) return false;
      }
    }
    return true;
  }

  // What Choose and Feasible work on: the cells no box nor player enters (walls, lava, boxes in
  // place), the free boxes, the player's region with every box standing, and which free box can
  // reach which target left (reach_).
  void Prepare(const PlayState& s) {
    const std::size_t n = a_.targets.size();
    blocked_.assign(kCells, 0);
    boxAt_.assign(kCells, 0);
    free_.clear();
    onTarget_.clear();
    for (int c = 0; c < kCells; ++c) {
      const CellCode code = s.grid.cells[static_cast<std::size_t>(c)];
      blocked_[static_cast<std::size_t>(c)] = IsWallTerrain(TerrainOf(code)) || KindOf(code) == kind::Lava;
    }
    for (int c = 0; c < kCells; ++c) {
      if (!IsBox(s.grid.cells[static_cast<std::size_t>(c)])) continue;
      bool placed = false;
      for (std::size_t i = 0; i < n && !placed; ++i) placed = done_[i] && a_.targets[i] == c;
      if (placed) {
        blocked_[static_cast<std::size_t>(c)] = 1;
      } else {
        boxAt_[static_cast<std::size_t>(c)] = 1;
        free_.push_back(c);
        onTarget_.push_back(KindOf(s.grid.cells[static_cast<std::size_t>(c)]) == kind::Target);
      }
    }
    Region(CellIndex(s.playerColumn, s.playerRow), blocked_, boxAt_);
    reach_.assign(n * free_.size(), 0);
    for (std::size_t i = 0; i < n; ++i) {
      if (done_[i]) continue;
      Pulls(a_.targets[i], blocked_, nullptr);
      for (std::size_t b = 0; b < free_.size(); ++b) {
        reach_[i * free_.size() + b] = dist_[static_cast<std::size_t>(free_[b])] != kFar;
      }
    }
  }

  // Whether every target left can still be given a box of its own that can reach it.
  bool Feasible(const PlayState& s) {
    Look(s);
    Prepare(s);
    return Matched(done_, std::vector<char>(free_.size(), 0), free_.size());
  }

  // Up to `most` targets whose turn it is, each with the free box nearest to it, the nearest
  // first; every target left when few are. Nearest: a box whose way there is clear (pushes of it
  // alone, every other box standing, the player able to reach it) before one whose way is not
  // (pushes of a lone box, the boxes in place standing), and a box on another target last.
  void Choose(const PlayState& s, std::size_t most, std::vector<int>& chosen, std::vector<int>& boxes) {
    const std::size_t n = a_.targets.size();
    Prepare(s);
    const std::vector<int>& free = free_;
    const std::vector<char>& blocked = blocked_;
    std::vector<char> in = done_;
    std::vector<char> taken(free.size(), 0);
    // The ways of each target whose turn it is: (cost, box), the cheapest first.
    std::vector<std::vector<std::pair<std::uint32_t, std::size_t>>> ways(n);
    std::vector<char> known(n, 0);
    while (chosen.size() < most) {
      std::vector<std::pair<std::uint32_t, std::pair<std::size_t, std::size_t>>> candidates;
      for (std::size_t i = 0; i < n; ++i) {
        if (in[i] || !Before(i, in)) continue;
        if (!known[i]) {
          for (const bool clear : {true, false}) {
            Pulls(a_.targets[i], blocked, clear ? &boxAt_ : nullptr);
            for (std::size_t b = 0; b < free.size(); ++b) {
              const std::uint16_t d = dist_[static_cast<std::size_t>(free[b])];
              if (d == kFar) continue;
              const bool other = onTarget_[b] && free[b] != a_.targets[i];
              const std::uint32_t cost = d + (other ? kOnTarget : 0) + (clear ? 0 : kNotClear);
              ways[i].push_back({cost, b});
            }
          }
          std::sort(ways[i].begin(), ways[i].end());
          known[i] = 1;
        }
        for (const auto& [cost, b] : ways[i]) {
          if (!taken[b]) candidates.push_back({cost, {i, b}});
        }
      }
      std::sort(candidates.begin(), candidates.end());
      bool chose = false;
      for (std::size_t k = 0; k < candidates.size() && k < kTried && !chose; ++k) {
        const auto [i, b] = candidates[k].second;
        if (taken[b] || Banned(a_.targets[i], free[b])) continue;
        in[i] = 1;
        taken[b] = 1;
        if (Matched(in, taken, free.size())) {
          chosen.push_back(a_.targets[i]);
          boxes.push_back(free[b]);
          chose = true;
        } else {
          in[i] = 0;
          taken[b] = 0;
        }
      }
      if (!chose) break;
    }
  }

  bool Banned(int target, int box) const {
    return std::find(banned_.begin(), banned_.end(), std::pair<int, int>{target, box}) != banned_.end();
  }

  // Whether every target not `in` can be given a box of its own not `taken`, each able to reach it.
  bool Matched(const std::vector<char>& in, const std::vector<char>& taken, std::size_t boxes) {
    const std::size_t n = a_.targets.size();
    match_.assign(boxes, -1);
    for (std::size_t i = 0; i < n; ++i) {
      if (in[i]) continue;
      visited_.assign(boxes, 0);
      if (!Augment(static_cast<int>(i), taken, boxes)) return false;
    }
    return true;
  }

  bool Augment(int i, const std::vector<char>& taken, std::size_t boxes) {
    for (std::size_t b = 0; b < boxes; ++b) {
      if (taken[b] || visited_[b] || !reach_[static_cast<std::size_t>(i) * boxes + b]) continue;
      visited_[b] = 1;
      if (match_[b] < 0 || Augment(match_[b], taken, boxes)) {
        match_[b] = i;
        return true;
      }
    }
    return false;
  }

  // region_: the cells the player walks to from `from`, walls and boxes standing.
  void Region(int from, const std::vector<char>& blocked, const std::vector<char>& boxAt) {
    region_.assign(kCells, 0);
    queue_.assign(1, from);
    region_[static_cast<std::size_t>(from)] = 1;
    for (std::size_t q = 0; q < queue_.size(); ++q) {
      for (int d = 0; d < 4; ++d) {
        const int c = a_.next[static_cast<std::size_t>(queue_[q])][static_cast<std::size_t>(d)];
        if (c < 0) continue;
        const auto cu = static_cast<std::size_t>(c);
        if (region_[cu] || blocked[cu] || boxAt[cu]) continue;
        region_[cu] = 1;
        queue_.push_back(c);
      }
    }
  }

  // dist_: the pushes that bring a lone box from each cell to `target`, the player free to walk
  // anywhere not `blocked`. With `boxAt`, the way is to be clear: every other box standing, and the
  // player reaching the first push from where it is (region_); dist_ then holds only box cells.
  void Pulls(int target, const std::vector<char>& blocked, const std::vector<char>* boxAt) {
    dist_.assign(kCells, kFar);
    queue_.clear();
    const auto at = [&](int c) { return boxAt && (*boxAt)[static_cast<std::size_t>(c)]; };
    std::vector<std::uint16_t>& seen = seen_;
    seen.assign(kCells, kFar);
    seen[static_cast<std::size_t>(target)] = 0;
    if (at(target)) {
      dist_[static_cast<std::size_t>(target)] = 0;
      return;
    }
    if (!boxAt) dist_[static_cast<std::size_t>(target)] = 0;
    queue_.push_back(target);
    for (std::size_t q = 0; q < queue_.size(); ++q) {
      const int c = queue_[q];
      const std::uint16_t next = static_cast<std::uint16_t>(seen[static_cast<std::size_t>(c)] + 1);
      for (int d = 0; d < 4; ++d) {
        // The box came from `from` (pushed in direction d), the player behind it at `behind`.
        const int from = a_.next[static_cast<std::size_t>(c)][static_cast<std::size_t>(d ^ 1)];
        if (from < 0 || blocked[static_cast<std::size_t>(from)]) continue;
        const int behind = a_.next[static_cast<std::size_t>(from)][static_cast<std::size_t>(d ^ 1)];
        if (behind < 0 || blocked[static_cast<std::size_t>(behind)] || at(behind)) continue;
        if (at(from)) {
          if (region_[static_cast<std::size_t>(behind)]) {
            dist_[static_cast<std::size_t>(from)] = std::min(dist_[static_cast<std::size_t>(from)], next);
          }
          continue;
        }
        if (seen[static_cast<std::size_t>(from)] != kFar) continue;
        seen[static_cast<std::size_t>(from)] = next;
        if (!boxAt) dist_[static_cast<std::size_t>(from)] = next;
        queue_.push_back(from);
      }
    }
  }

  // The small area of one step, solved by a first pass within `deadline`.
  bool Step(const PlayState& s, const std::vector<int>& chosen, const std::vector<int>& boxes,
            Clock::time_point deadline, PassResult& result, std::vector<MoveKey>& keys) {
    PreparedArea small;
    small.hasStart = true;
    small.state = s;
    std::vector<char> target(kCells, 0), box(kCells, 0), placed(kCells, 0);
    for (int c : chosen) target[static_cast<std::size_t>(c)] = 1;
    for (int c : boxes) box[static_cast<std::size_t>(c)] = 1;
    for (std::size_t i = 0; i < a_.targets.size(); ++i) {
      if (done_[i]) placed[static_cast<std::size_t>(a_.targets[i])] = 1;
    }
    std::int16_t off = 0;
    for (std::size_t c = 0; c < static_cast<std::size_t>(kCells); ++c) {
      CellCode& code = small.state.grid.cells[c];
      if (IsBox(code)) {
        if (placed[c]) {
          code = loose_ ? MakeCell(terrain::Box, kind::Target) : MakeCell(terrain::Wall, kind::Stable);
        } else if (box[c]) {
          const int k = KindOf(code) == kind::Target && !target[c] ? kind::Stable : KindOf(code);
          code = MakeCell(terrain::Box, k);
          if (k != kind::Target) ++off;
        } else {
          code = MakeCell(terrain::Box, kind::Target);
        }
      } else if (TerrainOf(code) == terrain::Floor && KindOf(code) == kind::Target && !target[c]) {
        code = MakeCell(terrain::Floor, kind::Stable);
      }
    }
    small.state.boxesOffTarget = off;
    if (off == 0) return false;
    auto study = std::make_unique<AreaStudy>();
    StudyArea(small, *study);
    if (!study->prune) return false;
    // Pushes only: a box lifted from a cell that is a target only here might make ground give way
    // that holds here.
    for (auto* masks : {&study->bareCarry[0], &study->bareCarry[1], &study->boxCarry[0], &study->boxCarry[1],
                        &study->lift, &study->carry, &study->carryPush}) {
      masks->fill(0);
    }
    auto macros = std::make_unique<Macros>();
    StudyMacros(*study, *macros, limits_.effort->work);
    LeadByPackingOrders(*macros, *study);
    auto deadlocks = std::make_unique<Deadlocks>(*study);
    PassLimits limits = limits_;
    limits.deadline = std::min(deadline, limits_.deadline);
    limits.macros = macros->any ? macros.get() : nullptr;
    limits.deadlocks = deadlocks.get();
    limits.statesBefore = limits_.statesBefore + result.states;
    std::vector<int> goal = chosen;
    if (loose_) {
      for (std::size_t c = 0; c < static_cast<std::size_t>(kCells); ++c) {
        if (placed[c] && IsBox(s.grid.cells[c])) goal.push_back(static_cast<int>(c));
      }
    }
    limits.goalCells = &goal;
    // Led by the keys and the bound for the first half of the time, by the bound alone for the rest:
    // each finds steps the other does not.
    const auto begin = Clock::now();
    const Clock::time_point ends[] = {limits.deadline == Clock::time_point::max()
                                          ? limits.deadline
                                          : begin + (limits.deadline - begin) * kLedShare / 100,
                                      limits.deadline};
    const int weights[] = {kStepWeight, 0};
    for (int k = 0; k < 2; ++k) {
      limits.deadline = ends[k];
      limits.statesBefore = limits_.statesBefore + result.states;
      PassResult step = RunPass(*study, small.state, weights[k], UINT32_MAX, limits);
      result.states += step.states;
      result.bytes = std::max(result.bytes, step.bytes + deadlocks->Bytes());
      if (step.found) {
        keys = std::move(step.keys);
        return true;
      }
    }
    return false;
  }

  // Plays the step's keys on the real state; false (the state left as it was) on a hazard. Stops
  // at the key that wins.
  static bool Replay(PlayState& s, const std::vector<MoveKey>& keys, std::vector<MoveKey>& all) {
    PlayState r = s;
    std::size_t used = 0;
    while (used < keys.size() && r.boxesOffTarget > 0) {
      if (Press(r, keys[used]).HazardCount() != 0) return false;
      ++used;
    }
    s = r;
    all.insert(all.end(), keys.begin(), keys.begin() + static_cast<long>(used));
    return true;
  }

  const AreaStudy& a_;
  const PassLimits& limits_;
  const std::size_t most_;
  std::vector<char> filled_, done_;
  std::vector<std::uint16_t> dist_, seen_;
  std::vector<char> region_, reach_, visited_, blocked_, boxAt_, onTarget_;
  std::vector<int> free_;
  bool loose_ = false;                       // the boxes in place are boxes of the step, not walls
  std::vector<std::pair<int, int>> banned_;  // (target, box) found by no step from the state as it is
  std::vector<int> match_;
  std::vector<int> queue_;
};

// No box in hand, the game's count of boxes off a target the study's, and as many boxes as targets.
bool Fits(const AreaStudy& study, const PlayState& start, std::size_t& boxes) {
  boxes = 0;
  if (start.holdsBox || !study.prune) return false;
  std::size_t placed = 0;
  for (int c = 0; c < kCells; ++c) {
    if (!IsBox(start.grid.cells[static_cast<std::size_t>(c)])) continue;
    ++boxes;
    if (KindOf(start.grid.cells[static_cast<std::size_t>(c)]) == kind::Target) ++placed;
  }
  return boxes == study.targets.size() && boxes > 0 &&
         start.boxesOffTarget == static_cast<std::int16_t>(boxes - placed);
}

}  // namespace

bool FillPassFits(const AreaStudy& study, const PlayState& start) {
  std::size_t boxes = 0;
  return Fits(study, start, boxes) && boxes >= kFewestBoxes;
}

PassResult RunFillPass(const AreaStudy& study, const PlayState& start, const PassLimits& limits,
                       std::size_t targetsAtOnce) {
  std::size_t boxes = 0;
  if (!Fits(study, start, boxes)) {
    PassResult none;
    none.end = PassResult::Stopped;
    none.complete = false;
    return none;
  }
  Filler filler(study, limits, std::max<std::size_t>(targetsAtOnce, 1));
  return filler.Run(start);
}

}  // namespace morvane::solver
