#pragma once
// A first pass tells states apart by the boxes, the hand and the region the player can walk in
// rather than the player's cell: two states that differ only in where in the same region the
// player stands have the same successors (at other costs, which a first pass does not look at).
// So a state is expanded only when no state of the same region was (ExpandedRegions), and the
// state after a push is kept under its region's name where that is cheaply told from the region
// walked before the push, so that its twins are never kept at all.
//
// A region is named by its lowest cell where every walk inside it can be walked back (the study's
// walks, with the hand as it is); where one cannot, the player's own cell names it, which no other
// region's name can be: a cell that is the lowest of a two-way region lies in it, so a state whose
// player stands there has that region.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "area_study.h"
#include "key_index.h"

namespace morvane::solver {

class ExpandedRegions {
 public:
  // Keys of `width` words, kept packed (KeyIndex) as their last word's `lowBits` and `topBits`
  // allow (topBits 0: kept whole).
  ExpandedRegions(const AreaStudy& study, std::size_t width, int lowBits = 0, int topBits = 0);

  // The lowest cell of the region `reached` (the cells walked to from the player's cell), or -1
  // when some walk in it cannot be walked back: the player's own cell then names it.
  int Lowest(const std::vector<int>& reached, bool holds) const;

  // The lowest cell of the region of a player with empty hands who has just pushed a box in
  // direction `d`, stepping onto `from` (`grid`: the boxes after the push), out of the region
  // `reached` (lowest `lowest`; its cells stamped `stamp` in `seenAt`): that region without the
  // box's new cell, `from`, and the ground beyond `from` that the box closed off. -1 when a walk
  // there cannot be walked back, or when the box may cut the region in two.
  int LowestAfterPush(const std::vector<int>& reached, int lowest, int from, int d, const AreaGrid& grid,
                      const std::uint32_t* seenAt, std::uint32_t stamp);

  // Adds a key (the player's cell in it replaced by its region's name); false when it was in.
  bool Add(const std::uint64_t* key);

  std::uint64_t Bytes() const { return keys_.Bytes(); }
  std::uint64_t Growth() const { return keys_.Growth(); }  // room the next Add may need at once
  // Slots the next Add moves to a bigger index (0: none); that takes a while (some 30 ns a slot).
  std::size_t Moves() const { return keys_.Moves(); }
  std::chrono::nanoseconds MoveTime() const { return keys_.MoveTime(); }
  bool Crowd() { return keys_.Crowd(); }  // see KeyIndex::Crowd

 private:
  // The cells next to `box` that the region keeps are joined by walks around it.
  bool Bypassed(int box, int from, const AreaGrid& grid, const std::uint32_t* seenAt, std::uint32_t stamp) const;

  const AreaStudy& a_;
  std::uint32_t floodStamp_ = 0;
  std::array<std::uint32_t, kCells> flooded_{};
  std::vector<int> flood_;
  KeyIndex keys_;
};

}  // namespace morvane::solver
