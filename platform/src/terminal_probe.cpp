// What terminfo tells of the terminal, and clearing it once the game has given it back: kept
// apart because <term.h> defines a macro for every terminfo capability name.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>

#include "internal.h"
#include "platform/key_decoder.h"
#include "platform/privilege.h"

namespace morvane {
namespace {

bool Present(const char* value) { return value != nullptr && value != reinterpret_cast<const char*>(-1); }

// setupterm, with the group right of a program that was given one held as at the start of the
// terminal: ncurses then takes the description from the system's directories only.
bool ReadEntry(const char* type) {
  GroupRight held;
  int error = 0;
  return setupterm(type, STDOUT_FILENO, &error) == OK;  // reads terminfo, sends nothing
}

// Runs `use` with the terminfo entry of `type` (nullptr: $TERM) as the current one, and puts the
// current one back afterwards. False when terminfo has no such entry.
template <typename Use>
bool WithEntry(const char* type, const Use& use) {
  TERMINAL* saved = cur_term;
  if (!ReadEntry(type)) {
    set_curterm(saved);
    return false;
  }
  use();
  del_curterm(cur_term);
  set_curterm(saved);
  return true;
}

// Where tputs puts what it writes.
std::string* gPaddedInto = nullptr;
int AppendPadded(int c) {
  gPaddedInto->push_back(static_cast<char>(c));
  return c;
}

std::vector<KeySequence> CurrentEntryKeys() {
  std::vector<KeySequence> keys;
  for (const KeyCapability& capability : KeyCapabilities()) {
    const char* value = tigetstr(capability.name);
    if (Present(value)) keys.push_back({value, capability.key, 0});
  }
  return keys;
}

}  // namespace

bool TerminfoKeySequences(const char* type, std::vector<KeySequence>& keys) {
  return WithEntry(type, [&] { keys = CurrentEntryKeys(); });
}

namespace internal {

bool TerminalUsable() {
  bool usable = false;
  WithEntry(nullptr, [&] { usable = Present(tigetstr("cup")) && tigetflag("gn") <= 0 && tigetflag("hc") <= 0; });
  return usable;
}

std::vector<KeySequence> TerminfoKeys() {
  std::vector<KeySequence> keys;
  TerminfoKeySequences(nullptr, keys);
  return keys;
}

std::string Padded(const std::string& value) {
  std::string out;
  if (value.empty()) return out;
  gPaddedInto = &out;
  tputs(value.c_str(), 1, AppendPadded);
  gPaddedInto = nullptr;
  return out;
}

void ClearTerminalScreen() {
  WithEntry(nullptr, [] {
    const char* clear = tigetstr("clear");
    if (Present(clear)) {
      std::fflush(stdout);
      putp(clear);
      std::fflush(stdout);
    }
  });
}

}  // namespace internal
}  // namespace morvane
