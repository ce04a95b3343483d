/*
 * Makes areas for the solver from random numbers or a fixed pattern. Classic and mixed areas both
 * start from a room with scattered walls: the classic ones get their boxes by playing backwards
 * from the solved position and go as text through the import into a scratch world, the mixed ones
 * are set cell by cell into a grid. The crowded areas fill the whole field instead. Cells of a
 * room are numbered y * w + x from 0, those of an AreaGrid are addressed from (1, 1).
 */
#include "solver_levels.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "bench_dir.h"
#include "storage/game_paths.h"
#include "storage/world_areas.h"
#include "tools/import.h"
#include "tools/world_files.h"

namespace morvane::bench {
namespace {

constexpr int kDx[4] = {0, 0, -1, 1};
constexpr int kDy[4] = {-1, 1, 0, 0};

// A room: rows of '#' and ' ', with `mark` for boxes and goals kept beside it.
struct Room {
  int w = 0, h = 0;  // with the walls around
  std::vector<std::string> rows;
  // Cells outside the room count as wall, so neighbours can be asked for without a range check;
  // callers test this before they index by the cell number.
  bool Floor(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && rows[y][x] != '#'; }
};

// Walls scattered in a room of `iw` x `ih` floor; only the largest connected floor stays floor.
Room ScatterWalls(std::mt19937& random, int iw, int ih, double density) {
  Room r;
  r.w = iw + 2;
  r.h = ih + 2;
  r.rows.assign(r.h, std::string(r.w, '#'));
  std::uniform_real_distribution<double> chance(0, 1);
  for (int y = 1; y <= ih; ++y) {
    for (int x = 1; x <= iw; ++x) r.rows[y][x] = chance(random) < density ? '#' : ' ';
  }
  // The number of the connected part each cell belongs to; -1 stands for walls and for floor not
  // reached yet. Without any floor `best` stays -1 too, and the room remains all wall.
  std::vector<int> part(r.w * r.h, -1);
  int best = -1, bestSize = 0, parts = 0;
  for (int start = 0; start < r.w * r.h; ++start) {
    if (part[start] >= 0 || !r.Floor(start % r.w, start / r.w)) continue;
    std::vector<int> queue{start};
    part[start] = parts;
    for (std::size_t i = 0; i < queue.size(); ++i) {
      for (int d = 0; d < 4; ++d) {
        const int x = queue[i] % r.w + kDx[d], y = queue[i] / r.w + kDy[d];
        if (r.Floor(x, y) && part[y * r.w + x] < 0) {
          part[y * r.w + x] = parts;
          queue.push_back(y * r.w + x);
        }
      }
    }
    if (static_cast<int>(queue.size()) > bestSize) {
      bestSize = static_cast<int>(queue.size());
      best = parts;
    }
    ++parts;
  }
  for (int c = 0; c < r.w * r.h; ++c) {
    if (part[c] != best) r.rows[c / r.w][c % r.w] = '#';
  }
  return r;
}

std::vector<int> FloorCells(const Room& r) {
  std::vector<int> cells;
  for (int c = 0; c < r.w * r.h; ++c) {
    if (r.Floor(c % r.w, c / r.w)) cells.push_back(c);
  }
  return cells;
}

// One classic level, or an empty text when this try came out too small or too tame.
std::string ClassicLevel(std::mt19937& random) {
  const int iw = 5 + static_cast<int>(random() % 8), ih = 5 + static_cast<int>(random() % 8);
  const int boxes = 2 + static_cast<int>(random() % 7);
  const Room room = ScatterWalls(random, iw, ih, 0.12 + 0.14 * (random() % 100) / 100.0);
  std::vector<int> floor = FloorCells(room);
  // The boxes take the first cells of the shuffled list and the player the next one; 8 boxes ask
  // for 30 cells, which also leaves space to pull.
  if (static_cast<int>(floor.size()) < 3 * boxes + 6) return {};
  std::shuffle(floor.begin(), floor.end(), random);
  std::vector<bool> goal(room.w * room.h, false), box(room.w * room.h, false);
  // Every box starts on a goal, the solved position, and only moves that a push can undo follow;
  // this is what makes each level solvable.
  for (int b = 0; b < boxes; ++b) goal[floor[b]] = box[floor[b]] = true;
  int player = floor[boxes];

  // Backward pushes: the player pulls a box one cell towards itself, stepping back.
  const int pulls = boxes * (20 + static_cast<int>(random() % 40));
  std::vector<int> seen(room.w * room.h, -1);
  for (int n = 0; n < pulls; ++n) {
    std::vector<int> queue{player};
    seen.assign(seen.size(), -1);
    seen[player] = n;
    for (std::size_t i = 0; i < queue.size(); ++i) {
      for (int d = 0; d < 4; ++d) {
        const int x = queue[i] % room.w + kDx[d], y = queue[i] / room.w + kDy[d];
        const int c = y * room.w + x;
        if (room.Floor(x, y) && !box[c] && seen[c] < 0) {
          seen[c] = n;
          queue.push_back(c);
        }
      }
    }
    std::vector<std::pair<int, int>> moves;  // (player cell, direction away from the box)
    for (int p : queue) {
      for (int d = 0; d < 4; ++d) {
        const int bx = p % room.w - kDx[d], by = p / room.w - kDy[d];
        const int qx = p % room.w + kDx[d], qy = p / room.w + kDy[d];
        // The box lies behind the player and follows it onto p, so only the cell the player steps
        // back to has to be free.
        if (room.Floor(bx, by) && box[by * room.w + bx] && room.Floor(qx, qy) && !box[qy * room.w + qx]) {
          moves.emplace_back(p, d);
        }
      }
    }
    if (moves.empty()) break;
    const auto [p, d] = moves[random() % moves.size()];
    // In a room 10 wide, p = 34 and d = 3 (right) take the box from 33 to 34 and the player to 35;
    // in play the player at 35 pushes it left, back to 33.
    const int b = p - kDx[d] - kDy[d] * room.w;
    box[b] = false;
    box[p] = true;
    player = p + kDx[d] + kDy[d] * room.w;
  }
  int placed = 0;
  for (int c = 0; c < room.w * room.h; ++c) placed += box[c] && goal[c];
  // One box may still lie on a goal; two or more reject the try, also when the pulls ended early
  // for want of a move.
  if (placed > 1) return {};

  std::string text;
  for (int y = 0; y < room.h; ++y) {
    for (int x = 0; x < room.w; ++x) {
      const int c = y * room.w + x;
      char ch = room.rows[y][x];
      if (c == player) ch = goal[c] ? '+' : '@';
      else if (box[c]) ch = goal[c] ? '*' : '$';
      else if (goal[c]) ch = '.';
      text += ch;
    }
    text += '\n';
  }
  return text;
}

}  // namespace

std::string ClassicLevelsText(int count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string text;
  // The loop counts accepted levels only: an empty try is repeated with the generator's next
  // numbers, so a larger count with the same seed begins with the same levels.
  for (int n = 0; n < count;) {
    const std::string level = ClassicLevel(random);
    if (level.empty()) continue;
    ++n;
    text += "; generated level " + std::to_string(n) + "\n" + level + "\n";
  }
  return text;
}

std::vector<AreaGrid> ImportedClassicLevels(int count, std::uint32_t seed) {
  const BenchDir dir;
  const std::string game = dir.Path().string();
  std::filesystem::create_directory(dir.Path() / kWorldDirectory);
  const std::string levels = (dir.Path() / "levels.txt").string();
  // The unnamed stream is closed at the end of this statement, so the text is written out before
  // RunImport reads the file.
  std::ofstream(levels) << ClassicLevelsText(count, seed);
  ImportRequest request;
  request.world = "BENCH";
  request.gameDir = game;
  request.files = {levels};
  std::ostringstream out, err;
  if (RunImport(request, out, err) != 0) std::abort();
  const InGameDirectory inGame(game);
  const FileResult<std::vector<AreaGrid>> areas = ReadWorldAreas("BENCH");
  if (!areas.outcome) std::abort();
  return areas.value;
}

std::vector<AreaGrid> MixedAreas(int count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<AreaGrid> areas;
  while (static_cast<int>(areas.size()) < count) {
    const int iw = 8 + static_cast<int>(random() % 7), ih = 6 + static_cast<int>(random() % 5);
    Room room = ScatterWalls(random, iw, ih, 0.08);
    // Ground: 1 stable, 2 unstable, 3 lava; lava and unstable ground in blobs.
    std::vector<int> ground(room.w * room.h, 1);
    // Blobs 0 and 2 are lava, 1 and 3 unstable ground, and a later blob covers an earlier one.
    // Each is a random walk of 3 to 8 steps that may cross itself or walls, so it can turn out
    // smaller.
    for (int blob = 0; blob < 4; ++blob) {
      const int kindOfBlob = blob % 2 == 0 ? 3 : 2;
      int x = 1 + static_cast<int>(random() % iw), y = 1 + static_cast<int>(random() % ih);
      const int size = 3 + static_cast<int>(random() % 6);
      for (int i = 0; i < size; ++i) {
        if (room.Floor(x, y)) ground[y * room.w + x] = kindOfBlob;
        const int d = static_cast<int>(random() % 4);
        x = std::clamp(x + kDx[d], 1, iw);
        y = std::clamp(y + kDy[d], 1, ih);
      }
    }
    std::vector<int> free;
    for (int c : FloorCells(room)) {
      if (ground[c] != 3) free.push_back(c);
    }
    const int boxes = 2 + static_cast<int>(random() % 3);
    // Boxes, targets and the start take 2 * boxes + 1 different cells of the list; 4 boxes need 9
    // and ask for 16. A smaller room is dropped and the next one drawn.
    if (static_cast<int>(free.size()) < 2 * boxes + 8) continue;
    std::shuffle(free.begin(), free.end(), random);
    AreaGrid grid;
    grid.cells.fill(MakeCell(terrain::Floor, kind::Stable));
    // Centres the room: with 30 columns and a room 10 wide, left is 11 and the room covers columns
    // 11 to 20.
    const int left = (kAreaColumns - room.w) / 2 + 1, top = (kAreaRows - room.h) / 2 + 1;
    auto at = [&](int c) -> CellCode& { return grid.At(left + c % room.w, top + c / room.w); };
    for (int c = 0; c < room.w * room.h; ++c) {
      at(c) = room.Floor(c % room.w, c / room.w) ? MakeCell(terrain::Floor, ground[c])
                                                 : MakeCell(terrain::Wall, kind::Stable);
    }
    for (int b = 0; b < boxes; ++b) {
      at(free[b]) = MakeCell(terrain::Box, ground[free[b]]);
      at(free[boxes + b]) = MakeCell(terrain::Floor, kind::Target);
    }
    at(free[2 * boxes]) = MakeCell(terrain::Start, ground[free[2 * boxes]]);
    areas.push_back(grid);
  }
  return areas;
}

std::vector<AreaGrid> CrowdedAreas(std::uint32_t seed) {
  std::vector<AreaGrid> areas;
  // Unstable ground, as imported: six rows of 27 boxes, each box above its target, a corridor
  // above each row and a free column at the left to walk from one corridor to the next.
  AreaGrid rows;
  rows.cells.fill(MakeCell(terrain::Wall, kind::Stable));
  for (int x = 2; x < kAreaColumns; ++x) {
    for (int y = 2; y < kAreaRows; ++y) rows.At(x, y) = MakeCell(terrain::Floor, kind::Unstable);
  }
  // Boxes lie in rows 3, 6 and so on to 18, targets in the row below each; rows 2, 5 and so on to
  // 17 stay free as corridors, and column 2 links them.
  for (int y = 3; y <= 18; y += 3) {
    for (int x = 3; x < kAreaColumns; ++x) {
      rows.At(x, y) = MakeCell(terrain::Box, kind::Unstable);
      rows.At(x, y + 1) = MakeCell(terrain::Floor, kind::Target);
    }
  }
  rows.At(2, 2) = MakeCell(terrain::Start, kind::Unstable);
  areas.push_back(rows);
  // Stable ground inside the field's walls, 310 boxes and 310 targets at random.
  std::mt19937 random(seed);
  // With 30 x 25 cells there are 28 * 23 = 644 inside the walls; boxes, targets and the start take
  // 621 different ones of the shuffled list, and 23 stay plain floor.
  std::vector<std::pair<int, int>> cells;
  for (int x = 2; x < kAreaColumns; ++x) {
    for (int y = 2; y < kAreaRows; ++y) cells.emplace_back(x, y);
  }
  std::shuffle(cells.begin(), cells.end(), random);
  AreaGrid field;
  field.cells.fill(MakeCell(terrain::Wall, kind::Stable));
  for (const auto& [x, y] : cells) field.At(x, y) = MakeCell(terrain::Floor, kind::Stable);
  constexpr std::size_t kBoxes = 310;
  for (std::size_t b = 0; b < kBoxes; ++b) {
    field.At(cells[b].first, cells[b].second) = MakeCell(terrain::Box, kind::Stable);
    field.At(cells[kBoxes + b].first, cells[kBoxes + b].second) = MakeCell(terrain::Floor, kind::Target);
  }
  field.At(cells[2 * kBoxes].first, cells[2 * kBoxes].second) = MakeCell(terrain::Start, kind::Stable);
  areas.push_back(field);
  return areas;
}

}  // namespace morvane::bench
