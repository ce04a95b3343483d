# morvane-solve on a terminal: while a long search runs, standard error shows the states so far,
# and that line is cleared before the area's own line.
source "$MORVANE_TEST_LIB"
term_init
mkdir -p "$TERM_WORK/welt"
# Six boxes on stable floor in an open room: carrying is allowed everywhere, so the proof of the
# fewest keys takes far longer than the seconds given.
cat >"$TERM_WORK/OPEN.txt" <<'TEXT'
world OPEN
area open
keys >
|####################|
|#                  #|
|# $  $  $  $  $  $ #|
|#                  #|
|#  @               #|
|# .  .  .  .  .  . #|
|#                  #|
|####################|
TEXT
"$MORVANE_BUILD_DIR/tools/morvane-worldbuild" "$TERM_WORK" "$TERM_WORK/OPEN.txt" >/dev/null 2>&1 ||
  term_fail "the world could not be built"

term_start 80 10 "$MORVANE_BUILD_DIR/tools/morvane-solve" --seconds 5 OPEN
term_wait_for "states, "
term_wait_for "Area 1: "
term_wait_exit 0 30
term_wait_until "grep -q '^Area 1: [0-9]* keys: [v^<>WSAD0-9]*$'" "" 1 || term_fail "no solution line: $(term_row 1)"
term_screen | grep -q "states, " && term_fail "the progress line stayed: $(term_screen)"
term_pass "progress while searching, cleared before the result"

# Without a terminal on standard error there is no progress line.
"$MORVANE_BUILD_DIR/tools/morvane-solve" --dir "$TERM_WORK" --seconds 2 OPEN >"$TERM_SCRATCH/out" 2>"$TERM_SCRATCH/err"
[ -s "$TERM_SCRATCH/err" ] && term_fail "standard error got: $(cat "$TERM_SCRATCH/err")"
grep -q '^Area 1: [0-9]* keys: ' "$TERM_SCRATCH/out" || term_fail "no solution line: $(cat "$TERM_SCRATCH/out")"
term_pass "no progress line without a terminal"
