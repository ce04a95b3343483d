#pragma once
// The form in which a new user or world is named and given a password (typed twice).
#include "core/name_list.h"
#include "core/names.h"
#include "screenkit/selection_screen.h"

namespace morvane {

struct NewNameAndPassword {
  bool done = false;  // false: cancelled with Esc
  NameString name;    // 1..8 name characters
  PasswordString password;
};

// Runs until the input is valid (a name not in `taken`, both passwords equal) or Esc. After a
// refused attempt the form comes back with the name kept and both passwords cleared.
NewNameAndPassword NameAndPasswordForm(NameKind kind, NameList& taken);

}  // namespace morvane
