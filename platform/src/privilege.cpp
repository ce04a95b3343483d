#include "platform/privilege.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace morvane {
namespace {

gid_t gRealGroup = 0;
gid_t gSavedGroup = 0;
bool gHasGroupRight = false;
int gHeld = 0;  // GroupRight objects alive

// The right could not be given back: nothing may go on with it.
[[noreturn]] void EndHoldingRight() {
  static const char line[] = "Morvane: Das Gruppenrecht ließ sich nicht abgeben.\n";
  (void)!::write(STDERR_FILENO, line, sizeof line - 1);
  ::_exit(126);
}

}  // namespace

bool GiveUpGroupRight() {
  gid_t real = 0, effective = 0, saved = 0;
  if (::getresgid(&real, &effective, &saved) != 0) return false;
  gRealGroup = real;
  gSavedGroup = effective;  // right after exec the saved group is the effective one
  gHasGroupRight = effective != real;
  if (!gHasGroupRight) return true;
  if (::setresgid(static_cast<gid_t>(-1), real, effective) != 0) return false;
  return ::getegid() == real;
}

bool HasGroupRight() { return gHasGroupRight; }

GroupRight::GroupRight() {
  if (gHasGroupRight && gHeld++ == 0) {
    // Should it fail, the call that follows runs with the player's own rights and fails there.
    (void)!::setresgid(static_cast<gid_t>(-1), gSavedGroup, static_cast<gid_t>(-1));
  }
}

GroupRight::~GroupRight() {
  if (gHasGroupRight && --gHeld == 0) {
    if (::setresgid(static_cast<gid_t>(-1), gRealGroup, static_cast<gid_t>(-1)) != 0 || ::getegid() != gRealGroup) {
      EndHoldingRight();
    }
  }
}

void KeepOnlyEnvironment(std::initializer_list<const char*> names) {
  std::vector<std::pair<const char*, std::string>> kept;
  for (const char* name : names) {
    if (const char* value = std::getenv(name)) kept.emplace_back(name, value);
  }
  ::clearenv();
  for (const auto& [name, value] : kept) ::setenv(name, value.c_str(), 1);
}

bool LiftFileSizeLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_max != RLIM_INFINITY) return false;
  limit.rlim_cur = RLIM_INFINITY;
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

}  // namespace morvane
