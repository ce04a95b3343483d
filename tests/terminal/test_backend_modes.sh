# The modes the game sets while it runs: mouse reports (normal tracking, SGR coordinates), which
# it drops, so that the wheel does nothing (not inside GNU screen); bracketed paste, which types a paste into a text field
# without its line breaks and does nothing elsewhere; xterm's Alt mode. All of them are given back
# at every end and while Ctrl-Z has stopped the game, and set again on resume. Inside a
# multiplexer an xterm sends Alt+1 as "±": F1 on the play screen, a character in a password field.
source "$MORVANE_TEST_LIB"
demo="$MORVANE_BUILD_DIR/platform/terminal_demo"
term_init
mkdir -p "$TERM_WORK/welt" "$TERM_WORK/user"
cp "$MORVANE_BUILD_DIR"/tools/welt/MORVANE.wlt "$MORVANE_BUILD_DIR"/tools/welt/MORVANE.whs "$TERM_WORK/welt/"

# modes FILE: how FILE leaves each mode, by the last time it sets or resets it: mouse tracking,
# SGR coordinates, bracketed paste (h set, l reset) and xterm's Alt mode (h set, r put back).
modes() {
  local mode out=""
  for mode in 1000 1006 2004 1036; do
    out+="$(grep -aoE $'\e\\[\\?'"$mode"'[hlr]' "$1" | tail -1 | tail -c 2 | head -c 1)"
  done
  echo "$out"
}
# split_at_stop: the recorded output up to the stop of Ctrl-Z (the harness's line) in
# $TERM_SCRATCH/until, what came after it in $TERM_SCRATCH/since.
split_at_stop() {
  python3 -c 'import sys
data = open(sys.argv[1], "rb").read()
at = data.index(b"__TERM_STOPPED__")
open(sys.argv[2], "wb").write(data[:at])
open(sys.argv[3], "wb").write(data[at:])' "$TERM_SESSION/output" "$TERM_SCRATCH/until" "$TERM_SCRATCH/since"
}
expect_modes() {  # FILE EXPECTED WHEN
  [ "$(modes "$1")" = "$2" ] || term_fail "modes $(modes "$1") $3, expected $2"
}
mouse() { echo "$(term_flag mouse_standard_flag)$(term_flag mouse_sgr_flag)"; }

TERM_TYPE=xterm-256color term_start_recorded 40 25 "$demo"
term_wait_for "Taste 0:."
[ "$(mouse)" = 11 ] || term_fail "mouse reports not asked for: $(mouse)"
expect_modes "$TERM_SESSION/output" hhhh "while running"
# Wheel notches and clicks in the SGR form and the older one, and a paste: no key.
term_bytes 1b 5b 3c 36 34 3b 31 30 3b 35 4d 1b 5b 3c 36 35 3b 31 30 3b 35 4d 1b 5b 3c 30 3b 33 3b 34 6d
term_bytes 1b 5b 4d 60 2a 2a 1b 5b 4d 20 c3 a4
term_paste $'ab\ncd'
term_type x
term_wait_for "Taste 1: 120."
term_pass "mouse reports and a paste give no key"

term_keys C-z
term_wait_stopped
[ "$(mouse)" = 00 ] || term_fail "mouse reports still on while stopped: $(mouse)"
split_at_stop
expect_modes "$TERM_SCRATCH/until" lllr "at the stop"
term_resume
term_wait_for "Terminal-Demo"
[ "$(mouse)" = 11 ] || term_fail "mouse reports not asked for again on resume: $(mouse)"
split_at_stop
expect_modes "$TERM_SCRATCH/since" hhhh "after resume"
term_keys q
term_wait_exit 0
term_expect_restored
expect_modes "$TERM_SESSION/output" lllr "at the end"
term_pass "given back on Ctrl-Z, set again on resume, given back at the end"

TERM_TYPE=xterm-256color term_start_recorded 40 25 "$demo"
term_wait_for "Taste 0:."
term_signal TERM
term_wait_exit 143
term_expect_restored
expect_modes "$TERM_SESSION/output" lllr "after SIGTERM"
term_pass "given back on a signal"

# Inside GNU screen (STY set), which holds a lone Esc while a window takes mouse reports, the game
# takes none; bracketed paste stays.
term_start_recorded 40 25 env STY=1.test "$demo"
term_wait_for "Taste 0:."
[ "$(mouse)" = 00 ] || term_fail "mouse reports asked for inside screen: $(mouse)"
grep -qaF $'\e[?2004h' "$TERM_SESSION/output" || term_fail "no bracketed paste inside screen"
term_keys q
term_wait_exit 0
term_expect_restored
term_pass "no mouse reports inside screen"

# The game's user form: "ab", a line break and "cd" pasted into the name make the name ABCD and
# create no user; "±" and "²" typed into the password are two characters. A paste on the user
# list (which takes no text) chooses nothing.
term_start_recorded 40 25 "$MORVANE_BIN"
term_wait_for "Benutzer auswählen"
term_paste $'ab\ncd'
term_keys Down Enter
term_wait_for "Benutzer erstellen"
term_paste $'ab\ncd'
term_wait_for "Benutzername:         ABCD"
term_keys Down
term_type "±²"
term_wait_for "Passwort:             **"
[ -z "$(ls "$TERM_WORK/user")" ] || term_fail "a user was created: $(ls "$TERM_WORK/user")"
term_keys Escape
term_wait_for "Benutzer auswählen"
term_pass "a paste in a text field and on a screen without text"

# The play screen: "±" restarts the area as F1 does, "d" pasted moves nothing. Then the abnormal
# end (the world file has lost its areas when the restart reads the area again) gives the modes
# back as well.
term_keys Enter
term_wait_for "MORVANE"
term_keys Tab Enter
term_wait_for "Spielen"
term_keys Enter
term_wait_for "Esc: auf-"
area_rows() { term_screen | sed -n 2,24p | cut -c1-30; }
start=$(area_rows)
term_keys Right
term_wait_until '[ "$(sed -n 2,24p | cut -c1-30)" != "$1" ]' "$start" "$TERM_TIMEOUT" || term_fail "Right did not move"
term_paste "dddd"
term_type "±"
term_wait_until '[ "$(sed -n 2,24p | cut -c1-30)" = "$1" ]' "$start" "$TERM_TIMEOUT" || term_fail "± did not restart the area"
truncate -s 111 "$TERM_WORK/welt/MORVANE.wlt"
term_type "±"
term_wait_exit 100
term_wait_for "Runtime error 100 at "
term_expect_restored
expect_modes "$TERM_SESSION/output" lll
term_pass "± restarts the area; the modes given back at the abnormal end"
