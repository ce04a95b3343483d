#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "rules/moves.h"
#include "solver/solver.h"

// The passes and the regions they name, below the solver's surface.
#include "../src/area_study.h"
#include "../src/corral.h"
#include "../src/deadlocks.h"
#include "../src/fill_pass.h"
#include "../src/key_index.h"
#include "../src/macros.h"
#include "../src/pull_search.h"
#include "../src/regions.h"
#include "../src/search.h"

namespace morvane {

void PrintTo(SolveOutcome outcome, std::ostream* out) {
  const char* names[] = {"Fewest", "Solved", "NoSolution", "Undecided"};
  *out << names[static_cast<int>(outcome)];
}

namespace {

// Rows from cell (1, 1) on, the rest of the field stable floor. '#' wall, ' ' floor, '~' unstable,
// '^' lava, '.' target, '@' start, '&' start on unstable ground, '$' box, '%' box on unstable
// ground, '*' box on a target.
AreaGrid Area(const std::vector<std::string>& rows) {
  AreaGrid grid;
  grid.cells.fill(31);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      CellCode code = 31;
      switch (rows[y][x]) {
        case '#': code = 151; break;
        case '~': code = 32; break;
        case '^': code = 33; break;
        case '.': code = 34; break;
        case '@': code = 11; break;
        case '&': code = 12; break;
        case '$': code = 21; break;
        case '%': code = 22; break;
        case '*': code = 24; break;
        default: break;
      }
      grid.At(static_cast<int>(x) + 1, static_cast<int>(y) + 1) = code;
    }
  }
  return grid;
}

// The field all wall, the rows placed with their first cell at (x, y): a room that may lie against
// the field's edge, which then stands in for its wall.
AreaGrid Room(const std::vector<std::string>& rows, int x, int y) {
  const AreaGrid room = Area(rows);
  AreaGrid grid;
  grid.cells.fill(151);
  for (std::size_t dy = 0; dy < rows.size(); ++dy) {
    for (std::size_t dx = 0; dx < rows[dy].size(); ++dx) {
      grid.At(x + static_cast<int>(dx), y + static_cast<int>(dy)) =
          room.At(static_cast<int>(dx) + 1, static_cast<int>(dy) + 1);
    }
  }
  return grid;
}

// Where the n-th of a series of random rooms of `width` x `height` goes, in turn: against the
// field's left edge, inside and against its right edge, and so against its top, inside and
// against its bottom; so the corners, every edge and the inside all come up.
std::pair<int, int> RoomPlace(int n, int width, int height, std::mt19937& random) {
  const int column = n % 3 == 0   ? 1
                     : n % 3 == 1 ? 2 + static_cast<int>(random() % (28 - width))
                                  : kAreaColumns - width + 1;
  const int row = n / 3 % 3 == 0   ? 1
                  : n / 3 % 3 == 1 ? 2 + static_cast<int>(random() % (23 - height))
                                   : kAreaRows - height + 1;
  return {column, row};
}

// A cell of the room, at random, that holds none of `taken`.
char& FreeCell(std::vector<std::string>& rows, std::mt19937& random, std::string_view taken) {
  for (;;) {
    char& c = rows[random() % rows.size()][random() % rows[0].size()];
    if (taken.find(c) == std::string_view::npos) return c;
  }
}

// A room of `width` by four with three or four boxes on random ground: every kind (carrying,
// unstable ground, lava) or, `pushing`, as the importer makes it (unstable ground inside the
// walls, stable targets).
std::vector<std::string> CrowdedRoom(int width, bool pushing, std::mt19937& random) {
  const char mixed[] = {' ', ' ', ' ', ' ', '~', '~', '^', '#'};
  const char imported[] = {'~', '~', '~', '~', '~', '~', '#'};
  std::vector<std::string> rows(4, std::string(static_cast<std::size_t>(width), ' '));
  for (std::string& row : rows) {
    for (char& c : row) c = pushing ? imported[random() % sizeof imported] : mixed[random() % sizeof mixed];
  }
  auto freeCell = [&]() -> char& { return FreeCell(rows, random, "@&$%."); };
  freeCell() = pushing ? '&' : '@';
  const int boxes = 3 + static_cast<int>(random() % 2);
  for (int b = 0; b < boxes; ++b) {
    char& box = freeCell();
    box = pushing || box == '~' ? '%' : '$';
    freeCell() = '.';
  }
  return rows;
}

// A goal room of `roomRows` rows of four cells above a tunnel of one or two cells and two rows
// outside, walled round, each of random ground of its own kinds.
struct RoomBehindTunnel {
  std::vector<std::string> rows;
  std::size_t door = 0;   // the tunnel's column
  std::size_t outer = 0;  // the first row outside
};
RoomBehindTunnel MakeRoomBehindTunnel(int roomRows, std::string_view roomGrounds, std::string_view outerGrounds,
                                      std::string_view tunnelGrounds, std::mt19937& random) {
  RoomBehindTunnel made;
  std::vector<std::string>& rows = made.rows;
  rows = {"######"};
  for (int y = 0; y < roomRows; ++y) {
    std::string row = "#";
    for (int x = 0; x < 4; ++x) row += roomGrounds[random() % roomGrounds.size()];
    rows.push_back(row + "#");
  }
  made.door = 1 + random() % 4;
  const int length = 1 + static_cast<int>(random() % 2);
  for (int y = 0; y < length; ++y) {
    std::string row = "######";
    row[made.door] = tunnelGrounds[random() % tunnelGrounds.size()];
    rows.push_back(row);
  }
  made.outer = rows.size();
  for (int y = 0; y < 2; ++y) {
    std::string row = "#";
    for (int x = 0; x < 4; ++x) row += outerGrounds[random() % outerGrounds.size()];
    rows.push_back(row + "#");
  }
  rows.push_back("######");
  return made;
}

// A room five cells wide of random ground with the player and `fewest` to `fewest + more - 1`
// boxes, one in `onTargetOneIn` of them on a target of its own, the others each with a target.
std::vector<std::string> RoomWithBoxes(int height, std::string_view grounds, int fewest, int more, int onTargetOneIn,
                                       std::mt19937& random) {
  std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(5, ' '));
  for (std::string& row : rows) {
    for (char& c : row) c = grounds[random() % grounds.size()];
  }
  auto freeCell = [&]() -> char& { return FreeCell(rows, random, "@$.%*"); };
  freeCell() = '@';
  const int boxes = fewest + static_cast<int>(random() % static_cast<unsigned>(more));
  for (int b = 0; b < boxes; ++b) {
    char& box = freeCell();
    box = random() % static_cast<unsigned>(onTargetOneIn) == 0 ? '*' : box == '~' ? '%' : '$';
    if (box != '*') freeCell() = '.';
  }
  return rows;
}

