#include "corral.h"

namespace morvane::solver {

CorralFinder::CorralFinder(const AreaStudy& a) : a_(a) {
  auto open = [&](int c) {
    const auto cu = static_cast<std::size_t>(c);
    return a.floor[cu] || a.stand[0][cu] || a.stand[1][cu];
  };
  for (int c = 0; c < kCells; ++c) {
    const auto cu = static_cast<std::size_t>(c);
    target_[cu] = KindOf(a.bare.cells[cu]) == kind::Target;
    if (!open(c)) continue;
    openCells_.push_back(c);
    Near& near = near_[cu];
    near.count = 0;
    for (std::size_t d = 0; d < 4; ++d) {
      const int n = a.next[cu][d];
      if (n >= 0 && open(n)) near.cell[near.count++] = static_cast<std::int16_t>(n);
    }
  }
}

// Why a corral restricts the state, when its border boxes B pass the checks below. Take any
// solution and its first key that moves a box of B (a push, a push by a player holding another
// box, a lift). One comes: a box of B off its target, or a target inside, must change, and no box
// gets into the corral or next to it without a box of B moving first (the cells next to the
// corral are walls, hazards or boxes of B), nor does the player, with or without a box in hand.
// So before that key, every key keeps to cells outside the corral and away from B, and the
// corral's cells and B stand as now. That first key cannot move a box of B other than into the
// corral: each other push and each lift of it starts from a cell of the corral or of B, or pushes
// onto a box of B (the checks). A push into the corral starts from a cell the player reaches now
// (the checks again), so it can be made now, empty-handed, as well; made first, it leaves every
// key before it as it was (the one cell it fills was never touched by them, the one it frees was
// a box they did not touch), and after them the boxes lie as in the solution, the player on the
// same ground. A player who made it holding another box stepped onto the freed cell with it, so
// that ground holds a player with a box.
bool CorralFinder::Restrict(const AreaGrid& placed, const std::array<std::uint32_t, kCells>& seenAt,
                            std::uint32_t stamp, std::vector<CorralPush>& pushes, std::uint64_t& work) {
  if (next_ > 0x70000000u) {
    mark_.fill(0);
    next_ = 0;
  }
  const std::uint32_t first = 2 * (next_ + 1);
  auto box = [&](std::size_t c) {
    return static_cast<unsigned>(placed.cells[c] - terrain::Box * 10) < 10u;  // its terrain is a box
  };
  bool restricted = false;
  pushes.clear();
  met_.clear();
  metCells_.clear();
  metBoxes_.clear();
  work += openCells_.size();
  for (const int start : openCells_) {
    const auto su = static_cast<std::size_t>(start);
    if ((mark_[su] >= first) | (seenAt[su] == stamp) | box(su)) continue;
    const std::uint32_t id = ++next_;
    const std::uint32_t inside = 2 * id, fence = inside + 1;
    // The corral's cells, and the boxes next to them.
    cells_.assign(1, start);
    border_.clear();
    mark_[su] = inside;
    bool finished = true, closed = true;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      const auto cu = static_cast<std::size_t>(cells_[i]);
      finished = finished && !target_[cu];
      const Near& near = near_[cu];
      for (std::size_t j = 0; j < near.count; ++j) {
        const auto nu = static_cast<std::size_t>(near.cell[j]);
        if (mark_[nu] >= inside) continue;  // met already in this corral
        if (box(nu)) {
          mark_[nu] = fence;
          border_.push_back(static_cast<int>(nu));
          finished = finished && target_[nu];
        } else if (seenAt[nu] == stamp) {
          closed = false;  // not walled in after all (a walk the game allows only one way)
        } else {
          mark_[nu] = inside;
          cells_.push_back(static_cast<int>(nu));
        }
      }
    }
    work += cells_.size() + border_.size();
    if (finished || !closed) continue;
    met_.push_back({static_cast<std::uint32_t>(metCells_.size()), static_cast<std::uint32_t>(cells_.size()),
                    static_cast<std::uint32_t>(metBoxes_.size()), static_cast<std::uint32_t>(border_.size())});
    metCells_.insert(metCells_.end(), cells_.begin(), cells_.end());
    metBoxes_.insert(metBoxes_.end(), border_.begin(), border_.end());
    auto markOf = [&](int c) { return c >= 0 ? mark_[static_cast<std::size_t>(c)] : 0u; };
    found_.clear();
    bool holds = true;
    for (std::size_t i = 0; i < border_.size() && holds; ++i) {
      const auto bu = static_cast<std::size_t>(border_[i]);
      const std::uint8_t moves = a_.push[bu] | a_.lift[bu];
      for (int d = 0; d < 4 && holds; ++d) {
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << d);
        if (!(moves & bit)) continue;
        const int from = a_.next[bu][static_cast<std::size_t>(d ^ 1)];
        // The player cannot stand at `from` before a box of B has moved.
        const bool fromShut = (markOf(from) >> 1) == id;
        if (a_.push[bu] & bit) {
          const std::uint32_t to = markOf(a_.next[bu][static_cast<std::size_t>(d)]);
          if (to == inside) {
            if (from >= 0 && seenAt[static_cast<std::size_t>(from)] == stamp) {
              found_.push_back({from, d});
            } else {
              holds = fromShut;
            }
          } else {
            holds = fromShut || to == fence;
          }
        }
        if (holds && (a_.lift[bu] & bit)) holds = fromShut;
      }
    }
    if (!holds) continue;
    if (!restricted || found_.size() < pushes.size()) {
      pushes = found_;
      restricted = true;
      if (pushes.empty()) break;  // lost
    }
  }
  return restricted;
}

}  // namespace morvane::solver
