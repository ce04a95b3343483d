/*
 * Names the region a player can walk in by one cell number, so that states differing only in where
 * the player stands share a key. Lowest works from a finished walk; LowestAfterPush derives the
 * next name from the old region, testing with Bypassed whether the box splits it and flooding only
 * the ground newly reached. Add then records the key built with that name.
 */
#include "regions.h"

#include <algorithm>

#include "ring.h"

namespace morvane::solver {
ExpandedRegions::ExpandedRegions(const AreaStudy& study, std::size_t width, int lowBits, int topBits)
    : a_(study), keys_(topBits == 0 ? KeyIndex(width) : KeyIndex(width, lowBits, topBits)) {}

int ExpandedRegions::Lowest(const std::vector<int>& reached, bool holds) const {
  // The list must not be empty; it holds at least the player's own cell.
  int lowest = reached.front();
  for (const int c : reached) {
    if (!a_.twoWay[holds][static_cast<std::size_t>(c)]) return -1;
    lowest = std::min(lowest, c);
  }
  return lowest;
}

int ExpandedRegions::LowestAfterPush(const std::vector<int>& reached, int lowest, int from, int d, const AreaGrid& grid,
                                     const std::uint32_t* seenAt, std::uint32_t stamp) {
  // The way back to where the push was made joins `from` to the region walked in before.
  const auto fu = static_cast<std::size_t>(from);
  // Opposite directions differ in the lowest bit, so d ^ 1 turns 2 into 3 and 3 into 2.
  if (!a_.twoWay[0][fu] || !(a_.walk[0][fu] & (1u << (d ^ 1)))) return -1;
  const int box = a_.next[fu][static_cast<std::size_t>(d)];
  if (seenAt[static_cast<std::size_t>(box)] == stamp) {
    // The box now stands in the region: it leaves it whole when the cells next to it that are
    // left are joined by walks around it.
    if (!Bypassed(box, from, grid, seenAt, stamp)) return -1;
    // Only losing the lowest cell forces a rescan: with reached {20, 22, 30}, box 20 and from 21,
    // the name becomes 21.
    if (box == lowest) {
      lowest = from;
      for (const int c : reached) {
        if (c != box) lowest = std::min(lowest, c);
      }
    }
  }
  // A new stamp makes all earlier marks stale without clearing the array.
  ++floodStamp_;
  flood_.clear();
  flood_.push_back(from);
  flooded_[fu] = floodStamp_;
  lowest = std::min(lowest, from);
  for (std::size_t i = 0; i < flood_.size(); ++i) {
    const auto cu = static_cast<std::size_t>(flood_[i]);
    for (int e = 0; e < 4; ++e) {
      if (!(a_.walk[0][cu] & (1u << e))) continue;
      const int to = a_.next[cu][static_cast<std::size_t>(e)];
      const auto tu = static_cast<std::size_t>(to);
      // Cells stamped in seenAt are already counted in lowest, so the flood stops at them.
      if (seenAt[tu] == stamp || flooded_[tu] == floodStamp_ || TerrainOf(grid.cells[tu]) == terrain::Box) continue;
      if (!a_.twoWay[0][tu]) return -1;
      flooded_[tu] = floodStamp_;
      lowest = std::min(lowest, to);
      flood_.push_back(to);
    }
  }
  return lowest;
}

bool ExpandedRegions::Bypassed(int box, int from, const AreaGrid& grid, const std::uint32_t* seenAt,
                               std::uint32_t stamp) const {
  int ring[8];
  RingAround(box, ring);
  bool open[8];
  for (int i = 0; i < 8; ++i) {
    const auto ru = static_cast<std::size_t>(ring[i]);
    // The cell stepped onto held the box until now, so it carries no stamp and is admitted by
    // name.
    open[i] = ring[i] >= 0 && (seenAt[ru] == stamp || ring[i] == from) && TerrainOf(grid.cells[ru]) != terrain::Box;
  }
  bool link[8];
  for (int i = 0; i < 8; ++i) {
    const int j = (i + 1) % 8;
    // Neighbours on the ring link only if the walk works both ways.
    link[i] = open[i] && open[j] && (a_.walk[0][static_cast<std::size_t>(ring[i])] & (1u << kRingOnward[i])) &&
              (a_.walk[0][static_cast<std::size_t>(ring[j])] & (1u << (kRingOnward[i] ^ 1)));
  }
  return RingJoined(open, link);
}

bool ExpandedRegions::Add(const std::uint64_t* key) {
  const std::uint64_t hash = keys_.Hash(key);
  if (keys_.Find(key, hash) >= 0) return false;
  keys_.Insert(key, hash);
  return true;
}

}  // namespace morvane::solver
