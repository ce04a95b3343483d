#pragma once
// The fingerprints of a grid, of a stored area and of the first areas of the open world.
#include <cstdint>

#include "core/area_grid.h"
#include "core/fingerprint.h"
#include "storage/outcome.h"

namespace morvane {

Fingerprint GridFingerprint(const AreaGrid& grid);               // of one grid
FileResult<Fingerprint> AreaFingerprint(std::uint8_t n);         // of area n as stored in the open world
FileResult<Fingerprint> WorldPrefixFingerprint(std::uint8_t n);  // of areas 1..n of the open world

}  // namespace morvane
