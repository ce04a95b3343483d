# Real-terminal test harness: runs a program in a detached tmux session of a given size, types
# keys at it, reads the screen back, and checks that the terminal is given back as it was found.
#
# Typical test script:
#
#   source "$MORVANE_TEST_LIB"
#   term_init                          # scratch dir; everything is cleaned up on exit
#   mkdir -p "$TERM_WORK/welt" "$TERM_WORK/user"
#   term_start 80 25 "$MORVANE_BIN"    # the program runs in $TERM_WORK
#   term_wait_for "Hauptmenü"          # fails the test (with the screen) after a timeout
#   term_keys Down Enter Escape        # tmux key names
#   term_wait_exit 0                   # the program ended with status 0
#   term_expect_restored               # tty settings and cursor as before the start
#   term_pass "menus"
#
# Settings (environment, before term_start):
#   TERM_TYPE     terminal type inside the session (default tmux-256color)
#   TERM_LANG     LANG for the program (default C.UTF-8; LC_ALL is cleared)
#   TERM_TIMEOUT  default seconds for the waits (default 10)
#
# The program is started through a small shell with job control: Ctrl-Z stops only the program
# (term_wait_stopped / term_resume), and after the program ends the shell records its status and
# the tty settings and stays, so that the screen can still be read.

set -u

TERM_SCRATCH=""   # scratch directory of this test
TERM_WORK=""      # working directory of the program
TERM_SESSION=""   # what the shell of the current session records (pid, status, stty.*, flags.*)
TERM_SESSIONS=0   # sessions started so far
TERM_SOCKET=""    # the tmux server of the current session
# Cursor visibility, keypad modes, alternate screen and mouse reports (normal tracking, SGR
# coordinates), as tmux tells them of a pane.
TERM_FLAGS_FORMAT='#{cursor_flag} #{keypad_cursor_flag} #{keypad_flag} #{alternate_on} #{mouse_standard_flag} #{mouse_sgr_flag}'
TERM_TIMEOUT=${TERM_TIMEOUT:-10}
TERM_TARGET="morvane-test"

# term_init: makes the scratch directory (with $TERM_WORK in it) and arranges the cleanup.
term_init() {
  TERM_SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/morvane-term.XXXXXX")
  TERM_WORK="$TERM_SCRATCH/work"
  mkdir -p "$TERM_WORK"
  trap term_cleanup EXIT
}

# term_kill_program: ends a program that is still running with SIGKILL. A program that would
# otherwise only see the session's hang-up is not left behind (a sanitizer build can get stuck
# in its exit-time checks once its terminal is gone).
term_kill_program() {
  if [ -s "$TERM_SESSION/pid" ] && [ ! -s "$TERM_SESSION/status" ]; then
    kill -KILL "$(cat "$TERM_SESSION/pid")" 2>/dev/null || true
  fi
}

# term_end_session: ends the program and the tmux server of the current session. Its shell may
# still record the program's status afterwards, in its own directory, which no later session reads.
term_end_session() {
  [ -n "$TERM_SOCKET" ] || return 0
  term_kill_program
  term_tmux kill-server >/dev/null 2>&1 || true
}

# term_cleanup: ends the session and removes the scratch directory.
term_cleanup() {
  if [ -n "$TERM_SCRATCH" ]; then
    term_end_session
    rm -rf "$TERM_SCRATCH"
  fi
}

# term_wait_file FILE SECONDS MESSAGE: waits until FILE is there and not empty; fails the test
# with MESSAGE otherwise.
term_wait_file() {
  local tries=0
  while [ ! -s "$1" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt $(($2 * 20)) ] || term_fail "$3"
    sleep 0.05
  done
}

# term_tmux ARGS...: tmux on this test's private server.
term_tmux() {
  LC_ALL=C.UTF-8 tmux -u -S "$TERM_SOCKET" -f "$TERM_SCRATCH/tmux.conf" "$@"
}

