#pragma once
// What the tools say of storage's outcomes, and the game directory they work in.
#include <string>

#include "core/names.h"
#include "storage/outcome.h"

namespace morvane {

// The line of a failed whole-world operation on the world `world`: the file's path behind
// `where` (the game directory as the user named it, with "/" or ": " behind it), then what went
// wrong (a lock that cannot be taken says so). TooManyAreas is the caller's to say.
std::string OutcomeText(const FileOutcome& outcome, const NameString& world, const std::string& where);

// The game directory `dir` as the working directory for the life of the object (storage names
// its files from there), the earlier one back afterwards. "." changes nothing.
class InGameDirectory {
 public:
  explicit InGameDirectory(const std::string& dir);
  ~InGameDirectory();
  InGameDirectory(const InGameDirectory&) = delete;
  InGameDirectory& operator=(const InGameDirectory&) = delete;
  bool Entered() const { return entered_; }

 private:
  int previous_ = -1;
  bool entered_ = true;
};

}  // namespace morvane
