# The game in a real terminal: guest and a new world, through the main menu and its submenus,
# out with Esc; the closing notice and the terminal as it was. Then the start-up check.
source "$MORVANE_TEST_LIB"
term_init
mkdir -p "$TERM_WORK/welt" "$TERM_WORK/user"

# Waits until menu item TEXT is drawn in LightBlue (VGA palette colour 63): the last colour set
# before the item's text on its row.
wait_highlighted() {
  term_wait_until 'term_screen_escapes | grep -qE -- "$1"' $'38;5;63m[^\e]*'"$(term_wide "$1")" "$TERM_TIMEOUT" ||
    term_fail "not highlighted: $1"
}

term_start 80 25 "$MORVANE_BIN"
term_wait_for "$(term_wide "Benutzer auswählen")"
term_keys Enter  # "Gast"
term_wait_for "$(term_wide "Welt auswählen")"
term_keys Enter  # "neue Welt erstellen"
term_wait_for "$(term_wide "Weltname:")"
term_type "probe"  # small letters become capitals
term_keys Enter
term_wait_for "$(term_wide "Spielen")"
term_wait_for "$(term_wide "Benutzer: Gast")"
term_wait_for "$(term_wide "Welt:     PROBE")"
term_expect_row 1 "      $(term_wide "Morvane")"
[ -f "$TERM_WORK/welt/PROBE.wlt" ] || term_fail "the new world has no file"
term_pass "selections lead to the main menu"

wait_highlighted "Spielen"
term_keys M-h Down  # a key with Alt is an extended key, which the menu ignores (not an Esc)
wait_highlighted "Highscore"
term_keys Up Down Down
wait_highlighted "Welt"
term_keys Enter
term_wait_for "$(term_wide "Area bearbeiten/ hinzufügen")"
term_wait_gone "$(term_wide "Highscore")"
wait_highlighted "Welt wechseln"
term_keys Down Down Down Down
wait_highlighted "Passwort ändern"
term_keys Escape
term_wait_for "$(term_wide "Highscore")"
term_wait_gone "$(term_wide "Welt wechseln")"
wait_highlighted "Welt"
term_pass "world menu and back with Esc"

term_keys Down Enter  # "Benutzer": the guest goes straight to the user selection
term_wait_for "$(term_wide "Benutzer auswählen")"
term_keys Enter
term_wait_for "$(term_wide "Spielen")"
term_keys Down Enter  # "Highscore" on a world without areas
term_wait_for "$(term_wide "Keine Areas in Welt vorhanden")"
term_keys Escape a Enter
term_wait_gone "$(term_wide "Keine Areas")"
term_wait_for "$(term_wide "Spielen")"
term_pass "user selection and highscore message from the menu"

term_keys Down Down Escape
term_wait_exit 0 >/dev/null
term_wait_for "Morvane-Entwickler"
term_wait_for "Vielen Dank, dass Sie Morvane gespielt haben!"
term_expect_restored
screen=$(term_screen)
notice=$(printf '%s\n' "$screen" | grep -n "Morvane-Entwickler" | head -1 | cut -d: -f1)
[ "$notice" = 1 ] || term_fail "the screen was not cleared before the closing lines (rights notice on row $notice)"
[ "$(printf '%s\n' "$screen" | sed -n "$((notice + 1))p")" = "" ] || term_fail "no empty line after the rights notice"
[ "$(printf '%s\n' "$screen" | sed -n "$((notice + 2))p")" = "Vielen Dank, dass Sie Morvane gespielt haben!" ] ||
  term_fail "the closing notice is not below the empty line"
term_pass "Esc leaves with the closing notice and the terminal restored"

# A termination signal in the main menu ends the game in order.
term_start 40 25 "$MORVANE_BIN"
term_wait_for "Benutzer auswählen"
term_keys Enter
term_wait_for "PROBE"
term_keys Tab Enter  # the world made above, from the list
term_wait_for "Spielen"
term_signal TERM
term_wait_exit 143 >/dev/null
term_expect_restored
term_pass "SIGTERM in the main menu"

# A terminal without an alternate screen still shows the game's last screen when it is given
# back: the exit clears it, and the closing lines start at the top.
TERM_TYPE=linux term_start 40 25 "$MORVANE_BIN"
term_wait_for "Benutzer auswählen"
term_keys Enter
term_wait_for "PROBE"
term_keys Tab Enter
term_wait_for "Spielen"
term_keys Escape
term_wait_exit 0 >/dev/null
term_wait_for "Auf Wiedersehen."
[ "$(term_screen | grep -n "Morvane-Entwickler" | head -1 | cut -d: -f1)" = 1 ] ||
  term_fail "the last screen was not cleared before the closing lines: $(term_screen)"
term_screen | grep -q "Spielen" && term_fail "the main menu is still on the screen after the end"
term_pass "the closing lines on a cleared screen without an alternate screen"

# Start-up check: without welt/ or user/ one line on standard error and status 1, nothing else.
check_missing() {
  local dir=$1 expected=$2 status=0
  (cd "$dir" && "$MORVANE_BIN" </dev/null >"$TERM_SCRATCH/out" 2>"$TERM_SCRATCH/err") || status=$?
  [ "$status" = 1 ] || term_fail "start-up check in $dir: status $status"
  [ ! -s "$TERM_SCRATCH/out" ] || term_fail "start-up check wrote to standard output"
  [ "$(cat "$TERM_SCRATCH/err")" = "$expected" ] || term_fail "start-up check said: $(cat "$TERM_SCRATCH/err")"
}
mkdir -p "$TERM_SCRATCH/none" "$TERM_SCRATCH/nouser/welt"
check_missing "$TERM_SCRATCH/none" 'Morvane: Im Arbeitsverzeichnis fehlen die Verzeichnisse "welt" und "user".'
check_missing "$TERM_SCRATCH/nouser" 'Morvane: Im Arbeitsverzeichnis fehlt das Verzeichnis "user".'
status=0
(cd "$TERM_WORK" && "$MORVANE_BIN" </dev/null >"$TERM_SCRATCH/out" 2>"$TERM_SCRATCH/err") || status=$?
[ "$status" = 1 ] && grep -qF "ein Terminal" "$TERM_SCRATCH/err" || term_fail "without a terminal: status $status"
term_start 80 25 bash -c "cd '$TERM_SCRATCH/none' && exec '$MORVANE_BIN'"
term_wait_exit 1 >/dev/null
term_expect_restored
[ "$(term_flag alternate_on)" = 0 ] || term_fail "the start-up check took the terminal"
term_wait_for "fehlen die Verzeichnisse"
term_pass "start-up check, and no terminal"
