#!/bin/sh
# The root steps of `make install SHARED=1` on a staged tree (DESTDIR), with stand-ins for id,
# chgrp, chmod, chown and install: as root they act on the staged files and lay out the staged
# game directory; as another user they change nothing and print the commands to run as root.
set -u
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-shared.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir "$bin"
for tool in id chgrp chmod chown install; do
  printf '#!/bin/sh\n[ %s != id ] || { echo "$STUB_UID"; exit 0; }\necho "%s $*" >>"$STUB_LOG"\n' "$tool" "$tool" >"$bin/$tool"
  /bin/chmod +x "$bin/$tool"
done
stage="$work/stage dir"  # a blank in it, as a packager's path may have
mkdir -p "$stage/usr/games" "$stage/usr/share/games/morvane/welt"
: >"$stage/usr/games/morvane-shared"
: >"$stage/usr/share/games/morvane/welt/MORVANE.wlt"
: >"$stage/usr/share/games/morvane/welt/MORVANE.whs"
run() {
  STUB_UID=$1 STUB_LOG=$work/log PATH=$bin:$PATH sh "$script" "$stage/usr/games" "$stage/var/games/morvane" games \
    "$stage/usr/share/games/morvane/welt" >"$work/out" 2>&1
}
failures=0
fail() {
  echo "FAIL $1"
  cat "$work/out" "$work/log" 2>/dev/null
  failures=$((failures + 1))
}

run 1000 || fail "as a user: status $?"
setup=$(cd "$(dirname "$script")" && pwd)/setup-shared-dir.sh
expected="install-shared.sh: morvane-shared and its game directory need root; as root run:
  chgrp games '$stage/usr/games/morvane-shared'
  chmod 2755 '$stage/usr/games/morvane-shared'
  sh $setup '$stage/var/games/morvane' games '$stage/usr/share/games/morvane/welt'"
if [ "$(cat "$work/out")" = "$expected" ] && [ ! -e "$work/log" ] && [ ! -e "$stage/var" ]; then
  echo "ok   as a user: the commands printed, nothing changed"
else
  fail "as a user: printed (and did):"
fi

rm -f "$work/log"
run 0 || fail "as root: status $?"
expected="chgrp games $stage/usr/games/morvane-shared
chmod 2755 $stage/usr/games/morvane-shared
chown root:root $stage/var/games/morvane
chmod 0755 $stage/var/games/morvane
chown root:games $stage/var/games/morvane/welt $stage/var/games/morvane/user
chmod 2770 $stage/var/games/morvane/welt $stage/var/games/morvane/user
install -o root -g games -m 0640 $stage/usr/share/games/morvane/welt/MORVANE.wlt $stage/var/games/morvane/welt/
install -o root -g games -m 0660 $stage/usr/share/games/morvane/welt/MORVANE.whs $stage/var/games/morvane/welt/"
if [ "$(cat "$work/log")" = "$expected" ] && [ -d "$stage/var/games/morvane/user" ]; then
  echo "ok   as root: the staged files and the staged game directory"
else
  fail "as root, did:"
fi
[ "$failures" = 0 ]
