#!/bin/sh
# morvane-solve as a program: its lines, the worst outcome as the exit status, and its errors.
# Arguments: the morvane-solve and morvane-worldbuild programs (which makes the worlds, and is
# checked to leave an existing one alone), the folder of the built sample worlds.
set -u
solve=$1
worldbuild=$2
samples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/welt"
cp "$samples/MORVANE.wlt" "$work/welt/"
# Area 1 cannot be won (the box sticks in the corner, and lifting it lets the ground give way).
# Area 2 needs 130 pushes on unstable ground, and no row is a tunnel that a box is pushed through
# in one step, so no search finds it within the work after which the clock is first looked at.
cat >"$work/STUCK.txt" <<'TEXT'
world STUCK
area stuck
keys >
|#####|
|#%~&#|
|#~~.#|
|#####|
area far
keys >
|##############################|
|#@%~~~~~~~~~~~~~~~~~~~~~~~~~.#|
|# ~~~~~~~~~~~~~~~~~~~~~~~~~~~#|
|# %~~~~~~~~~~~~~~~~~~~~~~~~~.#|
|# ~~~~~~~~~~~~~~~~~~~~~~~~~~~#|
|# %~~~~~~~~~~~~~~~~~~~~~~~~~.#|
|# ~~~~~~~~~~~~~~~~~~~~~~~~~~~#|
|# %~~~~~~~~~~~~~~~~~~~~~~~~~.#|
|# ~~~~~~~~~~~~~~~~~~~~~~~~~~~#|
|# %~~~~~~~~~~~~~~~~~~~~~~~~~.#|
|##############################|
TEXT
"$worldbuild" "$work" "$work/STUCK.txt" || exit 1

failures=0
# The builder never replaces a world nor empties its highscore file.
printf 'scores' >"$work/welt/STUCK.whs"
cp "$work/welt/STUCK.wlt" "$work/before"
if "$worldbuild" "$work" "$work/STUCK.txt" 2>/dev/null || ! cmp -s "$work/before" "$work/welt/STUCK.wlt" ||
  [ "$(cat "$work/welt/STUCK.whs")" != scores ]; then
  echo "FAIL: morvane-worldbuild replaced a world"
  failures=$((failures + 1))
fi
# check STATUS EXPECTED-OUTPUT ARGS...: stdout must be EXPECTED-OUTPUT, where "*" stands for any text.
check() {
  want=$1 expected=$2
  shift 2
  out=$("$solve" --dir "$work" "$@" 2>"$work/err")
  status=$?
  # shellcheck disable=SC2254
  case "$out" in
    $expected) ;;
    *) echo "FAIL morvane-solve $*: printed [$out], expected [$expected]"; failures=$((failures + 1)) ;;
  esac
  if [ "$status" != "$want" ]; then
    echo "FAIL morvane-solve $*: status $status, expected $want ($(cat "$work/err"))"
    failures=$((failures + 1))
  fi
}

newline='
'
check 0 "Area 1: 4 keys (fewest): 4>${newline}Area 2: 14 keys (fewest): *" MORVANE 1 2
check 0 "Area 2: 14 keys (fewest): *${newline}Area 1: 4 keys (fewest): 4>" MORVANE 2 1
# Stopped early (the clock is looked at after some work): a solution, not proved the shortest.
check 0 "Area 6: * keys: *" --seconds 0.000001 MORVANE 6
# 0, infinity and what the program cannot count are no limit: the fewest keys, as with no option.
for limit in "--seconds 0" "--seconds inf" "--seconds 1e10" "--memory 0" "--memory inf" "--memory 1e30"; do
  # shellcheck disable=SC2086
  check 0 "Area 6: 38 keys (fewest): *" $limit MORVANE 6
done
check 4 "Area 1: no solution" STUCK 1
check 3 "Area 2: undecided after * states" --seconds 0.000001 STUCK 2
check 4 "Area 1: no solution${newline}Area 2: undecided after * states" --seconds 0.000001 STUCK
# A world the user may read but not write is read. Root may write any file: the open's mode is
# checked with the file layer's calls in the tests of the tools.
if [ "$(id -u)" != 0 ]; then
  chmod a-w "$work/welt/MORVANE.wlt"
  check 0 "Area 1: 4 keys (fewest): 4>" MORVANE 1
  chmod u+w "$work/welt/MORVANE.wlt"
fi
check 1 "" MISSING
check 1 "" MORVANE 17
check 1 "" MORVANE 0
check 2 "" MORVANE x
check 2 "" --seconds soon MORVANE
check 2 "" --frobnicate MORVANE
check 2 ""
check 1 "" morvane
"$solve" --help | grep -q "^Exit status: 0" ||
  { echo "FAIL: --help lists no exit statuses"; failures=$((failures + 1)); }
"$solve" --dir "$work" MORVANE 17 2>&1 | grep -q "world MORVANE has 16 areas, no area 17" ||
  { echo "FAIL: no message naming the missing area"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "morvane-solve: all checks passed"
[ "$failures" = 0 ]
