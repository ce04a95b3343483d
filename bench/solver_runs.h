#pragma once
// The modes of morvane_bench that scripts/solver_bench.py runs: the level sets written as text for
// morvane-import, the winning ways kept beside them checked on the imported areas, and one area
// solved per process.

namespace morvane::bench {

// --write-levels hard FILE | medium FILE | small FILE | candidates FIRST COUNT FILE
// Writes the levels in the common plain-text level format; for all but small also FILE.keys,
// line n the winning way kept for level n.
int WriteLevels(int argc, char** argv);

// --check-keys DIR WORLD KEYSFILE: plays line n of KEYSFILE on area n of WORLD in DIR/welt; status
// 1 when any of them does not win at its last key.
int CheckKeys(int argc, char** argv);

// --solve-area DIR WORLD AREA SECONDS: solves the area with that time limit and the default memory
// limit, plays the answer through the rules and prints what came out, a "key value" pair a line
// (the search's wall and CPU seconds among them).
// Status 3 when the answer does not win at its last key.
int SolveOneArea(int argc, char** argv);

}  // namespace morvane::bench