# term_start COLUMNS ROWS PROGRAM [ARGS...]: starts the program in a new session of that size.
# Waits until the program runs (its pid is in $TERM_SESSION/pid). A session of an earlier
# term_start is ended first.
term_start() {
  local columns=$1 rows=$2
  shift 2
  [ -z "$TERM_SOCKET" ] || [ ! -S "$TERM_SOCKET" ] || term_end_session
  TERM_SESSIONS=$((TERM_SESSIONS + 1))
  TERM_SESSION="$TERM_SCRATCH/session.$TERM_SESSIONS"
  # A server of its own for each session: the one just ended may still be going away.
  TERM_SOCKET="$TERM_SCRATCH/tmux.$TERM_SESSIONS.sock"
  mkdir -p "$TERM_SESSION"
  cat >"$TERM_SCRATCH/tmux.conf" <<EOF
set -g status off
set -g default-terminal "${TERM_TYPE:-tmux-256color}"
set -g remain-on-exit on
set -s escape-time 0
EOF
  cat >"$TERM_SCRATCH/run.sh" <<'EOF'
S=$1
cd "$2" || exit 1
shift 2
unset LC_ALL LC_CTYPE
# The program's terminal is this tmux pane, whatever terminal the tests were started in.
unset STY KONSOLE_VERSION
export LANG=$TERM_LANG
stty -g >"$S/stty.before"
tmux display -p -t "$TMUX_PANE" "$TERM_FLAGS_FORMAT" >"$S/flags.before"
set -m
bash -c 'echo $$ >"$0/pid.new"; mv "$0/pid.new" "$0/pid"; exec "$@"' "$S" "$@"
status=$?
while [ "$status" -eq 148 ]; do
  stty -g >"$S/stty.stopped"
  echo "__TERM_STOPPED__"
  read -r _
  fg >/dev/null
  status=$?
done
stty -g >"$S/stty.after"
echo "$status" >"$S/status"
echo "__TERM_EXITED__ $status"
exec sleep 100000
EOF
  term_tmux new-session -d -s "$TERM_TARGET" -x "$columns" -y "$rows" \
    env TERM_LANG="${TERM_LANG:-C.UTF-8}" TERM_FLAGS_FORMAT="$TERM_FLAGS_FORMAT" \
    bash "$TERM_SCRATCH/run.sh" "$TERM_SESSION" "$TERM_WORK" "$@"
  term_wait_file "$TERM_SESSION/pid" "$TERM_TIMEOUT" "the program did not start"
}

# term_start_recorded COLUMNS ROWS PROGRAM [ARGS...]: term_start, with everything the session
# shows from the program's start on recorded in $TERM_SESSION/output (the program waits for the
# file "go", made once the recording runs).
term_start_recorded() {
  local columns=$1 rows=$2
  shift 2
  rm -f "$TERM_WORK/go"
  term_start "$columns" "$rows" bash -c 'while [ ! -e go ]; do sleep 0.02; done; exec "$0" "$@"' "$@"
  term_tmux pipe-pane -o -t "$TERM_TARGET" "cat >'$TERM_SESSION/output'"
  touch "$TERM_WORK/go"
}

# term_paste TEXT: pastes TEXT as the terminal does (its line breaks as CR), bracketed when the
# program asked for bracketed paste.
term_paste() {
  term_tmux set-buffer -b morvane-test -- "$1"
  term_tmux paste-buffer -p -d -b morvane-test -t "$TERM_TARGET"
}

# term_pid: the program's process id.
term_pid() { cat "$TERM_SESSION/pid"; }

# term_screen: the pane's text, one line per row (trailing blanks removed).
term_screen() { term_tmux capture-pane -p -t "$TERM_TARGET"; }

# term_screen_escapes: the pane's text with its colours and attributes as escape sequences.
term_screen_escapes() { term_tmux capture-pane -p -e -t "$TERM_TARGET"; }

# term_row N: row N (from 1) of the pane.
term_row() { term_screen | sed -n "${1}p"; }