// A room as the failures show it: where it lies, and its rows.
std::string Picture(const std::vector<std::string>& rows, int column, int row) {
  std::string picture = "at (" + std::to_string(column) + ", " + std::to_string(row) + "):\n";
  for (const std::string& line : rows) picture += "|" + line + "|\n";
  return picture;
}

SolveLimits NoLimits() {
  SolveLimits limits;
  limits.seconds = 0;
  return limits;
}

// The limits of one pass with neither a time nor a memory limit; `effort` counts its work.
solver::PassLimits EndlessPass(solver::Effort& effort) {
  solver::PassLimits limits;
  limits.effort = &effort;
  limits.deadline = std::chrono::steady_clock::time_point::max();
  limits.memoryBytes = UINT64_MAX;
  return limits;
}

struct AreaCase {
  const char* name;
  std::vector<std::string> rows;
  SolveOutcome outcome;
  std::size_t keys;  // the fewest, when there is a solution
};

TEST(Solver, FewestKeysOrNoSolution) {
  const std::vector<AreaCase> cases = {
      {"one push", {"#####", "#@$.#", "#####"}, SolveOutcome::Fewest, 1},
      {"walk, then push", {"######", "#@ $.#", "######"}, SolveOutcome::Fewest, 2},
      // A box in a corner cannot be pushed out; lifted, carried and set down it can.
      {"carried out of a corner", {"#####", "#$ @#", "#  .#", "#####"}, SolveOutcome::Fewest, 6},
      // The same on unstable ground: lifting it lets the cell give way.
      {"corner on unstable ground", {"#####", "#%~&#", "#~~.#", "#####"}, SolveOutcome::NoSolution, 0},
      // Pushed, the box would stick in the corner: lift, two steps, set down on the target.
      {"only carried", {"#####", "#@$ #", "## .#", "#####"}, SolveOutcome::Fewest, 4},
      // Pushing straight on would put the box into lava; carried round it, it gets there.
      {"no push into lava", {"######", "#@$^.#", "#    #", "######"}, SolveOutcome::Fewest, 6},
      // A box on a target in the way: lifted, it is off again; the player pushes the other box
      // with it in hand, sets it back down and pushes on.
      {"box on a target lifted and put back", {"#######", "#@*$ .#", "#######"}, SolveOutcome::Fewest, 5},
      // Lava kills a player who steps on it and destroys a box pushed into it: no way across.
      {"target beyond lava", {"#######", "#@$ ^.#", "#   ^ #", "#######"}, SolveOutcome::NoSolution, 0},
      {"more boxes than targets", {"######", "#@$$.#", "######"}, SolveOutcome::NoSolution, 0},
      {"no start", {"#####", "# $.#", "#####"}, SolveOutcome::NoSolution, 0},
      // The field's edge is no wall: the first cell of a move off the field is not made, a push
      // against the edge is not made either.
      {"at the field's edge", {"@ ", "$ ", " .", "  "}, SolveOutcome::Fewest, 4},
  };
  for (const AreaCase& c : cases) {
    const AreaGrid grid = Area(c.rows);
    const SolveResult r = SolveArea(grid, NoLimits());
    EXPECT_EQ(r.outcome, c.outcome) << c.name;
    if (c.outcome == SolveOutcome::Fewest) {
      EXPECT_EQ(r.keys.size(), c.keys) << c.name << ": " << KeysText(r.keys);
      EXPECT_TRUE(KeysWin(grid, r.keys)) << c.name << ": " << KeysText(r.keys);
    }
  }
}

// A box in a corner of the field, the player beside it: lifted towards the edge (the one way to
// move it), carried two steps and set down on the target diagonally across. Every corner, and
// from both of its neighbours, so every key lifts towards an edge once. The first one, the box at
// (1, 1) and the player below it, was once "no solution".
TEST(Solver, LiftsTowardsTheFieldsEdge) {
  for (const int cx : {1, kAreaColumns}) {
    for (const int cy : {1, kAreaRows}) {
      const int nx = cx == 1 ? 2 : cx - 1, ny = cy == 1 ? 2 : cy - 1;
      for (const bool besideInRow : {false, true}) {
        AreaGrid grid;
        grid.cells.fill(41);
        grid.At(cx, cy) = 21;
        grid.At(besideInRow ? nx : cx, besideInRow ? cy : ny) = 11;
        grid.At(besideInRow ? cx : nx, besideInRow ? ny : cy) = 31;
        grid.At(nx, ny) = 34;
        const std::string where = "box at (" + std::to_string(cx) + ", " + std::to_string(cy) + "), player beside it " +
                                  (besideInRow ? "in the row" : "in the column");
        const SolveResult r = SolveArea(grid, NoLimits());
        EXPECT_EQ(r.outcome, SolveOutcome::Fewest) << where;
        EXPECT_EQ(r.keys.size(), 4u) << where << ": " << KeysText(r.keys);
        EXPECT_TRUE(KeysWin(grid, r.keys)) << where << ": " << KeysText(r.keys);
      }
    }
  }
}

// The fewest keys from `start`, found by trying every key in every state with the game's Press
// (breadth first); -1 when no key sequence wins. Without `carrying`, only the keys that walk and push.
int FewestByTryingAllFrom(const PlayState& start, bool carrying = true) {
  // Only the boxes move (a hazard ends the search there): the boxes' cells and the player.
  auto key = [](const PlayState& s) {
    std::string k;
    for (std::size_t c = 0; c < kAreaBytes; ++c) {
      if (TerrainOf(s.grid.cells[c]) == terrain::Box) {
        k += static_cast<char>(c & 0xFF);
        k += static_cast<char>(c >> 8);
      }
    }
    k += static_cast<char>(s.playerColumn);
    k += static_cast<char>(s.playerRow);
    k += static_cast<char>(s.holdsBox);
    return k;
  };
  std::unordered_set<std::string> seen{key(start)};
  std::deque<std::pair<PlayState, int>> queue{{start, 0}};
  while (!queue.empty()) {
    const auto [s, depth] = queue.front();
    queue.pop_front();
    for (int carry = 0; carry < (carrying ? 2 : 1); ++carry) {
      for (const auto& [dx, dy] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
        PlayState t = s;
        if (!InField(t.playerColumn + dx, t.playerRow + dy)) continue;  // the game does not make it
        const MoveReport r = Press(t, {carry != 0, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)});
        if (r.HazardCount() > 0) continue;
        if (t.boxesOffTarget == 0) return depth + 1;
        if (seen.insert(key(t)).second) queue.emplace_back(t, depth + 1);
      }
    }
  }
  return -1;
}

int FewestByTryingAll(const AreaGrid& grid, bool carrying = true) {
  PlayState start;
  if (!StartPlay(grid, start)) return -1;
  return FewestByTryingAllFrom(start, carrying);
}

