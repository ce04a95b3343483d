# A terminal smaller than 40 x 25 shows a notice instead of the game; the game comes back as soon
# as it is large enough, in the presentation that fits the new width. The cursor follows the model.
source "$MORVANE_TEST_LIB"
demo="$MORVANE_BUILD_DIR/platform/terminal_demo"
term_init

term_start 30 20 "$demo"
term_wait_for "mindestens 40 x 25"
term_wait_for "(30 x 20)"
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
[ "$shown" = 4 ] || term_fail "$shown rows in use beside the notice's 4"
term_pass "the notice on a cleared terminal"