# term_keys KEY...: sends tmux key names (Up, F1, Enter, Escape, C-c, BSpace, a, ...).
term_keys() { term_tmux send-keys -t "$TERM_TARGET" "$@"; }

# term_bytes HEX...: sends raw bytes, given in hex (1b 5b 41), as a terminal of another type would.
term_bytes() { term_tmux send-keys -t "$TERM_TARGET" -H "$@"; }

# term_type TEXT: types TEXT literally (UTF-8 letters such as ä included).
term_type() { term_tmux send-keys -t "$TERM_TARGET" -l "$1"; }

# term_resize COLUMNS ROWS: gives the terminal a new size (the program gets SIGWINCH).
term_resize() { term_tmux resize-window -t "$TERM_TARGET" -x "$1" -y "$2"; }

# term_wait_size COLUMNS ROWS: waits until the program's terminal has that size (tmux passes a
# new size on to it a little later).
term_wait_size() {
  local tty tries=0
  tty=$(term_flag pane_tty)
  until [ "$(stty -F "$tty" size 2>/dev/null)" = "$2 $1" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt $((TERM_TIMEOUT * 20)) ] || term_fail "the terminal did not get the size $1 x $2"
    sleep 0.05
  done
}

# term_flag NAME: a tmux pane flag such as cursor_flag (1: cursor visible), alternate_on,
# keypad_cursor_flag, cursor_x, cursor_y (from 0).
term_flag() { term_tmux display -p -t "$TERM_TARGET" "#{$1}"; }

# term_signal SIGNAL: sends the signal (TERM, HUP, INT, ...) to the program.
term_signal() { kill -s "$1" "$(term_pid)"; }

# term_wait_for TEXT [SECONDS]: waits until TEXT appears on the screen; fails the test otherwise.
term_wait_for() {
  term_wait_until "grep -qF -- \"\$1\"" "$1" "${2:-$TERM_TIMEOUT}" || term_fail "timed out waiting for: $1"
}

# term_wait_gone TEXT [SECONDS]: waits until TEXT is no longer on the screen.
term_wait_gone() {
  term_wait_until "! grep -qF -- \"\$1\"" "$1" "${2:-$TERM_TIMEOUT}" || term_fail "timed out waiting for this to go: $1"
}

# term_wait_until TEST ARG SECONDS: runs the shell TEST with the screen on standard input and $1 set
# to ARG, until it succeeds (0) or the time is up (1).
term_wait_until() {
  local test=$1 arg=$2 seconds=$3 tries=0
  while :; do
    if term_screen | (set -- "$arg"; eval "$test"); then return 0; fi
    tries=$((tries + 1))
    [ "$tries" -lt $((seconds * 20)) ] || return 1
    sleep 0.05
  done
}

# term_wait_exit [STATUS [SECONDS]]: waits until the program has ended. With STATUS given, fails
# the test when the exit status differs; without, prints the status. (Call it directly, not in
# $(...), where a failure would end only the subshell.)
term_wait_exit() {
  local want=${1:-} status
  term_wait_file "$TERM_SESSION/status" "${2:-$TERM_TIMEOUT}" "the program did not end"
  status=$(cat "$TERM_SESSION/status")
  if [ -z "$want" ]; then
    echo "$status"
  elif [ "$status" != "$want" ]; then
    term_fail "exit status $status, expected $want"
  fi
}

# term_wait_stopped [SECONDS]: waits until Ctrl-Z has stopped the program and the shell is back.
term_wait_stopped() { term_wait_for "__TERM_STOPPED__" "${1:-$TERM_TIMEOUT}"; }

# term_resume: brings a stopped program back to the foreground (as "fg" does).
term_resume() { term_keys Enter; }

# term_flags: cursor visibility, keypad modes and alternate screen, as recorded before the start.
term_flags() { term_tmux display -p -t "$TERM_TARGET" "$TERM_FLAGS_FORMAT"; }

