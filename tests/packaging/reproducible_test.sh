#!/bin/sh
# tests/packaging/reproducible_test.sh DIR_A DIR_B: builds the Debian package twice from this tree,
# as `make deb` does, in two folders of different paths and depths, the second with the clock
# 77 hours on (faketime), another time zone, LANG and umask, and compares the packages byte for
# byte. Their checksums are printed; the status is 1 when any differs.
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
a=${1:?usage: reproducible_test.sh DIR_A DIR_B}
b=${2:?usage: reproducible_test.sh DIR_A DIR_B}
jobs=${JOBS:-$(nproc)}
command -v faketime >/dev/null || { echo "reproducible_test.sh: faketime is missing (apt-get install faketime)" >&2; exit 2; }

build() {  # build DIR [COMMAND PREFIX...]
  dir=$1
  shift
  rm -rf "$dir"
  mkdir -p "$dir/morvane"
  (cd "$src" && tar -cf - --exclude=./build --exclude=./run --exclude=.git --exclude=__pycache__ --exclude='*.swp' .) |
    tar -xf - -C "$dir/morvane"
  (cd "$dir/morvane" && "$@" dpkg-buildpackage -us -uc -b -j"$jobs") >"$dir/build.log" 2>&1 ||
    { tail -30 "$dir/build.log" >&2; echo "reproducible_test.sh: the build in $dir failed" >&2; exit 1; }
}

build "$a" env
# libfaketime shifts the clock only (no shared memory, the monotonic clock left alone), so that
# the package's timing tests still hold; man-db's sandbox, which forbids what libfaketime does,
# is off for the test of the man pages.
build "$b/one/level/deeper" env FAKETIME_DISABLE_SHM=1 FAKETIME_DONT_FAKE_MONOTONIC=1 MAN_DISABLE_SECCOMP=1 faketime -f '+77h' \
  env TZ=Pacific/Kiritimati LANG=de_DE.UTF-8 sh -c 'umask 002; exec "$@"' sh
b=$b/one/level/deeper

status=0
for first in "$a"/*.deb; do
  name=${first##*/}
  second=$b/$name
  sum_a=$(sha256sum <"$first" | cut -d' ' -f1)
  if [ ! -e "$second" ]; then
    echo "DIFFERS $name: not built in $b"
    status=1
  elif cmp -s "$first" "$second"; then
    echo "same    $name  sha256 $sum_a"
  else
    echo "DIFFERS $name  sha256 $sum_a / $(sha256sum <"$second" | cut -d' ' -f1)"
    status=1
  fi
done
[ "$status" = 0 ] || echo "(diffoscope $a/NAME.deb $b/NAME.deb shows where)"
exit $status
