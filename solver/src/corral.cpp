#include "corral.h"

namespace morvane::solver {

CorralFinder::CorralFinder(const AreaStudy& a) : a_(a) {
  for (int c = 0; c < kCells; ++c) {
    const auto cu = static_cast<std::size_t>(c);
    open_[cu] = a.floor[cu] || a.stand[0][cu] || a.stand[1][cu];
    if (open_[cu]) openCells_.push_back(c);
    target_[cu] = KindOf(a.bare.cells[cu]) == kind::Target;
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
  if (next_ > 0xF0000000u) {
    corralOf_.fill(0);
    borderOf_.fill(0);
    next_ = 0;
  }
  const std::uint32_t first = next_ + 1;
  auto box = [&](int c) { return TerrainOf(placed.cells[static_cast<std::size_t>(c)]) == terrain::Box; };
  bool restricted = false;
  pushes.clear();
  met_.clear();
  metCells_.clear();
  metBoxes_.clear();
  work += openCells_.size();
  for (const int start : openCells_) {
    const auto su = static_cast<std::size_t>(start);
    if (corralOf_[su] >= first || seenAt[su] == stamp || box(start)) continue;
    const std::uint32_t id = ++next_;
    // The corral's cells, and the boxes next to them.
    cells_.assign(1, start);
    border_.clear();
    corralOf_[su] = id;
    bool finished = true, closed = true;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      const auto cu = static_cast<std::size_t>(cells_[i]);
      finished = finished && !target_[cu];
      for (int d = 0; d < 4; ++d) {
        const int n = a_.next[cu][static_cast<std::size_t>(d)];
        if (n < 0) continue;
        const auto nu = static_cast<std::size_t>(n);
        if (!open_[nu]) continue;
        if (box(n)) {
          if (borderOf_[nu] != id) {
            borderOf_[nu] = id;
            border_.push_back(n);
            finished = finished && target_[nu];
          }
        } else if (seenAt[nu] == stamp) {
          closed = false;  // not walled in after all (a walk the game allows only one way)
        } else if (corralOf_[nu] != id) {
          corralOf_[nu] = id;
          cells_.push_back(n);
        }
      }
    }
    work += cells_.size() + border_.size();
    if (finished || !closed) continue;
    met_.push_back({static_cast<std::uint32_t>(metCells_.size()), static_cast<std::uint32_t>(cells_.size()),
                    static_cast<std::uint32_t>(metBoxes_.size()), static_cast<std::uint32_t>(border_.size())});
    metCells_.insert(metCells_.end(), cells_.begin(), cells_.end());
    metBoxes_.insert(metBoxes_.end(), border_.begin(), border_.end());
    auto inCorral = [&](int c) { return c >= 0 && corralOf_[static_cast<std::size_t>(c)] == id; };
    auto onBorder = [&](int c) { return c >= 0 && borderOf_[static_cast<std::size_t>(c)] == id; };
    found_.clear();
    bool holds = true;
    for (std::size_t i = 0; i < border_.size() && holds; ++i) {
      const auto bu = static_cast<std::size_t>(border_[i]);
      for (int d = 0; d < 4 && holds; ++d) {
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << d);
        const int from = a_.next[bu][static_cast<std::size_t>(d ^ 1)];
        const int to = a_.next[bu][static_cast<std::size_t>(d)];
        // The player cannot stand at `from` before a box of B has moved.
        const bool fromShut = inCorral(from) || onBorder(from);
        if (a_.push[bu] & bit) {
          if (inCorral(to)) {
            if (from >= 0 && seenAt[static_cast<std::size_t>(from)] == stamp) {
              found_.push_back({from, d});
            } else {
              holds = fromShut;
            }
          } else {
            holds = fromShut || onBorder(to);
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
