#pragma once
// The areas of a world file as both the game's open world and the tools' whole-world operations
// read and write them, on a handle of the world file (unit 1 byte) whose lock the caller holds.
#include <cstdint>

#include "core/area_grid.h"
#include "platform/files.h"
#include "storage/outcome.h"

namespace morvane {

// The whole areas behind the password block (0 to 255): a partial area at the end is not counted,
// nor more than 255.
FileResult<std::uint8_t> CountAreasIn(FileHandle& world);
// Area n (1 to 255); one that lies wholly or partly beyond the end of the file is a failed read.
FileResult<AreaGrid> ReadAreaIn(FileHandle& world, std::uint8_t n);
// Writes area n in place (n up to the count + 1: then the file grows by one area).
FileOutcome WriteAreaIn(FileHandle& world, std::uint8_t n, const AreaGrid& grid);

}  // namespace morvane
