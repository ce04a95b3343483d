# Kill tests: hundreds of sessions of the program with random keys after the login, each ended by
# SIGKILL or SIGTERM at a random moment; the game files must stay sound and SIGTERM must give the
# terminal back; a quarter of the runs are killed in the middle of a removal of saved world data
# (kill_sessions.py says what is checked). Bounded to about 90 seconds.
set -eu
exec python3 "$(dirname "$0")/kill_sessions.py" "$MORVANE_BIN" --runs 300 --seconds 90
