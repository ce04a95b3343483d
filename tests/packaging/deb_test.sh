#!/usr/bin/env bash
# The built Debian package, unpacked with dpkg -x into a scratch root: it holds the programs,
# the sample worlds, the man pages and the desktop files where they belong, and its morvane-play,
# started in a real terminal with a fresh home, makes the game directory with the sample worlds
# and shows the first screen.
# usage: tests/packaging/deb_test.sh PACKAGE.deb
deb=$(readlink -f "${1:?usage: deb_test.sh PACKAGE.deb}")
export MORVANE_TEST_LIB
MORVANE_TEST_LIB=$(cd "$(dirname "$0")/../terminal" && pwd)/lib.sh
source "$MORVANE_TEST_LIB"
term_init

root="$TERM_SCRATCH/root"
dpkg -x "$deb" "$root" || term_fail "dpkg -x $deb failed"
for f in usr/games/morvane usr/games/morvane-import usr/games/morvane-solve usr/games/morvane-play \
  usr/share/games/morvane/welt/MORVANE.wlt usr/share/games/morvane/welt/MORVANE.whs \
  usr/share/man/man6/morvane.6.gz usr/share/man/man6/morvane-play.6.gz usr/share/man/man6/morvane-import.6.gz \
  usr/share/man/man6/morvane-solve.6.gz \
  usr/share/applications/invalid.morvane.Morvane.desktop usr/share/metainfo/invalid.morvane.Morvane.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/invalid.morvane.Morvane.svg usr/share/doc/morvane/copyright; do
  [ -e "$root/$f" ] || term_fail "not in the package: $f"
done
term_pass "the package's files"

home="$TERM_SCRATCH/home"
game="$home/.local/share/morvane"
mkdir -p "$home"
term_start 40 25 env -u XDG_DATA_HOME HOME="$home" "$root/usr/games/morvane-play"
term_wait_for "Benutzer auswählen"
[ -d "$game/user" ] || term_fail "no user/ in $game"
cmp -s "$game/welt/MORVANE.wlt" "$root/usr/share/games/morvane/welt/MORVANE.wlt" || term_fail "the sample world was not copied"
[ -e "$game/welt/MORVANE.whs" ] || term_fail "the sample world's highscore file was not copied"
term_keys Enter
term_wait_for "MORVANE"
term_signal TERM
term_wait_exit 143
term_pass "the unpacked morvane-play sets up ~/.local/share/morvane and shows the first screen"
