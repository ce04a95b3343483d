#!/usr/bin/env bash
# The built Debian package, unpacked with dpkg -x into a scratch root: it holds the programs
# (morvane-shared setgid games, the tools in /usr/bin), the sample worlds, the man pages, the
# documentation and the desktop files where they belong; its maintainer scripts lay out and remove
# the shared game directory; its morvane-play starts morvane-shared, and without that one, started
# in a real terminal with a fresh home, makes the player's game directory with the sample worlds
# and shows the first screen; the package's own test (debian/tests) passes on it.
# usage: tests/packaging/deb_test.sh PACKAGE.deb
deb=$(readlink -f "${1:?usage: deb_test.sh PACKAGE.deb}")
export MORVANE_TEST_LIB
MORVANE_TEST_LIB=$(cd "$(dirname "$0")/../terminal" && pwd)/lib.sh
source "$MORVANE_TEST_LIB"
term_init

root="$TERM_SCRATCH/root"
dpkg -x "$deb" "$root" || term_fail "dpkg -x $deb failed"
for f in usr/games/morvane usr/games/morvane-shared usr/bin/morvane-import usr/bin/morvane-export usr/bin/morvane-solve usr/games/morvane-play \
  usr/share/games/morvane/welt/MORVANE.wlt usr/share/games/morvane/welt/MORVANE.whs \
  usr/share/man/man6/morvane.6.gz usr/share/man/man6/morvane-play.6.gz usr/share/man/man6/morvane-import.6.gz \
  usr/share/man/man6/morvane-export.6.gz \
  usr/share/man/man6/morvane-solve.6.gz usr/share/man/man6/morvane-shared.6.gz usr/share/man/man5/morvane.5.gz \
  usr/share/applications/invalid.morvane.Morvane.desktop usr/share/metainfo/invalid.morvane.Morvane.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/invalid.morvane.Morvane.svg usr/share/doc/morvane/copyright \
  usr/share/doc/morvane/README.md usr/share/doc/morvane/worlds/README.md; do
  [ -e "$root/$f" ] || [ -e "$root/$f.gz" ] || term_fail "not in the package: $f"  # the larger documents compressed
done
grep -qx 'Exec=/usr/games/morvane-play' "$root/usr/share/applications/invalid.morvane.Morvane.desktop" ||
  term_fail "the menu entry does not start /usr/games/morvane-play"
shared_entry=$(dpkg -c "$deb" | grep ' \./usr/games/morvane-shared$')
case $shared_entry in
  "-rwxr-sr-x root/games "*) ;;
  *) term_fail "morvane-shared is not root:games 2755 in the package: $shared_entry" ;;
esac
term_pass "the package's files"

# The maintainer scripts on the unpacked tree (DPKG_ROOT), under fakeroot where the test is not
# root: postinst lays out the shared game directory and copies the sample worlds once, purging
# removes it.
control="$TERM_SCRATCH/control"
dpkg-deb -e "$deb" "$control" || term_fail "dpkg-deb -e failed"
as_root=
[ "$(id -u)" = 0 ] || as_root=fakeroot
# shellcheck disable=SC2016
$as_root sh -eu -c '
  root=$1 control=$2 dir=$1/var/games/morvane
  DPKG_ROOT=$root sh "$control/postinst" configure
  stat -c "%U:%G %a %n" "$dir" "$dir/welt" "$dir/user" "$dir/welt/MORVANE.wlt" "$dir/welt/MORVANE.whs" | sed "s|$root||"
  rm "$dir/welt/MORVANE.wlt" "$dir/welt/MORVANE.whs"
  chmod 0777 "$dir/user"
  DPKG_ROOT=$root sh "$control/postinst" configure
  ls -A "$dir/welt" | sed "s/^/again: /"
  stat -c "again: %U:%G %a %n" "$dir/user" | sed "s|$root||"
  DPKG_ROOT=$root sh "$control/postrm" purge
  [ -e "$dir" ] || echo "purged"
' sh "$root" "$control" >"$TERM_SCRATCH/scripts.out" 2>&1 || term_fail "the maintainer scripts failed: $(cat "$TERM_SCRATCH/scripts.out")"
expected="root:root 755 /var/games/morvane
root:games 2770 /var/games/morvane/welt
root:games 2770 /var/games/morvane/user
root:games 640 /var/games/morvane/welt/MORVANE.wlt
root:games 660 /var/games/morvane/welt/MORVANE.whs
again: root:games 2770 /var/games/morvane/user
purged"
[ "$(cat "$TERM_SCRATCH/scripts.out")" = "$expected" ] ||
  term_fail "the maintainer scripts gave:
$(cat "$TERM_SCRATCH/scripts.out")
expected:
$expected"
term_pass "postinst lays out /var/games/morvane and copies the sample worlds once; purge removes it"

# With morvane-shared beside it, morvane-play starts that one: here, without the machine's game
# directory, it names the directory it misses.
if [ ! -e /var/games/morvane ]; then
  term_start 60 25 "$root/usr/games/morvane-play"
  term_wait_exit 1
  term_wait_for "Morvane: Das Spielverzeichnis /var/games/morvane fehlt."
  term_pass "morvane-play starts morvane-shared, which plays in /var/games/morvane only"
else
  echo "note: /var/games/morvane exists on this machine; morvane-play was not started on the shared game"
fi
rm "$root/usr/games/morvane-shared"

term_first_launch "$root/usr/games/morvane-play" "$root/usr/share/games/morvane/welt"
term_signal TERM
term_wait_exit 143
term_pass "the unpacked morvane-play sets up ~/.local/share/morvane and shows the first screen"

MORVANE_GAMES="$root/usr/games" bash "$(dirname "$0")/../../debian/tests/play-area" ||
  term_fail "the package's own test (debian/tests/play-area) failed on the unpacked package"
