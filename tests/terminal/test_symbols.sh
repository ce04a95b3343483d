# The symbols mode on a real terminal: on by itself under TERM=vt100 (no colours), at one and at
# two columns per cell, the marks back once the player has walked over them, and kept off there
# with MORVANE_SYMBOLS=0; with colours asked for with --symbols (winning over MORVANE_SYMBOLS=0) or
# MORVANE_SYMBOLS=1; morvane-play passes its arguments on; an unknown argument ends the program
# before the terminal is touched.
source "$MORVANE_TEST_LIB"
term_init
mkdir -p "$TERM_WORK/welt" "$TERM_WORK/user"
# One area with every ground kind, bare and under a box: start, blank, unstable, lava, target,
# box, box on unstable ground, box on a target, blank.
cat >"$TERM_SCRATCH/SYMBOLE.txt" <<'WORLD'
world SYMBOLE
password
area Alle Zellen
keys >
|###########|
|#@ ~^.$%* #|
|#  .      #|
|###########|
WORLD
"$MORVANE_BUILD_DIR/tools/morvane-worldbuild" "$TERM_WORK" "$TERM_SCRATCH/SYMBOLE.txt" ||
  term_fail "the test world could not be built"

# Guest, the test world, "Spielen": the area on screen.
play_the_area() {
  choose_guest_and_sample_world "$1" "$2"
  term_wait_for "$3"
  term_keys Enter
  term_wait_for "$4"
}
play_narrow() { play_the_area "Benutzer auswählen" "SYMBOLE" "Spielen" "Area 1"; }

TERM_TYPE=vt100 term_start 40 25 "$MORVANE_BIN"
play_narrow
term_wait_for "║☺ ░≈∙■▄√ ║"
term_wait_for "║  ∙      ║"
term_keys Right Right  # onto the unstable cell, with empty hands
term_wait_for "║  ☺≈∙■▄√ ║"
term_keys Left
term_wait_for "║ ☺░≈∙■▄√ ║"
term_keys Escape
term_wait_for "Spielen"
term_keys Escape
term_wait_exit 0
term_expect_restored
term_pass "vt100: the marks by themselves, and back once the player has passed"

TERM_TYPE=vt100 term_start 80 25 "$MORVANE_BIN"
play_the_area "$(term_wide "Benutzer auswählen")" "$(term_wide "SYMBOLE")" "$(term_wide "Spielen")" "$(term_wide "Area 1")"
term_wait_for "║ ☺   ░░≈≈∙ ■ ▄▄√   ║"
term_signal TERM
term_wait_exit 143
term_expect_restored
term_pass "vt100 at two columns per cell: shades, waves and the sunken box fill both"

TERM_TYPE=vt100 term_start 40 25 env MORVANE_SYMBOLS=0 "$MORVANE_BIN"
play_narrow
term_wait_for "║☺    ■■■ ║"
term_signal TERM
term_wait_exit 143
term_pass "MORVANE_SYMBOLS=0 keeps the marks away on vt100"

for start in "$MORVANE_BIN" "env MORVANE_SYMBOLS=0 $MORVANE_BIN --symbols" "env MORVANE_SYMBOLS=1 $MORVANE_BIN"; do
  # shellcheck disable=SC2086  # the words of $start are the command
  term_start 40 25 $start
  play_narrow
  if [ "$start" = "$MORVANE_BIN" ]; then
    term_wait_for "║☺    ■■■ ║"
  else
    term_wait_for "║☺ ░≈∙■▄√ ║"
  fi
  term_signal TERM
  term_wait_exit 143
done
term_pass "256 colours: plain by default; --symbols (over MORVANE_SYMBOLS=0) and MORVANE_SYMBOLS=1"

# morvane-play from a private prefix whose game directory already holds the test world.
mkdir -p "$TERM_SCRATCH/prefix/bin" "$TERM_SCRATCH/home/.local/share/morvane"
cp "$(dirname "$MORVANE_TEST_LIB")/../../morvane-play" "$TERM_SCRATCH/prefix/bin/"
ln -s "$MORVANE_BIN" "$TERM_SCRATCH/prefix/bin/morvane"
cp -r "$TERM_WORK/welt" "$TERM_SCRATCH/home/.local/share/morvane/"
launcher=(env -u XDG_DATA_HOME -u MORVANE_SYMBOLS HOME="$TERM_SCRATCH/home" "$TERM_SCRATCH/prefix/bin/morvane-play")
term_start 40 25 "${launcher[@]}" --symbols
play_narrow
term_wait_for "║☺ ░≈∙■▄√ ║"
term_signal TERM
term_wait_exit 143
term_pass "morvane-play --symbols"

# An unknown argument: one line on standard error and status 2, before the terminal or the game
# directories are looked at.
for run in "$MORVANE_BIN" "${launcher[*]}"; do
  status=0
  # shellcheck disable=SC2086
  (cd "$TERM_SCRATCH" && $run --symbol </dev/null >"$TERM_SCRATCH/out" 2>"$TERM_SCRATCH/err") || status=$?
  [ "$status" = 2 ] || term_fail "$run --symbol: status $status, expected 2"
  [ ! -s "$TERM_SCRATCH/out" ] || term_fail "$run --symbol wrote to standard output"
  [ "$(cat "$TERM_SCRATCH/err")" = 'Morvane: Unbekanntes Argument "--symbol". Aufruf: morvane [--symbols], Hilfe: morvane --help' ] ||
    term_fail "$run --symbol: $(cat "$TERM_SCRATCH/err")"
done
term_pass "an unknown argument is named, status 2"

# --help and --version answer on standard output with status 0, before the terminal or the game
# directories are looked at; morvane-play makes no game directory for them.
fresh=(env -u XDG_DATA_HOME HOME="$TERM_SCRATCH/fresh-home" "$TERM_SCRATCH/prefix/bin/morvane-play")
for run in "$MORVANE_BIN" "${fresh[*]}"; do
  for option in --help --version "--symbols --help"; do
    status=0
    # shellcheck disable=SC2086
    (cd "$TERM_SCRATCH" && $run $option </dev/null >"$TERM_SCRATCH/out" 2>"$TERM_SCRATCH/err") || status=$?
    [ "$status" = 0 ] && [ ! -s "$TERM_SCRATCH/err" ] || term_fail "$run $option: status $status, $(cat "$TERM_SCRATCH/err")"
    case $option in
      --version) grep -qx 'morvane [0-9][0-9.]*.*' "$TERM_SCRATCH/out" ;;
      *) head -1 "$TERM_SCRATCH/out" | grep -q '^Morvane [0-9]' && grep -q 'Beenden:' "$TERM_SCRATCH/out" ;;
    esac || term_fail "$run $option wrote: $(cat "$TERM_SCRATCH/out")"
  done
done
[ ! -e "$TERM_SCRATCH/fresh-home" ] || term_fail "morvane-play --help made $(find "$TERM_SCRATCH/fresh-home")"
term_pass "--help and --version: status 0, no terminal, no game directory"
