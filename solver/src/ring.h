#pragma once
// The eight cells around a box: whether the box, standing there, cuts the ground around it in two
// (used where a region is told from the one walked before a push or a pull).
#include "area_study.h"

namespace morvane::solver {

// Clockwise from the cell above; kRingOnward[i] is the direction from ring cell i to the next.
inline constexpr int kRingDx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, kRingDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
inline constexpr int kRingOnward[8] = {3, 1, 1, 2, 2, 0, 0, 3};

// The ring around `cell`; -1 where it leaves the field.
inline void RingAround(int cell, int ring[8]) {
  const int x = ColumnOf(cell), y = RowOf(cell);
  for (int i = 0; i < 8; ++i) {
    const int rx = x + kRingDx[i], ry = y + kRingDy[i];
    ring[i] = InField(rx, ry) ? CellIndex(rx, ry) : -1;
  }
}

// True when the open cells beside the centre (above, right, below, left) are all joined around the
// ring: link[i] says ring cell i and the next are both open and joined. None open: true.
inline bool RingJoined(const bool open[8], const bool link[8]) {
  int first = -1;
  for (int i = 0; i < 8 && first < 0; i += 2) {
    if (open[i]) first = i;
  }
  if (first < 0) return true;
  bool joined[8] = {};
  joined[first] = true;
  for (int i = first; link[i] && !joined[(i + 1) % 8];) {
    i = (i + 1) % 8;
    joined[i] = true;
  }
  for (int i = first; link[(i + 7) % 8] && !joined[(i + 7) % 8];) {
    i = (i + 7) % 8;
    joined[i] = true;
  }
  for (int i = 0; i < 8; i += 2) {
    if (open[i] && !joined[i]) return false;
  }
  return true;
}

}  // namespace morvane::solver
