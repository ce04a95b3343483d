#pragma once
// What the tools say of storage's outcomes, and the game directory they work in.
#include <string>
#include <vector>

#include "core/area_grid.h"
#include "core/names.h"
#include "storage/outcome.h"

namespace morvane {

// The line of a failed whole-world operation on the world `world`: the file's path behind
// `where` (the game directory as the user named it, with "/" or ": " behind it), then what went
// wrong (a lock that cannot be taken says so). TooManyAreas is the caller's to say.
std::string OutcomeText(const FileOutcome& outcome, const NameString& world, const std::string& where);

// The game directory `dir` as the root that storage names its files from, for the life of the
// object, and the working directory as the root again afterwards; the working directory itself is
// never changed (file names a user gives stay relative to it). "." changes nothing, so a root
// already in use (the shared game directory) stays.
class InGameDirectory {
 public:
  explicit InGameDirectory(const std::string& dir);
  ~InGameDirectory();
  InGameDirectory(const InGameDirectory&) = delete;
  InGameDirectory& operator=(const InGameDirectory&) = delete;
  bool Entered() const { return entered_; }

 private:
  bool set_ = false;
  bool entered_ = true;
};

// Every area of the world `world` in the game directory `dir`, read and the world closed again; a
// directory that cannot be entered is the world's file not found (3).
FileResult<std::vector<AreaGrid>> ReadWorldAreasIn(const std::string& dir, const NameString& world);

}  // namespace morvane
