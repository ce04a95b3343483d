#include "hard_levels.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace morvane::bench {
namespace {

// splitmix64: small, and the same numbers everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Percent(int p) { return Below(100) < p; }
  template <typename T>
  void Shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i)
      std::swap(v[i - 1], v[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
  }

 private:
  std::uint64_t state_;
};

constexpr int kDx[4] = {0, 0, -1, 1};
constexpr int kDy[4] = {-1, 1, 0, 0};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Holds(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct GoalRoom {
  Rect room;
  int inside = 0;  // the room's cell at the door
  int mouth = 0;   // the cell where the tunnel opens into the rest
  int beyond = 0;  // the cell past the mouth, straight on
  int goals = 0;
};

// A level in the making on a canvas of w x h cells whose outer ring is wall.
struct Plan {
  int w = 0, h = 0;
  std::vector<char> floor;
  std::vector<char> keepWall;  // the outer ring, the walls round the goal rooms, the sides of their tunnels
  std::vector<char> goalArea;  // the goal rooms and their tunnels
  std::vector<char> target;
  std::vector<GoalRoom> goalRooms;

  int At(int x, int y) const { return y * w + x; }
  bool Interior(int x, int y) const { return x >= 1 && y >= 1 && x <= w - 2 && y <= h - 2; }
  int Size() const { return w * h; }
  int Step(int d) const { return kDx[d] + kDy[d] * w; }
  bool NearMouth(int c, int reach) const {
    for (const GoalRoom& g : goalRooms) {
      if (std::abs(g.mouth % w - c % w) + std::abs(g.mouth / w - c / w) <= reach) return true;
    }
    return false;
  }
};

// Breadth-first search over the places of one box and the player, the other boxes standing: the
// player walks, and either pushes the box (forward) or pulls it (backward, the player stepping
// back from it). For each cell, the first state found with the box there.
class BoxSearch {
 public:
  explicit BoxSearch(int cells) : n_(cells), parent_(static_cast<std::size_t>(cells) * cells, -1), firstAt_(cells) {}

  // With `within`, the box and the player stay on the cells it marks.
  void Run(const Plan& plan, const std::vector<char>& box, const std::vector<int>& starts, bool pull,
           const std::vector<char>* within = nullptr) {
    for (int s : visited_) parent_[static_cast<std::size_t>(s)] = -1;
    visited_.clear();
    std::fill(firstAt_.begin(), firstAt_.end(), -1);
    for (int s : starts) {
      if (parent_[static_cast<std::size_t>(s)] >= 0) continue;
      parent_[static_cast<std::size_t>(s)] = s;
      visited_.push_back(s);
    }
    for (std::size_t i = 0; i < visited_.size(); ++i) {
      const int state = visited_[i], b = state / n_, p = state % n_;
      if (firstAt_[b] < 0) firstAt_[b] = state;
      for (int d = 0; d < 4; ++d) {
        const int q = p + plan.Step(d);
        if (!plan.floor[q] || box[q] || (within != nullptr && !(*within)[q])) continue;
        int next = -1;
        if (q != b) {
          next = b * n_ + q;
        } else if (pull) {
          const int back = p - plan.Step(d);
          if (plan.floor[back] && !box[back] && (within == nullptr || (*within)[back])) next = p * n_ + back;
        } else {
          const int ahead = q + plan.Step(d);
          if (plan.floor[ahead] && !box[ahead] && (within == nullptr || (*within)[ahead])) next = ahead * n_ + q;
        }
        if (next >= 0 && parent_[static_cast<std::size_t>(next)] < 0) {
          parent_[static_cast<std::size_t>(next)] = state;
          visited_.push_back(next);
        }
      }
    }
  }

  int FirstAt(int cell) const { return firstAt_[cell]; }
  // The states from a start to `state`, the start left out.
  std::vector<int> PathTo(int state) const {
    std::vector<int> path;
    for (; parent_[static_cast<std::size_t>(state)] != state; state = parent_[static_cast<std::size_t>(state)]) {
      path.push_back(state);
    }
    std::reverse(path.begin(), path.end());
    return path;
  }
  int Cells() const { return n_; }

 private:
  int n_;
  std::vector<int> parent_;
  std::vector<int> visited_;
  std::vector<int> firstAt_;
};

// A goal room for `goals` boxes against one side of the canvas, its door in the wall that faces
// the middle and a straight tunnel of one to four cells out of the door; its targets come later.
// The row along the door's wall is spare: boxes pushed in along it would leave the player no room.
bool AddGoalRoom(Plan& plan, Random& random, int goals) {
  const int side = random.Below(4);
  const int nx = kDx[side], ny = kDy[side];  // from the door into the level
  const int across = random.Between(2, 8);
  const int deep = (goals + random.Below(goals / 6 + 1) + across - 1) / across + 1;
  if (deep > 8) return false;
  const int gw = ny != 0 ? across : deep, gh = ny != 0 ? deep : across;
  if (plan.w - 1 - gw < 1 || plan.h - 1 - gh < 1) return false;
  int gx = 0, gy = 0, doorX = 0, doorY = 0;
  if (ny != 0) {
    gx = random.Between(1, plan.w - 1 - gw);
    gy = ny > 0 ? 1 : plan.h - 1 - gh;
    doorX = random.Between(gx, gx + gw - 1);
    doorY = ny > 0 ? gy + gh : gy - 1;
  } else {
    gy = random.Between(1, plan.h - 1 - gh);
    gx = nx > 0 ? 1 : plan.w - 1 - gw;
    doorY = random.Between(gy, gy + gh - 1);
    doorX = nx > 0 ? gx + gw : gx - 1;
  }
  const int length = random.Between(1, 4);  // tunnel cells, the door's among them
  const int mouthX = doorX + length * nx, mouthY = doorY + length * ny;
  if (!plan.Interior(mouthX + nx, mouthY + ny)) return false;

  auto taken = [&](int x, int y) { return plan.floor[plan.At(x, y)] || plan.keepWall[plan.At(x, y)]; };
  for (int y = gy; y < gy + gh; ++y) {
    for (int x = gx; x < gx + gw; ++x) {
      if (taken(x, y)) return false;
    }
  }
  for (int y = gy - 1; y <= gy + gh; ++y) {
    for (int x = gx - 1; x <= gx + gw; ++x) {
      if (plan.floor[plan.At(x, y)]) return false;
    }
  }
  for (int k = 0; k <= length + 1; ++k) {
    const int x = doorX + k * nx, y = doorY + k * ny;
    if (taken(x, y)) return false;
    if (k < length && (plan.floor[plan.At(x + ny, y + nx)] || plan.floor[plan.At(x - ny, y - nx)])) return false;
  }

  for (int y = gy - 1; y <= gy + gh; ++y) {
    for (int x = gx - 1; x <= gx + gw; ++x) plan.keepWall[plan.At(x, y)] = 1;
  }
  for (int y = gy; y < gy + gh; ++y) {
    for (int x = gx; x < gx + gw; ++x) {
      plan.keepWall[plan.At(x, y)] = 0;
      plan.floor[plan.At(x, y)] = plan.goalArea[plan.At(x, y)] = 1;
    }
  }
  for (int k = 0; k < length; ++k) {
    const int x = doorX + k * nx, y = doorY + k * ny;
    plan.keepWall[plan.At(x, y)] = 0;
    plan.floor[plan.At(x, y)] = plan.goalArea[plan.At(x, y)] = 1;
    plan.keepWall[plan.At(x + ny, y + nx)] = plan.keepWall[plan.At(x - ny, y - nx)] = 1;
  }
  GoalRoom g;
  g.room = {gx, gy, gw, gh};
  g.inside = plan.At(doorX - nx, doorY - ny);
  g.mouth = plan.At(mouthX, mouthY);
  g.beyond = plan.At(mouthX + nx, mouthY + ny);
  g.goals = goals;
  plan.floor[g.mouth] = plan.floor[g.beyond] = 1;
  plan.goalRooms.push_back(g);
  return true;
}

// The targets of a goal room, as its boxes could be pushed in one after another from the tunnel's
// mouth: each on a cell the box can reach past those already in, the farthest from the door most
// often, and never one that would cut the room's free cells off from the door. So the boxes can be
// pulled out again, last in first out. False when the room fills up before every box is in.
bool PlaceTargets(Plan& plan, Random& random, BoxSearch& search, const GoalRoom& g) {
  std::vector<int> distance(plan.Size(), -1), cells{g.inside};
  distance[g.inside] = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (int d = 0; d < 4; ++d) {
      const int n = cells[i] + plan.Step(d);
      if (g.room.Holds(n % plan.w, n / plan.w) && distance[n] < 0) {
        distance[n] = distance[cells[i]] + 1;
        cells.push_back(n);
      }
    }
  }
  std::vector<char> box(plan.Size(), 0);
  // The free cells of the room all reach the door.
  auto open = [&]() {
    if (box[g.inside]) return false;
    std::vector<int> queue{g.inside};
    std::vector<char> seen(plan.Size(), 0);
    seen[g.inside] = 1;
    for (std::size_t i = 0; i < queue.size(); ++i) {
      for (int d = 0; d < 4; ++d) {
        const int n = queue[i] + plan.Step(d);
        if (distance[n] >= 0 && !box[n] && !seen[n]) {
          seen[n] = 1;
          queue.push_back(n);
        }
      }
    }
    return std::all_of(cells.begin(), cells.end(), [&](int c) { return box[c] || seen[c]; });
  };
  // The box goes in from the mouth, pushed from beyond it; the search keeps to the goal area, the
  // mouth and the cells round it (nothing else lets a box in deeper).
  std::vector<int> starts;
  std::vector<char> within = plan.goalArea;
  within[g.mouth] = 1;
  for (int d = 0; d < 4; ++d) {
    const int q = g.mouth + plan.Step(d);
    if (plan.floor[q] && !plan.goalArea[q]) {
      starts.push_back(g.mouth * plan.Size() + q);
      within[q] = 1;
    }
  }
  for (int placed = 0; placed < g.goals; ++placed) {
    search.Run(plan, box, starts, false, &within);
    std::vector<std::pair<int, int>> reached;  // (order, cell)
    const bool anyOrder = random.Percent(20);
    for (int c : cells) {
      if (!box[c] && search.FirstAt(c) >= 0)
        reached.emplace_back((anyOrder ? 0 : -distance[c] * 1024) + random.Below(1024), c);
    }
    std::sort(reached.begin(), reached.end());
    int chosen = -1;
    for (const auto& [order, c] : reached) {
      box[c] = 1;
      if (placed + 1 == g.goals || open()) {
        chosen = c;
        break;
      }
      box[c] = 0;
    }
    if (chosen < 0) return false;
    plan.target[chosen] = 1;
  }
  return true;
}

