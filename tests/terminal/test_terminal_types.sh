# The game on each terminal type a player may have: what it writes holds no padding marker ($<..>),
# the first screen comes up, keypad Enter in application mode (Esc O M) confirms the user
# selection, F1 as VT220 terminals, PuTTY and rxvt send it (Esc [ 1 1 ~) restarts an area, and
# an xterm is asked to send Alt+key as Esc and the key.
# Terminals that cannot show the game are refused with the German line and status 1.
source "$MORVANE_TEST_LIB"
term_init
mkdir -p "$TERM_WORK/welt" "$TERM_WORK/user"
cp "$MORVANE_BUILD_DIR"/tools/welt/MORVANE.wlt "$MORVANE_BUILD_DIR"/tools/welt/MORVANE.whs "$TERM_WORK/welt/"

area_rows() { term_screen | sed -n 11,15p | cut -c1-30; }

for type in xterm-256color xterm tmux-256color screen-256color linux vt100 vt220 rxvt-unicode-256color putty konsole; do
  infocmp "$type" >/dev/null 2>&1 || term_fail "no terminfo entry for $type (package ncurses-term)"
  TERM_TYPE=$type term_start_recorded 40 25 "$MORVANE_BIN"
  term_wait_for "Benutzer auswählen"
  term_wait_for "Gast"
  term_bytes 1b 4f 4d
  term_wait_for "Welt auswählen"
  term_keys Tab Enter
  term_wait_for "Spielen"
  term_keys Enter
  term_wait_for "Area 1"
  term_wait_for "Esc: auf-"
  start=$(area_rows)
  term_keys Right
  term_wait_until '[ "$(sed -n 11,15p | cut -c1-30)" != "$1" ]' "$start" "$TERM_TIMEOUT" || term_fail "$type: Right did not move"
  term_bytes 1b 5b 31 31 7e
  term_wait_until '[ "$(sed -n 11,15p | cut -c1-30)" = "$1" ]' "$start" "$TERM_TIMEOUT" || term_fail "$type: F1 (Esc [ 1 1 ~) did not restart the area"
  term_keys Escape
  term_wait_for "Spielen"
  term_keys Escape
  term_wait_exit 0
  term_expect_restored
  grep -qF "Benutzer ausw" "$TERM_SESSION/output" || term_fail "$type: the output was not recorded"
  grep -qF '$<' "$TERM_SESSION/output" && term_fail "$type: a padding marker was written: $(grep -aoF '$<' "$TERM_SESSION/output" | head -3)"
  grep -qaE $'\e\\[8;[0-9]+;[0-9]+t' "$TERM_SESSION/output" && term_fail "$type: a terminal of 25 rows was asked for another size"
  # An xterm sets the eighth bit for Alt unless told to send Esc first (its mode 1036), which the
  # game asks for while it runs and puts back as it was at the end; other terminals get neither.
  if [ "$(tput -T "$type" smm 2>/dev/null)" = $'\e[?1034h' ]; then
    grep -qF $'\e[?1036s\e[?1036h' "$TERM_SESSION/output" || term_fail "$type: Alt was not set to send Esc"
    grep -qF $'\e[?1036r' "$TERM_SESSION/output" || term_fail "$type: the Alt mode was not put back"
  elif grep -qF $'\e[?1036' "$TERM_SESSION/output"; then
    term_fail "$type: xterm's Alt mode was sent to a terminal that has no xterm meta mode"
  fi
  term_pass "$type"
done

# The type is set for the program alone: the harness's own tmux calls need a known one.
for type in dumb morvane-unknown; do
  term_start 100 25 env TERM=$type "$MORVANE_BIN"
  term_wait_exit 1
  term_wait_for "Morvane: Standardeingabe und -ausgabe müssen ein Terminal bekannten Typs (TERM) sein."
  term_expect_restored
  term_pass "$type refused"
done
