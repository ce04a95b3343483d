#include "editor/area_rules.h"

namespace morvane {

BrushChange ApplyBrushKey(Brush& brush, std::uint8_t key) {
  BrushChange change;
  auto setKind = [&](int k) {
    if (brush.kind != k) {
      brush.kind = k;
      change.kind = true;
    }
  };
  auto setTerrain = [&](int t) {
    if (brush.terrain != t) {
      brush.terrain = t;
      change.terrain = true;
    }
  };
  const bool onStandingGround = brush.kind == kind::Stable || brush.kind == kind::Unstable;
  switch (key) {
    case '1': setKind(kind::Stable); break;
    case '2': setKind(kind::Unstable); break;
    case '3':
      setKind(kind::Lava);
      if (brush.terrain == terrain::Start || brush.terrain == terrain::Box) setTerrain(terrain::Floor);
      break;
    case '4':
      setKind(kind::Target);
      setTerrain(terrain::Floor);
      break;
    case 'A': case 'a':
      setTerrain(terrain::Start);
      if (!onStandingGround) setKind(kind::Stable);
      break;
    case 'B': case 'b':
      setTerrain(terrain::Box);
      if (!onStandingGround) setKind(kind::Stable);
      break;
    case 'C': case 'c': setTerrain(terrain::Floor); break;
    case 'D': case 'd':
      setTerrain(terrain::Wall);
      if (brush.kind == kind::Target) setKind(kind::Stable);
      break;
    default: break;
  }
  return change;
}

int WallMask(const AreaGrid& grid, int x, int y) {
  auto wall = [&](int cx, int cy) {
    return cx >= 1 && cx <= kAreaColumns && cy >= 1 && cy <= kAreaRows && IsWallCode(grid.At(cx, cy));
  };
  return (wall(x, y - 1) ? 1 : 0) | (wall(x + 1, y) ? 2 : 0) | (wall(x, y + 1) ? 4 : 0) | (wall(x - 1, y) ? 8 : 0);
}

int WallShapeBase(int mask) {
  switch (mask) {
    case 1: case 4: case 5: return 50;     // ║
    case 2: case 8: case 10: return 130;   // ═
    case 3: return 80;                     // ╚
    case 6: return 90;                     // ╔
    case 7: return 120;                    // ╠
    case 9: return 70;                     // ╝
    case 11: return 100;                   // ╩
    case 12: return 60;                    // ╗
    case 13: return 40;                    // ╣
    case 14: return 110;                   // ╦
    case 15: return 140;                   // ╬
    default: return 150;                   // O, no wall neighbour
  }
}

RewriteCounts RewriteArea(AreaGrid& grid) {
  RewriteCounts counts;
  for (int x = 1; x <= kAreaColumns; ++x) {
    for (int y = 1; y <= kAreaRows; ++y) {
      CellCode& code = grid.At(x, y);
      if (code == 11 || code == 12) {
        ++counts.starts;
      } else if (code == 21 || code == 22) {
        ++counts.balance;
        counts.noBox = false;
      } else if (code == 34) {
        --counts.balance;
      } else if (IsWallCode(code)) {
        // A rewritten wall is still a wall, so the neighbours seen later are not affected.
        code = static_cast<CellCode>(WallShapeBase(WallMask(grid, x, y)) + KindOf(code));
      }
    }
  }
  return counts;
}

}  // namespace morvane
