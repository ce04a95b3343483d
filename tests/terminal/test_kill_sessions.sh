# Kill test, the short set of `make test`: sessions of the program with random keys after the
# login, each ended by SIGKILL or SIGTERM at a random moment, a quarter of them in the middle of a
# removal of saved world data (kill_sessions.py says what is checked). A fixed seed, a few
# seconds; `make stress` runs the long set with a new seed.
set -eu
exec python3 "$(dirname "$0")/kill_sessions.py" "$MORVANE_SLOW_REMOVAL_BIN" --runs 32 --workers 8 --seed 1 --seconds 30