// The room at (column, row) solved by the solver and by trying every key: the same fewest keys, and
// "no solution" exactly when there is none. Counts the rooms that have a solution.
void ExpectAgreesWithTryingAll(const std::vector<std::string>& rows, int column, int row, int& solvable,
                               int* unsolvable = nullptr) {
  const AreaGrid grid = Room(rows, column, row);
  const int fewest = FewestByTryingAll(grid);
  const SolveResult r = SolveArea(grid, NoLimits());
  const std::string picture = Picture(rows, column, row);
  if (fewest < 0) {
    if (unsolvable) ++*unsolvable;
    EXPECT_EQ(r.outcome, SolveOutcome::NoSolution) << picture;
  } else {
    ++solvable;
    EXPECT_EQ(r.outcome, SolveOutcome::Fewest) << picture;
    EXPECT_EQ(static_cast<int>(r.keys.size()), fewest) << picture << KeysText(r.keys);
    EXPECT_TRUE(KeysWin(grid, r.keys)) << picture << KeysText(r.keys);
  }
}

// Small random rooms of every kind of ground, in the field's four corners, against its four edges
// and walled in, in turn. The last rooms hold three boxes, where the bound of a successor is its
// parent's matching with one row changed, and the matching of a state expanded is carried over
// from the state it was reached from (a box pushed, lifted, set down or carried a step).
TEST(Solver, AgreesWithTryingEveryKeyOnRandomAreas) {
  std::mt19937 random(19);
  const char grounds[] = {' ', ' ', ' ', '~', '~', '^', '#'};
  int solvable = 0;
  for (int n = 0; n < 126; ++n) {
    std::vector<std::string> rows(4, std::string(4, ' '));
    for (std::string& row : rows) {
      for (char& c : row) c = grounds[random() % sizeof grounds];
    }
    auto freeCell = [&]() -> char& { return FreeCell(rows, random, "@$."); };
    freeCell() = '@';
    const int boxes = n < 90 ? 1 + static_cast<int>(random() % 2) : 3;
    for (int b = 0; b < boxes; ++b) {
      freeCell() = '$';
      freeCell() = '.';
    }
    const auto [column, row] = RoomPlace(n, 4, 4, random);
    ExpectAgreesWithTryingAll(rows, column, row, solvable);
  }
  EXPECT_GE(solvable, 20);  // the set holds both kinds
}

// Rooms of five by four with three and four boxes, where a few boxes next to one another lock each
// other in (the deadlocks learnt while searching): half of every kind of ground (carrying, unstable
// ground, lava), half as the importer makes them (unstable ground inside the walls, stable targets:
// pushing only). Placed in the corners, against the edges and walled in, as above.
TEST(Solver, AgreesWithTryingEveryKeyWithBoxesCloseTogether) {
  std::mt19937 random(25);
  int solvable = 0;
  for (int n = 0; n < 72; ++n) {
    const std::vector<std::string> rows = CrowdedRoom(5, n % 2 == 1, random);
    const auto [column, row] = RoomPlace(n, 5, 4, random);
    ExpectAgreesWithTryingAll(rows, column, row, solvable);
  }
  EXPECT_GE(solvable, 15);
}

// The deadlocks, asked directly (learning at once, as deep into a search): on random rooms of six
// by four with three or four boxes, half of every kind of ground (carrying, unstable ground, lava)
// and half as the importer makes them, in the corners, against the edges and inside, each box in
// turn taken as the one that moved, and then the boxes shuffled a few times so that the patterns
// learnt are matched on other states: a state called dead is never won by trying every key.
TEST(Solver, DeadlocksOnlyWhereTryingEveryKeyFindsNoWin) {
  std::mt19937 random(31);
  int dead = 0, asked = 0;
  for (int n = 0; n < 90; ++n) {
    const std::vector<std::string> rows = CrowdedRoom(6, n % 2 == 1, random);
    const auto [column, row] = RoomPlace(n, 6, 4, random);
    const AreaGrid grid = Room(rows, column, row);
    const solver::PreparedArea prepared = solver::PrepareArea(grid);
    if (!prepared.hasStart) continue;
    const auto study = std::make_unique<solver::AreaStudy>();
    solver::StudyArea(prepared, *study);
    if (!study->prune) continue;
    solver::Deadlocks deadlocks(*study);
    solver::Effort effort;
    effort.work = std::uint64_t{1} << 40;  // far into a search: learning is on
    deadlocks.BeginPass(solver::Effort{});
    std::vector<int> floor;
    for (int c = 0; c < solver::kCells; ++c) {
      if (study->bit[static_cast<std::size_t>(c)] >= 0) floor.push_back(c);
    }
    PlayState state = prepared.state;
    for (int shuffle = 0; shuffle < 6; ++shuffle) {
      if (shuffle > 0) {  // the boxes and the player elsewhere on cells where they may be
        state = prepared.state;
        std::vector<int> cells;
        for (int c = 0; c < solver::kCells; ++c) {
          if (TerrainOf(state.grid.cells[static_cast<std::size_t>(c)]) != terrain::Box) continue;
          state.grid.cells[static_cast<std::size_t>(c)] = study->bare.cells[static_cast<std::size_t>(c)];
          cells.push_back(c);
        }
        std::shuffle(floor.begin(), floor.end(), random);
        if (floor.size() < cells.size() + 1) break;
        state.boxesOffTarget = 0;
        for (std::size_t b = 0; b < cells.size(); ++b) {
          const auto cu = static_cast<std::size_t>(floor[b]);
          state.grid.cells[cu] = MakeCell(terrain::Box, KindOf(study->bare.cells[cu]));
          state.boxesOffTarget += KindOf(study->bare.cells[cu]) != kind::Target;
        }
        const int player = floor[cells.size()];
        if (!study->stand[0][static_cast<std::size_t>(player)]) continue;
        state.playerColumn = static_cast<std::uint8_t>(solver::ColumnOf(player));
        state.playerRow = static_cast<std::uint8_t>(solver::RowOf(player));
      }
      if (state.holdsBox || state.boxesOffTarget == 0) continue;
      std::vector<std::uint64_t> key(study->bitCell.size() / 64 + 2, 0);
      std::vector<int> boxCells;
      bool kept = true;
      for (int c = 0; c < solver::kCells; ++c) {
        if (TerrainOf(state.grid.cells[static_cast<std::size_t>(c)]) != terrain::Box) continue;
        const int b = study->bit[static_cast<std::size_t>(c)];
        kept = kept && b >= 0;
        if (b >= 0) key[static_cast<std::size_t>(b) / 64] |= std::uint64_t{1} << (b % 64);
        boxCells.push_back(c);
      }
      if (!kept) continue;
      int fewest = -2;  // not tried yet
      for (const int box : boxCells) {
        ++asked;
        if (!deadlocks.Dead(key.data(), box, solver::CellIndex(state.playerColumn, state.playerRow), effort)) continue;
        ++dead;
        if (fewest == -2) fewest = FewestByTryingAllFrom(state);
        std::string picture = "at (" + std::to_string(column) + ", " + std::to_string(row) + "), shuffle " +
                              std::to_string(shuffle) + ", box " + std::to_string(box) + ":\n";
        for (int y = row; y < row + 4; ++y) {
          picture += "|";
          for (int x = column; x < column + 6; ++x) {
            const CellCode code = state.grid.At(x, y);
            picture += x == state.playerColumn && y == state.playerRow ? '@'
                       : TerrainOf(code) == terrain::Box               ? '$'
                       : IsWallTerrain(TerrainOf(code))                ? '#'
                                                                       : "  ~^."[KindOf(code)];
          }
          picture += "|\n";
        }
        EXPECT_EQ(fewest, -1) << picture;
      }
    }
  }
  EXPECT_GE(dead, 40) << "of " << asked;
}

