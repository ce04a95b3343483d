#pragma once
// Deadlocks of a few boxes close to one another, learnt while the search runs. When a key leaves a
// box next to other boxes (up to three in the eight cells around it), those boxes alone (the
// others taken away, the player where it stands) are tried with the game's own moves in a small
// search; when they can never all lie on targets, no state holding them with the player in the
// same region is won either, and the pattern (their cells and the cells from which the player
// cannot win them) is kept and matched on later states.
//
// Taking boxes away never makes the rest harder under the game's rules: a box is only ever in the
// way (of a walk, a push, a set-down); a key that moved a box taken away becomes a walk to where
// the player went (a push, a lift: onto its cell; a set-down: onto the cell ahead); a walk with
// empty hands goes wherever one with a box in hand goes (unstable ground holds); and no box lies
// on lava (a box pushed there is a hazard). So a small search that runs out of states proves a
// deadlock, and the patterns hold in every pass, the proof of the fewest keys too. It gives up
// (no deadlock, as far as it knows) when its boxes all lie on targets, when one of them gets
// farther than a few cells from where the key left the box, or after a few hundred states. It goes
// depth first (a box that can get away is found after a few keys, not after every state near the
// start), expands the same boxes with the player in the same region once, and tries with empty
// hands only the keys towards a box. A pattern found is cut down to the fewest of its boxes that
// still cannot be won.
//
// The corrals (corral.h) of the states a first pass expands are asked about too: the boxes next to
// a corral's floor, alone, in the same small search with a larger budget, which gives up once one
// of them gets more than a cell away from the corral and those boxes, or the player lifts one.
// Run out of states, they are a pattern like the others (the same proof: they are boxes taken
// from the state like any others). What was found not dead is kept by its boxes alone.
#include <array>
#include <cstdint>
#include <vector>

#include "area_study.h"

namespace morvane::solver {

struct Effort;

class Deadlocks {
 public:
  explicit Deadlocks(const AreaStudy& study);

  // `key`: a state's box set, one bit per cell numbered as in the study's `bit`; `box`: the cell
  // a box was just pushed or set down on; `player`: the player's cell, hands empty. True when the
  // state cannot be won. The work done is added to `effort`.
  bool Dead(const std::uint64_t* key, int box, int player, Effort& effort);

  // `boxes`: the boxes next to the floor of a corral the player (at `player`, hands empty) cannot
  // enter in the state `key`; `cells`: the corral's floor. True when those boxes alone can never
  // all lie on targets (the state cannot be won); the pattern is then kept. False when unsure.
  bool CorralDead(const std::uint64_t* key, const int* boxes, int boxCount, const int* cells, int cellCount, int player,
                  Effort& effort);

  // A pass begins: it searches a while before anything is learnt.
  void BeginPass(const Effort& effort);

  std::uint64_t Bytes() const;
  std::size_t Patterns() const { return patterns_.size(); }

 private:
  static constexpr int kMaxBoxes = 4;         // of a pattern of boxes close to one another
  static constexpr int kMaxCorralBoxes = 10;  // of a corral's pattern
  static constexpr std::size_t kPlayerWords = (kCells + 63) / 64;
  struct Pattern {
    std::uint32_t first;  // its cells in cells_
    int count;
    std::uint64_t player[kPlayerWords];  // the player's cells from which the boxes cannot be won
  };
  // A state of the small search: the cells of the boxes lying (sorted, the rest -1), the player's
  // cell and whether it holds a box.
  struct Small {
    std::int16_t cells[kMaxCorralBoxes];
    std::int16_t player;
    bool holds;
  };

  bool HasBox(const std::uint64_t* key, int cell) const;
  bool Matches(const Pattern& p, const std::uint64_t* key, int player) const;
  // Runs the small search of `count` boxes at `cells` with the player at `player`: true when it
  // ran out of states without a win.
  // `centre` >= 0: gives up once a box moves farther from it than a few cells; -1: once a box
  // moves off the cells marked inside (insideAt_), or the player lifts one.
  bool Unwinnable(const std::int16_t* cells, int count, int player, int centre, std::size_t most, std::uint64_t& work);
  void Learn(const std::int16_t* cells, int count, int player);
  void Walk(int from, bool holds);
  void PlaceBoxes(const Small& s, bool on);
  // True when `s` is in `list` already; else its slot in `index` is made ready for it to be added.
  bool Seen(const Small& s, std::vector<Small>& list, std::vector<std::uint32_t>& index,
            std::vector<std::uint32_t>& stamps) const;

  const AreaStudy& a_;
  std::vector<Pattern> patterns_;
  std::vector<std::int16_t> cells_;             // the patterns' cells
  std::vector<std::vector<std::uint32_t>> at_;  // [cell]: the patterns with a box there
  std::uint64_t atBytes_ = 0;                   // held by at_'s lists
  std::vector<std::uint64_t> alive_;            // hashes of box sets found not dead (a cache)
  std::uint64_t learnt_ = 0;                    // the work of the small searches
  std::uint64_t passBegan_ = 0;                 // the work done before the pass began
  std::uint64_t corralWork_ = 0;                // the work of the corrals' small searches
  std::vector<std::uint32_t> insideAt_;         // == inside_: the cells a corral's boxes may stay on
  std::uint32_t inside_ = 0;

  PlayState ws_;
  int boxes_ = 0;  // of the small search
  std::vector<Small> states_;
  std::vector<std::uint32_t> todo_;  // the states still to expand
  std::vector<std::uint32_t> index_;
  std::uint32_t stamp_ = 0;
  std::vector<std::uint32_t> indexStamp_;
  std::vector<Small> expanded_;  // the states expanded, the player named by its region's lowest cell
  std::vector<std::uint32_t> expandedIndex_;
  std::vector<std::uint32_t> expandedStamp_;
  std::vector<int> reached_;
  std::vector<std::uint32_t> seenAt_;
  std::uint32_t walkStamp_ = 0;
};

}  // namespace morvane::solver
