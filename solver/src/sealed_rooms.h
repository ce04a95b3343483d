#pragma once
// Goal rooms filled by their macro alone. Once a room's packing order is known, the first passes
// leave the boxes inside it as the macro put them: a key that would move a box inside such a room,
// or put one there, is not tried; boxes come in only by the macro from the door. Without this a
// pass shuffles the boxes of a large room among its cells, and once one stands off its targets
// the macro does not fill the room any more (it does not know how the room was filled): on wide
// fields with few boxes, most of what such a pass keeps are states of the room half filled in
// some order of its own. Leaving those keys out may lose a solution (one that must move a box in
// the room again), so a pass with sealed rooms is never taken as having seen every state, like a
// pass with macros.
#include <array>
#include <cstdint>

#include "area_study.h"
#include "macros.h"

namespace morvane::solver {

// Marks in `macros.sealed` the cells inside the rooms that are sealed: rooms with a packing order
// for every target, no box inside but on a target at `start`, no cell inside but a target where
// the player may stand holding a box (so a box carried in goes from target to target), and no door
// of another room inside.
void SealRooms(const AreaStudy& study, const PlayState& start, Macros& macros);

}  // namespace morvane::solver