// Cuts the rectangle r of floor into rooms by walls one or two cells thick, each with a door or
// two of one cell (a gap in a thin wall, a short corridor through a thick one), or now and then
// two cells wide. Rectangles of up to `smallest` cells stay whole. The goal rooms, their walls and
// tunnels, and the cells next to a mouth are left as they are.
void CutIntoRooms(Plan& plan, Random& random, const Rect& r, int smallest) {
  if (r.w * r.h <= smallest || (r.w < 5 && r.h < 5)) return;
  bool vertical = r.w * 3 > r.h * 4 ? true : r.h * 3 > r.w * 4 ? false : random.Percent(50);
  if (r.w < 5) vertical = false;
  if (r.h < 5) vertical = true;
  const int span = vertical ? r.w : r.h;
  const int thick = span >= 7 && random.Percent(30) ? 2 : 1;
  const int at = random.Between(2, span - 2 - thick);  // the wall's first line, from r's edge
  const int length = vertical ? r.h : r.w;
  auto cell = [&](int along, int line) {
    return vertical ? plan.At(r.x + at + line, r.y + along) : plan.At(r.x + along, r.y + at + line);
  };
  auto leave = [&](int c) { return plan.goalArea[c] || plan.keepWall[c] || plan.NearMouth(c, 1); };
  for (int along = 0; along < length; ++along) {
    for (int line = 0; line < thick; ++line) {
      if (!leave(cell(along, line))) plan.floor[cell(along, line)] = 0;
    }
  }
  for (int doors = 1 + random.Percent(30); doors > 0; --doors) {
    const int along = random.Below(length), width = random.Percent(20) ? 2 : 1;
    for (int k = along; k < std::min(length, along + width); ++k) {
      for (int line = 0; line < thick; ++line) {
        if (!leave(cell(k, line))) plan.floor[cell(k, line)] = 1;
      }
    }
  }
  const Rect first = vertical ? Rect{r.x, r.y, at, r.h} : Rect{r.x, r.y, r.w, at};
  const Rect second = vertical ? Rect{r.x + at + thick, r.y, r.w - at - thick, r.h}
                               : Rect{r.x, r.y + at + thick, r.w, r.h - at - thick};
  CutIntoRooms(plan, random, first, smallest);
  CutIntoRooms(plan, random, second, smallest);
}