// A room of `width` by four with a wall across it and one or two gaps, a box in most of them (the
// player's side and a corral behind), at least `fewest` boxes, one in four of those added on a
// target of its own: of every kind of ground or, `importersFloor`, unstable inside the walls.
std::vector<std::string> RoomWithWallAcross(int width, int fewest, bool importersFloor, std::mt19937& random) {
  const char grounds[] = {' ', ' ', ' ', ' ', '~', '~', '^', '#'};
  std::vector<std::string> rows(4, std::string(static_cast<std::size_t>(width), ' '));
  for (std::string& row : rows) {
    for (char& c : row) {
      c = grounds[random() % sizeof grounds];
      if (importersFloor) c = c == '#' ? '#' : '~';
    }
  }
  const std::size_t across = 1 + random() % static_cast<unsigned>(width - 2);
  for (std::string& row : rows) row[across] = '#';
  for (int gap = 0; gap < 1 + static_cast<int>(random() % 2); ++gap) {
    char& c = rows[random() % 4][across];
    c = importersFloor ? '~' : grounds[random() % 5];
    if (random() % 3 != 0) c = c == '~' ? '%' : '$';
  }
  auto freeCell = [&]() -> char& { return FreeCell(rows, random, "#@&$%.*"); };
  freeCell() = importersFloor ? '&' : '@';
  int boxes = 0;
  for (const std::string& row : rows)
    boxes += static_cast<int>(std::count(row.begin(), row.end(), '$') + std::count(row.begin(), row.end(), '%'));
  for (int b = 0; b < boxes; ++b) freeCell() = '.';
  for (; boxes < fewest; ++boxes) {
    char& box = freeCell();
    box = box == '~' ? '%' : '$';
    if (random() % 4 == 0) {
      box = '*';  // already on its target
    } else {
      freeCell() = '.';
    }
  }
  return rows;
}

// The first pass alone (where corrals restrict the states) on small random rooms crowded with
// boxes: with every kind of ground (lifts, set-downs, unstable ground, lava), and on the
// importer's floor (unstable inside the walls except on the targets, where a box can be lifted),
// in the field's corners, against its edges and inside; in two of three rooms with its
// successors queued in an order drawn from a seed. Run out of states, it claims there is no
// solution; so it must find one exactly when trying every key does.
TEST(Solver, FirstPassWithCorralsFindsASolutionWhenThereIsOne) {
  std::mt19937 random(25);
  int solvable = 0, unsolvable = 0, corralled = 0, searched = 0;
  for (int n = 0; searched < 150; ++n) {
    const bool importersFloor = n % 2 == 1;
    const std::vector<std::string> rows = RoomWithWallAcross(5, 3, importersFloor, random);
    const auto [column, row] = RoomPlace(n, 5, 4, random);
    const AreaGrid grid = Room(rows, column, row);
    const std::string picture = Picture(rows, column, row);
    const solver::PreparedArea prepared = solver::PrepareArea(grid);
    if (!prepared.hasStart || prepared.state.boxesOffTarget == 0) continue;
    const auto study = std::make_unique<solver::AreaStudy>();
    solver::StudyArea(prepared, *study);
    solver::Effort effort;
    solver::PassLimits limits = EndlessPass(effort);
    limits.lead.shuffle = static_cast<std::uint32_t>(n % 3);  // the successors in their order, or shuffled
    const solver::PassResult pass = solver::RunPass(*study, prepared.state, 4, UINT32_MAX, limits);
    if (pass.states <= 1) continue;  // lost from the start, without a corral
    ++searched;
    corralled += pass.corralled > 0;
    const bool wins = FewestByTryingAll(grid) >= 0;
    solvable += wins;
    unsolvable += !wins;
    EXPECT_EQ(pass.end, solver::PassResult::Exhausted) << picture;
    EXPECT_EQ(pass.found, wins) << picture;
    if (pass.found) {
      EXPECT_TRUE(KeysWin(grid, pass.keys)) << picture << KeysText(pass.keys);
    }
  }
  EXPECT_GE(solvable, 20);
  EXPECT_GE(unsolvable, 20);
  EXPECT_GE(corralled, 40);  // the rooms do hold corrals
}

