#!/bin/sh
# scripts/install-shared.sh GAMES_DIR GAME_DIR GROUP SAMPLES: the steps of `make install SHARED=1`
# that take root, made on the files as installed (below DESTDIR where a packager stages them):
# GAMES_DIR/morvane-shared becomes setgid GROUP (mode 2755), and the game directory GAME_DIR is
# laid out with the sample worlds of SAMPLES (scripts/setup-shared-dir.sh). Run as root, they are
# made; otherwise nothing is changed and they are printed as the commands to run as root.
set -eu
games=${1:?usage: install-shared.sh GAMES_DIR GAME_DIR GROUP SAMPLES}
dir=${2:?usage: install-shared.sh GAMES_DIR GAME_DIR GROUP SAMPLES}
group=${3:?usage: install-shared.sh GAMES_DIR GAME_DIR GROUP SAMPLES}
samples=${4:?usage: install-shared.sh GAMES_DIR GAME_DIR GROUP SAMPLES}
setup=$(cd "$(dirname "$0")" && pwd)/setup-shared-dir.sh

if [ "$(id -u)" = 0 ]; then
  chgrp "$group" "$games/morvane-shared"
  chmod 2755 "$games/morvane-shared"
  exec sh "$setup" "$dir" "$group" "$samples"
fi

# A word as the shell reads it back: in single quotes where it holds more than the plain characters.
quote() {
  case $1 in
    *[!-A-Za-z0-9_./+=:,@%]* | '') printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")" ;;
    *) printf '%s' "$1" ;;
  esac
}
echo "install-shared.sh: morvane-shared and its game directory need root; as root run:"
echo "  chgrp $(quote "$group") $(quote "$games/morvane-shared")"
echo "  chmod 2755 $(quote "$games/morvane-shared")"
echo "  sh $(quote "$setup") $(quote "$dir") $(quote "$group") $(quote "$samples")"
