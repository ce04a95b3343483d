#!/bin/sh
# ./make.sh TARGET... [VAR=value...]: installs the Debian packages that the make targets need
# and are missing (make itself included), then runs make with the same arguments.
# Installing takes root: as root, or through sudo when it works without asking; otherwise one
# line names the command to run and nothing is done. Nothing is installed when all is there.
set -eu

base="make build-essential cmake ninja-build g++ libncurses-dev"
tests="libgtest-dev libgmock-dev libbenchmark-dev tmux python3 ncurses-term groff-base man-db"
fuzz="clang-14 libclang-rt-14-dev"
format="make clang-format-14 git"
# dpkg-buildpackage with debhelper, the unit tests of the package build (the man pages' among
# them), and the checks of the package: lintian, the AppStream and desktop-entry validators.
deb="dpkg-dev debhelper fakeroot libgtest-dev libgmock-dev groff-base man-db lintian appstream desktop-file-utils"

say() { printf 'make.sh: %s\n' "$*" >&2; }

needed=
for arg in "$@"; do
  case $arg in
    *=*) ;;
    play | release | install) needed="$needed $base" ;;
    clean) needed="$needed make" ;;
    test | test-build | stress) needed="$needed $base $tests" ;;
    fuzz | fuzz-build) needed="$needed $base $fuzz" ;;
    format | format-check) needed="$needed $format" ;;
    deb) needed="$needed $base $deb" ;;
    deb-test) needed="$needed $base $deb tmux" ;;
    reproducible) needed="$needed $base $deb faketime" ;;
    shared-test) needed="$needed $base tmux" ;;
    *)
      say "unknown target '$arg' (play, release, test, test-build, stress, install, shared-test, fuzz, fuzz-build, format, format-check, deb, deb-test, reproducible, clean)"
      exit 2
      ;;
  esac
done
if [ -z "$needed" ]; then
  say "usage: ./make.sh TARGET... [VAR=value...], for example ./make.sh play or ./make.sh test"
  exit 2
fi

case $0 in
  */*) cd "${0%/*}" ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  # Not a Debian system: the tools have to be there already.
  if ! command -v make >/dev/null 2>&1; then
    say "make is missing; install make, cmake, ninja and a C++20 compiler (see README.md)"
    exit 1
  fi
  exec make "$@"
fi

missing=
for p in $needed; do
  case " $missing " in *" $p "*) continue ;; esac
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) || status=
  [ "$status" = "install ok installed" ] || missing="$missing $p"
done
missing=${missing# }

if [ -n "$missing" ]; then
  if [ "$(id -u)" = 0 ]; then
    as_root=
  elif command -v sudo >/dev/null 2>&1 && sudo -n true >/dev/null 2>&1; then
    as_root="sudo -n"
  else
    say "missing packages; as root run: apt-get update && apt-get install $missing"
    exit 1
  fi
  say "installing $missing"
  $as_root apt-get update -qq
  # shellcheck disable=SC2086
  $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi

exec make "$@"