// Keeps only the floor that the first mouth reaches; false when a goal room or a mouth is cut off.
bool KeepConnectedFloor(Plan& plan) {
  std::vector<char> seen(plan.Size(), 0);
  std::vector<int> queue{plan.goalRooms[0].mouth};
  seen[queue[0]] = 1;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (int d = 0; d < 4; ++d) {
      const int n = queue[i] + plan.Step(d);
      if (plan.floor[n] && !seen[n]) {
        seen[n] = 1;
        queue.push_back(n);
      }
    }
  }
  for (int c = 0; c < plan.Size(); ++c) {
    if (plan.floor[c] && !seen[c]) {
      if (plan.goalArea[c]) return false;
      plan.floor[c] = 0;
    }
  }
  for (const GoalRoom& g : plan.goalRooms) {
    if (!seen[g.mouth] || !seen[g.beyond]) return false;
  }
  return true;
}

// The rooms, corridors, goal rooms, tunnels and targets of a level for `boxes` boxes.
bool MakePlan(Plan& plan, Random& random, std::unique_ptr<BoxSearch>& search, int boxes, const LevelShape& shape) {
  const int least = 11 + boxes / 4;
  plan.w = random.Between(std::min(shape.mostWidth, least), shape.mostWidth);
  plan.h = random.Between(std::min(shape.mostHeight, least), shape.mostHeight);
  plan.floor.assign(plan.Size(), 0);
  plan.keepWall.assign(plan.Size(), 0);
  plan.goalArea.assign(plan.Size(), 0);
  plan.target.assign(plan.Size(), 0);
  for (int y = 0; y < plan.h; ++y) {
    for (int x = 0; x < plan.w; ++x) {
      if (!plan.Interior(x, y)) plan.keepWall[plan.At(x, y)] = 1;
    }
  }
  if (boxes > shape.goalsPerRoom || (boxes >= 14 && random.Percent(boxes >= 24 ? 60 : 35))) {
    const int first = boxes * random.Between(40, 60) / 100;
    if (!AddGoalRoom(plan, random, first) || !AddGoalRoom(plan, random, boxes - first)) return false;
  } else if (!AddGoalRoom(plan, random, boxes)) {
    return false;
  }

  // The rest is floor, cut into rooms, with pillars and a few blocks of wall in them.
  for (int y = 1; y < plan.h - 1; ++y) {
    for (int x = 1; x < plan.w - 1; ++x) {
      const int c = plan.At(x, y);
      if (!plan.keepWall[c]) plan.floor[c] = 1;
    }
  }
  CutIntoRooms(plan, random, Rect{1, 1, plan.w - 2, plan.h - 2}, random.Between(12, 40) + boxes);
  const int pillars = random.Below(8);
  for (int blocks = random.Below(6); blocks > 0; --blocks) {
    const int bw = random.Between(1, 3), bh = random.Between(1, 3);
    const int bx = random.Between(1, plan.w - 1 - bw), by = random.Between(1, plan.h - 1 - bh);
    for (int y = by; y < by + bh; ++y) {
      for (int x = bx; x < bx + bw; ++x) {
        const int c = plan.At(x, y);
        if (!plan.goalArea[c] && !plan.NearMouth(c, 2)) plan.floor[c] = 0;
      }
    }
  }
  for (int c = 0; c < plan.Size(); ++c) {
    if (plan.floor[c] && !plan.goalArea[c] && !plan.NearMouth(c, 2) && random.Percent(pillars)) plan.floor[c] = 0;
  }
  if (!KeepConnectedFloor(plan)) return false;
  int open = 0;
  for (int c = 0; c < plan.Size(); ++c) open += plan.floor[c] && !plan.goalArea[c];
  if (open < shape.openPerBox * boxes + 10) return false;

  if (search == nullptr || search->Cells() != plan.Size()) search = std::make_unique<BoxSearch>(plan.Size());
  for (const GoalRoom& g : plan.goalRooms) {
    if (!PlaceTargets(plan, random, *search, g)) return false;
  }
  return true;
}

