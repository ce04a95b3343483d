#pragma once
// The group right of a program installed setgid (the games group), held only while it is needed.
// At the start the program gives the right up: its effective group becomes the real one, and the
// group of the program file stays only as the saved group. A GroupRight takes it back for the
// life of the object; the file layer holds one around each of its calls on the game directory,
// the terminal backend one around reading the terminal's description. In a program that is not
// setgid all of this does nothing.
//
// A right given up this way can be taken back by the process itself at any time (that is how
// GroupRight works): it keeps the program from using it by mistake, not an attacker who has taken
// over the process.
#include <initializer_list>

namespace morvane {

// Notes the saved group and gives the right up. False when it could not be given up; the program
// must then end without touching anything.
bool GiveUpGroupRight();

// Whether the program runs with a group right it has given up (setgid, started by someone
// else than the group).
bool HasGroupRight();

class GroupRight {
 public:
  GroupRight();   // the effective group is the saved one (nested objects keep it)
  ~GroupRight();  // the real one again when the outermost object ends
  GroupRight(const GroupRight&) = delete;
  GroupRight& operator=(const GroupRight&) = delete;
};

// Removes every environment variable but the ones named, before anything reads one.
void KeepOnlyEnvironment(std::initializer_list<const char*> names);

// A file-size limit set by the caller (ulimit -f) would cut a write off in the middle of a record,
// and in a file of every player (a top-ten list) that loses what others entered. The soft limit is
// raised to the hard one. False when the hard limit is finite: the program must then not start.
bool LiftFileSizeLimit();

}  // namespace morvane