# term_expect_restored: after the program ended: the tty settings (stty -g) are those from before
# the start, the cursor is visible as it was, the keypad modes and mouse reports are off again and
# the normal screen is back.
term_expect_restored() {
  cmp -s "$TERM_SESSION/stty.before" "$TERM_SESSION/stty.after" ||
    term_fail "tty settings changed: $(cat "$TERM_SESSION/stty.before") -> $(cat "$TERM_SESSION/stty.after")"
  local before after
  before=$(cat "$TERM_SESSION/flags.before")
  after=$(term_flags)
  [ "$before" = "$after" ] || term_fail "terminal state (cursor keypad keypad alternate mouse sgr) $before -> $after"
}

# term_expect_stopped_restored: while the program is stopped by Ctrl-Z, the tty settings are
# those from before the start.
term_expect_stopped_restored() {
  cmp -s "$TERM_SESSION/stty.before" "$TERM_SESSION/stty.stopped" || term_fail "tty settings not given back on Ctrl-Z"
}

# term_expect_row N TEXT: row N of the screen is exactly TEXT (trailing blanks ignored).
term_expect_row() {
  local row
  row=$(term_row "$1")
  [ "${row%"${row##*[! ]}"}" = "$2" ] || term_fail "row $1 is '$row', expected '$2'"
}

# term_wide TEXT: TEXT as it shows when each cell is two columns wide (80 columns and more): every
# character followed by a blank (box-drawing strokes excepted, which continue: write those out).
term_wide() {
  local LC_ALL=C.UTF-8 text=$1 out="" i
  for ((i = 0; i < ${#text}; i++)); do out+="${text:i:1} "; done
  printf '%s' "${out% }"
}

# expect_bytes EXPR EXPECTED: the game's files in $TERM_WORK, read by e2e_bytes.py (which knows
# their layout), give EXPECTED for the Python expression EXPR.
expect_bytes() {
  local out
  out=$(python3 "$(dirname "$MORVANE_TEST_LIB")/e2e_bytes.py" "$TERM_WORK" "$1" "$2") || term_fail "$out"
}

# term_fail MESSAGE: ends the test as failed, with the screen for the log.
term_fail() {
  echo "FAIL: $1" >&2
  if [ -n "$TERM_SCRATCH" ] && [ -n "$TERM_SOCKET" ] && [ -S "$TERM_SOCKET" ]; then
    echo "--- screen ---" >&2
    term_screen >&2 || true
    echo "--------------" >&2
  fi
  exit 1
}

# type_fields TEXT...: types each TEXT into a form field, moving down after all but the last.
type_fields() {
  while [ $# -gt 1 ]; do
    term_type "$1"
    term_keys Down
    shift
  done
  term_type "$1"
}

# choose_guest_and_sample_world USERS WORLD: waits for the user list (its title USERS), takes the
# guest, waits for the world WORLD in the list and takes it.
choose_guest_and_sample_world() {
  term_wait_for "$1"
  term_keys Enter
  term_wait_for "$2"
  term_keys Tab Enter
}

# term_first_launch LAUNCHER SAMPLES: starts the installed morvane-play with a fresh home, checks
# that it made the player's game directory with the sample world of SAMPLES in it, and goes on to
# the world list. Sets $home to that home and $game to that directory.
term_first_launch() {
  home="$TERM_SCRATCH/home"
  game="$home/.local/share/morvane"
  mkdir -p "$home"
  term_start 40 25 env -u XDG_DATA_HOME HOME="$home" "$1"
  term_wait_for "Benutzer auswählen"
  [ -d "$game/user" ] || term_fail "no user/ in $game"
  cmp -s "$game/welt/MORVANE.wlt" "$2/MORVANE.wlt" || term_fail "the sample world was not copied"
  [ -e "$game/welt/MORVANE.whs" ] || term_fail "the sample world's highscore file was not copied"
  term_keys Enter
  term_wait_for "MORVANE"
}

# term_pass MESSAGE: notes a passed check.
term_pass() { echo "ok: $1"; }
