# A terminal smaller than 40 x 25 shows a notice instead of the game, which names the way to end
# it; the game comes back as soon as it is large enough, in the presentation that fits the new
# width. The cursor follows the model. A terminal of fewer than 25 rows is asked once to grow and
# given its size back at the end, where it took the size asked for and still has it.
source "$MORVANE_TEST_LIB"
demo="$MORVANE_BUILD_DIR/platform/terminal_demo"
term_init

term_start 30 20 "$demo"
term_wait_for "mindestens 40 x 25"
term_wait_for "(30 x 20)"
term_wait_for "Strg+C beendet das Spiel."
term_type "a"  # nothing to type at while the game is not shown: dropped
# The key went in before this resize: once the new size shows, the program finds it waiting
# while the terminal is still small (and not only after the next resize).
term_resize 30 21
term_wait_for "(30 x 21)"
term_keys C-z
term_wait_stopped
term_resume
term_wait_for "(30 x 21)"
term_pass "notice on a small terminal, also after Ctrl-Z"

term_resize 40 25
term_wait_for "Terminal-Demo"
term_wait_for "Taste 0:."
term_resize 40 24
term_wait_for "(40 x 24)"
term_resize 39 25
term_wait_for "(39 x 25)"
term_resize 90 26
term_wait_for "$(term_wide Terminal-Demo)"
term_expect_row 4 "     ╔═════╗ ┌─────┐"
term_pass "back as soon as it is large enough"

term_keys Up
term_wait_for "$(term_wide "Taste 1: 0 72.")"
[ "$(term_flag cursor_flag)" = 0 ] || term_fail "cursor shown while the model hides it"
term_keys c
term_wait_for "$(term_wide "Taste 2: 99.")"
# The model's cursor at (5, 14): terminal column 5 + 2 * 4, row 13 (from 0).
[ "$(term_flag cursor_flag) $(term_flag cursor_x) $(term_flag cursor_y)" = "1 13 13" ] ||
  term_fail "cursor: $(term_flag cursor_flag) at $(term_flag cursor_x),$(term_flag cursor_y)"
term_pass "cursor at the model's place, visible only when the model shows it"

term_keys q
term_wait_exit 0
term_expect_restored
term_pass "ends with the terminal as before"

# The notice clears the whole terminal when it first comes up: nothing of the game's screen stays
# beside it (the game's colours and cursor position are not the terminal's own).
mkdir -p "$TERM_WORK/welt" "$TERM_WORK/user"
term_start 80 25 "$MORVANE_BIN"
term_wait_for "$(term_wide "Benutzer auswählen")"
term_resize 30 20
term_wait_for "(30 x 20)"
shown=$(term_screen | grep -c '[^ ]')
[ "$shown" = 5 ] || term_fail "$shown rows in use beside the notice's 5"
term_pass "the notice on a cleared terminal"
term_keys C-c
term_wait_exit 130
term_expect_restored
term_pass "Ctrl-C ends the game from the notice"

# An 80 x 24 terminal is asked for 25 rows once. Here (as tmux does) it keeps its size, and the
# notice comes; a size the player then gives it is no size the game set, and is not given back.
term_start_recorded 80 24 "$MORVANE_BIN"
term_wait_for "(80 x 24)"
[ "$(grep -aoE $'\e\\[8;[0-9]+;[0-9]+t' "$TERM_SESSION/output" | wc -l)" = 1 ] || term_fail "not asked once to grow"
grep -qaF $'\e[8;25;80t' "$TERM_SESSION/output" || term_fail "not asked for 25 rows"
term_resize 90 30
term_wait_for "$(term_wide "Benutzer auswählen")"
term_keys C-c
term_wait_exit 130
[ "$(grep -aoE $'\e\\[8;[0-9]+;[0-9]+t' "$TERM_SESSION/output" | wc -l)" = 1 ] || term_fail "a size the game did not set was given back"
term_pass "a terminal that does not grow: the notice, no size given back"

# Konsole would take 25 rows for its screen without growing its window, the game's top row out
# of sight: it is not asked, and the notice comes.
term_start_recorded 80 24 env KONSOLE_VERSION=221203 "$MORVANE_BIN"
term_wait_for "(80 x 24)"
! grep -qaE $'\e\\[8;[0-9]+;[0-9]+t' "$TERM_SESSION/output" || term_fail "Konsole asked to grow"
term_keys C-c
term_wait_exit 130
term_pass "Konsole is not asked to grow"

# The terminal takes the size asked for (the test resizes it as an emulator would): it gets its
# size back while Ctrl-Z has stopped the game, is asked again on resume, and gets it back at the
# end. The requests alone are in the recorded output: tmux itself changes no size.
count_requests() { grep -aoF "$1" "$TERM_SESSION/output" | wc -l; }
term_start_recorded 30 20 "$MORVANE_BIN"
term_wait_for "(30 x 20)"
grep -qaF $'\e[8;25;40t' "$TERM_SESSION/output" || term_fail "not asked for 40 x 25"
term_resize 40 25
term_wait_for "Benutzer auswählen"
term_keys C-z
term_wait_stopped
[ "$(count_requests $'\e[8;20;30t')" = 1 ] || term_fail "the size not given back on Ctrl-Z"
term_resize 30 20
term_wait_size 30 20
term_resume
term_wait_for "(30 x 20)"
term_wait_until '[ "$(count_requests "$1")" = 2 ]' $'\e[8;25;40t' "$TERM_TIMEOUT" || term_fail "not asked again on resume"
term_resize 40 25
term_wait_for "Benutzer auswählen"
term_keys C-c
term_wait_exit 130
[ "$(count_requests $'\e[8;20;30t')" = 2 ] || term_fail "the size not given back at the end"
term_pass "a terminal that grows: its size back on Ctrl-Z and at the end, asked again on resume"
