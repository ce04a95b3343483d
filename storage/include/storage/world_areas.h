#pragma once
// Whole worlds for the command-line tools: made, added to and read in one step, without the open
// world of the game, through the game's own readers and writers of the world file. Every failure
// comes back as the outcome, a lock's too, and a failed operation leaves the files as they were.
// The locks are the game's: the shared names lock while a world is made, the world file's lock
// while it is added to or read.
#include <functional>
#include <vector>

#include "core/area_grid.h"
#include "core/names.h"
#include "storage/outcome.h"

namespace morvane {

// welt/NAME.wlt with the password and the areas, and an empty welt/NAME.whs. With `replace` false
// a file of either name that exists already is NameTaken (its kind says which); with it true both
// are made anew. TooManyAreas for more than 255 areas, nothing made. With `installed` the world
// file is made mode 0640: its group, the game's in the shared game directory, may only read it, so
// that to the players it is an installed world (WorldIsInstalled) when root made it.
FileOutcome MakeWorld(const NameString& name, const PasswordString& password, const std::vector<AreaGrid>& areas,
                      bool replace, bool installed = false);

// Adds areas behind the last whole area of an existing world (a partial area at the end is
// written over) under the world's exclusive lock: `choose` is given the areas the world holds and
// returns those to add. The highscore file must be there too (the game could not open the world
// without it); InvalidPassword, NotAWorld, or TooManyAreas when the world would hold more than 255,
// and nothing is written.
FileOutcome AddWorldAreas(const NameString& name, const PasswordString& password,
                          const std::function<std::vector<AreaGrid>(const std::vector<AreaGrid>& held)>& choose);

// Every whole area of an existing world (at most 255), read under the world's shared lock;
// NotAWorld for a world file too short for its password. The world file is opened for reading
// only: a world the user may read but not write is read too.
FileResult<std::vector<AreaGrid>> ReadWorldAreas(const NameString& name);

}  // namespace morvane