// The corrals' deadlocks, asked directly (learning at once): random rooms of six by four with a wall
// across and boxes in its gaps, four or five boxes, every kind of ground (carrying, unstable
// ground, lava) or the importer's floor, in the corners, against the edges and inside, the player
// on a few cells of its side in turn. Wherever a corral restricts the state and its boxes alone are called dead, and
// wherever a pattern learnt so is met again, trying every key finds no win.
TEST(Solver, CorralDeadlocksOnlyWhereTryingEveryKeyFindsNoWin) {
  std::mt19937 random(37);
  int dead = 0, corralDead = 0, asked = 0;
  for (int n = 0; n < 300; ++n) {
    const std::vector<std::string> rows = RoomWithWallAcross(6, 3 + static_cast<int>(random() % 2), n % 2 == 1, random);
    const auto [column, row] = RoomPlace(n, 6, 4, random);
    const AreaGrid grid = Room(rows, column, row);
    const solver::PreparedArea prepared = solver::PrepareArea(grid);
    if (!prepared.hasStart || prepared.state.boxesOffTarget == 0) continue;
    const auto study = std::make_unique<solver::AreaStudy>();
    solver::StudyArea(prepared, *study);
    if (!study->prune) continue;
    solver::Deadlocks deadlocks(*study);
    solver::CorralFinder corrals(*study);
    solver::Effort effort;
    effort.work = std::uint64_t{1} << 40;  // far into a search: learning is on
    deadlocks.BeginPass(solver::Effort{});
    // The state and, in turn, the player moved to each cell of its side it may stand on.
    const int start = solver::CellIndex(prepared.state.playerColumn, prepared.state.playerRow);
    std::vector<std::uint64_t> key(study->bitCell.size() / 64 + 2, 0);
    std::vector<int> boxCells;
    bool kept = true;
    for (int c = 0; c < solver::kCells; ++c) {
      if (TerrainOf(grid.cells[static_cast<std::size_t>(c)]) != terrain::Box) continue;
      const int b = study->bit[static_cast<std::size_t>(c)];
      kept = kept && b >= 0;
      if (b >= 0) key[static_cast<std::size_t>(b) / 64] |= std::uint64_t{1} << (b % 64);
      boxCells.push_back(c);
    }
    if (!kept) continue;
    std::array<std::uint32_t, solver::kCells> seenAt{};
    std::uint32_t stamp = 0;
    auto walk = [&](int from) {  // the cells the player reaches from `from`, hands empty
      std::vector<int> reached = {from};
      seenAt[static_cast<std::size_t>(from)] = ++stamp;
      for (std::size_t i = 0; i < reached.size(); ++i) {
        const auto cu = static_cast<std::size_t>(reached[i]);
        for (int d = 0; d < 4; ++d) {
          const int to = study->next[cu][static_cast<std::size_t>(d)];
          if (!(study->walk[0][cu] & (1u << d)) || seenAt[static_cast<std::size_t>(to)] == stamp ||
              TerrainOf(grid.cells[static_cast<std::size_t>(to)]) == terrain::Box)
            continue;
          seenAt[static_cast<std::size_t>(to)] = stamp;
          reached.push_back(to);
        }
      }
      return reached;
    };
    const std::vector<int> side = walk(start);
    for (std::size_t p = 0; p < side.size() && p < 3; ++p) {
      const int player = side[p * side.size() / 3];
      walk(player);
      PlayState state = prepared.state;
      state.playerColumn = static_cast<std::uint8_t>(solver::ColumnOf(player));
      state.playerRow = static_cast<std::uint8_t>(solver::RowOf(player));
      const std::string picture = Picture(rows, column, row) + "the player at " + std::to_string(player);
      std::vector<solver::CorralPush> pushes;
      std::uint64_t work = 0;
      bool called = false;
      corrals.Restrict(grid, seenAt, stamp, pushes, work);
      for (const solver::CorralFinder::Met& m : corrals.Corrals()) {
        ++asked;
        called = called || deadlocks.CorralDead(key.data(), corrals.MetBoxes().data() + m.boxes,
                                                static_cast<int>(m.boxCount), corrals.MetCells().data() + m.cells,
                                                static_cast<int>(m.cellCount), player, effort);
      }
      corralDead += called;
      for (const int box : boxCells) called = called || deadlocks.Dead(key.data(), box, player, effort);
      if (!called) continue;
      ++dead;
      EXPECT_EQ(FewestByTryingAllFrom(state), -1) << picture;
    }
  }
  EXPECT_GE(corralDead, 25) << "of " << asked;
  EXPECT_GE(dead, 50) << "of " << asked;
}

// A goal room behind a tunnel, both of random ground, the boxes and the player outside: the first
// passes push a box through the tunnel and on to a target of the room in one step (the room filled
// in an order of their own) and move no box inside the room otherwise, which may lose a solution.
// The last rooms hold a box on a target inside, which may have to move for the others to come in.
// The solver must agree all the same with trying every key, and "no solution" must come only when
// there is none.
TEST(Solver, AgreesWithTryingEveryKeyBehindATunnel) {
  std::mt19937 random(23);
  int solvable = 0, unsolvable = 0;
  for (int n = 0; n < 90; ++n) {
    RoomBehindTunnel made = MakeRoomBehindTunnel(2, "   ~#", "   ~~#", " ~", random);
    std::vector<std::string>& rows = made.rows;
    const std::size_t outer = made.outer;
    auto cellIn = [&](std::size_t first) -> char& {
      for (;;) {
        char& c = rows[first + random() % 2][1 + random() % 4];
        if (c != '@' && c != '$' && c != '.') return c;
      }
    };
    cellIn(outer) = '@';
    const int boxes = 1 + static_cast<int>(random() % 3);
    for (int b = 0; b < boxes; ++b) {
      cellIn(outer) = '$';
      cellIn(b == 2 && n % 2 == 1 ? outer : 1) = '.';  // now and then a target outside the room
    }
    if (n >= 60) cellIn(1) = '*';
    const int column = n % 2 == 0 ? 1 : 8, row = n % 4 < 2 ? 1 : 5;
    ExpectAgreesWithTryingAll(rows, column, row, solvable, &unsolvable);
  }
  EXPECT_GE(solvable, 10);  // the set holds both kinds
  EXPECT_GE(unsolvable, 5);
}

std::vector<int> WalkedTo(const PlayState& s, int& lowest);

// Each room's packing order fills it: a box brought to the door (the player behind it) again and
// again, the room holding boxes on the order's targets so far, the macro takes it, with the game's
// own moves, to the next target of the order, and the player walks out again but for the last.
// Counts the rooms filled.
int FillEachRoomInItsOrder(const solver::AreaStudy& study, const solver::Macros& macros, const PlayState& start,
                           const std::string& picture) {
  int filled = 0;
  for (const solver::GoalRoom& room : macros.rooms) {
    for (std::size_t j = 0; j < room.order.size(); ++j) {
      PlayState s = start;
      for (std::size_t c = 0; c < kAreaBytes; ++c) {
        if (TerrainOf(s.grid.cells[c]) == terrain::Box) s.grid.cells[c] = study.bare.cells[c];
      }
      for (std::size_t i = 0; i < j; ++i) {
        const auto t = static_cast<std::size_t>(room.order[i]);
        s.grid.cells[t] = MakeCell(terrain::Box, KindOf(study.bare.cells[t]));
      }
      const auto door = static_cast<std::size_t>(room.door);
      s.grid.cells[door] = MakeCell(terrain::Box, KindOf(study.bare.cells[door]));
      s.playerColumn = static_cast<std::uint8_t>(solver::ColumnOf(room.cells[1]));
      s.playerRow = static_cast<std::uint8_t>(solver::RowOf(room.cells[1]));
      s.holdsBox = false;
      s.boxesOffTarget = 2;  // one more box waits outside: the room's filling does not win
      solver::MacroPlayer player;
      int box = room.door;
      std::vector<MoveKey> keys;
      std::uint64_t work = 0;
      const std::string step = picture + "filling target " + std::to_string(j) + "\n";
      const bool played = player.Play(study, macros, s, box, room.dir, keys, work);
      EXPECT_TRUE(played) << step;
      EXPECT_EQ(box, room.order[j]) << step << KeysText(keys);
      if (!played) break;
      if (j + 1 == room.order.size()) continue;
      int lowest = 0;
      const std::vector<int> walked = WalkedTo(s, lowest);
      EXPECT_NE(std::find(walked.begin(), walked.end(), room.cells[1]), walked.end()) << step << KeysText(keys);
    }
    filled += !room.order.empty();
  }
  return filled;
}

