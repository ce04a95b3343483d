// Whether terminfo knows the terminal: kept apart because <term.h> defines a macro for every
// terminfo capability name.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include "internal.h"

namespace morvane::internal {

bool TerminalTypeKnown() {
  int error = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;  // reads terminfo, sends nothing
  del_curterm(cur_term);
  set_curterm(saved);
  return true;
}

}  // namespace morvane::internal
