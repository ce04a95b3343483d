#pragma once
// Steps of many keys for the first passes: a box pushed into a tunnel is pushed on until it leaves
// it, and a box pushed to the door of a goal room is pushed on, in one step, to a target of the
// room: the next of the room's packing order where the room's boxes stand as the order put them,
// otherwise the deepest target it can reach that leaves the rest of the room open. The packing
// order is learnt before the search: from the room filled, its boxes are taken out one at a time
// back to the door, each taking-out the reverse of a fill from the door after which the player
// walks out again; so the order fills the room to its last target when the boxes come to the door
// one by one. Either macro may lose a solution (a box that had to stop in the tunnel, a room
// filled in another order), so a pass with them is never taken as having seen every state. Their
// keys only walk and push with empty hands (under which unstable ground holds), each played with
// the game's own move and checked to meet no hazard and to move the box and the player as
// planned; they keep off lava. A room where a box may be lifted or set down is filled by them all
// the same: what carrying might do there differently is a way that may be lost, which the pass's
// incompleteness already allows for.
#include <array>
#include <cstdint>
#include <vector>

#include "area_study.h"

namespace morvane::solver {

struct GoalRoom {
  int door = -1;  // a tunnel's last cell: a box pushed from here in `dir` enters the room
  int dir = 0;
  std::vector<int> cells;        // where the room's keys go: the door, the cell behind it, the room
  std::vector<std::int16_t> at;  // [cell]: its number in `cells`, -1 outside
  std::vector<int> targets;      // the room's targets, the farthest from the door first
  std::vector<int> order;        // the packing order: the targets as they are filled; empty: none
};

struct Macros {
  bool any = false;
  std::array<std::uint8_t, kCells> tunnel{};  // directions along which a box lying here is in a tunnel
  std::array<std::int16_t, kCells> room{};    // the goal room whose door this is, -1 for none
  std::vector<GoalRoom> rooms;
  std::array<bool, kCells> sealed{};  // inside a room filled by its macro alone (sealed_rooms.h)
  bool anySealed = false;
};

// `work` gets the work of learning the packing orders, in the search's units.
void StudyMacros(const AreaStudy& study, Macros& macros, std::uint64_t& work);

// The rooms' packing orders in what leads the first pass: a box on a target of such a room counts
// as crowding it while a target before it in the order is empty (in place of a deeper target).
void LeadByPackingOrders(const Macros& macros, AreaStudy& study);

// Plays the macro after a key that pushed a box in direction `d` onto `box`. On success, `s` is the
// state after it, `keys` gets the keys that followed the push and `box` the box's cell; otherwise
// `s` is left as it was. `work` gets the work done, in the search's units.
class MacroPlayer {
 public:
  bool Play(const AreaStudy& a, const Macros& m, PlayState& s, int& box, int d, std::vector<MoveKey>& keys,
            std::uint64_t& work);
  // Learns the room's packing order (room.order) within some `budget` of work; false for none.
  bool Order(const AreaStudy& a, GoalRoom& room, std::uint64_t budget, std::uint64_t& work);

 private:
  bool Room(const AreaStudy& a, const GoalRoom& room, PlayState& s, int& box, std::vector<MoveKey>& keys,
            std::uint64_t& work);
  // Every state of box and player in the room from (box, player), numbers in room.cells, the boxes
  // of other_ standing: queue_, with parent_ and by_.
  void Explore(const AreaStudy& a, const GoalRoom& room, std::size_t box, std::size_t player, std::uint64_t& work);
  // The first state explored with the box on the cell numbered `target` after which the player
  // walks back to the door (any such state when `last`); -1 for none.
  int Settle(const AreaStudy& a, const GoalRoom& room, std::size_t target, bool last, std::uint64_t& work);
  // The free cells of the room (other_ standing) walked to from the cell numbered `from`: seen_.
  void Flood(const AreaStudy& a, const GoalRoom& room, std::size_t from, std::uint64_t& work);
  // The room holding boxes on the targets of `filled` (bits over room.targets): can they be taken
  // out one at a time? Those taken out go on order_, the last to fill first.
  bool Empty(const AreaStudy& a, const GoalRoom& room, std::uint64_t filled, std::uint64_t budget, std::uint64_t& work);
  std::vector<std::int32_t> parent_;
  std::vector<std::int8_t> by_;
  std::vector<int> queue_, first_, flood_, order_;
  std::vector<char> other_, seen_;
  std::vector<std::uint64_t> failed_;  // sets of `filled` that cannot be emptied
};

}  // namespace morvane::solver