// The backward game: the boxes stand on the targets and the player pulls them out.
struct Backward {
  std::vector<char> box;
  int player = 0;
  int boxes = 0;
  int onTarget = 0;
  // The player's cells, one per key, since the last moment every box stood on a target, and for
  // each step whether it pulled a box.
  std::vector<int> trail;
  std::vector<char> pulled;
};

// The free floor (no box on it) is still one piece.
bool FloorInOnePiece(const Plan& plan, const std::vector<char>& box) {
  int free = 0, start = -1;
  for (int c = 0; c < plan.Size(); ++c) {
    if (plan.floor[c] && !box[c]) {
      ++free;
      start = c;
    }
  }
  std::vector<char> seen(plan.Size(), 0);
  std::vector<int> queue{start};
  seen[start] = 1;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (int d = 0; d < 4; ++d) {
      const int n = queue[i] + plan.Step(d);
      if (plan.floor[n] && !box[n] && !seen[n]) {
        seen[n] = 1;
        queue.push_back(n);
      }
    }
  }
  return static_cast<int>(queue.size()) == free;
}

// Pulls box b, the other boxes standing, to a cell outside the goal rooms and not in the way out of
// a tunnel, far from the goal rooms more likely than near, in the open more likely than in a
// corridor; with `keepOpen` only where the free floor stays in one piece. False when there is no
// such cell.
bool MoveBox(const Plan& plan, Random& random, BoxSearch& search, const std::vector<int>& goalDistance, Backward& s,
             int b, bool keepOpen) {
  const int n = plan.Size();
  s.box[b] = 0;
  search.Run(plan, s.box, {b * n + s.player}, true);
  std::vector<std::pair<int, std::int64_t>> choices;  // (cell, weight)
  for (int c = 0; c < n; ++c) {
    if (c == b || search.FirstAt(c) < 0 || plan.goalArea[c] || plan.target[c] || plan.NearMouth(c, 3)) continue;
    int exits = 0;
    for (int d = 0; d < 4; ++d) exits += plan.floor[c + plan.Step(d)];
    const std::int64_t far = goalDistance[c] + 1;
    choices.emplace_back(c, far * far * (exits > 2 ? 6 : 1));
  }
  int cell = -1;
  while (!choices.empty() && cell < 0) {
    std::int64_t total = 0;
    for (const auto& choice : choices) total += choice.second;
    std::int64_t pick = static_cast<std::int64_t>(random.Next() % static_cast<std::uint64_t>(total));
    std::size_t i = 0;
    while (pick >= choices[i].second) pick -= choices[i++].second;
    s.box[choices[i].first] = 1;
    if (!keepOpen || FloorInOnePiece(plan, s.box)) cell = choices[i].first;
    s.box[choices[i].first] = 0;
    choices.erase(choices.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (cell < 0) {
    s.box[b] = 1;
    return false;
  }
  int at = b;
  for (int state : search.PathTo(search.FirstAt(cell))) {
    const int bb = state / n, pp = state % n;
    const bool pull = bb != at;
    if (pull) {
      s.onTarget += plan.target[bb] - plan.target[at];
      at = bb;
    }
    s.player = pp;
    s.trail.push_back(pp);
    s.pulled.push_back(pull);
    if (s.onTarget == s.boxes) {
      s.trail.assign(1, pp);
      s.pulled.assign(1, 0);
    }
  }
  s.box[at] = 1;
  return true;
}

bool PlayBackwards(const Plan& plan, Random& random, BoxSearch& search, int boxes, Backward& s) {
  s.box.assign(plan.Size(), 0);
  s.boxes = s.onTarget = boxes;
  std::vector<int> open;
  std::vector<int> goalDistance(plan.Size(), -1), queue;
  for (int c = 0; c < plan.Size(); ++c) {
    if (plan.target[c]) s.box[c] = 1;
    if (plan.floor[c] && !plan.goalArea[c] && !plan.NearMouth(c, 1)) open.push_back(c);
    if (plan.goalArea[c]) {
      goalDistance[c] = 0;
      queue.push_back(c);
    }
  }
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (int d = 0; d < 4; ++d) {
      const int m = queue[i] + plan.Step(d);
      if (plan.floor[m] && goalDistance[m] < 0) {
        goalDistance[m] = goalDistance[queue[i]] + 1;
        queue.push_back(m);
      }
    }
  }
  // Inside the goal rooms, the steps to the nearest door.
  std::vector<int> doorDistance(plan.Size(), -1);
  queue.clear();
  for (const GoalRoom& g : plan.goalRooms) {
    doorDistance[g.inside] = 0;
    queue.push_back(g.inside);
  }
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (int d = 0; d < 4; ++d) {
      const int m = queue[i] + plan.Step(d);
      if (plan.goalArea[m] && doorDistance[m] < 0) {
        doorDistance[m] = doorDistance[queue[i]] + 1;
        queue.push_back(m);
      }
    }
  }
  s.player = open[static_cast<std::size_t>(random.Below(static_cast<int>(open.size())))];
  s.trail.assign(1, s.player);
  s.pulled.assign(1, 0);
  // The boxes in a random order; those on a target nearest the goal room's door first.
  auto boxCells = [&](bool onTargetOnly) {
    std::vector<int> cells;
    for (int c = 0; c < plan.Size(); ++c) {
      if (s.box[c] && (!onTargetOnly || plan.target[c])) cells.push_back(c);
    }
    random.Shuffle(cells);
    if (onTargetOnly) {
      std::stable_sort(cells.begin(), cells.end(), [&](int a, int b) { return doorDistance[a] < doorDistance[b]; });
    }
    return cells;
  };
  // Every box out of the goal rooms, the free floor kept in one piece...
  for (int round = 0; round < 2 * boxes && s.onTarget > 0; ++round) {
    bool moved = false;
    for (int b : boxCells(true)) {
      if ((moved = MoveBox(plan, random, search, goalDistance, s, b, true))) break;
    }
    if (!moved) break;
  }
  // ...then some of them on again, anywhere.
  for (int round = random.Between(boxes / 3, boxes); round > 0; --round) {
    MoveBox(plan, random, search, goalDistance, s, boxCells(false).front(), false);
  }
  if (s.onTarget > boxes / 5) return false;
  return std::find(s.pulled.begin(), s.pulled.end(), 1) != s.pulled.end();
}