// Goal rooms of three rows with two or three targets behind a tunnel, the boxes and the player
// outside, of random ground: stable floor (where a box may be lifted and set down), unstable
// ground, and lava outside the room. The room lies at the top or the bottom, and its end wall and
// one side wall are now and then the field's edges. The first passes fill such a room in its
// packing order, learnt before the search: each order fills its room, the solver must agree with
// trying every key all the same, and the first pass with its macros must answer only what wins.
TEST(Solver, AgreesWithTryingEveryKeyFillingAGoalRoomInItsOrder) {
  std::mt19937 random(29);
  int solvable = 0, unsolvable = 0, ordered = 0, filled = 0, roomsFilled = 0;
  for (int n = 0; n < 72; ++n) {
    RoomBehindTunnel made = MakeRoomBehindTunnel(3, "    ~~~#", "   ~~^#", " ~", random);
    std::vector<std::string>& rows = made.rows;
    const std::size_t door = made.door, outer = made.outer;
    for (const std::size_t y : {std::size_t{3}, outer}) rows[y][door] = rows[y][door] == '#' ? ' ' : rows[y][door];
    auto cellIn = [&](std::size_t first, std::size_t height) -> char& {
      for (;;) {
        char& c = rows[first + random() % height][1 + random() % 4];
        if (c != '@' && c != '$' && c != '.' && c != '^') return c;
      }
    };
    cellIn(outer, 2) = '@';
    const int boxes = 2 + static_cast<int>(random() % 2);
    for (int b = 0; b < boxes; ++b) {
      cellIn(outer, 2) = '$';
      cellIn(1, 3) = '.';
    }
    // The room at the bottom now and then; its end wall the field's edge, or a side wall.
    if (n % 2 == 1) std::reverse(rows.begin(), rows.end());
    const bool endEdge = n % 3 != 2;
    if (endEdge) rows.erase(n % 2 == 1 ? rows.end() - 1 : rows.begin());
    const int side = n / 2 % 3;  // 0: the left wall the field's edge, 1: the right, 2: neither
    for (std::string& row : rows) {
      if (side == 0) row.erase(0, 1);
      if (side == 1) row.pop_back();
    }
    const int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
    const int column = side == 0 ? 1 : side == 1 ? kAreaColumns - width + 1 : 8;
    const int row = !endEdge ? 5 : n % 2 == 1 ? kAreaRows - height + 1 : 1;
    const AreaGrid grid = Room(rows, column, row);
    const std::string picture = Picture(rows, column, row);

    const solver::PreparedArea prepared = solver::PrepareArea(grid);
    ASSERT_TRUE(prepared.hasStart) << picture;
    const auto study = std::make_unique<solver::AreaStudy>();
    solver::StudyArea(prepared, *study);
    const auto macros = std::make_unique<solver::Macros>();
    std::uint64_t work = 0;
    solver::StudyMacros(*study, *macros, work);
    bool hasOrder = false;
    for (const solver::GoalRoom& room : macros->rooms) hasOrder = hasOrder || room.order.size() >= 2;
    ordered += hasOrder;
    roomsFilled += FillEachRoomInItsOrder(*study, *macros, prepared.state, picture);
    solver::Effort effort;
    solver::PassLimits limits = EndlessPass(effort);
    limits.macros = macros.get();
    const solver::PassResult pass = solver::RunPass(*study, prepared.state, 4, UINT32_MAX, limits);
    if (pass.found) {
      EXPECT_TRUE(KeysWin(grid, pass.keys)) << picture << KeysText(pass.keys);
      filled += hasOrder && !pass.complete;
    }

    const int fewest = FewestByTryingAll(grid);
    const SolveResult r = SolveArea(grid, NoLimits());
    if (fewest < 0) {
      ++unsolvable;
      EXPECT_EQ(r.outcome, SolveOutcome::NoSolution) << picture;
      EXPECT_FALSE(pass.found) << picture << KeysText(pass.keys);
    } else {
      ++solvable;
      EXPECT_EQ(r.outcome, SolveOutcome::Fewest) << picture;
      EXPECT_EQ(static_cast<int>(r.keys.size()), fewest) << picture << KeysText(r.keys);
      EXPECT_TRUE(KeysWin(grid, r.keys)) << picture << KeysText(r.keys);
    }
  }
  EXPECT_GE(solvable, 10);  // the set holds both kinds
  EXPECT_GE(unsolvable, 5);
  EXPECT_GE(ordered, 12);  // orders learnt...
  EXPECT_GE(roomsFilled, 12);
  EXPECT_GE(filled, 6);  // ... and rooms filled by the macros, the answer winning
}

// The cells the player walks to from where it stands with the game's Press (the player's cell
// first), and the lowest of them.
std::vector<int> WalkedTo(const PlayState& s, int& lowest) {
  using solver::CellIndex;
  std::vector<int> cells{CellIndex(s.playerColumn, s.playerRow)};
  std::vector<bool> seen(kAreaBytes, false);
  seen[static_cast<std::size_t>(cells[0])] = true;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (int d = 0; d < 4; ++d) {
      PlayState t = s;
      t.playerColumn = static_cast<std::uint8_t>(solver::ColumnOf(cells[i]));
      t.playerRow = static_cast<std::uint8_t>(solver::RowOf(cells[i]));
      const MoveKey walk{false, static_cast<std::int8_t>(solver::kDx[d]), static_cast<std::int8_t>(solver::kDy[d])};
      const MoveReport r = Press(t, walk);
      if (r.count == 0 || r.HazardCount() > 0 || t.grid.cells != s.grid.cells) continue;
      const int to = CellIndex(t.playerColumn, t.playerRow);
      if (!seen[static_cast<std::size_t>(to)]) {
        seen[static_cast<std::size_t>(to)] = true;
        cells.push_back(to);
      }
    }
  }
  lowest = *std::min_element(cells.begin(), cells.end());
  return cells;
}

