#pragma once
// World files for the command-line tools, written and read directly with the layout the game reads
// (welt/NAME.wlt: an 11-byte password block, then 750 bytes per area; welt/NAME.whs: one record
// per area, empty for a new world). Failures come back as a text instead of a message box.
#include <string>
#include <vector>

#include "core/area_grid.h"
#include "core/names.h"
#include "storage/world_file.h"  // kPasswordBlockBytes, kWorldAreasMax

namespace morvane {

// Length byte, the characters, zeros behind them.
std::string PasswordBlock(const PasswordString& password);

// A new world in `weltDir`. With `replace` false an existing file of either name is an error and
// nothing is changed; with it true both files are made anew. On failure nothing stays behind.
bool CreateWorldFiles(const std::string& weltDir, const NameString& name, const PasswordString& password,
                      const std::vector<AreaGrid>& areas, bool replace, std::string& error);

// Where each of `incoming` goes in a world that holds `held`: an area whose 750 bytes the world
// holds already, or an earlier one of `incoming` has, is not added again.
struct PlacedArea {
  int number = 0;      // the area of the world that holds these bytes afterwards
  bool added = false;  // false: `number` held them already
};
std::vector<PlacedArea> PlaceAreas(const std::vector<AreaGrid>& held, const std::vector<AreaGrid>& incoming);

// Appends to an existing world whose password is `password` those of `areas` it does not hold
// yet (as PlaceAreas tells, in `placed`). A wrong password, a missing file or too many areas is
// an error, and the world stays as it was. `count` gets the number of areas after the append.
bool AppendWorldAreas(const std::string& weltDir, const NameString& name, const PasswordString& password,
                      const std::vector<AreaGrid>& areas, std::vector<PlacedArea>& placed, int& count,
                      std::string& error);

// Reads every area of an existing world (at most 255; a partial area at the end does not count)
// under the game's shared lock on the world file, and closes the file again before it returns.
// A missing or unreadable file, or one too short for a password block, is an error.
bool ReadWorldAreas(const std::string& weltDir, const NameString& name, std::vector<AreaGrid>& areas,
                    std::string& error);

}  // namespace morvane