// The backward game turned round: from the last cell of the trail back to the first pull, each
// step taken the other way; a pull turned round is a push.
std::string ForwardKeys(const Backward& s) {
  const auto firstPull = static_cast<std::size_t>(std::find(s.pulled.begin(), s.pulled.end(), 1) - s.pulled.begin());
  std::string arrows;
  for (std::size_t j = s.trail.size() - 1; j >= firstPull; --j) {
    const int delta = s.trail[j - 1] - s.trail[j];
    arrows += delta == -1 ? '<' : delta == 1 ? '>' : delta < 0 ? '^' : 'v';
  }
  std::string keys;
  for (std::size_t i = 0; i < arrows.size();) {
    std::size_t run = 1;
    while (i + run < arrows.size() && arrows[i + run] == arrows[i]) ++run;
    if (run > 1) keys += std::to_string(run);
    keys += arrows[i];
    i += run;
  }
  return keys;
}

HardLevel Write(const Plan& plan, const Backward& s) {
  int left = plan.w, right = 0, top = plan.h, bottom = 0;
  for (int c = 0; c < plan.Size(); ++c) {
    if (!plan.floor[c]) continue;
    left = std::min(left, c % plan.w - 1);
    right = std::max(right, c % plan.w + 1);
    top = std::min(top, c / plan.w - 1);
    bottom = std::max(bottom, c / plan.w + 1);
  }
  HardLevel level;
  level.boxes = s.boxes;
  level.width = right - left + 1;
  level.height = bottom - top + 1;
  for (int y = top; y <= bottom; ++y) {
    std::string row;
    for (int x = left; x <= right; ++x) {
      const int c = plan.At(x, y);
      char ch = ' ';
      if (plan.floor[c]) {
        const bool goal = plan.target[c] != 0;
        if (c == s.player) ch = goal ? '+' : '@';
        else if (s.box[c]) ch = goal ? '*' : '$';
        else ch = goal ? '.' : ' ';
      } else {
        // A wall where it touches the floor, even at a corner; nothing farther out.
        for (int ny = std::max(0, y - 1); ny <= std::min(plan.h - 1, y + 1); ++ny) {
          for (int nx = std::max(0, x - 1); nx <= std::min(plan.w - 1, x + 1); ++nx) {
            if (plan.floor[plan.At(nx, ny)]) ch = '#';
          }
        }
      }
      row += ch;
    }
    row.erase(row.find_last_not_of(' ') + 1);
    level.text += row + "\n";
  }
  level.keys = ForwardKeys(s);
  return level;
}

}  // namespace

