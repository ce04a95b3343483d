# A game stopped with Ctrl-Z in the middle of a removal of saved world data holds the lock of the
# names (and its user's). A game started meanwhile waits for it at its start: after a second it
# says so in a box; Esc there ends it in order, with the files as they are. Once the stopped game
# is gone, a game waiting there goes on by itself.
source "$MORVANE_TEST_LIB"
term_init
here=$(dirname "$MORVANE_TEST_LIB")
python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import kill_sessions as k; k.lay_out(sys.argv[2]); k.add_world_data(sys.argv[2])' \
  "$here" "$TERM_WORK" || term_fail "cannot lay out the game directory"

# The first game: ANNA removes what she saved for ZZZ; the removal pauses after its first step.
term_start 40 25 env MORVANE_REMOVAL_STEP_MS=600000 "$MORVANE_SLOW_REMOVAL_BIN"
term_wait_for "Benutzer auswählen"
term_keys Tab Enter
term_wait_for "Bitte Passwort eingeben."
term_keys Enter
term_wait_for "Welt auswählen"
term_keys Tab Enter
term_wait_for "Spielen"
term_keys Down Down Down Enter Down Enter
term_wait_for "│ ZZZ"
term_keys Enter
term_wait_for "löschen [J/N]"
term_keys j Enter
term_wait_for "Bitte Passwort eingeben."
term_keys Enter
term_wait_file "$TERM_WORK/user/temp.tsr" "$TERM_TIMEOUT" "the removal did not start"
term_keys C-z
term_wait_stopped
holder=$(term_pid)
holder_socket=$TERM_SOCKET
trap 'kill -KILL "$holder" 2>/dev/null; tmux -S "$holder_socket" kill-server 2>/dev/null; term_cleanup' EXIT
TERM_SOCKET=""  # the next start keeps the stopped game's terminal
term_pass "a game stopped while it removes saved world data"

before=$(cd "$TERM_WORK/user" && md5sum -- *)
term_start 40 25 "$MORVANE_BIN"
term_wait_for "Ein anderer Spieler benutzt gerade"
term_wait_for "diese Dateien."
term_wait_for "Bitte warten ..."
term_wait_for "[Esc]: Spiel beenden"
term_keys Escape
term_wait_exit 0
term_wait_for "Auf Wiedersehen."
term_expect_restored
[ "$(cd "$TERM_WORK/user" && md5sum -- *)" = "$before" ] || term_fail "the files changed"
term_pass "a game started meanwhile says that it waits; Esc ends it in order"

term_start 40 25 "$MORVANE_BIN"
term_wait_for "Bitte warten ..."
kill -KILL "$holder"
term_wait_for "Benutzer auswählen"
term_wait_gone "Bitte warten ..."
expect_bytes "sorted(os.listdir('user'))" "['ANNA.uin', 'ANNA.usr', 'ANNA.utc']"
term_signal TERM
term_wait_exit 143
term_expect_restored
term_pass "once the stopped game is gone, the waiting one goes on by itself"
