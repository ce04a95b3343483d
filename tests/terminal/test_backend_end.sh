# The program gives the terminal back as it found it: at a normal end, on SIGTERM while it waits
# for a key, on SIGHUP while it polls, on Ctrl-C; Ctrl-Z gives it back and resuming redraws.
source "$MORVANE_TEST_LIB"
demo="$MORVANE_BUILD_DIR/platform/terminal_demo"
term_init

term_start 40 25 "$demo"
term_wait_for "Taste 0:."
[ "$(term_flag alternate_on)" = 1 ] || term_fail "the game is not on the alternate screen"
term_keys c  # the cursor shown at the end too
term_wait_for "Taste 1: 99."
term_keys q
term_wait_exit 0
term_wait_for "Demo beendet."
term_expect_restored
term_pass "normal end"

term_start 40 25 "$demo"
term_wait_for "Taste 0:."
term_signal TERM
term_wait_exit 143
term_expect_restored
term_pass "SIGTERM in a key wait"

term_start 80 25 "$demo" poll
term_wait_for "$(term_wide "Zeit 1")"
term_signal HUP
term_wait_exit 129
term_expect_restored
term_pass "SIGHUP while polling"

term_start 40 25 "$demo"
term_wait_for "Taste 0:."
term_keys C-z
term_wait_stopped
term_expect_stopped_restored
[ "$(term_flag alternate_on)" = 0 ] || term_fail "still on the alternate screen while stopped"
term_resume
term_wait_for "Terminal-Demo"
term_wait_for "Taste 0:."
term_keys Down
term_wait_for "Taste 1: 0 80."
term_pass "Ctrl-Z and resume"

term_keys C-c
term_wait_exit 130
term_expect_restored
term_pass "Ctrl-C"