HardLevel MakeLevel(std::uint64_t seed, int boxes, const LevelShape& shape) {
  Random random(seed);
  std::unique_ptr<BoxSearch> search;
  for (;;) {
    Plan plan;
    Backward s;
    if (MakePlan(plan, random, search, boxes, shape) && PlayBackwards(plan, random, *search, boxes, s)) {
      return Write(plan, s);
    }
  }
}

HardLevel HardCandidate(std::uint32_t seed, int index) {
  return MakeLevel((static_cast<std::uint64_t>(seed) << 32) | static_cast<std::uint32_t>(index), 6 + index % 30,
                   LevelShape{});
}

const std::vector<int>& HardSetIndices() {
  static const std::vector<int> indices = {
      0,   5,   6,   8,   9,   10,  11,  12,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,
      28,  29,  35,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,
      56,  57,  58,  59,  63,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,
      85,  86,  87,  88,  89,  93,  95,  97,  98,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
      113, 114, 115, 116, 117, 118, 119, 122, 124, 125, 126, 127, 130, 131, 132, 133, 134, 135, 137, 138, 139, 140,
      141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 154, 156, 157, 158, 160, 161, 162, 163, 164, 166, 167,
      168, 169, 170, 171, 172, 173, 174, 176, 177, 178, 179, 181, 183, 186, 187, 189, 190, 191, 192, 193, 194, 195,
      196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 213, 215, 216, 217, 218, 219, 220,
      221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 242, 243,
      244, 245, 246, 247, 248, 253, 255, 256, 265, 270, 274, 275, 277, 278, 279, 300, 302, 303, 304, 305, 306, 309,
      332, 333, 336, 339, 363, 392, 394, 421, 422, 424, 452, 454, 481, 540, 601, 602, 660, 661, 811, 841};
  return indices;
}

}  // namespace morvane::bench