// A first pass names the player's region after a push by its lowest cell, from the region before
// the push: on random rooms of every kind of ground, also against the field's edges, the name is
// that of the region walked after the push, whenever it is given.
TEST(Solver, RegionAfterAPushAsWalked) {
  std::mt19937 random(25);
  const char grounds[] = {' ', ' ', ' ', ' ', '~', '^', '#', '$', '$', '.'};
  int named = 0;
  for (int n = 0; n < 300; ++n) {
    std::vector<std::string> rows(5, std::string(6, ' '));
    for (std::string& row : rows) {
      for (char& c : row) c = grounds[random() % sizeof grounds];
    }
    rows[random() % 5][random() % 6] = '@';
    const auto [column, row] = RoomPlace(n, 6, 5, random);
    const solver::PreparedArea prepared = solver::PrepareArea(Room(rows, column, row));
    if (!prepared.hasStart) continue;
    const auto study = std::make_unique<solver::AreaStudy>();
    solver::StudyArea(prepared, *study);
    solver::ExpandedRegions regions(*study, 1);
    int lowest = 0;
    const std::vector<int> before = WalkedTo(prepared.state, lowest);
    if (regions.Lowest(before, false) < 0) continue;
    EXPECT_EQ(regions.Lowest(before, false), lowest);
    std::vector<std::uint32_t> seenAt(kAreaBytes, 0);
    for (const int c : before) seenAt[static_cast<std::size_t>(c)] = 1;
    for (const int c : before) {
      for (int d = 0; d < 4; ++d) {
        PlayState s = prepared.state;
        s.playerColumn = static_cast<std::uint8_t>(solver::ColumnOf(c));
        s.playerRow = static_cast<std::uint8_t>(solver::RowOf(c));
        const MoveKey push{false, static_cast<std::int8_t>(solver::kDx[d]), static_cast<std::int8_t>(solver::kDy[d])};
        const MoveReport r = Press(s, push);
        if (r.count == 0 || r.HazardCount() > 0 || s.grid.cells == prepared.state.grid.cells) continue;
        const int from = solver::CellIndex(s.playerColumn, s.playerRow);
        const int name = regions.LowestAfterPush(before, lowest, from, d, s.grid, seenAt.data(), 1);
        if (name < 0) continue;
        ++named;
        int walked = 0;
        const std::vector<int> after = WalkedTo(s, walked);
        std::string picture = "at (" + std::to_string(column) + ", " + std::to_string(row) + "), pushed from " +
                              std::to_string(c) + " in direction " + std::to_string(d) + ":\n";
        for (const std::string& line : rows) picture += "|" + line + "|\n";
        EXPECT_EQ(name, walked) << picture;
        EXPECT_EQ(regions.Lowest(after, false), walked) << picture;  // walked back, every way
      }
    }
  }
  EXPECT_GE(named, 100);
}

// One pass of the search on the grid as SolveArea prepares it: the pull pass, or the forward pass
// with the given weight, within `maxStates`.
solver::PassResult OnePass(const AreaGrid& grid, bool pull, int weight, std::uint64_t maxStates) {
  const solver::PreparedArea prepared = solver::PrepareArea(grid);
  auto study = std::make_unique<solver::AreaStudy>();
  solver::StudyArea(prepared, *study);
  solver::Effort effort;
  solver::PassLimits limits = EndlessPass(effort);
  limits.maxStates = maxStates;
  if (!pull) return solver::RunPass(*study, prepared.state, weight, UINT32_MAX, limits);
  if (!solver::PullPassFits(*study, prepared.state)) return {};
  return solver::RunPullPass(*study, prepared.state, limits);
}

