// Whether terminfo knows the terminal, and clearing it once the game has given it back: kept
// apart because <term.h> defines a macro for every terminfo capability name.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>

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

void ClearTerminalScreen() {
  int error = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return;
  const char* clear = tigetstr("clear");
  if (clear != nullptr && clear != reinterpret_cast<const char*>(-1)) {
    std::fflush(stdout);
    putp(clear);
    std::fflush(stdout);
  }
  del_curterm(cur_term);
  set_curterm(saved);
}

}  // namespace morvane::internal
