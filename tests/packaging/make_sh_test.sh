#!/bin/sh
# What ./make.sh decides, with stand-ins for dpkg-query, id, sudo, apt-get and make on a PATH
# that holds nothing else: which packages count as missing, what it then installs and how, what
# it prints instead, and that make gets the arguments. Nothing is installed.
set -u
script=$(cd "$(dirname "$0")/../.." && pwd)/make.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir "$bin"
for tool in env true; do  # real ones; `command -v true` names the builtin
  for d in /usr/bin /bin; do [ -x "$d/$tool" ] && [ ! -e "$bin/$tool" ] && ln -s "$d/$tool" "$bin/$tool"; done
done
unset DEBIAN_FRONTEND

stub() {
  printf '#!/bin/sh\n%s\n' "$2" >"$bin/$1"
  chmod +x "$bin/$1"
}
stub dpkg-query 'for p; do :; done
case " $STUB_INSTALLED " in *" $p "*) printf "install ok installed"; exit 0 ;; esac
case " $STUB_REMOVED " in *" $p "*) printf "deinstall ok config-files"; exit 0 ;; esac
echo "dpkg-query: no packages found matching $p" >&2; exit 1'
stub id 'echo "$STUB_UID"'
stub apt-get 'echo "apt-get $*" >>"$STUB_LOG"; [ -z "${DEBIAN_FRONTEND:-}" ] || echo "  DEBIAN_FRONTEND=$DEBIAN_FRONTEND" >>"$STUB_LOG"'
stub make 'echo "make $*" >>"$STUB_LOG"'
stub sudo 'echo "sudo $*" >>"$STUB_LOG"; [ "$1" = -n ] || exit 9; [ -n "$STUB_SUDO_OK" ] || exit 1; shift; exec "$@"'

everything="make build-essential cmake ninja-build g++ libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev \
tmux python3 ncurses-term groff-base man-db clang-14 libclang-rt-14-dev dpkg-dev debhelper fakeroot lintian appstream desktop-file-utils"
without() {  # the full list less the given packages
  out=
  for p in $everything; do
    case " $* " in *" $p "*) ;; *) out="$out $p" ;; esac
  done
  echo "$out"
}

failures=0
# check NAME UID SUDO(ok|asks|none) INSTALLED REMOVED STATUS STDERR-PART ARGS... ; the log is in $expect
check() {
  name=$1 uid=$2 sudo=$3 installed=$4 removed=$5 status=$6 message=$7
  shift 7
  rm -f "$work/log" "$bin/sudo.off"
  [ "$sudo" = none ] && mv "$bin/sudo" "$bin/sudo.off"
  STUB_UID=$uid STUB_SUDO_OK=$([ "$sudo" = ok ] && echo 1) STUB_INSTALLED=$installed STUB_REMOVED=$removed \
    STUB_LOG=$work/log PATH=$bin /bin/sh "$script" "$@" 2>"$work/err"
  got=$?
  [ "$sudo" = none ] && mv "$bin/sudo.off" "$bin/sudo"
  log=$(cat "$work/log" 2>/dev/null)
  if [ "$got" != "$status" ] || [ "$log" != "$expect" ] || { [ -n "$message" ] && ! grep -qF -- "$message" "$work/err"; } ||
     [ "$(wc -l <"$work/err")" -gt 2 ]; then
    echo "FAIL $name: status $got (want $status)"
    echo "log:"; echo "$log"; echo "want:"; echo "$expect"; echo "stderr:"; cat "$work/err"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect="make test"
check "all there: nothing installed, no sudo asked" 1000 asks "$everything" "" 0 "" test
expect="make play"
check "play needs no test tools" 1000 none "$(without tmux libgtest-dev clang-14)" "" 0 "" play
expect="make install PREFIX=/opt/x"
check "variables go to make" 1000 none "$everything" "" 0 "" install PREFIX=/opt/x

expect="apt-get update -qq
apt-get install -y -qq --no-install-recommends make tmux
  DEBIAN_FRONTEND=noninteractive
make test"
check "root installs what is missing, make included" 0 none "$(without make tmux)" "" 0 "installing make tmux" test

expect="sudo -n true
sudo -n apt-get update -qq
apt-get update -qq
sudo -n env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends cmake
apt-get install -y -qq --no-install-recommends cmake
  DEBIAN_FRONTEND=noninteractive
make release"
check "a user with sudo without password installs through it" 1000 ok "$(without cmake)" "" 0 "installing cmake" release

expect="sudo -n true"
check "sudo asks for a password: one line, nothing done" 1000 asks "$(without cmake ninja-build)" "" 1 \
  "as root run: apt-get update && apt-get install cmake ninja-build" play
expect=""
check "no sudo: one line, nothing done" 1000 none "$(without lintian)" "" 1 \
  "as root run: apt-get update && apt-get install lintian" deb

expect="apt-get update -qq
apt-get install -y -qq --no-install-recommends libgtest-dev
  DEBIAN_FRONTEND=noninteractive
make test"
check "removed with its configuration left counts as missing" 0 none "$(without libgtest-dev)" "libgtest-dev" 0 "" test

expect="apt-get update -qq
apt-get install -y -qq --no-install-recommends clang-14 libclang-rt-14-dev
  DEBIAN_FRONTEND=noninteractive
make fuzz"
check "fuzz needs clang" 0 none "$(without clang-14 libclang-rt-14-dev tmux)" "" 0 "" fuzz

expect="apt-get update -qq
apt-get install -y -qq --no-install-recommends clang-format-14 git
  DEBIAN_FRONTEND=noninteractive
make format-check"
check "the formatting needs clang-format-14 and git only" 0 none "$everything" "" 0 "" format-check

expect=""
check "unknown target" 0 none "" "" 2 "unknown target 'bogus'" test bogus
check "no target" 0 none "" "" 2 "usage" PREFIX=/x

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