// A goal room at the top, its boxes pulled out into the rooms below: pushing them back in, the
// first pass looks at thousands of states; pulling them out from the targets takes a few
// hundred, and the pushes found win when played forward. The ground as an import makes it:
// unstable inside the walls, so that a box is only carried from target to target.
TEST(Solver, PullPassUnpacksAGoalRoomTheFirstPassStrugglesWith) {
  std::vector<std::string> rows = {"##########", "#  ..... #", "#      . #", "####### ##", "   #     #",
                                   "   ###  ##", "   ##    #", "   #  $  #", "   # $ $##", "   #    #",
                                   "   # $ ###", "   #@$ $ #", "   #     #", "   #######"};
  for (std::string& row : rows) {
    for (char& c : row) c = c == ' ' ? '~' : c == '$' ? '%' : c == '@' ? '&' : c;
  }
  const AreaGrid grid = Area(rows);
  const solver::PassResult pulled = OnePass(grid, true, 0, 1'000);
  ASSERT_TRUE(pulled.found);
  EXPECT_TRUE(KeysWin(grid, pulled.keys)) << KeysText(pulled.keys);
  EXPECT_FALSE(OnePass(grid, false, 4, 2'000).found);  // it needs some 6,000
}

// Random small rooms of every kind of ground (carrying, unstable ground, lava), against the
// field's edges and walled in: whatever the pull pass answers wins through the game's own keys,
// and it answers nothing where no key sequence wins.
TEST(Solver, PullPassAnswersOnlyWhatWinsOnRandomAreas) {
  std::mt19937 random(25);
  int found = 0;
  for (int n = 0; n < 300; ++n) {
    const std::vector<std::string> rows = RoomWithBoxes(5, "   ~~~^#", 1, 3, 5, random);
    const auto [column, row] = RoomPlace(n, 5, 5, random);
    const AreaGrid grid = Room(rows, column, row);
    const std::string picture = Picture(rows, column, row);
    const solver::PassResult r = OnePass(grid, true, 0, 0);
    if (!r.found) continue;
    ++found;
    EXPECT_TRUE(KeysWin(grid, r.keys)) << picture << KeysText(r.keys);
    EXPECT_GE(FewestByTryingAll(grid), 0) << picture;
  }
  EXPECT_GE(found, 30);  // the pass answered often enough to be tried
}

// The pull pass leaves out the states from which no pulls lead back to the start (boxes that can
// never be pulled again off the start's cells, the player walled in by them away from the start's
// cell): on random rooms of every kind of ground, against the field's edges and walled in, it finds
// an answer wherever pushing alone wins (and the answer wins through the game's own keys).
TEST(Solver, PullPassFindsWhatPushingAloneWinsOnRandomAreas) {
  std::mt19937 random(31);
  int solvable = 0;
  for (int n = 0; n < 300; ++n) {
    const std::vector<std::string> rows = RoomWithBoxes(4, "     ~~^#", 2, 2, 6, random);
    const auto [column, row] = RoomPlace(n, 5, 4, random);
    const AreaGrid grid = Room(rows, column, row);
    const solver::PreparedArea prepared = solver::PrepareArea(grid);
    auto study = std::make_unique<solver::AreaStudy>();
    solver::StudyArea(prepared, *study);
    if (prepared.state.boxesOffTarget == 0 || !solver::PullPassFits(*study, prepared.state)) continue;
    const std::string picture = Picture(rows, column, row);
    const solver::PassResult r = OnePass(grid, true, 0, 0);
    if (r.found) {
      ++solvable;
      EXPECT_TRUE(KeysWin(grid, r.keys)) << picture << KeysText(r.keys);
    } else {
      EXPECT_LT(FewestByTryingAll(grid, false), 0) << picture;
    }
  }
  EXPECT_GE(solvable, 30);
}

// The pass that fills the targets a few at a time, each step a small area of its own (the other
// boxes on targets where they lie, those in place walled in): on random rooms of every kind of
// ground (carrying, unstable ground, lava), against the field's edges and walled in, one target a
// step, whatever it answers wins through the game's own keys, and it answers nothing where no key
// sequence wins.
TEST(Solver, FillPassAnswersOnlyWhatWinsOnRandomAreas) {
  std::mt19937 random(37);
  int found = 0, stepwise = 0;
  for (int n = 0; n < 300; ++n) {
    const std::vector<std::string> rows = RoomWithBoxes(5, "    ~~~~^#", 2, 3, 5, random);
    const auto [column, row] = RoomPlace(n, 5, 5, random);
    const AreaGrid grid = Room(rows, column, row);
    const std::string picture = Picture(rows, column, row);
    const solver::PreparedArea prepared = solver::PrepareArea(grid);
    auto study = std::make_unique<solver::AreaStudy>();
    solver::StudyArea(prepared, *study);
    solver::Effort effort;
    solver::PassLimits limits = EndlessPass(effort);
    const solver::PassResult r = solver::RunFillPass(*study, prepared.state, limits, 1);
    if (!r.found) continue;
    ++found;
    stepwise += prepared.state.boxesOffTarget > 2;
    EXPECT_TRUE(KeysWin(grid, r.keys)) << picture << KeysText(r.keys);
    EXPECT_GE(FewestByTryingAll(grid), 0) << picture;
  }
  EXPECT_GE(found, 30);    // the pass answered often enough to be tried
  EXPECT_GE(stepwise, 5);  // ... and in more than one step
}

TEST(Solver, LimitsStopTheSearch) {
  // Three boxes, room to walk: more than a handful of states.
  const AreaGrid grid = Area({"########", "#@     #", "# $ $  #", "#  $   #", "#   ...#", "########"});
  SolveLimits limits = NoLimits();
  limits.maxStates = 5;
  const SolveResult r = SolveArea(grid, limits);
  EXPECT_EQ(r.outcome, SolveOutcome::Undecided);
  EXPECT_GT(r.states, 0u);
  EXPECT_EQ(SolveArea(grid, NoLimits()).outcome, SolveOutcome::Fewest);
}

// With hundreds of boxes one state of the search takes milliseconds (its bound matches every box
// to a target): the time limit holds all the same. The margin leaves room for slow builds; the
// benchmark shows how closely it holds.
TEST(Solver, TimeLimitHoldsOnAFieldFullOfBoxes) {
  AreaGrid grid;
  grid.cells.fill(41);
  for (int x = 2; x < kAreaColumns; ++x) {
    for (int y = 2; y < kAreaRows; ++y) grid.At(x, y) = (x + y) % 2 == 0 ? 21 : 34;
  }
  grid.At(2, 3) = 14;  // the start on a target: 322 boxes, 322 targets
  SolveLimits limits;
  limits.seconds = 0.5;
  const auto begin = std::chrono::steady_clock::now();
  const SolveResult r = SolveArea(grid, limits);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_NE(r.outcome, SolveOutcome::Fewest);
  EXPECT_LT(seconds, limits.seconds + 3);
}

// 0 is no limit, and so is a time past what the clock can count.
TEST(Solver, NoLimitForZeroOrTimesPastTheClock) {
  const AreaGrid grid = Area({"########", "#@     #", "# $ $  #", "#  $   #", "#   ...#", "########"});
  const std::size_t fewest = SolveArea(grid, NoLimits()).keys.size();
  for (const double seconds : {0.0, 1e10, 1e300, std::numeric_limits<double>::infinity()}) {
    SolveLimits limits;
    limits.seconds = seconds;
    limits.memoryBytes = 0;
    const SolveResult r = SolveArea(grid, limits);
    EXPECT_EQ(r.outcome, SolveOutcome::Fewest) << seconds;
    EXPECT_EQ(r.keys.size(), fewest) << seconds;
  }
}

TEST(Solver, KeysWinOnlyWhenWonAtTheLastKeyWithoutHazard) {
  const AreaGrid grid = Area({"######", "#@$.^#", "######"});
  const MoveKey right{false, 1, 0}, left{false, -1, 0}, liftRight{true, 1, 0};
  EXPECT_TRUE(KeysWin(grid, {right}));
  EXPECT_FALSE(KeysWin(grid, {right, left}));              // won before the last key
  EXPECT_FALSE(KeysWin(grid, {left}));                     // a wall: nothing happens, not won
  EXPECT_FALSE(KeysWin(grid, {liftRight, right, right}));  // into lava with the box
  EXPECT_FALSE(KeysWin(grid, {}));
  // A key whose first cell is off the field is not made: the start at (1, 1) going up or left.
  const AreaGrid edge = Area({"@$.#"});
  EXPECT_TRUE(KeysWin(edge, {{false, 0, -1}, {true, -1, 0}, right}));
}

TEST(Solver, KeysTextInTheNotationOfRecordedSolutions) {
  const std::vector<MoveKey> keys = {{false, 1, 0},  {false, 1, 0}, {false, 1, 0}, {false, 0, 1},
                                     {true, 0, -1},  {true, -1, 0}, {true, -1, 0}, {false, 0, -1},
                                     {false, -1, 0}, {true, 0, 1},  {true, 1, 0}};
  EXPECT_EQ(KeysText(keys), "3>vW2A^<SD");
  EXPECT_EQ(KeysText({}), "");
}

// Packed keys (and keys kept whole, lowBits -1): every key kept comes back whole and is found
// under its own number, keys that differ only in the top field included, while the index grows
// and when it is let fill up.
TEST(Solver, PackedKeysComeBackWhole) {
  struct Case {
    std::size_t words;
    int lowBits;
  };
  for (const Case& c : {Case{1, 3}, Case{1, 53}, Case{2, 0}, Case{2, 40}, Case{3, 17}, Case{2, -1}}) {
    SCOPED_TRACE(testing::Message() << c.words << " words, " << c.lowBits << " low bits");
    solver::KeyIndex index = c.lowBits < 0 ? solver::KeyIndex(c.words) : solver::KeyIndex(c.words, c.lowBits, 11);
    std::mt19937_64 random(c.words * 64 + static_cast<std::size_t>(std::max(c.lowBits, 0)));
    const std::uint64_t low = c.lowBits <= 0 ? 0 : ~std::uint64_t{0} >> (64 - c.lowBits);
    std::vector<std::uint64_t> keys;
    for (int n = 0; n < 3000; ++n) {
      std::vector<std::uint64_t> k(c.words);
      for (std::uint64_t& w : k) w = random();
      // Few box patterns, so that many keys differ in the top field alone.
      k.back() = (k.back() & low & 0x7) | (random() % 2048) << 53;
      const std::uint64_t hash = index.Hash(k.data());
      if (index.Find(k.data(), hash) >= 0) continue;
      if (n == 1500) index.Crowd();
      EXPECT_EQ(index.Insert(k.data(), hash), keys.size() / c.words);
      keys.insert(keys.end(), k.begin(), k.end());
    }
    for (std::size_t n = 0; n < keys.size() / c.words; ++n) {
      const std::uint64_t* k = keys.data() + n * c.words;
      EXPECT_EQ(index.Find(k, index.Hash(k)), static_cast<std::int64_t>(n));
      const std::uint64_t* back = index.Key(n);
      EXPECT_TRUE(std::equal(k, k + c.words, back));
    }
  }
}

}  // namespace
}  // namespace morvane
